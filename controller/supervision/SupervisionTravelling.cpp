// SupvTravelling: the supervised travel from the drive's start until the car stands. Six orthogonal parts
// watch the temperatures, the photocell, the anti-creep pawls and buffers, the safety chain and its relay,
// and either the door overbridging and the speed of a normal travel or the pre-travel that unloads the pawls.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionTravel.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace supv;

namespace {

// Watches a travel once the drive has been told to start, with several small state machines that
// are each offered every event until one of them ends the travel. The branch part decides how it
// ends: a normal travel must first be seen moving and then goes to idle, one that stops before
// moving counts as a refused start, and a pre-travel goes back to the start's waiting state. The
// other parts stop the car or disable the elevator, but leave the travel active until the car
// reports that it stands. They share errorPending and the start-travel entry of pendingErrors,
// where the reason is kept.
constexpr float MOVING_SPEED = 0.01f;           // m/s; the trace says 0,1 m/s
constexpr uint32_t SERVICE_TIME_LIMIT_S = 120;  // longer travels (or a clock set back) add nothing
constexpr int32_t STOP_AT_NEXT_FLOOR = 23;      // evTravelCommand
constexpr int32_t CAUSE_PHOTOCELL = 90;
constexpr int32_t CAUSE_DOOR_FAULT = 1;
constexpr uint32_t DRIVE_LEVEL_SPEED = 59;  // drive value read for a relevel's zone fault
constexpr float RELEVEL_ZONE_SPEED_MIN = 10.0f;
constexpr uint8_t DOOR_FAULT_SPEED = 2;
constexpr uint8_t DOOR_FAULT_ZONE = 3;
constexpr ErrorNumber FLAGS_CLEARED_AT_SPEED[] = {ERR_Q8, ERR_T1, ERR_T2, ERR_T3, ERR_T4};

bool isRelevel(uint32_t mode) { return mode == TRAVEL_UP_RELEVEL || mode == TRAVEL_DOWN_RELEVEL; }
bool is(const Supervision* me, int32_t point, int32_t value) { return supvInput(me, point) == value; }

const evInputSignal* signalOf(const Supervision* me, int16_t id) {
    // The current event may be read as an input signal only when the id says so; for other ids the
    // null result makes isSignal false.
    return id == evInputSignal_id ? controller::currentEvent<evInputSignal>(me) : nullptr;
}
bool isSignal(const Supervision* me, int16_t id, int32_t point, int32_t value) {
    const evInputSignal* s = signalOf(me, id);
    return s && s->inputId == point && s->value == value;
}

void stopCar(Supervision* me, int32_t cause) { ControlFunction_emergencyStop(me->itsControlFunction, cause); }
void disableInGroup(Supervision* me) { controller::send(me->itsGroupControl, evElevatorDisable_create()); }
void stopAtNextFloor(Supervision* me) {
    controller::send(me->itsElevatorControl, evTravelCommand_create(STOP_AT_NEXT_FLOOR));
}

// --- temperature watch ---

int tempDispatch(Supervision* me, int16_t id) {
    // Either sensor takes the elevator out of the group. Only a car going up is also told to stop
    // at the next floor; in another direction the travel goes on as ordered. The watch stays
    // armed, so a second signal repeats both steps.
    if (!isSignal(me, id, IN_TEMP_MACHINE_ROOM, 1) && !isSignal(me, id, IN_TEMP_OIL, 1)) return 0;
    // TempTripped returns at once to TempWatch.
    disableInGroup(me);
    if (carDirection == CAR_DIRECTION_UP) stopAtNextFloor(me);
    return 1;
}

// --- photocell watch ---

void photocellAction(Supervision* me) {
    const bool atLastFloor = noNextFloor == 1 && CarState_isDoorZone(carZone);
    // The car is not stopped for a relevel, nor when it is in a door zone with no further floor to
    // go to, nor while the drive is not normal. The trace is written in these cases too.
    if (!isRelevel(me->travelMode) && !atLastFloor && Supervision_isDriveNormal(me)) {
        stopCar(me, CAUSE_PHOTOCELL);
        me->pendingErrors[PENDING_START_TRAVEL] = ERR_J8;
        me->emergencyStopRequest = 1;
        me->errorPending = 1;
    }
    LcdMenu_trace(me->itsLcdMenu, "FOTOCELL", 1);
}

void photocellEntry(Supervision* me) {
    controller::enterState(me->photocellWatch_subState, me->photocellWatch_active, Supervision_PhotocellClear);
    IoInterface* io = me->itsIoInterface;
    // A photocell interrupted before the travel began sends no change event any more, so the
    // levels are read once at entry. INFN_OPENSWG_PLUS_EMST is looked at only here;
    // photocellDispatch reacts to the other two.
    if (IoInterface_isInputFunction(io, INFN_PHCELL_NORM, 0) ||
        IoInterface_isInputFunction(io, INFN_OPENSWG_PLUS_EMST, 0) ||
        IoInterface_isInputFunction(io, INFN_PHCELL_SUPV, 0)) {
        photocellAction(me);  // PhotocellInterrupted returns at once to PhotocellClear
    }
}

int photocellDispatch(Supervision* me, int16_t id) {
    if (id != evInputFunction_id) return 0;
    const evInputFunction* change = controller::currentEvent<evInputFunction>(me);
    if ((change->function != INFN_PHCELL_NORM && change->function != INFN_PHCELL_SUPV) || change->level != 0) return 0;
    photocellAction(me);
    return 1;
}

// --- pawl watch ---

void enterPawlWatch(Supervision* me, SupervisionPawlWatchState state) {
    controller::enterState(me->pawlWatch_subState, me->pawlWatch_active, state);
}

void exitPawlsRetracted(Supervision* me) {
    // An open pawl has a timeout running, which must not fire after the parts are left. The fields
    // are 0 afterwards, so the second call from Supervision_exitTravelling after a fault cancels
    // nothing.
    if (me->pawl1_active == Supervision_Pawl1Open) controller::cancelTimeout(me, Supervision_PAWL1_OPEN_TIMEOUT);
    if (me->pawl2_active == Supervision_Pawl2Open) controller::cancelTimeout(me, Supervision_PAWL2_OPEN_TIMEOUT);
    me->pawl1_subState = me->pawl1_active = 0;
    me->pawl2_subState = me->pawl2_active = 0;
}

void pawlFaultEntry(Supervision* me) {
    exitPawlsRetracted(me);
    enterPawlWatch(me, Supervision_PawlFault);
    // The fault state is final for the travel even when nothing is stopped: only a car going down
    // with the overbridge input at 0 is halted. At a landing with the doors overbridged, or going
    // up, a moving pawl is left alone.
    if (carDirection != CAR_DIRECTION_DOWN || !is(me, IN_OVERBRIDGE_RELAY, 0)) return;
    stopCar(me, IN_PAWL1_RETRACTED);
    // An error that is already pending is the earlier cause and is not overwritten. If both inputs
    // read 0, ERR_L1 for pawl 1 wins.
    if (me->errorPending == 0) {
        if (is(me, IN_PAWL1_RETRACTED, 0)) {
            me->pendingErrors[PENDING_START_TRAVEL] = ERR_L1;
        } else if (is(me, IN_PAWL2_RETRACTED, 0)) {
            me->pendingErrors[PENDING_START_TRAVEL] = ERR_K9;
        }
    }
    me->errorPending = 1;
}

void bufferHitEntry(Supervision* me) {
    exitPawlsRetracted(me);
    enterPawlWatch(me, Supervision_BufferHit);
    const ErrorNumber pending = me->pendingErrors[PENDING_START_TRAVEL];
    // A pending ERR_F9 is let through although errorPending is already 1: when buffer 2 was hit
    // first and buffer 1 follows, ERR_K2 replaces ERR_F9. Other pending errors stay, and a chain
    // that is already cut is not blamed on the buffer.
    if (carDirection == CAR_DIRECTION_DOWN && me->safetyChainCut == SAFETY_CHAIN_CUT_NONE &&
        (me->errorPending == 0 || pending == ERR_F9)) {
        stopCar(me, IN_BUFFER1);
        me->pendingErrors[PENDING_START_TRAVEL] = ERR_K2;
        me->errorPending = 1;
    }
}

void buffer2HitEntry(Supervision* me) {
    exitPawlsRetracted(me);
    enterPawlWatch(me, Supervision_Buffer2Hit);
    // Stricter than for buffer 1: any error that is already pending keeps its place.
    if (carDirection == CAR_DIRECTION_DOWN && me->safetyChainCut == SAFETY_CHAIN_CUT_NONE && me->errorPending == 0) {
        stopCar(me, IN_BUFFER2);
        me->pendingErrors[PENDING_START_TRAVEL] = ERR_F9;
        me->errorPending = 1;
    }
}

// One pawl's part: opened, it must close again within 400 ms while the anti-creep device watches it.
int pawlPartDispatch(Supervision* me, int16_t id, int32_t& subState, int32_t& active, int32_t point,
                     SupervisionPawlState closed, SupervisionPawlState open, SupervisionTimeout timeout,
                     int8_t acdMin) {
    // subState and active are references to the fields of one pawl, so the same steps serve both
    // pawls without mixing their states.
    if (active == closed && isSignal(me, id, point, 0)) {
        controller::enterState(subState, active, open);
        supv::schedule(me, timeout);
        return 1;
    }
    if (active != open) return 0;
    if (isSignal(me, id, point, 1)) {
        controller::cancelTimeout(me, timeout);
        controller::enterState(subState, active, closed);
        return 1;
    }
    // Below acdMin the timeout has no effect and the pawl stays open until its input reads 1
    // again. With acd 12, pawl 1 (minimum 1) leads to a fault while pawl 2 (minimum 21) does not.
    if (!controller::isTimeout(me, id, timeout) || storeParam.acd < acdMin) return 0;
    pawlFaultEntry(me);
    return 1;
}

// Only an input signal or the timeout of an open pawl moves the pawl watch.
bool pawlWatchIgnores(const Supervision* me, int16_t id) {
    return id != evInputSignal_id && me->pawl1_active != Supervision_Pawl1Open &&
           me->pawl2_active != Supervision_Pawl2Open;
}

int pawlDispatch(Supervision* me, int16_t id) {
    if (pawlWatchIgnores(me, id)) return 0;
    switch (static_cast<SupervisionPawlWatchState>(me->pawlWatch_active)) {
    case Supervision_PawlsRetracted: {
        // The buffers come before the pawls, because a hit leaves PawlsRetracted and with it both
        // pawl parts.
        if (isSignal(me, id, IN_BUFFER1, 1)) {
            bufferHitEntry(me);
            return 1;
        }
        if (isSignal(me, id, IN_BUFFER2, 1)) {
            buffer2HitEntry(me);
            return 1;
        }
        int result =
            pawlPartDispatch(me, id, me->pawl1_subState, me->pawl1_active, IN_PAWL1_RETRACTED, Supervision_Pawl1Closed,
                             Supervision_Pawl1Open, Supervision_PAWL1_OPEN_TIMEOUT, 1);
        // A fault of pawl 1 has just left both parts and cleared their fields, so pawl 2 must not
        // be offered the event any more.
        if (me->pawlWatch_active != Supervision_PawlsRetracted) return result;
        result |= pawlPartDispatch(me, id, me->pawl2_subState, me->pawl2_active, IN_PAWL2_RETRACTED,
                                   Supervision_Pawl2Closed, Supervision_Pawl2Open, Supervision_PAWL2_OPEN_TIMEOUT, 21);
        return result;
    }
    case Supervision_Buffer2Hit:
        if (!isSignal(me, id, IN_BUFFER1, 1)) return 0;
        bufferHitEntry(me);
        return 1;
    // PawlFault and BufferHit are final for the travel.
    case Supervision_PawlFault:
    case Supervision_BufferHit:
        return 0;
    }
    return 0;
}

// --- safety watch ---

int orderDispatch(Supervision* me, int16_t id) {
    if (id != evSafetyCircuitOpen_id) return 0;
    const int32_t order = controller::currentEvent<evSafetyCircuitOpen>(me)->order;
    // Each order is noted here, even one that does not count below; as a single byte, -1 is kept
    // as 255.
    me->lastSafetyOrder = static_cast<uint8_t>(order);
    // Only a smaller order moves the cut: after 4, an order of 6 changes nothing and 2 replaces
    // it. Once the cut is set the buffer hits no longer stop the car.
    if (order >= 0 && order < me->safetyChainCut) {
        me->safetyChainCut = static_cast<uint8_t>(order);
        LcdMenu_trace(me->itsLcdMenu, "order %d", 1, static_cast<int>(order));
    }
    return 1;  // OrderTaken returns at once to OrderIdle
}

int safetyRelayDispatch(Supervision* me, int16_t id) {
    // Acts once per travel, since the dropped state has no way back to SafetyRelayOn before the
    // next travel is entered.
    if (me->safetyRelay_active != Supervision_SafetyRelayOn || !isSignal(me, id, IN_RECALL_SAFETY_CIRCUIT, 0)) return 0;
    controller::enterState(me->safetyRelay_subState, me->safetyRelay_active, Supervision_SafetyRelayDropped);
    stopCar(me, IN_RECALL_SAFETY_CIRCUIT);
    // No error number is stored here; an entry made earlier stays as it is.
    me->errorPending = 1;
    LcdMenu_trace(me->itsLcdMenu,
                  "n\xF6"
                  "dstoppa",
                  1);
    Supervision_setInput(IN_RECALL_SAFETY_CIRCUIT, 0);
    return 1;
}

// --- normal branch: door overbridging ---

void enterOverbridge(Supervision* me, SupervisionOverbridgeState state) {
    controller::enterState(me->overbridge_subState, me->overbridge_active, state);
}

// The car is released for door opening once the pawls allow it; every 100 ms again.
void overbridgeActiveEntry(Supervision* me) {
    enterOverbridge(me, Supervision_OverbridgeActive);
    // A relevel gets no door release from here; only its relay input and the timeout are renewed.
    if (!isRelevel(me->travelMode)) {
        // The acd value says which pawls must have left the retracted position: 11 and 12 ask for
        // pawl 1, 21 and 22 for both, other values release at once. With 21 and only pawl 1 at 0
        // the doors wait, and the next round asks again.
        bool release = true;
        if (storeParam.acd == 11 || storeParam.acd == 12) release = is(me, IN_PAWL1_RETRACTED, 0);
        if (storeParam.acd == 21 || storeParam.acd == 22) {
            release = is(me, IN_PAWL1_RETRACTED, 0) && is(me, IN_PAWL2_RETRACTED, 0);
        }
        if (release) {
            controller::send(me->itsElevatorControl, evStoppedAtFloor_create());
            Supervision_setOutputFunction(me, OUTFN_PHTCL_TRAVEL, 0);
        }
    }
    Supervision_setInput(IN_OVERBRIDGE_RELAY, 1);
    // The renewal repeats the release too, so the event goes out again at each round for as long
    // as this state lasts.
    supv::schedule(me, Supervision_OVERBRIDGE_ACTIVE_TIMEOUT);
}

void registerAndKeep(Supervision* me, ErrorNumber e) {
    // The error is registered now, during the travel, and also kept as the pending one for what
    // follows after the stop.
    Supervision_registerError(me, e, me->checkPhase);
    me->pendingErrors[PENDING_START_TRAVEL] = e;
}

void earlyDoorFault(Supervision* me, uint8_t code) {
    // The state is final, so its renewal must stop here; otherwise the timeout would be left
    // running for a state that no longer takes it.
    controller::cancelTimeout(me, Supervision_OVERBRIDGE_ACTIVE_TIMEOUT);
    enterOverbridge(me, Supervision_EarlyDoorFault);
    me->doorStopCode = code;
    // Other codes end the overbridging round and are noted in doorStopCode, but do not stop the
    // car.
    if (code != DOOR_FAULT_SPEED && code != DOOR_FAULT_ZONE) return;
    stopCar(me, CAUSE_DOOR_FAULT);
    if (!isRelevel(me->travelMode)) {
        registerAndKeep(me, code == DOOR_FAULT_SPEED ? ErrorNumber{ERR_L8} : ErrorNumber{ERR_L9});
    } else if (code == DOOR_FAULT_SPEED) {
        registerAndKeep(me, ERR_Q5);
    } else if (PlatformReadDriveFloat(DRIVE_LEVEL_SPEED) >= RELEVEL_ZONE_SPEED_MIN) {
        registerAndKeep(me, ERR_Q6);
    }
}

int overbridgeDispatch(Supervision* me, int16_t id) {
    switch (static_cast<SupervisionOverbridgeState>(me->overbridge_active)) {
    case Supervision_OverbridgeIdle:
        if (id == evOKOpenDoor_id) {
            // The state changes before the signal is sent: the same signal taken in OverbridgeIdle
            // during a normal up or down travel would count as a relay that was on without a
            // request.
            enterOverbridge(me, Supervision_OverbridgeRequested);
            Supervision_writeOutput(me, OUT_OVERBRIDGE_RELAY, 1);
            LcdMenu_trace(me->itsLcdMenu, "DOVERBRIDGERELAY ACT", 1);
            // Reports the relay as active to this object itself, so the step to OverbridgeActive
            // does not depend on a separate input change.
            controller::send(me, evInputSignal_create(IN_OVERBRIDGE_RELAY, 1));
            return 1;
        }
        if (isSignal(me, id, IN_OVERBRIDGE_RELAY, 1) &&
            (me->travelMode == TRAVEL_DOWN || me->travelMode == TRAVEL_UP)) {
            // The overbridge relay is active at the start of a normal travel.
            enterOverbridge(me, Supervision_OverbridgeAtStart);
            actualError = ERR_U9;
            Supervision_registerError(me, ERR_U9, me->checkPhase);
            stopAtNextFloor(me);
            disableInGroup(me);
            return 1;
        }
        return 0;
    case Supervision_OverbridgeRequested:
        if (!isSignal(me, id, IN_OVERBRIDGE_RELAY, 1)) return 0;
        overbridgeActiveEntry(me);
        return 1;
    case Supervision_OverbridgeActive:
        if (controller::isTimeout(me, id, Supervision_OVERBRIDGE_ACTIVE_TIMEOUT)) {
            overbridgeActiveEntry(me);
            return 1;
        }
        if (isSignal(me, id, IN_OVERBRIDGE_RELAY, 0)) {
            // Cancelled first because the entry below schedules the timeout again. That entry also
            // writes the input back to 1, so a later drop is noticed as a new one.
            controller::cancelTimeout(me, Supervision_OVERBRIDGE_ACTIVE_TIMEOUT);
            registerAndKeep(me, ERR_V1);
            overbridgeActiveEntry(me);
            return 1;
        }
        if (id == evEarlyDoorOpenFault_id) {
            earlyDoorFault(me, controller::currentEvent<evEarlyDoorOpenFault>(me)->faultCode);
            return 1;
        }
        return 0;
    // EarlyDoorFault and OverbridgeAtStart are final for the travel.
    case Supervision_EarlyDoorFault:
    case Supervision_OverbridgeAtStart:
        return 0;
    }
    return 0;
}

// --- normal branch: the speed test ---

void speedTestEntry(Supervision* me) {
    controller::enterState(me->speed_subState, me->speed_active, Supervision_SpeedTest);
    supv::schedule(me, Supervision_SPEED_TEST_TIMEOUT);
    // Null events are needed while testing: speedDispatch looks at the car's speed only on them.
    // The timeout renews the state, so the speed is looked at again even when no other event comes
    // in.
    RiCReactive_incNullConfigs(&me->ric_reactive);
}

void speedTestExit(Supervision* me) {
    controller::cancelTimeout(me, Supervision_SPEED_TEST_TIMEOUT);
    RiCReactive_decNullConfigs(&me->ric_reactive);
}

bool carMoves(const Supervision* me) {
    // The speed has a sign, so both directions count, and exactly 0.01 is not yet moving. Modes 5,
    // 10 and 15 count as moving without any speed.
    if (carSpeed > MOVING_SPEED || carSpeed < -MOVING_SPEED) return true;
    return me->travelMode == 5 || me->travelMode == 15 || me->travelMode == 10;
}

// The car moves: the start succeeded.
void speedConfirmed(Supervision* me) {
    speedTestExit(me);
    controller::enterState(me->speed_subState, me->speed_active, Supervision_SpeedConfirmed);
    // The count of refused starts begins anew, so a relay fault must again be refused twice before
    // it can block the elevator.
    me->startAttempts = 0;
    me->recentErrorLogCount = me->recentInfoLogCount = me->recentWarningLogCount = 0;
    ControlFunction_setRelevelOn(me->itsControlFunction, 1);
    if (!isRelevel(me->travelMode)) Supervision_setOutputFunction(me, OUTFN_EVAC_FINISH, 0);
    if (ElevatorControl_isInEmStopBlockCall(me->itsElevatorControl)) {
        controller::send(me->itsElevatorControl, evEmStopRelease_create());
    }
    // Both outputs are cleared only while the group has the elevator enabled; a disabled one keeps
    // showing its state although it moves.
    if (GroupControl_isInElevatorEnable(me->itsGroupControl)) {
        Supervision_setOutputFunction(me, OUTFN_OUT_OF_SERV, 0);
        Supervision_setOutputFunction(me, OUTFN_OUT_OF_FUNC, 0);
    }
    for (const ErrorNumber flag : FLAGS_CLEARED_AT_SPEED) Supervision_setErrorFlag(me, flag, 0);
    controller::send(me, evAlarmRearm_create());
    IoInterface_applySimulatedIo(me->itsIoInterface, IO_HOOK_TRAVEL_END, me->setFloor,
                                 static_cast<int32_t>(me->travelMode));
    IoInterface_photocellIndicatorHook(me->itsIoInterface, IO_HOOK_TRAVEL_END, 0);
    IoInterface_swingDoorLockHook(me->itsIoInterface, IO_HOOK_TRAVEL_END);
    LcdMenu_trace(me->itsLcdMenu, "Reset >0,1m/s", 1);
}

int speedDispatch(Supervision* me, int16_t id) {
    if (me->speed_active == Supervision_SpeedConfirmed) {
        if (id != evCarStopped_id) return 0;
        // The travel is left before idle is entered, because leaving it sets the region's fields
        // to 0 and would wipe the new state.
        Supervision_exitTravelling(me);
        Supervision_enterIdle(me, SupervisionIdleEntry::CHECK_FIRST);
        return 1;
    }
    if (me->speed_active != Supervision_SpeedTest) return 0;
    if (id == evCarStopped_id) {
        // The car stopped before it ever moved: the start is refused.
        Supervision_refuseStart(me, nullptr);
        return 1;
    }
    if (controller::isTimeout(me, id, Supervision_SPEED_TEST_TIMEOUT)) {
        // Exit and entry as a pair keep the null-event count level; an entry alone would raise it
        // at every round.
        speedTestExit(me);
        speedTestEntry(me);
        return 1;
    }
    if (id != RiC_NULL_EVENT_ID || !carMoves(me)) return 0;
    speedConfirmed(me);
    return 1;
}

// --- pre-travel branch ---

int pawlReleaseDispatch(Supervision* me, int16_t id) {
    if (id == evCarStopped_id) {
        Supervision_exitTravelling(me);
        // Only the second wait follows, as the travel relay was switched off on leaving. The start
        // phase after it restores the saved order.
        Supervision_enterNoPreTravelling(me, Supervision_NoPreTravelWait2);
        return 1;
    }
    if (!isSignal(me, id, IN_PAWL1_RETRACTED, 1) && !isSignal(me, id, IN_PAWL2_RETRACTED, 1) &&
        !isSignal(me, id, IN_MIN_LOAD, 0)) {
        return 0;
    }
    // PawlReleaseStop returns at once to PawlReleaseWait: the car stops once the pawls are retracted.
    const bool bothRetracted = is(me, IN_PAWL1_RETRACTED, 1) && is(me, IN_PAWL2_RETRACTED, 1);
    // Below 21 one of the three signals is enough to stop the car. From 21 on both pawls must read
    // retracted: with acd 22 and only pawl 1 at 1 the car goes on until pawl 2 follows, and a load
    // signal alone does not stop it.
    if (storeParam.acd < 21 || bothRetracted) stopCar(me, IN_PAWL1_RETRACTED);
    return 1;
}

int branchDispatch(Supervision* me, int16_t id) {
    if (me->travelBranch_active == Supervision_PawlReleaseTravel) return pawlReleaseDispatch(me, id);
    int result = overbridgeDispatch(me, id);
    // The speed part comes second because it may leave the travel and clear the overbridge fields.
    // Both parts are offered the event, and one that takes it is enough for the result.
    return result | speedDispatch(me, id);
}

bool travelling(const Supervision* me) { return me->travelSupervision_subState == Supervision_SupvTravelling; }

}  // namespace

void Supervision_enterTravelling(Supervision* me) {
    controller::enterState(me->travelSupervision_subState, me->travelSupervision_active, Supervision_SupvTravelling);
    // phase2Check left this value when the relay came on for the pre-travel, so the whole travel
    // can tell from preMode which branch it has to take.
    const bool preTravel = me->preMode == PRE_MODE_RESTORE;
    me->checkPhase = preTravel ? CHECK_PHASE_PRE_TRAVEL : CHECK_PHASE_RUN;
    controller::enterState(me->tempWatch_subState, me->tempWatch_active, Supervision_TempWatch);
    photocellEntry(me);
    enterPawlWatch(me, Supervision_PawlsRetracted);
    controller::enterState(me->pawl1_subState, me->pawl1_active, Supervision_Pawl1Closed);
    controller::enterState(me->pawl2_subState, me->pawl2_active, Supervision_Pawl2Closed);
    controller::enterState(me->orderWatch_subState, me->orderWatch_active, Supervision_OrderIdle);
    controller::enterState(me->safetyRelay_subState, me->safetyRelay_active, Supervision_SafetyRelayOn);
    if (preTravel) {
        me->travelBranch_subState = Supervision_PawlReleaseTravel;
        me->travelBranch_active = Supervision_PawlReleaseTravel;
        me->pawlReleaseTravel_subState = Supervision_PawlReleaseWait;
    } else {
        controller::enterState(me->travelBranch_subState, me->travelBranch_active, Supervision_NormalTravel);
        enterOverbridge(me, Supervision_OverbridgeIdle);
        // The null-event count is raised only in this branch, and Supervision_exitTravelling
        // lowers it only if the speed test is still active.
        speedTestEntry(me);
    }
}

void Supervision_exitTravelling(Supervision* me) {
    if (me->travelBranch_active == Supervision_NormalTravel) {
        if (me->speed_active == Supervision_SpeedTest) {
            speedTestExit(me);
        }
        // Cancelled whatever state the overbridging is in, since no timeout may outlive the
        // travel.
        controller::cancelTimeout(me, Supervision_OVERBRIDGE_ACTIVE_TIMEOUT);
    } else {
        // After a pre-travel a new start follows whose first phase needs the relay off. A normal
        // travel leaves the relay outputs as they are here.
        Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 0);
        me->travelState = TRAVEL_STATE_CHECKED;
        Supervision_setOutputFunction(me, OUTFN_PHTCL_TRAVEL, 0);
        Supervision_setInput(IN_RELAY_220V, 0);
        Supervision_setInput(IN_OVERBRIDGE_RELAY, 0);
    }
    exitPawlsRetracted(me);
    if (me->openDoorRelevel == 2) me->openDoorRelevel = 1;
    // Unsigned arithmetic covers a clock that was set back: from 1000 to 1045 adds 45 s, while
    // from 1000 to 990 gives a huge number that the limit rejects. A travel of exactly 120 s adds
    // nothing either.
    const uint32_t elapsed = LcdMenu_getCurrentTime(me->itsLcdMenu) - me->travelStartTime;
    if (elapsed != 0 && elapsed < SERVICE_TIME_LIMIT_S) serviceSeconds += elapsed;
    me->tempWatch_subState = me->tempWatch_active = 0;
    me->photocellWatch_subState = me->photocellWatch_active = 0;
    me->pawlWatch_subState = me->pawlWatch_active = 0;
    me->orderWatch_subState = me->orderWatch_active = 0;
    me->safetyRelay_subState = me->safetyRelay_active = 0;
    me->travelBranch_subState = me->travelBranch_active = 0;
    me->overbridge_subState = me->overbridge_active = 0;
    me->speed_subState = me->speed_active = 0;
    me->pawlReleaseTravel_subState = 0;
    // Cleared last and to no state at all: the caller must enter the next state right after, or
    // the region would take no further events.
    me->travelSupervision_subState = me->travelSupervision_active = 0;
}

int Supervision_travellingDispatch(Supervision* me, int16_t id) {
    using PartDispatch = int (*)(Supervision*, int16_t);
    // The branch part stands first because it is the one that can end the travel.
    constexpr PartDispatch PARTS[] = {branchDispatch, tempDispatch,  photocellDispatch,
                                      pawlDispatch,   orderDispatch, safetyRelayDispatch};
    int result = 0;
    for (const PartDispatch part : PARTS) {
        if (part(me, id) == 0) continue;
        result = 1;
        // Once the travel has been left the fields of the remaining parts are 0 and another state
        // is active, so the event must not reach them.
        if (!travelling(me)) break;
    }
    return result;
}
