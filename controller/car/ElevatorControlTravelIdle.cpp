// TravelControl, Operating (b), the door and start part of IdleControl: the door phase after an arrival with
// its landing-door and low-top checks, the arbitration of the special modes (IdleSettravel) and the wait for
// the doors before a travel (WaitDoorClosed).
#include <initializer_list>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

// Keeps the car between two travels and starts the next one. After a travel the door phase runs
// first, then IdleSettravel looks for a special mode or a target, and WaitDoorClosed fixes
// travelMode and nextD before StartTravel takes over. setFloor drives these steps: 1 or more leads
// on to WaitDoorClosed, and 0 leads back from there. Several entries send evDoorClosed to
// themselves, so the door state is examined at once without waiting for a door to move. Timeouts
// repeat the arbitration and the door check as long as nothing else happens.
constexpr uint32_t DOORS_CLOSED_DELAY_MS = 3000;
constexpr uint32_t GROUP_REMOVE_DELAY_MS = 60000;
constexpr uint32_t LOW_TOP_CHECK_MS = 3500;
constexpr uint32_t WAIT_DOOR_CLOSED_MS = 1000;
constexpr uint32_t IDLE_SETTRAVEL_MS = 3000;

constexpr int32_t HOOK_IDLE_TARGET = 34;
constexpr int32_t HOOK_DOOR_OPEN_CHECK = 83;
constexpr int32_t HOOK_RELAY_SELF_TEST = 84;
constexpr int32_t SYNC_TRAVEL_IDLE = 34;
constexpr uint32_t USER_LEVEL_SIMULATION = 3;
constexpr int8_t PRIORITY_TRAVEL = 11;
constexpr int32_t TEMPERATURE_INPUTS[] = {IN_MOTOR_TEMP, IN_TEMP_OIL, IN_TEMP_MACHINE_ROOM};
// The simulated shaft-door contacts opened by the low-top check; 26 and 27 (the open door) read closed.
constexpr int32_t SHAFT_CONTACT_OPEN_FIRST = 26;
constexpr int32_t SHAFT_CONTACT_OPEN_LAST = 27;

void trace(const ElevatorControl* me, const char* text) {
    LcdMenu_trace(me->itsLcdMenu, "%s", ELEVATORCONTROL_TRACE, text);
}

bool isActive(ElevatorControl* me, int32_t function) {
    return IoInterface_isInputFunction(me->itsIoInterface, function, 1);
}
bool reads(ElevatorControl* me, int32_t point) { return IoInterface_readInput(me->itsIoInterface, point) == 1; }
bool isUserLevelSimulation(const ElevatorControl* me) {
    return LcdMenu_getUserLevel(me->itsLcdMenu) == USER_LEVEL_SIMULATION;
}
// The common trigger for DoorOpenCheck, used by the door phase and by IdleSettravel. An open
// landing door outside the door zone does not count here.
bool isLandingDoorOpenInZone(const ElevatorControl* me) { return me->doorClosed == 0 && CarState_isDoorZone(carZone); }
// Both conditions must hold before enterIdleSettravel orders any travel.
bool isDriveUp(ElevatorControl* me) {
    return ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
           ControlFunction_isDriveReady(me->itsControlFunction);
}

// A service travel (codes 1..8) to `floor`; a fire, evacuation or priority floor that no code reaches orders
// nothing. The arbitration then runs again on its own timeout.
void commandServiceFloor(ElevatorControl* me, int32_t floor) {
    // The floor itself is the command code, so only 1..8 may pass: floor 11 sent as a code would
    // mean a travel to floor 1. Floor 0, an unset fire or evacuation floor, is refused here too.
    if (floor < 1 || floor > TRAVEL_COMMAND_SERVICE_LAST || !ectravel::isTargetFloor(floor)) {
        LcdMenu_trace(me->itsLcdMenu, "No service travel to floor %d", ELEVATORCONTROL_TRACE_DETAIL, floor);
        return;
    }
    ectravel::command(me, floor);
}

void commandFloorOneUnlessThere(ElevatorControl* me) {
    // A car at floor 1 but outside the door zone is still sent there, as isAtFloor tests both.
    if (!ectravel::isAtFloor(1)) commandServiceFloor(me, 1);
}

// ---- IdleSettravel ----

// Step 6 of the arbitration: the first special mode that applies orders its travel.
void arbitrateSpecialModes(ElevatorControl* me) {
    // The order of the branches is the priority of the modes. A mode that applies returns even
    // when it has nothing to order, so that no lower mode moves the car away from where the higher
    // one holds it.
    IoInterface* io = me->itsIoInterface;
    const FireRecallState fireRecall = IoInterface_getFireRecallState(io);
    const FiremanState fireman = IoInterface_getFiremanState(io);
    const int32_t fireFloor = static_cast<int32_t>(IoInterface_queryOperatingMode(io, IO_QUERY_TARGET_FLOOR));
    const bool returnDisabled = ElevatorControl_isInReturnDisable(me);
    // A recall drives the car by itself only while no fireman state is set; otherwise the
    // following branches decide.
    if (fireRecall == FIRE_RECALL_RUNNING && fireman == FIREMAN_NONE) {
        if (fireFloor != 0 && !ectravel::isAtFloor(fireFloor)) commandServiceFloor(me, fireFloor);
        return;
    }
    if (fireman == FIREMAN_ON_THE_WAY) {
        if (!ectravel::isAtFloor(fireFloor)) commandServiceFloor(me, fireFloor);
        return;
    }
    // Once the recall has reached its floor, or a fireman state from V1 on is set, no automatic
    // travel is ordered.
    if (fireRecall >= FIRE_RECALL_AT_FLOOR || fireman >= FIREMAN_V1) return;
    // Offline fire nodes count only while the node communication runs. The elevator is then
    // disabled in the group, whether or not it still has to travel to floor 1.
    if (!IoInterface_fireNodesOnline(io) && Supervision_isInNodeCommRunning(me->itsSupervision)) {
        commandFloorOneUnlessThere(me);
        controller::send(me->itsGroupControl, evElevatorDisable_create());
        return;
    }
    if (upTravelBlockError == ERR_S2) {
        commandFloorOneUnlessThere(me);
        return;
    }
    if (finalLimitBlockError != ERR_NONE) {
        // The travel needs the inspection handle input at 1. The return below applies either way,
        // so without it the car gets no order from the lower modes.
        if (!ectravel::isAtFloor(1) && reads(me, IN_INSPECTION_HANDLE)) commandServiceFloor(me, 1);
        return;
    }
    for (const int32_t point : TEMPERATURE_INPUTS) {
        if (!reads(me, point)) continue;
        // Off the floor the car is lowered to a level; otherwise it goes to floor 1, where it then
        // stays. The first input that reads 1 decides, and the others are not read.
        if (carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER) {
            ectravel::command(me, TRAVEL_COMMAND_LOWER_TO_LEVEL);
        } else if (carFloor != 1) {
            commandServiceFloor(me, 1);
        }
        return;
    }
    const int32_t evacFloor = storeParam.EvFlr;
    if ((isActive(me, INFN_EVAC_TRAVEL) || IoInterface_getEvacuationRequest(io) == 1) &&
        isActive(me, INFN_EMRGPOW_DSBL)) {
        // An active release orders nothing but still ends the arbitration. With evacFloor 0 there
        // is no fixed destination, so a car outside the door zone is lowered to a level and one
        // inside it stays.
        if (!isActive(me, INFN_EMRGPOW_REL) && !(carFloor == evacFloor && carZone == CAR_ZONE_INFLOOR)) {
            if (evacFloor != 0) {
                commandServiceFloor(me, evacFloor);
            } else if (!CarState_isDoorZone(carZone)) {
                ectravel::command(me, TRAVEL_COMMAND_LOWER_TO_LEVEL);
            }
        }
        return;
    }
    const int8_t priority = IoInterface_getPriorityState(io);
    // The value is the floor plus 10: 14 orders floor 4. The 1 of a priority travel that has
    // arrived lies below the limit and lets the lower modes run.
    if (priority >= PRIORITY_TRAVEL) {
        commandServiceFloor(me, priority - 10);
        return;
    }
    if (isActive(me, INFN_DISABLE_OPDO) || isActive(me, INFN_DISABLE_LIFT)) {
        // In the disabled return the car goes to floor 1 by a floor command, code 11, and not by
        // service code 1. The cabin light goes off once the car has arrived.
        if (returnDisabled) {
            if (ectravel::isAtFloor(1)) {
                controller::send(io, evCabinLightOff_create());
            } else {
                ectravel::command(me, TRAVEL_COMMAND_FLOOR_FIRST);
            }
        } else if (evacFloor == 0 || ectravel::isAtFloor(evacFloor)) {
            controller::send(io, evCabinLightOff_create());
        } else {
            // Presets the door side for the arrival: decideDoorSide leaves it as it is when
            // neither a car call nor a landing call is found there.
            me->sourceSide = me->evacDoorSide;
            commandServiceFloor(me, evacFloor);
        }
        return;
    }
    if (returnDisabled && storeParam.acd == 0) {
        if (!ectravel::isAtFloor(1)) ectravel::command(me, TRAVEL_COMMAND_FLOOR_FIRST);
        return;
    }
    // A target has already been chosen, and the resets further down would wipe it out.
    if (me->setFloor != 0) return;
    const int32_t syncTarget = ElevatorControl_checkSyncTravel(me, SYNC_TRAVEL_IDLE, 0);
    if (syncTarget >= 1) {
        // Accepts a real floor or the special target 101, which still fits into int8_t. Any other
        // result of 1 or more ends this round without a target.
        if (ectravel::isTargetFloor(syncTarget) || syncTarget == TARGET_SYNC_TRAVEL) {
            me->setFloor = static_cast<int8_t>(syncTarget);
            me->travelReason = TRAVEL_REASON_SERVICE;
        }
        return;
    }
    IoInterface_ucmHook(io, HOOK_RELAY_SELF_TEST);
    if (storeParam.ctrlstm == 0) {
        const int32_t queued = GroupControl_getNextQueuedFloor(me->itsGroupControl);
        // A queued floor that is not a valid target becomes 0, which means no target, so that it
        // cannot start a travel.
        me->setFloor = static_cast<int8_t>(ectravel::isTargetFloor(queued) ? queued : 0);
    }
    me->nextD = ELEVATORCONTROL_DIR_NONE;
    // chooseNormalTravelMode leaves modes other than none, up and down untouched, so a mode left
    // over from before has to be cleared here.
    me->travelMode = TRAVEL_NONE;
    ectravel::sendSelf(me, evPosSetFloorChanged_create());
    controller::send(me->itsGroupControl, evClearDirectionArrows_create());
}

void enterLandingOrderIdle(ElevatorControl* me) {
    me->IdleSettravel_subState = ElevatorControl_LandingOrderIdle;
    me->idleDoor_active = ElevatorControl_LandingOrderIdle;
}

void enterIdleSettravel(ElevatorControl* me) {
    me->idleDoor_subState = ElevatorControl_IdleSettravel;
    IoInterface_applySimulatedIo(me->itsIoInterface, HOOK_IDLE_TARGET, 0, 0);
    // A side noted by blockLowTop turns into the error T8 here: the elevator leaves the group and
    // the target is dropped. An existing self-test error is not overwritten. The block lasts until
    // evLowTopCheckOk clears both side and error in lowTopCheckDispatch.
    if (me->lowTopCheckSide >= 1 && selfTestError == ERR_NONE) {
        selfTestError = ERR_T8;
        controller::send(me->itsGroupControl, evElevatorDisable_create());
        me->setFloor = 0;
    }
    // At a floor with two doors an earlier pass is withdrawn, so the next DoorOpenCheck there has
    // to wait for its confirmation again.
    if (ElevatorControl_isCallFloor(carFloor) && floorDoorSides[carFloor] == DOOR_SIDE_BOTH) me->lowTopChecked = 0;
    if (ElevatorControl_isInReturnDisable(me) && selfTestError == ERR_T8 && carFloor != 1) {
        Supervision_registerError(me->itsSupervision, ERR_T8, CHECK_PHASE_IDLE);
        controller::send(me->itsSupervision, evSendAlarm_create());
    }
    // Without the drive no travel is ordered, but the timeout below still starts, so the same test
    // is made again after 3 s.
    if (isDriveUp(me)) {
        const uint8_t battery = Supervision_getBatteryTravelMode(me->itsSupervision);
        // Battery travel takes the place of the whole arbitration. Mode 1 lowers a car standing
        // off the floor and leaves one at a floor alone; mode 2 sends the car to floor 1.
        if (battery == 1) {
            if (carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER) {
                ectravel::command(me, TRAVEL_COMMAND_LOWER_TO_LEVEL);
                IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_BATTRAV_IND, 1);
            }
        } else if (battery == 2) {
            if (!ectravel::isAtFloor(1)) {
                commandServiceFloor(me, 1);
                IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_BATTRAV_IND, 1);
            }
        } else {
            arbitrateSpecialModes(me);
        }
        if (GroupControl_isInElevatorEnable(me->itsGroupControl))
            IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_OCCUPIED, 0);
        controller::send(me->itsGroupControl, evCheckDoorsClosed_create());
        // Makes idleSettravelDispatch look at the landing door right after the entry, so a door
        // that was open before is found without a new door event.
        ectravel::sendSelf(me, evDoorClosed_create());
    }
    trace(me, "IdleSettravel");
    controller::scheduleTimeout(me, IDLE_SETTRAVEL_MS, ElevatorControl_IDLE_SETTRAVEL_TIMEOUT);
    enterLandingOrderIdle(me);
}

void exitIdleSettravel(ElevatorControl* me) {
    // Without this the old timeout could end the next stay in this state early.
    controller::cancelTimeout(me, ElevatorControl_IDLE_SETTRAVEL_TIMEOUT);
    me->IdleSettravel_subState = 0;
    ElevatorControl_closeSimulatedContacts(me);
}

// LandingOrderIdle on evLandingCallOrder: the direct model takes the order as its landing call.
void takeLandingOrder(ElevatorControl* me, const evLandingCallOrder* order) {
    // Floor and side are stored in every control model, but only model 3 acts on them here.
    me->landingOrderFloor = order->floor;
    me->landingOrderSide = order->side;
    if (storeParam.ctrlstm != 3) return;
    // The first order wins: while a travel reason is set, a further order registers no call and
    // lights no lamp, yet evDestB is still sent.
    if (me->travelReason == TRAVEL_REASON_NONE) {
        GroupControl_registerDownCall(me->itsGroupControl, order->floor, order->side);
        IoInterface_setFloorLamp(me->itsIoInterface, static_cast<int8_t>(order->floor), order->side, 1, 1);
        me->travelReason = TRAVEL_REASON_LANDING_CALL;
        controller::send(me->itsGroupControl, evFlashCallAck_create());
    }
    ectravel::sendSelf(me, evDestB_create());
}

// ---- WaitDoorClosed ----

void chooseNormalTravelMode(ElevatorControl* me) {
    // Modes set for special travels are kept. For the others the target decides: target 5 from
    // floor 3 gives TRAVEL_UP, and target 0 from floor 3 changes nothing.
    if (me->travelMode != TRAVEL_NONE && me->travelMode != TRAVEL_UP && me->travelMode != TRAVEL_DOWN) return;
    const int32_t target = me->setFloor;
    if (target > carFloor) {
        me->travelMode = TRAVEL_UP;
        me->nextD = ELEVATORCONTROL_DIR_UP;
    } else if (target >= 1 && target < carFloor) {
        me->travelMode = TRAVEL_DOWN;
        me->nextD = ELEVATORCONTROL_DIR_DOWN;
    } else if (target == carFloor) {
        // With the target at this floor the zone decides: below it the car goes up, above it down,
        // and the two inner zones need only a relevel. At the level itself mode and direction stay
        // as they are.
        switch (carZone) {
        case CAR_ZONE_UNDER:
            me->travelMode = TRAVEL_UP;
            me->nextD = ELEVATORCONTROL_DIR_UP;
            break;
        case CAR_ZONE_INUNDER:
            me->travelMode = TRAVEL_UP_RELEVEL;
            me->nextD = ELEVATORCONTROL_DIR_UP;
            // While this is 1, WaitDoorClosed does not take evStartTravelRequest.
            hereLampHold = 1;
            break;
        case CAR_ZONE_OVER:
            me->travelMode = TRAVEL_DOWN;
            me->nextD = ELEVATORCONTROL_DIR_DOWN;
            break;
        case CAR_ZONE_INOVER:
            me->travelMode = TRAVEL_DOWN_RELEVEL;
            me->nextD = ELEVATORCONTROL_DIR_DOWN;
            hereLampHold = 1;
            break;
        default:
            break;
        }
    }
}

void enterWaitDoorClosed(ElevatorControl* me) {
    // Also runs again on each door event and each second of waiting, so everything below must bear
    // repetition.
    controller::enterState(me->idleDoor_subState, me->idleDoor_active, ElevatorControl_WaitDoorClosed);
    const bool doorsIdle = me->doorStatusR == 0 && me->doorStatusL == 0 && me->doorClosed == 1;
    // Closed doors request the start, provided the target choice has settled. For a target at this
    // floor, areAllDoorsClosed is enough and the door states need not be 0.
    if (doorsIdle || (ElevatorControl_areAllDoorsClosed(me) && me->setFloor == carFloor)) {
        if (me->targetChoice_subState == ElevatorControl_TargetChosen)
            ectravel::sendSelf(me, evStartTravelRequest_create());
    } else if (CarState_isDoorZone(carZone)) {
        // In the door zone with doors not ready, no start is requested; the direction is shown and
        // the next check decides.
        controller::send(me->itsGroupControl, evShowNextDirection_create());
    } else {
        // Outside the door zone the start is requested without regard to doors or target choice.
        ectravel::sendSelf(me, evStartTravelRequest_create());
    }
    // Must come before the next two steps: Supervision receives the travelMode chosen here, and
    // the release of opposite calls uses the new nextD.
    chooseNormalTravelMode(me);
    Supervision_setTravelMode(me->itsSupervision, static_cast<uint32_t>(me->travelMode));
    // The special targets beyond the floors index no landing call.
    if (ectravel::isTargetFloor(me->setFloor))
        GroupControl_releaseOppositeCalls(me->itsGroupControl, me->setFloor, me->nextD);
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_OCCUPIED, 1);
    LcdMenu_trace(me->itsLcdMenu, "me->doorStatusR==%d me->doorStatusL==%d me->doorClosed==%d", ELEVATORCONTROL_TRACE,
                  me->doorStatusR, me->doorStatusL, me->doorClosed);
    trace(me, "WaitDoorClosed");
    controller::scheduleTimeout(me, WAIT_DOOR_CLOSED_MS, ElevatorControl_WAIT_DOOR_CLOSED_TIMEOUT);
}

// ---- DoorOpenPhase ----

void enterDoorsClosedPhase(ElevatorControl* me, bool withDelay) {
    me->DoorOpenPhase_subState = ElevatorControl_DoorsClosedPhase;
    // Lets the dispatch check at once whether a landing door is open, also while the delay is
    // running.
    ectravel::sendSelf(me, evDoorClosed_create());
    if (withDelay) {
        me->DoorsClosedPhase_subState = ElevatorControl_DoorsClosedDelay;
        controller::scheduleTimeout(me, DOORS_CLOSED_DELAY_MS, ElevatorControl_DOORS_CLOSED_DELAY_TIMEOUT);
    } else {
        // Without a delay the next triggerless event leads straight on to IdleSettravel.
        me->DoorsClosedPhase_subState = ElevatorControl_DoorsClosedDone;
    }
    me->idleDoor_active = me->DoorsClosedPhase_subState;
}

void exitDoorsClosedPhase(ElevatorControl* me) {
    // Only the delay state owns a timeout; DoorsClosedDone has none to cancel.
    if (me->DoorsClosedPhase_subState == ElevatorControl_DoorsClosedDelay)
        controller::cancelTimeout(me, ElevatorControl_DOORS_CLOSED_DELAY_TIMEOUT);
    me->DoorsClosedPhase_subState = 0;
}

// Writes every shaft-door input of the range: 25 gets 0 if it lies within it, 26 and 27 get 1.
void setShaftContactsForCheck() {
    for (int32_t point = IN_SHAFT_DOOR_FIRST; point <= IN_SHAFT_DOOR_LAST; ++point) {
        const bool openDoor = point >= SHAFT_CONTACT_OPEN_FIRST && point <= SHAFT_CONTACT_OPEN_LAST;
        GuiSetInput(static_cast<uint32_t>(point), openDoor ? 1 : 0);
    }
}

void enterLowTopCheck(ElevatorControl* me) {
    controller::enterState(me->lowTopCheck_subState, me->lowTopCheck_active, ElevatorControl_LowTopCheck);
    // A check already passed confirms itself, so this door phase does not end up in BlockLT once
    // the event is handled.
    if (me->lowTopChecked == 1) ectravel::sendSelf(me, evLowTopCheckOk_create());
    // Packs the floor into the tens and a 1 into the units: floor 3 gives 31, which blockLowTop
    // takes apart again as 31 / 10 = 3 and 31 % 10 = 1.
    openSwgAt = static_cast<int8_t>(carFloor * 10 + 1);
    LcdMenu_trace(me->itsLcdMenu, "openSwgAt %d", ELEVATORCONTROL_TRACE, openSwgAt);
    if (isUserLevelSimulation(me)) setShaftContactsForCheck();
    controller::scheduleTimeout(me, LOW_TOP_CHECK_MS, ElevatorControl_LOW_TOP_CHECK_TIMEOUT);
}

// One active contact is enough, on either side and of either function, but only at the floor where
// the car is.
bool isLowTopDoorActive(ElevatorControl* me) {
    for (const int32_t side : {DOOR_SIDE_MAIN, DOOR_SIDE_SECONDARY}) {
        for (const int32_t function : {INFN_LOWTOP_DOOR, INFN_LOWPIT_DOOR})
            if (IoInterface_isFloorInputFunction(me->itsIoInterface, function, 1, carFloor, side)) return true;
    }
    return false;
}

// LowTopCheck on timeout 28 with a LowTop or LowPit door contact still active: the pending check's side.
void blockLowTop(ElevatorControl* me) {
    controller::enterState(me->lowTopCheck_subState, me->lowTopCheck_active, ElevatorControl_BlockLT);
    trace(me, "Block LT");
    // With the secondary car door closed the floor comes from openSwgAt. Otherwise carFloor is
    // used, and the comparison with carFloor below then holds by itself.
    const int32_t openFloor =
        IoInterface_readInput(me->itsIoInterface, IN_CAR_DOOR_SEC_CLOSED) == 1 ? openSwgAt / 10 : carFloor;
    // The side is noted only when all conditions hold and none is pending, so the first finding
    // stays. 31 ends in 1 and gives side 2, any other ending side 1. enterIdleSettravel later
    // turns the noted side into T8.
    if (ControlFunction_isDriveReady(me->itsControlFunction) &&
        IoInterface_readInput(me->itsIoInterface, IN_SWING_DOOR) == 0 && reads(me, IN_INSPECTION_HANDLE) &&
        CarState_isDoorZone(carZone) && openFloor == carFloor && me->lowTopCheckSide == 0)
        me->lowTopCheckSide = openSwgAt % 10 == 1 ? 2 : 1;
}

void enterDoorOpenCheck(ElevatorControl* me) {
    me->DoorOpenPhase_subState = ElevatorControl_DoorOpenCheck;
    // Doors that are already closed when the check begins are noticed through this event.
    ectravel::sendSelf(me, evDoorClosed_create());
    trace(me, "Door open check");
    IoInterface_ucmHook(me->itsIoInterface, HOOK_DOOR_OPEN_CHECK);
    enterLowTopCheck(me);
    // The removal delay runs beside the low-top check. Each has its own state and timeout, and
    // closing every door ends both.
    controller::enterState(me->groupRemove_subState, me->groupRemove_active, ElevatorControl_GroupRemoveDelay);
    Supervision_setErrorFlag(me->itsSupervision, ERR_T5, 0);
    controller::scheduleTimeout(me, GROUP_REMOVE_DELAY_MS, ElevatorControl_GROUP_REMOVE_DELAY_TIMEOUT);
    me->idleDoor_active = ElevatorControl_DoorOpenCheck;
}

void exitDoorOpenCheck(ElevatorControl* me) {
    // Both timeouts are cancelled whatever the two parts have reached, since either may still be
    // running when the doors close.
    controller::cancelTimeout(me, ElevatorControl_GROUP_REMOVE_DELAY_TIMEOUT);
    controller::cancelTimeout(me, ElevatorControl_LOW_TOP_CHECK_TIMEOUT);
    me->groupRemove_subState = me->groupRemove_active = 0;
    me->lowTopCheck_subState = me->lowTopCheck_active = 0;
}

void exitDoorOpenPhase(ElevatorControl* me) {
    if (me->DoorOpenPhase_subState == ElevatorControl_DoorsClosedPhase) exitDoorsClosedPhase(me);
    if (me->DoorOpenPhase_subState == ElevatorControl_DoorOpenCheck) exitDoorOpenCheck(me);
    me->DoorOpenPhase_subState = 0;
}

void enterDoorOpenPhase(ElevatorControl* me, bool toOpenCheck) {
    me->idleDoor_subState = ElevatorControl_DoorOpenPhase;
    // An emergency stop goes before a missing readiness, so one of the two events is sent at most.
    if (ElevatorControl_isInEmStopBlockCall(me)) {
        ectravel::sendSelf(me, evEmStop_create());
    } else if (!Supervision_isReadyForNormalTravel(me->itsSupervision)) {
        ectravel::sendSelf(me, evCarTravelDisable_create());
    }
    controller::send(me->itsGroupControl, evShowNextDirection_create());
    controller::send(me->itsBattery, evStopBatteryTest_create());
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_OCCUPIED, 1);
    // The open check is entered from IdleSettravel when a landing door is found open. After a
    // travel the phase begins as closed with its 3 s delay and changes over if the landing door
    // turns out to be open.
    if (toOpenCheck) {
        enterDoorOpenCheck(me);
    } else {
        enterDoorsClosedPhase(me, true);
    }
}

// Leaves the active state of the part with its exit actions.
void exitActive(ElevatorControl* me) {
    // The single way out for every transition of this part; with no state active it does no more
    // than clear the fields. The next state has to be entered afterwards, or the clearing would
    // undo it.
    switch (static_cast<ElevatorControlIdleDoorState>(me->idleDoor_subState)) {
    case ElevatorControl_DoorOpenPhase:
        exitDoorOpenPhase(me);
        break;
    case ElevatorControl_WaitDoorClosed:
        controller::cancelTimeout(me, ElevatorControl_WAIT_DOOR_CLOSED_TIMEOUT);
        break;
    case ElevatorControl_IdleSettravel:
        exitIdleSettravel(me);
        break;
    }
    me->idleDoor_subState = me->idleDoor_active = 0;
}

// IdleSettravel also uses this to leave and re-enter itself, which runs the arbitration again and
// restarts its timeout.
void goToIdleSettravel(ElevatorControl* me) {
    exitActive(me);
    enterIdleSettravel(me);
}

int lowTopCheckDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlLowTopCheckState>(me->lowTopCheck_subState)) {
    // LowTopCheck: timeout 28 blocks while a contact is active; evLowTopCheckOk passes.
    case ElevatorControl_LowTopCheck:
        if (controller::isTimeout(me, id, ElevatorControl_LOW_TOP_CHECK_TIMEOUT)) {
            // With no contact active the timeout is ignored and the state stays, and the timer is
            // not started again; from then on only evLowTopCheckOk leads out. In simulation the
            // timeout does not block.
            if (isUserLevelSimulation(me) || !isLowTopDoorActive(me)) return 0;
            blockLowTop(me);
            return 1;
        }
        // Both states leave in the same way on evLowTopCheckOk, whether the block has come or not.
        [[fallthrough]];
    // BlockLT: evLowTopCheckOk passes.
    case ElevatorControl_BlockLT:
        if (id != evLowTopCheckOk_id) return 0;
        controller::cancelTimeout(me, ElevatorControl_LOW_TOP_CHECK_TIMEOUT);
        controller::enterState(me->lowTopCheck_subState, me->lowTopCheck_active, ElevatorControl_CheckOK);
        trace(me, "Check OK");
        // A pass lifts the block again: the pending side is cleared, and the self-test error too
        // if it is T8. Other self-test errors stay.
        me->lowTopCheckSide = 0;
        if (selfTestError == ERR_T8) selfTestError = ERR_NONE;
        return 1;
    // the check passed: nothing more to do
    case ElevatorControl_CheckOK:
        return 0;
    }
    return 0;
}

int groupRemoveDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlGroupRemoveState>(me->groupRemove_subState)) {
    // GroupRemoveDelay: timeout 26 leads to RemoveFromGroup.
    case ElevatorControl_GroupRemoveDelay:
        // Closing the doors within 60 s leaves DoorOpenCheck and cancels this step.
        if (!controller::isTimeout(me, id, ElevatorControl_GROUP_REMOVE_DELAY_TIMEOUT)) return 0;
        controller::enterState(me->groupRemove_subState, me->groupRemove_active, ElevatorControl_RemoveFromGroup);
        trace(me, "remove from group");
        return 1;
    // removed: the region waits for its exit
    case ElevatorControl_RemoveFromGroup:
        return 0;
    }
    return 0;
}

int doorOpenPhaseDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlDoorOpenPhaseState>(me->DoorOpenPhase_subState)) {
    // DoorsClosedPhase: its delay, then IdleSettravel; a landing door found open leads to DoorOpenCheck.
    case ElevatorControl_DoorsClosedPhase:
        if (me->DoorsClosedPhase_subState == ElevatorControl_DoorsClosedDone && id == RiC_NULL_EVENT_ID) {
            goToIdleSettravel(me);
            return 1;
        }
        if (controller::isTimeout(me, id, ElevatorControl_DOORS_CLOSED_DELAY_TIMEOUT)) {
            // The timeout only moves on to DoorsClosedDone; the triggerless event that follows
            // makes the change to IdleSettravel.
            me->DoorsClosedPhase_subState = me->idleDoor_active = ElevatorControl_DoorsClosedDone;
            return 1;
        }
        if (id != evDoorClosed_id || !isLandingDoorOpenInZone(me)) return 0;
        exitDoorsClosedPhase(me);
        enterDoorOpenCheck(me);
        return 1;
    // DoorOpenCheck: its two parts, then evDoorClosed with every door closed.
    case ElevatorControl_DoorOpenCheck: {
        // Both parts see every event, as `|` evaluates both calls. If one of them used the event,
        // the doors are not examined in this round.
        const int result = groupRemoveDispatch(me, id) | lowTopCheckDispatch(me, id);
        if (result != 0 || id != evDoorClosed_id || !ElevatorControl_areAllDoorsClosed(me)) return result;
        exitDoorOpenCheck(me);
        // A landing call at an elevator with a swing door type gets the 3 s delay again; in the
        // other cases the phase is done at once.
        enterDoorsClosedPhase(me, me->travelReason == TRAVEL_REASON_LANDING_CALL && ectravel::hasSwingDoorType());
        return 1;
    }
    }
    return 0;
}

int idleSettravelDispatch(ElevatorControl* me, int16_t id) {
    if (me->IdleSettravel_subState == ElevatorControl_LandingOrderTaken) {
        // A short passing state: it takes nothing but the triggerless event, which makes the
        // region ready for the next landing order.
        if (id != RiC_NULL_EVENT_ID) return 0;
        enterLandingOrderIdle(me);
        return 1;
    }
    if (id == evLandingCallOrder_id) {
        me->IdleSettravel_subState = me->idleDoor_active = ElevatorControl_LandingOrderTaken;
        takeLandingOrder(me, controller::currentEvent<evLandingCallOrder>(me));
        return 1;
    }
    // evTravelStarted has the same effect as the timeout: exit and entry run again, so the modes
    // are judged afresh.
    if (controller::isTimeout(me, id, ElevatorControl_IDLE_SETTRAVEL_TIMEOUT) || id == evTravelStarted_id) {
        goToIdleSettravel(me);
        return 1;
    }
    if (id == evDoorClosed_id && isLandingDoorOpenInZone(me)) {
        exitActive(me);
        enterDoorOpenPhase(me, true);
        return 1;
    }
    // A target set by the arbitration or elsewhere is picked up by the triggerless event. The
    // special targets 100 and 101 pass as well.
    if (id != RiC_NULL_EVENT_ID || me->setFloor < 1) return 0;
    exitActive(me);
    enterWaitDoorClosed(me);
    return 1;
}

}  // namespace

void ElevatorControl_idleDoorEntry(ElevatorControl* me, IdleDoorEntry how) {
    // On the first entry the arbitration starts directly. After a travel the doors come first,
    // with the delay before the next travel is considered.
    if (how == IdleDoorEntry::FirstEntry) {
        enterIdleSettravel(me);
    } else {
        enterDoorOpenPhase(me, false);
    }
}

void ElevatorControl_idleDoorExit(ElevatorControl* me) { exitActive(me); }

int ElevatorControl_idleDoorDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlIdleDoorState>(me->idleDoor_subState)) {
    // DoorOpenPhase: the doors after an arrival.
    case ElevatorControl_DoorOpenPhase:
        return doorOpenPhaseDispatch(me, id);
    // WaitDoorClosed: evDoorClosed and timeout 29 check again; evStartTravelRequest starts the travel.
    case ElevatorControl_WaitDoorClosed:
        if (id == evDoorClosed_id || controller::isTimeout(me, id, ElevatorControl_WAIT_DOOR_CLOSED_TIMEOUT)) {
            // Leaving first cancels the old timeout, so only one is running after the new entry.
            exitActive(me);
            enterWaitDoorClosed(me);
            return 1;
        }
        // A request that arrives while hereLampHold is set is not taken; a later check of the
        // doors sends it again if their state allows it.
        if (id == evStartTravelRequest_id && hereLampHold == 0) {
            ElevatorControl_enterStartTravel(me);
            return 1;
        }
        // The target was withdrawn while waiting for the doors, so there is no travel left to
        // start and the arbitration takes over again.
        if (id != RiC_NULL_EVENT_ID || me->setFloor != 0) return 0;
        goToIdleSettravel(me);
        return 1;
    // IdleSettravel: the arbitration of the special modes, run again every 3 s.
    case ElevatorControl_IdleSettravel:
        return idleSettravelDispatch(me, id);
    }
    return 0;
}
