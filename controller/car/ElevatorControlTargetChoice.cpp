// TravelControl, Operating (a): the choice of the next target between travels from the car calls, this
// elevator's landing calls and the open group requests, and the confirmation of a group request with the
// other elevators before it counts as this elevator's call. The group-request choice and its confirmation
// also serve GroupSetFloor during a travel.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/events/Events.h"

namespace {

// Works as a loop between choosing and checking. After a short delay on entry, the choice writes
// setFloor and travelReason, in some cases nextD, and while groupCallState is still CHECKING it
// posts evPosSetFloorChanged to start the group check. That check settles at once or waits for a
// timeout; once it is settled, the null step returns to the choice, which then asks for no further
// check. The picking functions return a floor but also write travelReason, reversalTarget or
// groupCallState, so the order in which they are called matters.
constexpr uint32_t TARGET_DELAY_MS = 100;
constexpr int32_t GROUP_UP = 2;
constexpr int32_t GROUP_DOWN = 3;
constexpr int32_t GROUP_HAND_BACK = 4;  // takeCall with this code takes nothing and hands the other floors back
constexpr int32_t ALLOCATION_SERVED_HERE = 1;
constexpr int32_t ALLOCATION_NOT_SERVABLE = 2;
// groupCallState holds one of these two values or, while a group request is pending, GROUP_UP or
// GROUP_DOWN. A value of 2 or 3 therefore means both "not settled" and the direction code passed
// to GroupControl.
constexpr int32_t CALL_STATE_CHECKING = 0;
constexpr int32_t CALL_STATE_SETTLED = 1;

void traceDetail(const ElevatorControl* me, const char* text) {
    LcdMenu_trace(me->itsLcdMenu, "%s", ELEVATORCONTROL_TRACE_DETAIL, text);
}

bool isNonCollective(ElevatorControl* me) {
    IoInterface* io = me->itsIoInterface;
    return storeParam.ctrlstm == 3 || storeParam.ctrlstm == 0 || IoInterface_isInputFunction(io, INFN_PRIORITY, 1) ||
           IoInterface_getFiremanState(io) >= FIREMAN_V1 || IoInterface_getPriorityState(io) == 1 ||
           LcdMenu_isInNoCallButtons(me->itsLcdMenu) || me->travelReason == TRAVEL_REASON_SEND_TO;
}

// The queued landing floor is written first and a car call then overrides it, so car calls win.
// With no car call the queued floor stays and nextD is left unchanged.
void chooseNonCollective(ElevatorControl* me) {
    const int32_t queued = GroupControl_getNextQueuedFloor(me->itsGroupControl);
    // A reason other than none or landing call, such as a send-to travel, keeps its own setFloor;
    // the queue may not replace it.
    if ((me->travelReason == TRAVEL_REASON_NONE || me->travelReason == TRAVEL_REASON_LANDING_CALL) &&
        ectravel::isTargetFloor(queued)) {
        me->setFloor = static_cast<int8_t>(queued);
        me->travelReason = TRAVEL_REASON_LANDING_CALL;
    }
    const int32_t highest = ElevatorControl_getHighestCarCall(me);
    if (highest == 0) return;
    me->setFloor = static_cast<int8_t>(highest);
    if (me->travelReason != TRAVEL_REASON_SEND_TO) me->travelReason = TRAVEL_REASON_CAR_CALL;
    me->nextD = highest > carFloor   ? ELEVATORCONTROL_DIR_UP
                : highest < carFloor ? ELEVATORCONTROL_DIR_DOWN
                                     : ELEVATORCONTROL_DIR_NONE;
}

void chooseCollective(ElevatorControl* me) {
    const int32_t up = ElevatorControl_findCarCall(me, ELEVATORCONTROL_DIR_UP, carFloor);
    const int32_t down = ElevatorControl_findCarCall(me, ELEVATORCONTROL_DIR_DOWN, carFloor);
    const auto pick = [&](int32_t dir) {
        return ElevatorControl_chooseTarget(me, dir, dir == ELEVATORCONTROL_DIR_UP ? up : down);
    };
    // Both directions, the preferred one first.
    const auto pickBoth = [&](int32_t first) {
        const int32_t t = pick(first);
        if (t != 0) return t;
        return pick(first == ELEVATORCONTROL_DIR_UP ? ELEVATORCONTROL_DIR_DOWN : ELEVATORCONTROL_DIR_UP);
    };
    const bool lastUp = me->lastTravelDir == ELEVATORCONTROL_DIR_UP;
    // Read before nextD is written below, so the fallback that tries both directions still runs
    // after the first block has set nextD but found nothing.
    const bool noDirection = me->nextD == ELEVATORCONTROL_DIR_NONE;
    int32_t t = 0;
    // Example: the last travel went up, nothing is found upwards and a car call waits at floor 2
    // below the car. The first pick returns 0, the second returns 2, and nextD becomes down.
    if (noDirection && me->carCallAccepted == 1) {
        const int32_t first = lastUp ? ELEVATORCONTROL_DIR_UP : ELEVATORCONTROL_DIR_DOWN;
        const int32_t second = lastUp ? ELEVATORCONTROL_DIR_DOWN : ELEVATORCONTROL_DIR_UP;
        t = pick(first);
        if (t != 0) {
            me->nextD = first;
        } else {
            // The other direction is taken even when it finds nothing.
            t = pick(second);
            me->nextD = second;
        }
    }
    if (noDirection && t == 0) t = pickBoth(lastUp ? ELEVATORCONTROL_DIR_UP : ELEVATORCONTROL_DIR_DOWN);
    // nextD may have been set just above, so this also repeats the choice in that direction and
    // its result replaces t. Each pick rewrites travelReason, so the last pick made decides the
    // reason that stays.
    if (me->nextD == ELEVATORCONTROL_DIR_UP || me->nextD == ELEVATORCONTROL_DIR_DOWN) t = pickBoth(me->nextD);
    // Without a target, setFloor keeps its previous value and no floors are handed back.
    if (t <= 0) return;
    me->setFloor = static_cast<int8_t>(t);
    GroupControl_takeCall(me->itsGroupControl, me->setFloor, GROUP_HAND_BACK);
}

void chooseIdleTarget(ElevatorControl* me) {
    // A service travel keeps its setFloor and skips both the choice and the events tied to it;
    // only the refreshes are sent.
    if (me->travelReason != TRAVEL_REASON_SERVICE) {
        if (isNonCollective(me)) {
            chooseNonCollective(me);
        } else {
            chooseCollective(me);
        }
        // This ends the loop: the entry sets CHECKING, so the first choice starts a group check,
        // while the choice repeated after that check finds SETTLED and posts nothing.
        if (me->groupCallState == CALL_STATE_CHECKING) ectravel::sendSelf(me, evPosSetFloorChanged_create());
        if (me->setFloor > 0) ectravel::sendSelf(me, evDoorClosed_create());
    }
    ectravel::sendSelf(me, evRefresh_create());
    controller::send(me->itsGroupControl, evRefresh_create());
}

void enterTargetChosen(ElevatorControl* me) {
    controller::enterState(me->targetChoice_subState, me->targetChoice_active, ElevatorControl_TargetChosen);
    chooseIdleTarget(me);
}

void settle(ElevatorControl* me) {
    me->groupCallState = CALL_STATE_SETTLED;
    me->groupCallFloor = 0;
}

// The group request this elevator could serve from its floor, in the direction it will go.
int32_t pickIdleGroupCall(ElevatorControl* me) {
    if (me->nextD == ELEVATORCONTROL_DIR_UP || me->nextD == ELEVATORCONTROL_DIR_DOWN)
        return ElevatorControl_pickGroupCall(me, carFloor, me->nextD);
    // Without a direction: the last travel's direction first, then the other one (up after any other).
    const bool lastUp = me->lastTravelDir == ELEVATORCONTROL_DIR_UP;
    // A last direction that is neither up nor down makes this call return 0, and the next line
    // then tries up.
    const int32_t g = ElevatorControl_pickGroupCall(me, carFloor, me->lastTravelDir);
    if (g > 0) return g;
    return ElevatorControl_pickGroupCall(me, carFloor, lastUp ? ELEVATORCONTROL_DIR_DOWN : ELEVATORCONTROL_DIR_UP);
}

void enterGroupCallCheck(ElevatorControl* me) {
    me->targetChoice_subState = ElevatorControl_GroupCallCheck;
    if (storeParam.ctrlstm == 3 || storeParam.ctrlstm == 0) {
        // The direct and queue models have no group requests to confirm.
        me->groupCallState = CALL_STATE_SETTLED;
    } else {
        me->groupCallState = CALL_STATE_CHECKING;
        // A pick that finds a floor changes groupCallState from CHECKING to GROUP_UP or
        // GROUP_DOWN. The calls below pass that code on, so it must not be overwritten before
        // takeCall.
        const int32_t g = pickIdleGroupCall(me);
        GroupControl* group = me->itsGroupControl;
        if (g <= 0) {
            settle(me);
            traceDetail(me, "NO CHECK FLOOR");
        } else if (GroupControl_allocateCall(group, g, me->groupCallState) == ALLOCATION_SERVED_HERE) {
            GroupControl_takeCall(group, g, me->groupCallState);
            me->groupCallState = CALL_STATE_SETTLED;
            traceDetail(me, "FLOOR OK");
        } else if (GroupControl_allocateCall(group, g, me->groupCallState) == ALLOCATION_NOT_SERVABLE) {
            settle(me);
            traceDetail(me, "FLOOR N_OK");
        } else {
            // The request stays pending: groupCallState keeps its direction code and the floor is
            // stored, both for the confirmation when the wait ends.
            me->groupCallFloor = static_cast<uint8_t>(g);
            traceDetail(me, "CHECK FLOOR");
        }
    }
    // The wait is armed for settled requests too. In that case the null step leaves the state and
    // exitActive cancels the timeout.
    me->allocationDelay = ElevatorControl_allocationDelayFor(storeParam.elevid);
    me->GroupCallCheck_subState = me->targetChoice_active = ElevatorControl_GroupCallWait;
    controller::scheduleTimeout(me, static_cast<uint32_t>(me->allocationDelay),
                                ElevatorControl_GROUP_CALL_WAIT_TIMEOUT);
}

void exitActive(ElevatorControl* me) {
    if (me->targetChoice_subState == ElevatorControl_TargetDelay)
        controller::cancelTimeout(me, ElevatorControl_TARGET_DELAY_TIMEOUT);
    if (me->GroupCallCheck_subState == ElevatorControl_GroupCallWait)
        controller::cancelTimeout(me, ElevatorControl_GROUP_CALL_WAIT_TIMEOUT);
    me->GroupCallCheck_subState = 0;
    me->targetChoice_subState = me->targetChoice_active = 0;
}

// The request of one direction: from `floor` on (n) or, as a reversal, the farthest of the other direction (o).
int32_t pickDirection(ElevatorControl* me, int32_t floor, bool up) {
    const int32_t dir = up ? ELEVATORCONTROL_DIR_UP : ELEVATORCONTROL_DIR_DOWN;
    const int32_t sameCode = up ? GROUP_UP : GROUP_DOWN;
    const int32_t reverseCode = up ? GROUP_DOWN : GROUP_UP;
    const int32_t target = me->setFloor;
    const int32_t n = GroupControl_findGroupRequestFloor(me->itsGroupControl, dir, floor);
    if (n > 0) {
        // Example going up with setFloor 5: a request at 4 or 5 is accepted, one at 7 is not,
        // unless 5 is itself only a reversal target. Then the travel may go past it to 7.
        const bool beforeTarget = target == 0 || (up ? n <= target : n >= target);
        if (!beforeTarget && me->reversalTarget != 1) return 0;
        me->groupCallState = sameCode;
        me->reversalTarget = 0;
        return n;
    }
    const int32_t o = GroupControl_findReverseGroupRequest(me->itsGroupControl, dir, floor);
    if (o <= 0) return 0;
    if (target == 0 || me->travelReason == TRAVEL_REASON_COMMAND) {
        me->groupCallState = reverseCode;
        me->reversalTarget = 1;
        return o;
    }
    // A reversal target may only move farther out. Going up with reversal target 6, a down request
    // at 8 replaces it, while one at 5 returns 0.
    if (me->reversalTarget == 1 && (up ? o >= target : o <= target)) {
        me->groupCallState = reverseCode;
        return o;
    }
    return 0;
}

}  // namespace

// Elevators 1 and 2 that start a check together confirm 500 ms apart, so the lower number gets the
// request first. Every number other than 1 and 2 waits 1900 ms.
int32_t ElevatorControl_allocationDelayFor(int32_t elevatorNumber) {
    if (elevatorNumber == 1) return 900;
    if (elevatorNumber == 2) return 1400;
    return 1900;
}

// Takes the nearest car or landing call ahead in dir, the car's own floor included, and otherwise
// a reverse call strictly beyond the car. Finding nothing clears travelReason, except for a
// command or service travel.
int32_t ElevatorControl_chooseTarget(ElevatorControl* me, int32_t dir, int32_t carCallFloor) {
    const int32_t c = GroupControl_findCallFloor(me->itsGroupControl, dir, carFloor);
    const int32_t r = GroupControl_findReverseCall(me->itsGroupControl, dir, carFloor);
    const bool up = dir == ELEVATORCONTROL_DIR_UP;
    if (up || dir == ELEVATORCONTROL_DIR_DOWN) {
        const auto ahead = [&](int32_t floor) { return up ? floor >= carFloor : floor >= 1 && floor <= carFloor; };
        int32_t candidate = 0;
        if (carCallFloor > 0 && ahead(carCallFloor)) {
            candidate = carCallFloor;
            me->travelReason = TRAVEL_REASON_CAR_CALL;
            me->reversalTarget = 0;
        }
        // The landing call is taken when it is nearer than the car call (or there is none).
        const bool landingNearer = candidate == 0 || (up ? c < candidate : c > candidate);
        if (c > 0 && ahead(c) && landingNearer) {
            candidate = c;
            me->travelReason = TRAVEL_REASON_LANDING_CALL;
            me->reversalTarget = 0;
        }
        if (candidate != 0) return candidate;
        if (up ? r > carFloor : r >= 1 && r < carFloor) {
            me->travelReason = TRAVEL_REASON_LANDING_CALL;
            me->reversalTarget = 1;
            return r;
        }
    }
    if (me->travelReason != TRAVEL_REASON_COMMAND && me->travelReason != TRAVEL_REASON_SERVICE)
        me->travelReason = TRAVEL_REASON_NONE;
    return 0;
}

int32_t ElevatorControl_pickGroupCall(ElevatorControl* me, int32_t floor, int32_t dir) {
    if (dir != ELEVATORCONTROL_DIR_UP && dir != ELEVATORCONTROL_DIR_DOWN) return 0;
    return pickDirection(me, floor, dir == ELEVATORCONTROL_DIR_UP);
}

// Asks again whether the request still exists, since it may have gone during the wait. Both
// outcomes end in SETTLED, which lets the null step leave the check; takeCall comes first because
// it needs the direction code.
void ElevatorControl_confirmPendingGroupCall(ElevatorControl* me) {
    if (GroupControl_hasNoGroupRequest(me->itsGroupControl, me->groupCallFloor, me->groupCallState)) {
        settle(me);
        me->reversalTarget = 0;
        return;
    }
    GroupControl_takeCall(me->itsGroupControl, me->groupCallFloor, me->groupCallState);
    me->groupCallState = CALL_STATE_SETTLED;
}

void ElevatorControl_targetChoiceEntry(ElevatorControl* me) {
    controller::enterState(me->targetChoice_subState, me->targetChoice_active, ElevatorControl_TargetDelay);
    me->groupCallState = CALL_STATE_CHECKING;
    controller::scheduleTimeout(me, TARGET_DELAY_MS, ElevatorControl_TARGET_DELAY_TIMEOUT);
}

void ElevatorControl_targetChoiceExit(ElevatorControl* me) { exitActive(me); }

int ElevatorControl_targetChoiceDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlTargetChoiceState>(me->targetChoice_subState)) {
    // TargetDelay: timeout 31 chooses the target.
    case ElevatorControl_TargetDelay:
        if (!controller::isTimeout(me, id, ElevatorControl_TARGET_DELAY_TIMEOUT)) return 0;
        enterTargetChosen(me);
        return 1;
    // TargetChosen: evDestB chooses again, evPosSetFloorChanged confirms a group request.
    case ElevatorControl_TargetChosen:
        if (id == evDestB_id) {
            enterTargetChosen(me);
            return 1;
        }
        if (id != evPosSetFloorChanged_id) return 0;
        enterGroupCallCheck(me);
        return 1;
    // GroupCallCheck: a settled request chooses again; timeout 32 confirms; a new stop floor checks again.
    case ElevatorControl_GroupCallCheck:
        // The null step stays blocked while groupCallState is 2 or 3, so a pending request holds
        // the region here until the timeout or a new evPosSetFloorChanged.
        if (id == RiC_NULL_EVENT_ID && me->groupCallState == CALL_STATE_SETTLED) {
            exitActive(me);
            enterTargetChosen(me);
            return 1;
        }
        if (me->GroupCallCheck_subState == ElevatorControl_GroupCallWait &&
            controller::isTimeout(me, id, ElevatorControl_GROUP_CALL_WAIT_TIMEOUT)) {
            me->GroupCallCheck_subState = me->targetChoice_active = ElevatorControl_GroupCallDone;
            ElevatorControl_confirmPendingGroupCall(me);
            return 1;
        }
        if (id != evPosSetFloorChanged_id) return 0;
        // Cancels the running wait before the new check arms its own.
        exitActive(me);
        enterGroupCallCheck(me);
        return 1;
    }
    return 0;
}
