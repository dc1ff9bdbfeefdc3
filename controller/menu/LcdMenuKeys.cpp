// The key handling regions of LcdMenu: key repeat, the call-button lock, the manual travel keys, the display
// light with the automatic log-out, and the trace after a PC printout.
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace lcdmenu {
namespace {

// The keys KeyRepeatRegion repeats, in repeatKey.
enum RepeatKey : uint32_t {
    REPEAT_NONE = 0,
    REPEAT_DOWN = 1,
    REPEAT_UP = 2,
    REPEAT_ESC = 3,
};
constexpr uint32_t REPEAT_FIRST_DELAY_MS = 700;
constexpr uint32_t REPEAT_NEXT_DELAY_MS = 200;

constexpr uint32_t LIGHT_ON_MS = 1200000;             // 20 minutes without a key
constexpr uint32_t LOG_OUT_AFTER_LIGHT_MS = 7200000;  // 2 hours more
constexpr uint32_t IDLE_PRINT_MS = 5000;
constexpr int8_t IDLE_PRINT_TRACE_LEVEL = 1;
constexpr uint32_t LOGGED_OUT = 1;

// evTravelCommand codes of the travel keys.
constexpr int32_t TRAVEL_ONE_FLOOR_UP = 21;
constexpr int32_t TRAVEL_ONE_FLOOR_DOWN = 22;
constexpr int32_t DOOR_MOVE_ACCEPT_MANUAL = 2;
constexpr int32_t UCM_HOOK_TRAVEL_KEY = 59;

// The "No CallButtons" flag; a menu not linked to Supervision has none.
void flagNoCallButtons(LcdMenu* me, uint8_t on) {
    if (me->itsSupervision) Supervision_setErrorFlag(me->itsSupervision, ERR_Q1, on);
}

// --- KeyRepeatRegion ---
void LcdMenu_repeatKeyEvent(LcdMenu* me) {
    me->repeatDelay = REPEAT_NEXT_DELAY_MS;
    switch (static_cast<RepeatKey>(me->repeatKey)) {
        // Down held
        case REPEAT_DOWN:
            controller::send(me, evKeyDown_create());
            break;
        // Up held
        case REPEAT_UP:
            controller::send(me, evKeyUp_create());
            break;
        // ESC held
        case REPEAT_ESC:
            controller::send(me, evKeyEsc_create());
            break;
        // no key: nothing to repeat
        case REPEAT_NONE:
            break;
    }
}
void enterKeyRepeatState(LcdMenu* me, LcdMenuKeyRepeatState state) {
    controller::enterState(me->KeyRepeatRegion_subState, me->KeyRepeatRegion_active, state);
    switch (state) {
        // idle: nothing is repeated, the first repeat waits 700 ms
        case LcdMenu_KeyRepeatIdle:
            me->repeatKey = REPEAT_NONE;
            me->repeatDelay = REPEAT_FIRST_DELAY_MS;
            break;
        // waiting: the next repeat after repeatDelay
        case LcdMenu_KeyRepeatWaiting:
            controller::scheduleTimeout(me, me->repeatDelay, LcdMenu_KEY_REPEAT_TIMEOUT);
            break;
        // repeating: the held key once more, then every 200 ms
        case LcdMenu_KeyRepeating:
            LcdMenu_repeatKeyEvent(me);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
    }
}
void exitKeyRepeatState(LcdMenu* me) {
    switch (static_cast<LcdMenuKeyRepeatState>(me->KeyRepeatRegion_subState)) {
        // waiting: its timeout is no longer due
        case LcdMenu_KeyRepeatWaiting:
            controller::cancelTimeout(me, LcdMenu_KEY_REPEAT_TIMEOUT);
            break;
        // repeating: its triggerless step is gone
        case LcdMenu_KeyRepeating:
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
        // idle: no exit action
        case LcdMenu_KeyRepeatIdle:
            break;
    }
}
int keyRepeatTransition(LcdMenu* me, LcdMenuKeyRepeatState target) {
    return transition(me, exitKeyRepeatState, enterKeyRepeatState, target);
}
int startRepeat(LcdMenu* me, RepeatKey key) {
    exitKeyRepeatState(me);
    me->repeatKey = key;
    enterKeyRepeatState(me, LcdMenu_KeyRepeatWaiting);
    return 1;
}

// --- CallButtonRegion ---
void LcdMenu_callButtonsOn(LcdMenu* me) { flagNoCallButtons(me, 0); }
void LcdMenu_callButtonsOff(LcdMenu* me) {
    flagNoCallButtons(me, 1);
    if (me->itsGroupControl) controller::send(me->itsGroupControl, evElevatorDisable_create());
}
void enterCallButtonState(LcdMenu* me, LcdMenuCallButtonState state) {
    controller::enterState(me->CallButtonRegion_subState, me->CallButtonRegion_active, state);
    switch (state) {
        // call buttons on: "No CallButtons" cleared
        case LcdMenu_CallButtonsOn:
            LcdMenu_callButtonsOn(me);
            break;
        // call buttons off: "No CallButtons" set, the elevator leaves group service
        case LcdMenu_NoCallButtons:
            LcdMenu_callButtonsOff(me);
            break;
    }
}

// --- TravelKeyRegion ---
// A press of a travel key: a one-floor travel in normal operation, else the key as Supervision's input.
void travelKeyPressed(LcdMenu* me, int32_t travelCode, int32_t keyPoint) {
    if (Supervision_getInspTravelMode(me->itsSupervision) != INSP_TRAVEL_MODE_NORMAL) {
        controller::send(me->itsSupervision, evInputSignal_create(keyPoint, 1));
        return;
    }
    const bool callButtonsOff = LcdMenu_isInNoCallButtons(me);
    if (!GroupControl_isInElevatorEnable(me->itsGroupControl) && !callButtonsOff) return;
    controller::send(me->itsElevatorControl, evTravelCommand_create(travelCode));
    if (callButtonsOff) ElevatorControl_setDoorMoveAccept(me->itsElevatorControl, DOOR_MOVE_ACCEPT_MANUAL);
}
// The release ends a manual travel of the inspection, installation or learn modes only.
void travelKeyReleased(LcdMenu* me, int32_t keyPoint) {
    if (Supervision_getInspTravelMode(me->itsSupervision) > INSP_MODE_LEARN_HYDRAULICS) return;
    controller::send(me->itsSupervision, evInputSignal_create(keyPoint, 0));
}
void LcdMenu_travelUpPressed(LcdMenu* me) { travelKeyPressed(me, TRAVEL_ONE_FLOOR_UP, IN_KEY_MANUAL_UP); }
void LcdMenu_travelDownPressed(LcdMenu* me) { travelKeyPressed(me, TRAVEL_ONE_FLOOR_DOWN, IN_KEY_MANUAL_DOWN); }
void LcdMenu_travelUpReleased(LcdMenu* me) { travelKeyReleased(me, IN_KEY_MANUAL_UP); }
void LcdMenu_travelDownReleased(LcdMenu* me) { travelKeyReleased(me, IN_KEY_MANUAL_DOWN); }
void enterTravelKeyState(LcdMenu* me, LcdMenuTravelKeyState state) {
    controller::enterState(me->TravelKeyRegion_subState, me->TravelKeyRegion_active, state);
    switch (state) {
        // up key held
        case LcdMenu_TravelUpHeld:
            LcdMenu_travelUpPressed(me);
            break;
        // down key held
        case LcdMenu_TravelDownHeld:
            LcdMenu_travelDownPressed(me);
            break;
        // idle: no entry action
        case LcdMenu_TravelKeyIdle:
            break;
    }
}
void exitTravelKeyState(LcdMenu* me) {
    switch (static_cast<LcdMenuTravelKeyState>(me->TravelKeyRegion_subState)) {
        // up key released
        case LcdMenu_TravelUpHeld:
            LcdMenu_travelUpReleased(me);
            break;
        // down key released
        case LcdMenu_TravelDownHeld:
            LcdMenu_travelDownReleased(me);
            break;
        // idle: no exit action
        case LcdMenu_TravelKeyIdle:
            break;
    }
}
// No block from the unintended-movement self-monitoring: the travel keys may act.
bool travelKeysFree(LcdMenu* me) {
    if (IoInterface_ucmHook(me->itsIoInterface, UCM_HOOK_TRAVEL_KEY) != 0) return false;
    return (IoInterface_ucmRelayHook(me->itsIoInterface, UCM_HOOK_TRAVEL_KEY, 0) & 0xFFu) == 0;
}

// --- BacklightRegion ---
void exitBacklightState(LcdMenu* me) {
    switch (static_cast<LcdMenuBacklightState>(me->BacklightRegion_subState)) {
        // light on: its 20 minutes end
        case LcdMenu_DisplayLightOn:
            controller::cancelTimeout(me, LcdMenu_LIGHT_ON_TIMEOUT);
            break;
        // light off: the log-out wait ends
        case LcdMenu_DisplayLightOff:
            if (me->lightOff_subState == LcdMenu_LogOutWaiting) controller::cancelTimeout(me, LcdMenu_LOG_OUT_TIMEOUT);
            me->lightOff_subState = 0;
            break;
    }
}
void LcdMenu_autoLogOut(LcdMenu* me) {
    if (ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
        ControlFunction_isDriveReady(me->itsControlFunction)) {
        me->userLevel = LOGGED_OUT;
    }
}
void LcdMenu_lightOn(LcdMenu* me) {
    setDisplayLight(me, 1);
    controller::scheduleTimeout(me, LIGHT_ON_MS, LcdMenu_LIGHT_ON_TIMEOUT);
}
// While a live screen runs the light stays on; the wait for the log-out goes on all the same.
void LcdMenu_lightOff(LcdMenu* me) {
    if (!isInLitScreen(me)) setDisplayLight(me, 0);
}
void enterLightOffState(LcdMenu* me, LcdMenuLightOffState state) {
    controller::enterState(me->lightOff_subState, me->BacklightRegion_active, state);
    switch (state) {
        // waiting for the log-out
        case LcdMenu_LogOutWaiting:
            controller::scheduleTimeout(me, LOG_OUT_AFTER_LIGHT_MS, LcdMenu_LOG_OUT_TIMEOUT);
            break;
        // logged out, unless the drive is still being commissioned
        case LcdMenu_LoggedOut:
            LcdMenu_autoLogOut(me);
            break;
    }
}
void enterBacklightState(LcdMenu* me, LcdMenuBacklightState state) {
    switch (state) {
        // light on for 20 minutes
        case LcdMenu_DisplayLightOn:
            controller::enterState(me->BacklightRegion_subState, me->BacklightRegion_active, LcdMenu_DisplayLightOn);
            LcdMenu_lightOn(me);
            break;
        // light off, then the wait for the log-out
        case LcdMenu_DisplayLightOff:
            me->BacklightRegion_subState = LcdMenu_DisplayLightOff;
            LcdMenu_lightOff(me);
            enterLightOffState(me, LcdMenu_LogOutWaiting);
            break;
    }
}
int backlightTransition(LcdMenu* me, LcdMenuBacklightState target) {
    return transition(me, exitBacklightState, enterBacklightState, target);
}

// --- IdlePrintRegion ---
void LcdMenu_traceIdlePrint(LcdMenu* me) { LcdMenu_trace(me, "IDLE print", IDLE_PRINT_TRACE_LEVEL); }
void enterIdlePrintState(LcdMenu* me, LcdMenuIdlePrintState state) {
    controller::enterState(me->IdlePrintRegion_subState, me->IdlePrintRegion_active, state);
    switch (state) {
        // idle print written
        case LcdMenu_IdlePrintWritten:
            LcdMenu_traceIdlePrint(me);
            break;
        // printout running: watched every 5 s and after every event
        case LcdMenu_PrintoutRunning:
            LcdMenu_noOperation(me);
            controller::scheduleTimeout(me, IDLE_PRINT_MS, LcdMenu_IDLE_PRINT_TIMEOUT);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
    }
}
void exitIdlePrintState(LcdMenu* me) {
    switch (static_cast<LcdMenuIdlePrintState>(me->IdlePrintRegion_subState)) {
        // printout running: its timeout and triggerless step end
        case LcdMenu_PrintoutRunning:
            controller::cancelTimeout(me, LcdMenu_IDLE_PRINT_TIMEOUT);
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
        // idle print written: no exit action
        case LcdMenu_IdlePrintWritten:
            break;
    }
}
int idlePrintTransition(LcdMenu* me, LcdMenuIdlePrintState target) {
    return transition(me, exitIdlePrintState, enterIdlePrintState, target);
}

}  // namespace

void setDisplayLight(LcdMenu* me, int32_t on) {
    if (me->itsIoInterface) IoInterface_writeOutput(me->itsIoInterface, OUT_DISPLAY_LIGHT, on);
}

// --- KeyRepeatRegion ---
void enterKeyRepeatRegion(LcdMenu* me) { enterKeyRepeatState(me, LcdMenu_KeyRepeatIdle); }
int dispatchKeyRepeatRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuKeyRepeatState>(me->KeyRepeatRegion_active)) {
        // idle: Down, Up and ESC start their repeat; the other keys are not repeated
        case LcdMenu_KeyRepeatIdle:
            if (id == evKeyDown_id) return startRepeat(me, REPEAT_DOWN);
            if (id == evKeyUp_id) return startRepeat(me, REPEAT_UP);
            if (id == evKeyEsc_id) return startRepeat(me, REPEAT_ESC);
            break;
        // waiting: the delay passed, or the key was released
        case LcdMenu_KeyRepeatWaiting:
            if (controller::isTimeout(me, id, LcdMenu_KEY_REPEAT_TIMEOUT))
                return keyRepeatTransition(me, LcdMenu_KeyRepeating);
            if (id == evKeyReleased_id) return keyRepeatTransition(me, LcdMenu_KeyRepeatIdle);
            break;
        // repeating: on at once to the next wait, unless the key was released
        case LcdMenu_KeyRepeating:
            if (id == RiC_NULL_EVENT_ID) return keyRepeatTransition(me, LcdMenu_KeyRepeatWaiting);
            if (id == evKeyReleased_id) return keyRepeatTransition(me, LcdMenu_KeyRepeatIdle);
            break;
    }
    return 0;
}

// --- CallButtonRegion ---
void enterCallButtonRegion(LcdMenu* me) { enterCallButtonState(me, LcdMenu_CallButtonsOn); }
int dispatchCallButtonRegion(LcdMenu* me, int16_t id) {
    if (id != evKeyCallLock_id) return 0;
    switch (static_cast<LcdMenuCallButtonState>(me->CallButtonRegion_active)) {
        // call buttons on: the key switches them off
        case LcdMenu_CallButtonsOn:
            enterCallButtonState(me, LcdMenu_NoCallButtons);
            return 1;
        // call buttons off: the key switches them on
        case LcdMenu_NoCallButtons:
            enterCallButtonState(me, LcdMenu_CallButtonsOn);
            return 1;
    }
    return 0;
}

// --- TravelKeyRegion ---
void enterTravelKeyRegion(LcdMenu* me) { enterTravelKeyState(me, LcdMenu_TravelKeyIdle); }
int dispatchTravelKeyRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuTravelKeyState>(me->TravelKeyRegion_active)) {
        // idle: a travel key acts unless the self-monitoring blocks it
        case LcdMenu_TravelKeyIdle:
            if (id != evKeyTravelUp_id && id != evKeyTravelDown_id) break;
            if (!travelKeysFree(me)) break;
            enterTravelKeyState(me, id == evKeyTravelUp_id ? LcdMenu_TravelUpHeld : LcdMenu_TravelDownHeld);
            return 1;
        // up key held: its release ends the manual travel
        case LcdMenu_TravelUpHeld:
        // down key held: its release ends the manual travel
        case LcdMenu_TravelDownHeld:
            if (id != evKeyReleased_id) break;
            return transition(me, exitTravelKeyState, enterTravelKeyState, LcdMenu_TravelKeyIdle);
    }
    return 0;
}

// --- BacklightRegion ---
void enterBacklightRegion(LcdMenu* me) { enterBacklightState(me, LcdMenu_DisplayLightOn); }
int dispatchBacklightRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuBacklightState>(me->BacklightRegion_subState)) {
        // light on: a key starts the 20 minutes again; without a key the light goes off
        case LcdMenu_DisplayLightOn:
            if (id == evKeyPressed_id) return backlightTransition(me, LcdMenu_DisplayLightOn);
            if (controller::isTimeout(me, id, LcdMenu_LIGHT_ON_TIMEOUT))
                return backlightTransition(me, LcdMenu_DisplayLightOff);
            break;
        // light off: a key switches it on; two hours more without a key log the user out
        case LcdMenu_DisplayLightOff:
            if (id == evKeyPressed_id) return backlightTransition(me, LcdMenu_DisplayLightOn);
            if (me->lightOff_subState == LcdMenu_LogOutWaiting &&
                controller::isTimeout(me, id, LcdMenu_LOG_OUT_TIMEOUT)) {
                enterLightOffState(me, LcdMenu_LoggedOut);
                return 1;
            }
            break;
    }
    return 0;
}

// --- IdlePrintRegion ---
void enterIdlePrintRegion(LcdMenu* me) { enterIdlePrintState(me, LcdMenu_IdlePrintWritten); }
int dispatchIdlePrintRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuIdlePrintState>(me->IdlePrintRegion_active)) {
        // idle print written: a PC printout starts
        case LcdMenu_IdlePrintWritten:
            if (id == evStartIdlePrint_id) return idlePrintTransition(me, LcdMenu_PrintoutRunning);
            break;
        // printout running: watched again, until no printout is chosen any more
        case LcdMenu_PrintoutRunning:
            if (id == RiC_NULL_EVENT_ID) {
                if (me->printoutKind != 0) break;
                return idlePrintTransition(me, LcdMenu_IdlePrintWritten);
            }
            if (id == evStartIdlePrint_id || controller::isTimeout(me, id, LcdMenu_IDLE_PRINT_TIMEOUT)) {
                return idlePrintTransition(me, LcdMenu_PrintoutRunning);
            }
            break;
    }
    return 0;
}

}  // namespace lcdmenu

// The light is switched on again, but the log-out wait of state 48 goes on.
void LcdMenu_keepDisplayLit(LcdMenu* me) {
    if (me && me->BacklightRegion_subState == LcdMenu_DisplayLightOff) lcdmenu::setDisplayLight(me, 1);
}
