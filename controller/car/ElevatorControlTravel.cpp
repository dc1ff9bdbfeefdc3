// Region TravelControl of ElevatorControl: the wait for the car node, Operating between travels with its four
// sub-regions, the travel itself (StartTravel), and the two states that hold the car: CarTravelDisable and
// EmStopState. The sub-regions live in their own sources (ElevatorControlTravel.h).
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/ElevatorControlTravelNullOwners.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"

namespace {

constexpr uint32_t CAR_TRAVEL_DISABLE_MS = 3000;
constexpr int32_t HOOK_EM_STOP = 43;
// Floor-node extra inputs: point FLOOR_EXTRA_INPUT_BASE + n carries the function storeParam.EXINFlr[n].
constexpr int32_t FLOOR_EXTRA_INPUT_BASE = 148;

void trace(const ElevatorControl* me, const char* text) {
    LcdMenu_trace(me->itsLcdMenu, "%s", ELEVATORCONTROL_TRACE, text);
}

// WaitCarNode on evCarNodeRestored: the simulated LowPit and LowTop door contacts read open. The node logic
// reads entries 1..9 and 17..25 of the floor extra-input table.
void resetLowTopContacts() {
    for (int32_t n = 1; n <= 25; ++n) {
        if (n > 9 && n < 17) continue;
        const int32_t function = storeParam.EXINFlr[n];
        if (function == INFN_LOWPIT_DOOR || function == INFN_LOWTOP_DOOR) GuiSetInput(FLOOR_EXTRA_INPUT_BASE + n, 0);
    }
}

int nullOwners(const ElevatorControl* me) {
    switch (static_cast<ElevatorControlTravelControlState>(me->travelControl_subState)) {
    case ElevatorControl_Operating:
        return ElevatorControl_targetChoiceNullOwners(me) + ElevatorControl_idleDoorNullOwners(me) +
               ElevatorControl_relevelNullOwners(me) + ElevatorControl_commandNullOwners(me);
    case ElevatorControl_StartTravel:
        return ElevatorControl_startTravelNullOwners(me);
    case ElevatorControl_EmStopState:
        return me->EmStopState_subState == ElevatorControl_EmStopCallTaken ? 1 : 0;
    // no null step of their own
    case ElevatorControl_WaitCarNode:
    case ElevatorControl_CarTravelDisable:
        return 0;
    }
    return 0;
}

void exitOperating(ElevatorControl* me) {
    ElevatorControl_targetChoiceExit(me);
    ElevatorControl_idleDoorExit(me);
    ElevatorControl_relevelExit(me);
    ElevatorControl_autoTravelExit(me);
    ElevatorControl_commandExit(me);
}

// Leaves the active top state of the region with its exit actions.
void exitActive(ElevatorControl* me) {
    switch (static_cast<ElevatorControlTravelControlState>(me->travelControl_subState)) {
    case ElevatorControl_Operating:
        exitOperating(me);
        break;
    case ElevatorControl_StartTravel:
        ElevatorControl_startTravelExit(me);
        break;
    case ElevatorControl_CarTravelDisable:
        controller::cancelTimeout(me, ElevatorControl_CAR_TRAVEL_DISABLE_TIMEOUT);
        break;
    case ElevatorControl_EmStopState:
        me->EmStopState_subState = 0;
        IoInterface_applySimulatedIo(me->itsIoInterface, HOOK_EM_STOP, 0, 0);
        IoInterface_photocellIndicatorHook(me->itsIoInterface, HOOK_EM_STOP, 0);
        break;
    // no exit action
    case ElevatorControl_WaitCarNode:
        break;
    }
    me->travelControl_subState = 0;
    me->travelControl_active = 0;
}

void enterCarTravelDisable(ElevatorControl* me, bool withTrace) {
    controller::enterState(me->travelControl_subState, me->travelControl_active, ElevatorControl_CarTravelDisable);
    if (withTrace) trace(me, "CarTravelDisable ");
    if (Supervision_isReadyForNormalTravel(me->itsSupervision)) ectravel::sendSelf(me, evCarTravelEnable_create());
    controller::scheduleTimeout(me, CAR_TRAVEL_DISABLE_MS, ElevatorControl_CAR_TRAVEL_DISABLE_TIMEOUT);
}

void enterEmStopIdle(ElevatorControl* me) {
    me->EmStopState_subState = ElevatorControl_EmStopIdle;
    me->travelControl_active = ElevatorControl_EmStopIdle;
}

void enterEmStopState(ElevatorControl* me) {
    me->travelControl_subState = ElevatorControl_EmStopState;
    trace(me, "EmStop State");
    IoInterface_applySimulatedIo(me->itsIoInterface, HOOK_EM_STOP, 1, 0);
    IoInterface_photocellIndicatorHook(me->itsIoInterface, HOOK_EM_STOP, 1);
    enterEmStopIdle(me);
}

// The travel mode of an order to `target` from where the car is.
int32_t travelModeTowards(int32_t target, int32_t current) {
    if (carFloor < target) return TRAVEL_UP;
    if (carFloor > target) return TRAVEL_DOWN;
    switch (carZone) {
    case CAR_ZONE_UNDER:
        return TRAVEL_UP;
    case CAR_ZONE_INUNDER:
        return TRAVEL_UP_RELEVEL;
    case CAR_ZONE_OVER:
        return TRAVEL_DOWN;
    case CAR_ZONE_INOVER:
        return TRAVEL_DOWN_RELEVEL;
    default:
        return current;
    }
}

// EmStopIdle on evCarCall: the call (or the fire floor during a fire recall) is the target of a travel ordered
// at once. A target outside the floors is refused.
void takeEmStopCall(ElevatorControl* me, const evCarCall* call) {
    if (IoInterface_getFiremanState(me->itsIoInterface) > FIREMAN_ON_THE_WAY) ElevatorControl_clearCalls(me, 4);
    int32_t target = call->floor;
    if (IoInterface_getFireRecallState(me->itsIoInterface) == FIRE_RECALL_RUNNING)
        target = static_cast<int32_t>(IoInterface_queryOperatingMode(me->itsIoInterface, IO_QUERY_TARGET_FLOOR));
    LcdMenu_trace(me->itsLcdMenu, "FIRE_GOTO_FLOOR %d", ELEVATORCONTROL_TRACE, target);
    if (!ectravel::isTargetFloor(target)) {
        LcdMenu_trace(me->itsLcdMenu, "EmStop call: floor %d outside 1..%d refused", ELEVATORCONTROL_TRACE, target,
                      static_cast<int>(topFloor));
        return;
    }
    me->setFloor = static_cast<int8_t>(target);
    ectravel::registerCall(me, target, call->side);
    me->travelReason = TRAVEL_REASON_CAR_CALL;
    if (int32_t lamp = ElevatorControl_getCallLampOutput(target, call->side))
        IoInterface_writeOutput(me->itsIoInterface, lamp, 1);
    me->travelMode = travelModeTowards(target, me->travelMode);
    ectravel::sendSelf(me, evStartTravelRequest_create());
}

// One sub-region's turn of Operating: it is offered the event while Operating lasts (a sub-region's transition
// may leave it). The null step passes over a sub-region none of whose active states owns a triggerless
// transition: its dispatch would ignore the null event.
template <int (*NullOwners)(const ElevatorControl*), int (*Dispatch)(ElevatorControl*, int16_t)>
void offerOperatingPart(ElevatorControl* me, int16_t id, int& result) {
    if (me->travelControl_subState != ElevatorControl_Operating) return;
    if (id == RiC_NULL_EVENT_ID && NullOwners(me) == 0) return;
    result |= Dispatch(me, id);
}

int operatingDispatch(ElevatorControl* me, int16_t id) {
    int result = 0;
    offerOperatingPart<ElevatorControl_targetChoiceNullOwners, ElevatorControl_targetChoiceDispatch>(me, id, result);
    offerOperatingPart<ElevatorControl_idleDoorNullOwners, ElevatorControl_idleDoorDispatch>(me, id, result);
    offerOperatingPart<ElevatorControl_relevelNullOwners, ElevatorControl_relevelDispatch>(me, id, result);
    offerOperatingPart<ElevatorControl_autoTravelNullOwners, ElevatorControl_autoTravelDispatch>(me, id, result);
    offerOperatingPart<ElevatorControl_commandNullOwners, ElevatorControl_commandDispatch>(me, id, result);
    const auto stillOperating = [me] { return me->travelControl_subState == ElevatorControl_Operating; };
    if (result != 0 || !stillOperating()) return 1;
    if (id == evCarTravelDisable_id) {
        exitActive(me);
        enterCarTravelDisable(me, true);
        return 1;
    }
    if (id == evEmStop_id) {
        exitActive(me);
        enterEmStopState(me);
        return 1;
    }
    return 0;
}

int travelDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlTravelControlState>(me->travelControl_subState)) {
    // WaitCarNode: evCarNodeRestored leads to Operating.
    case ElevatorControl_WaitCarNode:
        if (id != evCarNodeRestored_id) return 0;
        resetLowTopContacts();
        ElevatorControl_enterOperating(me, IdleDoorEntry::FirstEntry);
        return 1;
    // Operating: its four sub-regions first, then evCarTravelDisable and evEmStop.
    case ElevatorControl_Operating:
        return operatingDispatch(me, id);
    // StartTravel: the travel; its arrival part leads back to Operating.
    case ElevatorControl_StartTravel:
        return ElevatorControl_startTravelDispatch(me, id);
    // CarTravelDisable: timeout 33 polls again, evCarTravelEnable leads to Operating.
    case ElevatorControl_CarTravelDisable:
        if (controller::isTimeout(me, id, ElevatorControl_CAR_TRAVEL_DISABLE_TIMEOUT)) {
            enterCarTravelDisable(me, false);
            return 1;
        }
        if (id != evCarTravelEnable_id) return 0;
        exitActive(me);
        trace(me, "CarTravelEnable ");
        ElevatorControl_enterOperating(me, IdleDoorEntry::FirstEntry);
        return 1;
    // EmStopState: a car call orders a travel; evStartTravelRequest starts it, evEmStopRelease leads to Operating.
    case ElevatorControl_EmStopState:
        if (me->EmStopState_subState == ElevatorControl_EmStopCallTaken) {
            if (id != RiC_NULL_EVENT_ID) return 0;
            enterEmStopIdle(me);
            return 1;
        }
        if (id == evCarCall_id) {
            me->EmStopState_subState = ElevatorControl_EmStopCallTaken;
            me->travelControl_active = ElevatorControl_EmStopCallTaken;
            takeEmStopCall(me, controller::currentEvent<evCarCall>(me));
            return 1;
        }
        if (id == evStartTravelRequest_id) {
            ElevatorControl_enterStartTravel(me);
            return 1;
        }
        if (id != evEmStopRelease_id) return 0;
        exitActive(me);
        ElevatorControl_enterOperating(me, IdleDoorEntry::FirstEntry);
        return 1;
    }
    return 0;
}

}  // namespace

// Every state in which the region acts on the null event is counted by nullOwners.
bool ElevatorControl_travelControlMayTakeNullStep(const ElevatorControl* me) { return nullOwners(me) != 0; }

void ElevatorControl_travelControlEntry(ElevatorControl* me) {
    controller::enterState(me->travelControl_subState, me->travelControl_active, ElevatorControl_WaitCarNode);
}

int ElevatorControl_travelControlDispatch(ElevatorControl* me, int16_t id) {
    const int before = nullOwners(me);
    const int result = travelDispatch(me, id);
    ectravel::adjustNullSteps(me, before, nullOwners(me));
    return result;
}

// Called from a dispatch: the dispatch's own bookkeeping counts the null steps of the states entered here.
void ElevatorControl_enterOperating(ElevatorControl* me, IdleDoorEntry how) {
    me->travelControl_subState = ElevatorControl_Operating;
    me->travelControl_active = ElevatorControl_Operating;
    ElevatorControl_targetChoiceEntry(me);
    if (how == IdleDoorEntry::FirstEntry) {
        ElevatorControl_idleDoorEntry(me, how);
        ElevatorControl_relevelEntry(me);
        ElevatorControl_autoTravelEntry(me);
        ElevatorControl_commandEntry(me);
    } else {
        ElevatorControl_autoTravelEntry(me);
        ElevatorControl_commandEntry(me);
        ElevatorControl_relevelEntry(me);
        ElevatorControl_idleDoorEntry(me, how);
    }
}

void ElevatorControl_enterStartTravel(ElevatorControl* me) {
    exitActive(me);
    me->travelControl_subState = ElevatorControl_StartTravel;
    me->travelControl_active = ElevatorControl_StartTravel;
    ElevatorControl_startTravelEntry(me);
}

bool ElevatorControl_isInSetNextDir(const ElevatorControl* me) {
    return me->travelControl_subState == ElevatorControl_StartTravel &&
           me->arrival_subState == ElevatorControl_SetNextDir;
}

bool ElevatorControl_isOpeningAtArrival(const ElevatorControl* me, int32_t side) {
    if (me->travelControl_subState != ElevatorControl_StartTravel) return false;
    const int32_t state = me->arrival_subState;
    const bool decided = state == ElevatorControl_DoorSideDecided || state == ElevatorControl_StopDelay ||
                         (state == ElevatorControl_ArrivalDone && me->doorMoveAccept == 1);
    return decided && (me->sourceSide == side || me->sourceSide == DOOR_SIDE_BOTH);
}

bool ElevatorControl_isInRelevel(const ElevatorControl* me) {
    return me->travelControl_subState == ElevatorControl_Operating &&
           me->relevelControl_subState == ElevatorControl_Relevel;
}

bool ElevatorControl_isInRemoveFromGroup(const ElevatorControl* me) {
    return me->travelControl_subState == ElevatorControl_Operating &&
           me->idleDoor_subState == ElevatorControl_DoorOpenPhase &&
           me->DoorOpenPhase_subState == ElevatorControl_DoorOpenCheck &&
           me->groupRemove_subState == ElevatorControl_RemoveFromGroup;
}

bool ElevatorControl_isInIdleSettravel(const ElevatorControl* me) {
    return me->travelControl_subState == ElevatorControl_Operating &&
           me->idleDoor_subState == ElevatorControl_IdleSettravel;
}
