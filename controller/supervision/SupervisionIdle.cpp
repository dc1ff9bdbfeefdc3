// TravelSupervision at standstill: SupvIdle with its one-second housekeeping (SupvCheck), the reception of a
// travel order and the settling time after the last travel, and the registration of the error a refused
// start or a travel left pending.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/SupervisionTravel.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceScan.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace supv;

namespace {

constexpr int32_t CLEAR_ALL_CALLS = 4;  // ElevatorControl_clearCalls: every call
// Second argument of GroupControl_clearCalls when Supervision drops the calls.
constexpr int32_t GROUP_CLEAR_ALONE = 100;
constexpr int32_t GROUP_CLEAR_IN_GROUP = 101;
constexpr int32_t REDRAW_ORDER = 0;

bool isRelevel(uint32_t mode) { return mode == TRAVEL_UP_RELEVEL || mode == TRAVEL_DOWN_RELEVEL; }

// The service travels of the handles and keys, whose chain cuts are judged by the recall buttons.
bool isManualTravel(uint32_t mode) {
    return mode == 1 || mode == 3 || mode == 5 || mode == 10 || mode == 11 || mode == 13 || mode == 15;
}

void stopTravelSelf(Supervision* me) { controller::send(me, evStopTravel_create()); }

// evStopTravel to itself, and the emergency stop of car control while the swing door is closed.
void stopTravelAndCalls(Supervision* me) {
    stopTravelSelf(me);
    if (ElevatorControl_isDoorClosed(me->itsElevatorControl))
        controller::send(me->itsElevatorControl, evEmStop_create());
}

void disableInGroup(Supervision* me) { controller::send(me->itsGroupControl, evElevatorDisable_create()); }

// Calls are dropped when the order was given up or the car stands outside the floor zone. In a group the
// landing calls go to it instead, their lamps lit: to a car of it in service, or they wait for one; in the
// emergency-stop call block they wait in this car while no other car is in service.
bool leaveLandingCalls(Supervision* me) {
    GroupControl* group = me->itsGroupControl;
    if (ElevatorControl_isInEmStopBlockCall(me->itsElevatorControl))
        return GroupControl_handCallsToGroup(group, true) || groupMode == 1;
    return GroupControl_leaveCallsToGroup(group);
}

void clearCallsIfGivenUp(Supervision* me) {
    if (me->startAttempts < START_ATTEMPTS_GIVE_UP && carZone != CAR_ZONE_UNDER && carZone != CAR_ZONE_OVER) return;
    GroupControl* group = me->itsGroupControl;
    if (group && !ElevatorControl_isAutReturnActive(me->itsElevatorControl) && !leaveLandingCalls(me)) {
        GroupControl_clearCalls(group, GROUPCONTROL_CLEAR_ALL_LAMPS, GROUP_CLEAR_ALONE);
        const bool alone = GroupControl_hasNoPeerInGroup(group);
        GroupControl_clearCalls(group, GROUPCONTROL_CLEAR_ALL, alone ? GROUP_CLEAR_ALONE : GROUP_CLEAR_IN_GROUP);
    }
    ElevatorControl_clearCalls(me->itsElevatorControl, CLEAR_ALL_CALLS);
}

// --- registration of the pending error ---

// The chain cut reported during the last start or travel is the error kept for registration (the contact
// that opened); a final-limit contact also sets the block of the bottom floor, and the contacts that stop
// the car stop the travel.
void judgeChainCutAtRegistration(Supervision* me) {
    ErrorNumber e = Supervision_safetyChainCutError(me);
    const uint32_t remapped =
        IoInterface_phaseFailHook(me->itsIoInterface, IO_HOOK_ERROR_NUMBER, static_cast<int32_t>(e)) & 0xFFu;
    if (remapped != 0) e = remapped;
    me->pendingErrors[PENDING_START_TRAVEL] = e;
    if (me->inspTravelMode != INSP_TRAVEL_MODE_NORMAL) return;
    if (e == ERR_G3 && LcdMenu_isInUcmTestDelay(me->itsLcdMenu)) actualError = ERR_G3;
    if ((e == ERR_J6 || e == ERR_L2) && me->travelMode >= 10) {
        // A final-limit trip blocks every start from the bottom floor.
        e = e == ERR_J6 ? ErrorNumber{ERR_J4} : ErrorNumber{ERR_L3};
        finalLimitBlockError = e;
        disableInGroup(me);
        stopTravelSelf(me);
    } else if (e == ERR_G1 || e == ERR_J1 || e == ERR_J2 || e == ERR_G10 || e == ERR_G11) {
        stopTravelAndCalls(me);
    }
    if (me->emergencyStopRequest == 1 || e == ERR_J8) {
        stopTravelSelf(me);
        if (ElevatorControl_isDoorClosed(me->itsElevatorControl))
            controller::send(me->itsElevatorControl, evEmStop_create());
    }
}

// The exit action of IdleSettling.
void registerPendingError(Supervision* me) {
    if (me->errorPending == 1) {
        if (me->safetyChainCut >= SAFETY_CHAIN_CUT_NONE) {
            if (me->emergencyStopRequest == 1 || me->pendingErrors[PENDING_START_TRAVEL] == ERR_J8) {
                stopTravelAndCalls(me);
            }
        } else {
            judgeChainCutAtRegistration(me);
        }
        if (me->pendingErrors[PENDING_START_TRAVEL] != 0) {
            Supervision_registerError(me, me->pendingErrors[PENDING_START_TRAVEL], me->checkPhase);
        }
    }
    me->safetyChainCut = SAFETY_CHAIN_CUT_NONE;
    me->errorPending = 0;
    me->travelState = TRAVEL_STATE_CHECKED;
    me->checkPhase = CHECK_PHASE_IDLE;
    me->emergencyStopRequest = 0;
}

// --- SupvCheck ---

bool blocksNormalService(const Supervision* me) {
    if (actualError != ERR_NONE && actualError != ERR_SP) return true;
    return actualError == ERR_NONE && (upTravelBlockError != ERR_NONE || finalLimitBlockError != ERR_NONE ||
                                       me->startAttempts >= START_ATTEMPTS_GIVE_UP);
}

void supvCheckEntry(Supervision* me) {
    const controller::io::InputFunctionScan scan;
    controller::enterState(me->supvCheck_subState, me->supvCheck_active, Supervision_SupvCheck);
    if (ControlFunction_isDriveReady(me->itsControlFunction) && me->inspTravelMode == INSP_TRAVEL_MODE_NORMAL &&
        blocksNormalService(me)) {
        Supervision_setOutputFunction(me, OUTFN_ELEV_ERROR, 1);
        Supervision_setOutputFunction(me, OUTFN_OUT_OF_SERV, 1);
        Supervision_setOutputFunction(me, OUTFN_OUT_OF_FUNC, 1);
        const bool onlyParameterEdit = actualError == ERR_NONE && upTravelBlockError == ERR_NONE &&
                                       finalLimitBlockError == ERR_NONE && me->startAttempts != START_ATTEMPTS_GIVE_UP;
        if (!onlyParameterEdit) controller::send(me, evSendAlarm_create());
    }
    IoInterface_overloadHook(me->itsIoInterface, IO_HOOK_SUPERVISION_IDLE);
    IoInterface_swingDoorLockHook(me->itsIoInterface, IO_HOOK_SUPERVISION_IDLE);
    IoInterface_oilLevelHook(me->itsIoInterface, IO_HOOK_SUPERVISION_IDLE);
    IoInterface_lowTopPitHook(me->itsIoInterface, IO_HOOK_SUPERVISION_IDLE, 0);
    IoInterface_updateFullLoad(me->itsIoInterface);
    supv::schedule(me, Supervision_SUPV_CHECK_TIMEOUT);
}

// The blocking error is kept with the stored parameters once.
void keepBlockingError(Supervision* me) {
    if (actualError == ERR_NONE && upTravelBlockError == ERR_NONE && finalLimitBlockError == ERR_NONE &&
        me->startAttempts < START_ATTEMPTS_GIVE_UP - 1) {
        Supervision_setOutputFunction(me, OUTFN_ELEV_ERROR, 0);
    }
    if (storedError != ERR_NONE) return;
    ErrorNumber kept = 0;
    if (actualError != ERR_NONE && actualError != ERR_SP) {
        kept = actualError;
    } else if (upTravelBlockError != ERR_NONE) {
        kept = upTravelBlockError;
    } else if (selfTestError == ERR_S9) {
        kept = ERR_S9;
    }
    if (kept == 0) return;
    storedError = kept;
    me->dataChanged = 1;
}

// With swing doors and car doors the travel relay comes on while the car door closes towards a target.
void preActivateTravelRelay(Supervision* me) {
    if (!(DoorType_isSwingWithCarDoor(storeParam.DrR) || DoorType_isSwingWithCarDoor(storeParam.DrL)) ||
        me->travelMode == TRAVEL_NONE)
        return;
    const int8_t target = ElevatorControl_getSetFloor(me->itsElevatorControl);
    const bool targetElsewhere = target > 0 && target != carFloor;
    if (Supervision_isCarDoorClosing(me)) {
        if (targetElsewhere && Supervision_checkTravelConditions(me, CHECK_PHASE_IDLE) == 0 && carNodeActive == 1) {
            me->travelRelayPreActivated = 1;
            Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 1);
            LcdMenu_trace(me->itsLcdMenu, "TRAVELRELAY,ACT", 1);
        } else if (!targetElsewhere) {
            Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 0);
        }
    } else if (Supervision_isDoorOpenRelayOn(me) || target <= 0) {
        Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 0);
    }
    LcdMenu_trace(me->itsLcdMenu, "Supv Check", 1);
}

// How SupvCheck is left. Every entry schedules the one SupvCheck timeout after the exit before it (or the
// departure from SupvIdle) cancelled the last, so while that timeout is being consumed none is left to cancel.
enum class CheckExit : uint8_t {
    ON_ITS_TIMEOUT,
    OTHERWISE,
};

void supvCheckExit(Supervision* me, CheckExit how) {
    const controller::io::InputFunctionScan scan;
    if (how == CheckExit::OTHERWISE) controller::cancelTimeout(me, Supervision_SUPV_CHECK_TIMEOUT);
    keepBlockingError(me);
    if (Supervision_canEnableElevator(me)) {
        controller::send(me->itsGroupControl, evElevatorEnable_create());
        controller::send(me->itsElevatorControl, evElevatorEnable_create());
    }
    me->travelState = TRAVEL_STATE_CHECKED;
    preActivateTravelRelay(me);
    me->supvCheck_subState = 0;
    me->supvCheck_active = 0;
}

// --- OrderHandling ---

void enterReadiness(Supervision* me, SupervisionReadinessState state) {
    controller::enterState(me->readinessPart_subState, me->readinessPart_active, state);
}

void idleSettlingEntry(Supervision* me) {
    enterReadiness(me, Supervision_IdleSettling);
    supv::schedule(me, Supervision_IDLE_SETTLING_TIMEOUT);
}

void idleSettlingExit(Supervision* me) {
    controller::cancelTimeout(me, Supervision_IDLE_SETTLING_TIMEOUT);
    registerPendingError(me);
}

void idleHoldEntry(Supervision* me) {
    enterReadiness(me, Supervision_IdleHold);
    supv::schedule(me, Supervision_IDLE_HOLD_TIMEOUT);
}

// Ends with the GZ check and the order check; evTravelStarted to itself starts a waiting order.
void readyForTravelEntry(Supervision* me) {
    enterReadiness(me, Supervision_ReadyForTravel);
    controller::send(me, evTravelStarted_create());
    if (me->pendingErrors[PENDING_DRIVE_BOARD] == ERR_U6) {
        if (supvInput(me, IN_GZ) == 1) {
            Supervision_registerError(me, ERR_U6, CHECK_PHASE_RUN);
        } else if (upTravelBlockError == ERR_NONE) {
            upTravelBlockError = ERR_U6;
            disableInGroup(me);
            Supervision_registerError(me, ERR_U6, CHECK_PHASE_RUN);
        }
    } else {
        me->pendingErrors[PENDING_DRIVE_BOARD] = 0;
    }
    if (me->setFloor == 0) me->travelMode = TRAVEL_NONE;
}

// A chain cut of the last start or travel is kept for registration unless the recall buttons explain it.
void judgeChainCut(Supervision* me) {
    if (me->errorPending != 1 || me->safetyChainCut >= SAFETY_CHAIN_CUT_NONE) return;
    const ErrorNumber e = Supervision_safetyChainCutError(me);
    me->pendingErrors[PENDING_START_TRAVEL] = e;
    const bool normalTravel =
        !isManualTravel(me->travelMode) && (supvInput(me, IN_NORMAL_INSPECTION) != 0 || carNodeActive != 1);
    const bool recallPressed = supvInput(me, IN_RECALL_UP) != 0 || supvInput(me, IN_RECALL_DOWN) != 0;
    const bool kept = normalTravel || e < ERR_F6 || (e > ERR_F6 && e != ERR_G4 && recallPressed);
    if (kept) return;
    me->safetyChainCut = SAFETY_CHAIN_CUT_NONE;
    me->pendingErrors[PENDING_START_TRAVEL] = 0;
    me->errorPending = 0;
}

void orderHandlingEntry(Supervision* me) {
    controller::enterState(me->orderHandling_subState, me->orderHandling_active, Supervision_OrderHandling);
    judgeChainCut(me);
    controller::enterState(me->orderPart_subState, me->orderPart_active, Supervision_WaitOrder);
    idleSettlingEntry(me);
}

void orderHandlingExit(Supervision* me) {
    switch (static_cast<SupervisionReadinessState>(me->readinessPart_active)) {
    case Supervision_IdleSettling:
        idleSettlingExit(me);
        break;
    case Supervision_IdleHold:
        controller::cancelTimeout(me, Supervision_IDLE_HOLD_TIMEOUT);
        break;
    case Supervision_ReadyForTravel:
        break;  // no timeout of its own
    }
    me->readinessPart_subState = me->readinessPart_active = 0;
    me->orderPart_subState = me->orderPart_active = 0;
    me->orderHandling_subState = me->orderHandling_active = 0;
}

void leaveIdle(Supervision* me) {
    orderHandlingExit(me);
    supvCheckExit(me, CheckExit::OTHERWISE);
    me->phaseCount = 0;
    if (storeParam.relOpnDr == 0) {
        me->openDoorRelevel = 0;
    } else if (me->openDoorRelevel == 0) {
        me->openDoorRelevel = 1;
    }
    me->travelSupervision_subState = me->travelSupervision_active = 0;
}

// The order starts once the readiness part has arrived in ReadyForTravel.
int readinessDispatch(Supervision* me, int16_t id) {
    switch (static_cast<SupervisionReadinessState>(me->readinessPart_active)) {
    case Supervision_IdleSettling:
        if (controller::isTimeout(me, id, Supervision_IDLE_SETTLING_TIMEOUT)) {
            idleSettlingExit(me);
            idleHoldEntry(me);
            return 1;
        }
        if (id != evRelevel_id) return 0;
        idleSettlingExit(me);
        readyForTravelEntry(me);
        return 1;
    case Supervision_IdleHold:
        if (!controller::isTimeout(me, id, Supervision_IDLE_HOLD_TIMEOUT) && id != evRelevel_id) return 0;
        controller::cancelTimeout(me, Supervision_IDLE_HOLD_TIMEOUT);
        readyForTravelEntry(me);
        return 1;
    case Supervision_ReadyForTravel:
        if (id != evTravelStarted_id || me->setFloor == 0 || me->travelMode == TRAVEL_NONE) return 0;
        leaveIdle(me);
        if (!isRelevel(me->travelMode)) {
            ElevatorControl_setTravelling(me->itsElevatorControl, 1);
            LcdMenu_trace(me->itsLcdMenu, "me->travelMode!=UP/DOWN_RELEVEL", 1);
        }
        controller::send(me->itsBattery, evStopBatteryTest_create());
        me->pendingErrors[PENDING_START_TRAVEL] = 0;
        me->pendingErrors[PENDING_DRIVE_BOARD] = 0;
        if (me->travelRelayPreActivated == 0) Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 0);
        LcdMenu_trace(me->itsLcdMenu, "me->setFloor=%d,  me->travelMode=%d", 1, me->setFloor,
                      static_cast<int>(me->travelMode));
        Supervision_enterStartPhase(me);
        return 1;
    }
    return 0;
}

int orderPartDispatch(Supervision* me, int16_t id) {
    if (me->orderPart_active == Supervision_WaitOrder && id == evStartSupervision_id) {
        const evStartSupervision* order = controller::currentEvent<evStartSupervision>(me);
        me->setFloor = static_cast<int8_t>(order->setFloor);
        me->travelMode = static_cast<uint32_t>(order->travelMode);
        controller::enterState(me->orderPart_subState, me->orderPart_active, Supervision_OrderReceived);
        controller::send(me, evTravelStarted_create());
        if (me->setFloor == 0 || me->travelMode == TRAVEL_NONE) stopTravelSelf(me);
        LcdMenu_trace(me->itsLcdMenu, "Start Supv", 1);
        LcdMenu_trace(me->itsLcdMenu, "me->setFloor=%d, me->travelMode=%d", 1, me->setFloor,
                      static_cast<int>(me->travelMode));
        return 1;
    }
    if (me->orderPart_active == Supervision_OrderReceived && id == evStopTravel_id) {
        leaveIdle(me);
        Supervision_enterIdle(me, SupervisionIdleEntry::ORDER_FIRST);
        return 1;
    }
    return 0;
}

bool inIdle(const Supervision* me) { return me->travelSupervision_subState == Supervision_SupvIdle; }

// SupvCheck left and entered again: both halves are scans already, so they share one look at the assignment.
void repeatSupvCheck(Supervision* me, CheckExit how) {
    const controller::io::InputFunctionScan scan;
    supvCheckExit(me, how);
    supvCheckEntry(me);
}

}  // namespace

void Supervision_enterIdle(Supervision* me, SupervisionIdleEntry order) {
    controller::enterState(me->travelSupervision_subState, me->travelSupervision_active, Supervision_SupvIdle);
    clearCallsIfGivenUp(me);
    me->setFloor = 0;
    me->phaseCount = 0;
    me->preMode = PRE_MODE_NONE;
    me->savedSetFloor = 0;
    me->tempTravel = 0;
    me->travelState = TRAVEL_STATE_IDLE;
    ElevatorControl_setTravelling(me->itsElevatorControl, 0);
    me->travelRelayPreActivated = 0;
    if ((carZone == CAR_ZONE_INFLOOR || carZone == CAR_ZONE_INUNDER) && me->batteryTravelMode == 1) {
        me->batteryTravelMode = 0;
        Supervision_setOutputFunction(me, OUTFN_BATTRAV_IND, 0);
    }
    controller::send(me, evCarStopped_create());
    controller::send(me->itsElevatorControl, evCarStopped_create());
    controller::send(me->itsLcdMenu, evCarStopped_create());
    controller::send(me->itsIoInterface, evCarStopped_create());
    controller::send(me->itsGroupControl, evCarStopped_create());
    controller::send(me->itsElevatorControl, evRefresh_create());
    controller::send(me->itsLcdMenu, evSafetyCircuitOpen_create(REDRAW_ORDER));
    Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 0);
    Supervision_writeOutput(me, OUT_OVERBRIDGE_RELAY, 0);
    Supervision_setOutputFunction(me, OUTFN_PHTCL_TRAVEL, 0);
    IoInterface_ucmRelayHook(me->itsIoInterface, IO_HOOK_START_END, 0);
    IoInterface_swingDoorLockHook(me->itsIoInterface, IO_HOOK_START_END);
    IoInterface_phaseFailHook(me->itsIoInterface, IO_HOOK_START_END, 0);
    Supervision_applyDownSpeed(me);
    LcdMenu_trace(me->itsLcdMenu, "Supv IDLE", 1);
    // The pawls extended and the landing locks released at standstill; the relay-on step locks them again.
    Supervision_setInput(IN_PAWL1_RETRACTED, 0);
    Supervision_setInput(IN_PAWL2_RETRACTED, 0);
    Supervision_setInput(IN_PAWL1_EXTENDED, 1);
    Supervision_setInput(IN_PAWL2_EXTENDED, 1);
    for (int32_t node = 1; node <= NODE_COUNT; ++node) Supervision_setInput(IN_SHAFT_DOOR_LOCK_NODE + node, 0);
    if (order == SupervisionIdleEntry::ORDER_FIRST) {
        orderHandlingEntry(me);
        supvCheckEntry(me);
    } else {
        supvCheckEntry(me);
        orderHandlingEntry(me);
    }
}

int Supervision_idleDispatch(Supervision* me, int16_t id) {
    int result = readinessDispatch(me, id);
    if (!inIdle(me)) return result;
    result |= orderPartDispatch(me, id);
    if (!inIdle(me)) return result;
    if (controller::isTimeout(me, id, Supervision_SUPV_CHECK_TIMEOUT)) {
        repeatSupvCheck(me, CheckExit::ON_ITS_TIMEOUT);
        return 1;
    }
    if (id == evTravelModeChanged_id) {
        repeatSupvCheck(me, CheckExit::OTHERWISE);
        return 1;
    }
    return result;
}

void Supervision_writeOutput(Supervision* me, int32_t point, int32_t value) {
    IoInterface_writeOutput(me->itsIoInterface, point, value);
}

void Supervision_setOutputFunction(Supervision* me, int32_t function, int32_t value) {
    IoInterface_setOutputFunction(me->itsIoInterface, function, value);
}

void Supervision_setInput(int32_t point, int32_t value) { GuiSetInput(static_cast<uint32_t>(point), value); }

// From the door machines' own states: the status car control reports of a door that is not automatic says
// only closed or open.
bool Supervision_isCarDoorClosing(const Supervision* me) {
    return ElevatorControl_isInDoorClosingRight(me->itsElevatorControl) ||
           ElevatorControl_isInDoorClosingLeft(me->itsElevatorControl);
}

bool Supervision_isDoorOpenRelayOn(const Supervision* me) {
    return ElevatorControl_isInDoorOpenRelayRight(me->itsElevatorControl) ||
           ElevatorControl_isInDoorOpenRelayLeft(me->itsElevatorControl);
}

bool Supervision_isSwingDoorOpen(const Supervision* me) {
    return !ElevatorControl_isDoorClosed(me->itsElevatorControl);
}
