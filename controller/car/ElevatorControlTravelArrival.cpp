// TravelControl, StartTravel: the travel order to Supervision, the arrival part (next direction, door side,
// door opening) and the end of the travel back into Operating.
#include <initializer_list>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"

namespace {

// Turns a chosen target into an order for Supervision, or into evTravelEnded when there is nothing
// to travel, and then walks the arrival from Travelling to ArrivalDone by events and timeouts. The
// order of the decisions matters: nextD is settled first, since the door side selects landing
// calls by it, and the door opening then reads sourceSide and arrivalOpenReason. These results
// pass between the steps in fields of ElevatorControl, next to the shared carFloor and carZone.
// endTravel clears them and hands control back to Operating. The target part runs beside the
// arrival part and sees each event first, because it may leave StartTravel.
constexpr uint32_t TRAVEL_ENDED_WAIT_MS = 500;
constexpr uint32_t SET_NEXT_DIR_MS = 50;
constexpr int32_t TRAVEL_FINAL_LIMIT = 12;
constexpr int32_t TRAVEL_SYNC = 2;
constexpr int32_t GROUP_UP = 2;
constexpr int32_t GROUP_DOWN = 3;
constexpr int32_t PRIORITY_DONE_FUNCTION = 79;  // the input-function notice that ends a priority travel
constexpr int32_t NOTICE_LEVEL_END = 4;
constexpr int32_t NOTICE_LEVEL_ACTIVE = 1;
constexpr uint8_t NOTICE_ANY_FLOOR = 100;
constexpr int32_t HERE_LAMP_FLOORS = 5;

// A relevel corrects the car's height at the floor where it already is. startTravelEntry therefore
// leaves arrows and arrival signals alone, and decideDoorOpening keeps the doors shut when no call
// gave a side.
bool isRelevelType(int32_t mode) { return mode == TRAVEL_UP_RELEVEL || mode == TRAVEL_DOWN_RELEVEL; }

void trace(const ElevatorControl* me, const char* text) {
    LcdMenu_trace(me->itsLcdMenu, "%s", ELEVATORCONTROL_TRACE, text);
}

bool isActive(ElevatorControl* me, int32_t function) {
    return IoInterface_isInputFunction(me->itsIoInterface, function, 1);
}

// Marks the travel as running together with the order. decideDoorOpening or endTravel clears the
// mark, and it is not set here when giveTravelOrder finds nothing to travel.
void sendOrder(ElevatorControl* me, int32_t floor, int32_t mode) {
    controller::send(me->itsSupervision, evStartSupervision_create(floor, mode));
    me->travelling = 1;
}

// Chooses between an order and an immediate end. With setFloor 4 and the car at floor 4 in
// CAR_ZONE_INFLOOR no order goes out; the same target in CAR_ZONE_INUNDER is ordered, because the
// car is not level yet.
void giveTravelOrder(ElevatorControl* me) {
    const int32_t target = me->setFloor;
    // Target 100 is ordered when travelMode is already 12, while target 101 needs no matching mode
    // and overwrites travelMode with TRAVEL_SYNC.
    if (target == TARGET_FINAL_LIMIT && me->travelMode == TRAVEL_FINAL_LIMIT) {
        sendOrder(me, target, TRAVEL_FINAL_LIMIT);
    } else if (target == TARGET_SYNC_TRAVEL) {
        me->travelMode = TRAVEL_SYNC;
        sendOrder(me, target, TRAVEL_SYNC);
    } else if (ectravel::isTargetFloor(target) && !(carFloor == target && carZone == CAR_ZONE_INFLOOR)) {
        sendOrder(me, target, me->travelMode);
    } else {
        // An unusable target, or a car already level at its target, still goes through the arrival
        // states. A level car thus gets its direction, door side and door opening without having
        // moved.
        ectravel::sendSelf(me, evTravelEnded_create());
    }
}

// ---- Next direction ----

struct Searches {
    // Floors found ahead of the car in direction nextD. 0 means nothing was found, and it is also
    // what remains when no search was run.
    int32_t carCall = 0;       // DQ
    int32_t landingCall = 0;   // CQ
    int32_t groupRequest = 0;  // GF
};

// Runs after the searches. With a direction it takes a group request lying on the way to the next
// own call; without one it looks for calls at this floor and may set nextD itself.
void takeGroupRequestAtStop(ElevatorControl* me, const Searches& s) {
    GroupControl* group = me->itsGroupControl;
    if (me->nextD == ELEVATORCONTROL_DIR_UP && s.groupRequest > 0) {
        // Going up, m is the nearer of the two own calls. Car call 5 and landing call 7 give 5, so
        // a request at 4 is taken and one at 6 is left to the group. With neither call m is 0, and
        // nothing is taken.
        const int32_t m =
            s.carCall > 0 && (s.landingCall <= 0 || s.carCall < s.landingCall) ? s.carCall : s.landingCall;
        if (m >= 1 && s.groupRequest <= m) GroupControl_takeCall(group, s.groupRequest, GROUP_UP);
        return;
    }
    if (me->nextD == ELEVATORCONTROL_DIR_DOWN && s.groupRequest > 0) {
        // Going down, higher floors come first, so the comparison turns round: with a car call at
        // 4, a request at 6 is taken and one at 3 is not.
        const int32_t m = s.carCall > 0 ? s.carCall : s.landingCall;
        if (s.groupRequest >= m) GroupControl_takeCall(group, s.groupRequest, GROUP_DOWN);
        return;
    }
    // Both collective models (with and without an entrance floor): a request at this floor is taken here, or it
    // stays open in the group with no car to take it once the car has left.
    if (me->nextD != ELEVATORCONTROL_DIR_NONE || (storeParam.ctrlstm != 1 && storeParam.ctrlstm != 2)) return;
    // By the last travel's direction: its own landing call, its group request, the opposite request, the
    // opposite landing call.
    const bool up = me->lastTravelDir == ELEVATORCONTROL_DIR_UP;
    // A last direction other than up, including none, counts as down here.
    const int32_t same = up ? ELEVATORCONTROL_DIR_UP : ELEVATORCONTROL_DIR_DOWN;
    const int32_t opposite = up ? ELEVATORCONTROL_DIR_DOWN : ELEVATORCONTROL_DIR_UP;
    // Asks for both door sides, because the direction being chosen holds for the whole floor.
    const auto requestHere = [&](int32_t dir) {
        return GroupControl_getGroupRequest(group, carFloor, dir, DOOR_SIDE_MAIN) != 0 ||
               GroupControl_getGroupRequest(group, carFloor, dir, DOOR_SIDE_SECONDARY) != 0;
    };
    const auto groupCode = [](int32_t dir) { return dir == ELEVATORCONTROL_DIR_UP ? GROUP_UP : GROUP_DOWN; };
    // The flag asks for the down direction: after an up travel `!up` is false and looks for an up
    // call, in line with `same`. The two branches for landing calls set nextD and nothing else,
    // while the two for group requests must also take the request from the group.
    if (GroupControl_hasCallAtCurrentFloor(group, !up)) {
        me->nextD = same;
    } else if (requestHere(same)) {
        me->nextD = same;
        GroupControl_takeCall(group, carFloor, groupCode(same));
    } else if (requestHere(opposite)) {
        me->nextD = opposite;
        GroupControl_takeCall(group, carFloor, groupCode(opposite));
    } else if (GroupControl_hasCallAtCurrentFloor(group, up)) {
        me->nextD = opposite;
    }
}

void traceSearches(const ElevatorControl* me, const Searches& s) {
    LcdMenu_trace(me->itsLcdMenu, "nextD=%d, DQ=%d, CQ=%d, GF=%d", ELEVATORCONTROL_TRACE, me->nextD, s.carCall,
                  s.landingCall, s.groupRequest);
}

// Sets nextD for the stop. A direction survives when a car call, landing call, reverse call or
// group request lies ahead. Control models other than 1 and 2 search nothing and get no direction.
void decideNextDirection(ElevatorControl* me) {
    Searches s;
    if (storeParam.ctrlstm != 1 && storeParam.ctrlstm != 2) {
        me->nextD = ELEVATORCONTROL_DIR_NONE;
    } else {
        // At an end floor the other floors lie on one side, so a direction left over from the last
        // travel is replaced before the searches use it.
        if (carFloor == 1) me->nextD = ELEVATORCONTROL_DIR_UP;
        if (carFloor == topFloor) me->nextD = ELEVATORCONTROL_DIR_DOWN;
        int32_t reverse = 0;
        if (me->nextD != ELEVATORCONTROL_DIR_NONE) {
            // The searches begin one floor beyond the car, so a call at this floor does not keep
            // the direction alive: at floor 4 going up they start at 5.
            const int32_t from = me->nextD == ELEVATORCONTROL_DIR_UP ? carFloor + 1 : carFloor - 1;
            GroupControl* group = me->itsGroupControl;
            s.carCall = ElevatorControl_findCarCall(me, me->nextD, from);
            s.landingCall = GroupControl_findCallFloor(group, me->nextD, from);
            reverse = GroupControl_findReverseCall(group, me->nextD, from);
            s.groupRequest = GroupControl_findGroupRequestFloor(group, me->nextD, from);
        }
        // At an end floor the direction is dropped even if the searches found calls.
        // takeGroupRequestAtStop then takes its branch without direction and looks at the calls of
        // this floor. `reverse` counts here although it is not kept in Searches.
        if ((s.carCall == 0 && s.landingCall == 0 && reverse == 0 && s.groupRequest == 0) || carFloor == 1 ||
            carFloor == topFloor)
            me->nextD = ELEVATORCONTROL_DIR_NONE;
        traceSearches(me, s);
        // Has to come before the notices below, since it can still change nextD.
        takeGroupRequestAtStop(me, s);
    }
    controller::send(me->itsGroupControl, evCheckDoorsClosed_create());
    controller::send(me->itsGroupControl, evDirectionDecided_create());
    controller::send(me->itsGroupControl, evShowNextDirection_create());
    trace(me, "SetNextDir");
    traceSearches(me, s);
}

// ---- Door side ----

void decideDoorSide(ElevatorControl* me) {
    // The sides come from the travel's target when there is one; a setFloor below 1 falls back to
    // the floor where the car is.
    const int32_t floor = me->setFloor == carFloor || me->setFloor < 1 ? carFloor : me->setFloor;
    const int32_t car = ElevatorControl_getCalledSides(me, floor);
    // Landing calls are looked up by the direction just decided, except with ctrlstm 2, which
    // passes no direction. GroupControl_clearCalls below gets the same value, so lookup and
    // clearing select by the same direction.
    const int32_t landingDir = storeParam.ctrlstm == 2 ? ELEVATORCONTROL_DIR_NONE : me->nextD;
    const int32_t land = GroupControl_getCallSidesHere(me->itsGroupControl, landingDir);
    const bool hasCar = car != DOOR_SIDE_NONE;
    const bool hasLanding = land != DOOR_SIDE_NONE;
    if (hasLanding) {
        me->arrivalOpenReason = hasCar ? OPEN_REASON_CAR_AND_LANDING_CALL : OPEN_REASON_LANDING_CALL;
    } else if (hasCar) {
        me->arrivalOpenReason = OPEN_REASON_CAR_CALL;
    }
    // A car call on one side and a landing call on the other need both doors, although neither
    // lookup returned DOOR_SIDE_BOTH.
    const bool crossed = (land == DOOR_SIDE_SECONDARY && car == DOOR_SIDE_MAIN) ||
                         (land == DOOR_SIDE_MAIN && car == DOOR_SIDE_SECONDARY);
    // Without any call none of these branches applies and sourceSide keeps its earlier value, such
    // as the evacuation side preset by the idle part before its travel.
    if (crossed || car == DOOR_SIDE_BOTH || land == DOOR_SIDE_BOTH) {
        me->sourceSide = DOOR_SIDE_BOTH;
    } else if (hasCar) {
        me->sourceSide = car;
    } else if (hasLanding) {
        me->sourceSide = land;
    }
    // Selective rule 1 opens one door per stop, and the car call decides. Car call secondary with
    // landing call main gives secondary; car call main with landing call secondary gives main.
    if (storeParam.DrSelctv == 1 && me->sourceSide == DOOR_SIDE_BOTH)
        me->sourceSide = car == DOOR_SIDE_SECONDARY ? DOOR_SIDE_SECONDARY : DOOR_SIDE_MAIN;
    const bool twoSided = ElevatorControl_isCallFloor(carFloor) && floorDoorSides[carFloor] == DOOR_SIDE_BOTH;
    // At a floor with both doors the calls of the served side are cleared, so a call for the other
    // door stays. Elsewhere both sides are cleared, or a call stored for a side without a door
    // would remain.
    ElevatorControl_clearCalls(me, twoSided ? me->sourceSide : DOOR_SIDE_BOTH);
    GroupControl_clearCalls(me->itsGroupControl, me->sourceSide, landingDir);
    const bool swingArrival =
        ectravel::hasSwingDoorType() && (me->arrivalOpenReason == OPEN_REASON_LANDING_CALL ||
                                         me->arrivalOpenReason == OPEN_REASON_CAR_AND_LANDING_CALL);
    // The two conditions add up to 0, 1 or 2 rounds of signals. ArrvlSgnl 0 with a landing call at
    // a swing door gives two, and a non-zero ArrvlSgnl with a car call gives none.
    for (int k = 0; k < (storeParam.ArrvlSgnl == 0) + swingArrival; ++k) {
        controller::send(me->itsGroupControl, evArrivalSignalRight_create());
        controller::send(me->itsGroupControl, evArrivalSignalLeft_create());
    }
    // A car that already stands may send no further evCarStopped, so it triggers the next state
    // itself and waits trvlEDly tenths of a second: 5 gives 500 ms. A moving car gets delay 0 and
    // goes on with its evCarStopped.
    if (ectravel::isStanding()) {
        me->stopDelay = storeParam.trvlEDly * 100;
        ectravel::sendSelf(me, evStoppedAtFloor_create());
    } else {
        me->stopDelay = 0;
    }
    LcdMenu_trace(me->itsLcdMenu, "me->sourceSide=%d", ELEVATORCONTROL_TRACE, me->sourceSide);
}

// ---- Door opening ----

void decideFireDoors(ElevatorControl* me) {
    // Runs as the last rule of decideDoorOpening and so overrules the earlier ones. States from
    // FIREMAN_V3 on open for a call side, whereas V1 and V2 keep the doors shut in every case.
    IoInterface* io = me->itsIoInterface;
    const FiremanState fireman = IoInterface_getFiremanState(io);
    if (fireman >= FIREMAN_V3) {
        me->arrivalOpenReason = OPEN_REASON_FIRE_SERVICE;
        if (me->sourceSide == DOOR_SIDE_NONE) me->doorMoveAccept = 2;
        return;
    }
    if (fireman == FIREMAN_V1 || fireman == FIREMAN_V2) {
        me->doorMoveAccept = 2;
        return;
    }
    // Without a recall and without a fireman on the way, the decision of the earlier rules stands.
    if (IoInterface_getFireRecallState(io) == FIRE_RECALL_NONE && fireman != FIREMAN_ON_THE_WAY) return;
    const int32_t fireFloor = static_cast<int32_t>(IoInterface_queryOperatingMode(io, IO_QUERY_TARGET_FLOOR));
    const uint8_t attempts = Supervision_getStartAttempts(me->itsSupervision);
    // During a recall the doors open at the recall floor, at any floor when no recall floor is set
    // (0), or when Supervision counts 5, 6 or 7 start attempts. At other floors they stay shut.
    if (fireFloor == carFloor || fireFloor == 0 || (attempts >= 5 && attempts <= 7)) {
        me->doorMoveAccept = 1;
        me->arrivalOpenReason = OPEN_REASON_FIRE_SERVICE;
    } else {
        me->doorMoveAccept = 2;
    }
}

// Collects the rules in doorMoveAccept, where 1 opens and 2 keeps shut. A later rule overrules an
// earlier one, so their order is part of the behaviour. If no rule applies the old value counts,
// and a 1 left from before opens the doors even without a call.
void decideDoorOpening(ElevatorControl* me) {
    IoInterface* io = me->itsIoInterface;
    me->travelling = 0;
    if (me->sourceSide != DOOR_SIDE_NONE) me->doorMoveAccept = 1;
    // The state holds the priority floor plus 10. With 14 the doors stay shut at floor 3; at floor
    // 4 the priority side is taken and the state becomes 1. A state of 1 at a later arrival sends
    // the notice that ends the priority travel.
    const int8_t priority = IoInterface_getPriorityState(io);
    if (priority == 1) {
        controller::send(
            io, evInputFunction_create(PRIORITY_DONE_FUNCTION, NOTICE_LEVEL_END, NOTICE_ANY_FLOOR, DOOR_SIDE_NONE));
    } else if (priority == carFloor + 10) {
        me->sourceSide = IoInterface_getPrioritySide(io);
        IoInterface_setPriorityState(io, 1);
    } else if (priority > 10) {
        me->doorMoveAccept = 2;
    }
    if (isRelevelType(me->travelMode) && me->sourceSide == DOOR_SIDE_NONE) me->doorMoveAccept = 2;
    // In this menu mode travels made by command, service or automatic test open no doors, even
    // when a call gave a side above.
    if (LcdMenu_isInNoCallButtons(me->itsLcdMenu) &&
        (me->travelReason == TRAVEL_REASON_COMMAND || me->travelReason == TRAVEL_REASON_SERVICE ||
         me->autoTravelMode != 0))
        me->doorMoveAccept = 2;
    decideFireDoors(me);
    if (me->doorMoveAccept == 1) {
        const uint32_t kept = storeParam.kpDrOp;
        // Widens the side to both doors. Without a side both open; kpDrOp 0 widens main, 1 widens
        // secondary and 2 widens either. With kpDrOp 1 a main-side arrival therefore opens the
        // main door alone.
        if (me->sourceSide == DOOR_SIDE_NONE || (me->sourceSide == DOOR_SIDE_MAIN && (kept == 0 || kept == 2)) ||
            (me->sourceSide == DOOR_SIDE_SECONDARY && (kept == 1 || kept == 2)))
            me->sourceSide = DOOR_SIDE_BOTH;
        // Away from the level no opening is sent from here unless noNextFloor is 1, even though
        // doorMoveAccept permits it.
        if (noNextFloor == 1 || carZone == CAR_ZONE_INFLOOR) {
            // A service travel without call has no reason of its own: the doors open as after an automatic arrival.
            const int32_t reason = me->arrivalOpenReason == 0 ? OPEN_REASON_AUTOMATIC : me->arrivalOpenReason;
            ectravel::sendSelf(me, evOpenDoor_create(me->sourceSide, reason));
            if (storeParam.SwgDrOpn == 1 && me->travelReason != TRAVEL_REASON_COMMAND &&
                Supervision_getStartAttempts(me->itsSupervision) == 0)
                ectravel::sendSelf(me, evOpenSwingDoor_create(me->sourceSide, reason));
        }
    }
    LcdMenu_trace(me->itsLcdMenu, "D\xF6rr\xF6ppning   me->sourceSide=%d   me->doorMoveAccept=%d",
                  ELEVATORCONTROL_TRACE, me->sourceSide, me->doorMoveAccept);
}

// ---- End of the travel ----

void finishEvacuationAndFire(ElevatorControl* me) {
    IoInterface* io = me->itsIoInterface;
    const bool evacuating = (isActive(me, INFN_EMRGPOW_DSBL) && !isActive(me, INFN_EMRGPOW_REL)) ||
                            Supervision_getBatteryTravelMode(me->itsSupervision) == 1 ||
                            IoInterface_getEvacuationRequest(io) == 1;
    // EvFlr 0 accepts any floor. With EvFlr 3 a stop at floor 2 leaves the evacuation request set,
    // so the idle part can order the rest of the way.
    if (evacuating && CarState_isDoorZone(carZone) && (storeParam.EvFlr == 0 || carFloor == storeParam.EvFlr)) {
        IoInterface_setOutputFunction(io, OUTFN_EVAC_FINISH, 1);
        IoInterface_setEvacuationRequest(io, 0);
    }
    // The active fireman function is announced again at the end of his travel. The break sends one
    // notice at most, with V1 before V2 before V3.
    if (IoInterface_getFiremanState(io) == FIREMAN_ON_THE_WAY) {
        for (const int32_t function : {INFN_FIREMAN_V1, INFN_FIREMAN_V2, INFN_FIREMAN_V3}) {
            if (!isActive(me, function)) continue;
            controller::send(io,
                             evInputFunction_create(function, NOTICE_LEVEL_ACTIVE, NOTICE_ANY_FLOOR, DOOR_SIDE_NONE));
            break;
        }
    }
    const int32_t fireFloor = static_cast<int32_t>(IoInterface_queryOperatingMode(io, IO_QUERY_TARGET_FLOOR));
    // The recall advances once, on reaching its floor in the door zone. The lamp outputs are
    // consecutive, so floor 3 uses OUTFN_HERELAMP_1 + 2; floors above 5 have no such lamp.
    if (IoInterface_getFireRecallState(io) == FIRE_RECALL_RUNNING && ectravel::isAtFloor(fireFloor)) {
        IoInterface_setFireRecallState(io, FIRE_RECALL_AT_FLOOR);
        IoInterface_setOutputFunction(io, OUTFN_EVAC_FINISH, 1);
        if (carFloor >= 1 && carFloor <= HERE_LAMP_FLOORS)
            IoInterface_setOutputFunction(io, OUTFN_HERELAMP_1 + carFloor - 1, 1);
        // When either door query already gives 1, the recall passes straight on from AT_FLOOR to
        // DOOR_OPENED.
        if (IoInterface_queryOperatingMode(io, IO_QUERY_DOOR_MAIN) == 1 ||
            IoInterface_queryOperatingMode(io, IO_QUERY_DOOR_SECOND) == 1)
            IoInterface_setFireRecallState(io, FIRE_RECALL_DOOR_OPENED);
    }
}

// Leaves StartTravel and enters Operating as after a travel.
void endTravel(ElevatorControl* me) {
    // Comes first so that the running timeout of the arrival part is cancelled while
    // arrival_subState still tells which one it is.
    ElevatorControl_startTravelExit(me);
    me->retargetAllowed = 1;
    me->carCallAccepted = 0;
    me->sourceSide = DOOR_SIDE_NONE;
    me->arrivalOpenReason = 0;
    me->reversalTarget = 0;
    me->travelling = 0;
    me->travelMode = TRAVEL_NONE;
    hereLampHold = 0;
    me->autReturnActive = 0;
    // The idle part starts a new travel as soon as it finds a setFloor of 1 or more, so the old
    // target has to be gone before Operating is entered.
    me->setFloor = 0;
    me->travelReason = TRAVEL_REASON_NONE;
    // A refusal to open the doors holds for one arrival and must not carry over to the next.
    if (me->doorMoveAccept == 2) me->doorMoveAccept = 1;
    const bool offFloor = carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER;
    if (storeParam.ctrlstm == 3) GroupControl_clearCalls(me->itsGroupControl, 4, 100);
    if ((storeParam.ctrlstm == 3 || storeParam.ctrlstm == 0) && offFloor) ElevatorControl_clearCalls(me, 4);
    finishEvacuationAndFire(me);
    ectravel::sendSelf(me, evEvacuationDone_create());
    GroupControl_advancePrioNo(me->itsGroupControl);
    controller::send(me->itsGroupControl, evRefresh_create());
    // StartTravel is marked as left before Operating is entered. AfterTravel is the value with
    // which idleDoorEntry begins in the door phase instead of the arbitration.
    me->travelControl_subState = me->travelControl_active = 0;
    ElevatorControl_enterOperating(me, IdleDoorEntry::AfterTravel);
}

void enterArrival(ElevatorControl* me, ElevatorControlArrivalState state) {
    controller::enterState(me->arrival_subState, me->arrival_active, state);
}

// Travelling and TravelEndedWait: at a floor level the arrival goes on, elsewhere the travel ends.
void arriveOrEnd(ElevatorControl* me) {
    // Only the exact level counts: a stop in CAR_ZONE_INUNDER ends the travel without deciding a
    // direction, a door side or a door opening.
    if (carZone != CAR_ZONE_INFLOOR) {
        endTravel(me);
        return;
    }
    enterArrival(me, ElevatorControl_SetNextDir);
    decideNextDirection(me);
    controller::scheduleTimeout(me, SET_NEXT_DIR_MS, ElevatorControl_SET_NEXT_DIR_TIMEOUT);
}

// Returns 1 when the event was used. Each state is entered before its decision code runs, so an
// event the decision sends to itself, such as evStoppedAtFloor, meets the state that takes it.
int arrivalDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlArrivalState>(me->arrival_subState)) {
    // Travelling: evTravelEnded waits 500 ms, evCarStopped arrives.
    case ElevatorControl_Travelling:
        if (id == evTravelEnded_id) {
            enterArrival(me, ElevatorControl_TravelEndedWait);
            controller::send(me->itsLcdMenu, evTravelEnded_create());
            controller::scheduleTimeout(me, TRAVEL_ENDED_WAIT_MS, ElevatorControl_TRAVEL_ENDED_WAIT_TIMEOUT);
            return 1;
        }
        if (id != evCarStopped_id) return 0;
        arriveOrEnd(me);
        return 1;
    // TravelEndedWait: timeout 19 arrives.
    case ElevatorControl_TravelEndedWait:
        // evCarStopped is not taken here, so the 500 ms run to their end.
        if (!controller::isTimeout(me, id, ElevatorControl_TRAVEL_ENDED_WAIT_TIMEOUT)) return 0;
        arriveOrEnd(me);
        return 1;
    // SetNextDir: timeout 20 decides the door side.
    case ElevatorControl_SetNextDir:
        if (!controller::isTimeout(me, id, ElevatorControl_SET_NEXT_DIR_TIMEOUT)) return 0;
        enterArrival(me, ElevatorControl_DoorSideDecided);
        decideDoorSide(me);
        return 1;
    // DoorSideDecided: the stop starts the delay before the doors.
    case ElevatorControl_DoorSideDecided:
        // evStoppedAtFloor comes from decideDoorSide for a car that already stood, evCarStopped
        // from one that was still moving.
        if (id != evStoppedAtFloor_id && id != evCarStopped_id) return 0;
        enterArrival(me, ElevatorControl_StopDelay);
        controller::scheduleTimeout(me, static_cast<uint32_t>(me->stopDelay), ElevatorControl_STOP_DELAY_TIMEOUT);
        return 1;
    // StopDelay: timeout 18 decides the door opening.
    case ElevatorControl_StopDelay:
        if (!controller::isTimeout(me, id, ElevatorControl_STOP_DELAY_TIMEOUT)) return 0;
        enterArrival(me, ElevatorControl_ArrivalDone);
        decideDoorOpening(me);
        return 1;
    // ArrivalDone: the travel ends once the car stands.
    case ElevatorControl_ArrivalDone:
        // The triggerless event covers a car whose evCarStopped was already used up by an earlier
        // state; without it the travel would wait here for a stop that has happened.
        if (id == evCarStopped_id || (id == RiC_NULL_EVENT_ID && ectravel::isStanding())) {
            endTravel(me);
            return 1;
        }
        return 0;
    }
    return 0;
}

// Cancels the timeout of the active state, so that it cannot fire in a later travel that has
// reached the same state.
void cancelArrivalTimeout(ElevatorControl* me) {
    switch (static_cast<ElevatorControlArrivalState>(me->arrival_subState)) {
    case ElevatorControl_TravelEndedWait:
        controller::cancelTimeout(me, ElevatorControl_TRAVEL_ENDED_WAIT_TIMEOUT);
        break;
    case ElevatorControl_SetNextDir:
        controller::cancelTimeout(me, ElevatorControl_SET_NEXT_DIR_TIMEOUT);
        break;
    case ElevatorControl_StopDelay:
        controller::cancelTimeout(me, ElevatorControl_STOP_DELAY_TIMEOUT);
        break;
    // no timeout of their own
    case ElevatorControl_Travelling:
    case ElevatorControl_DoorSideDecided:
    case ElevatorControl_ArrivalDone:
        break;
    }
}

}  // namespace

void ElevatorControl_startTravelEntry(ElevatorControl* me) {
    giveTravelOrder(me);
    // Tested after giveTravelOrder because that may replace travelMode.
    if (!isRelevelType(me->travelMode)) {
        controller::send(me->itsGroupControl, evClearDirectionArrows_create());
        controller::send(me->itsGroupControl, evRefresh_create());
        controller::send(me->itsGroupControl, evArrivalSignalRightOff_create());
        controller::send(me->itsGroupControl, evArrivalSignalLeftOff_create());
        controller::send(me->itsIoInterface, evCabinLightOn_create());
    }
    // Each travel withdraws the passed check, so the next DoorOpenCheck does not confirm itself at
    // once.
    me->lowTopChecked = 0;
    controller::send(me->itsGroupControl, evCheckDoorsClosed_create());
    ectravel::sendSelf(me, evCheckDoorsClosed_create());
    trace(me, "Start Travel");
    ElevatorControl_travelTargetEntry(me);
    enterArrival(me, ElevatorControl_Travelling);
}

// The timeout is cancelled before arrival_subState is cleared, as that field selects which timeout
// to cancel.
void ElevatorControl_startTravelExit(ElevatorControl* me) {
    ElevatorControl_travelTargetExit(me);
    cancelArrivalTimeout(me);
    me->arrival_subState = me->arrival_active = 0;
}

// If the target part has left StartTravel, the arrival part was left with it and must not see the
// event; the event then counts as used. Otherwise both parts receive it.
int ElevatorControl_startTravelDispatch(ElevatorControl* me, int16_t id) {
    const int result = ElevatorControl_travelTargetDispatch(me, id);
    if (me->travelControl_subState != ElevatorControl_StartTravel) return 1;
    return result | arrivalDispatch(me, id);
}
