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

constexpr ErrorNumber ERR_NO_CALL_BUTTONS = 126;
constexpr uint32_t LIGHT_ON_MS = 1200000;           // 20 minutes without a key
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
    if (me->itsSupervision) Supervision_setErrorFlag(me->itsSupervision, ERR_NO_CALL_BUTTONS, on);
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
void enterKeyRepeatState(LcdMenu* me, KeyRepeatState state) {
    enterLeaf(me->KeyRepeatRegion_subState, me->KeyRepeatRegion_active, state);
    switch (state) {
        // idle: nothing is repeated, the first repeat waits 700 ms
        case KEY_REPEAT_IDLE:
            me->repeatKey = REPEAT_NONE;
            me->repeatDelay = REPEAT_FIRST_DELAY_MS;
            break;
        // waiting: the next repeat after repeatDelay
        case KEY_REPEAT_WAITING:
            controller::scheduleTimeout(me, me->repeatDelay, TM_KEY_REPEAT);
            break;
        // repeating: the held key once more, then every 200 ms
        case KEY_REPEAT_REPEATING:
            LcdMenu_repeatKeyEvent(me);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
    }
}
void exitKeyRepeatState(LcdMenu* me) {
    switch (static_cast<KeyRepeatState>(me->KeyRepeatRegion_subState)) {
        // waiting: its timeout is no longer due
        case KEY_REPEAT_WAITING:
            controller::cancelTimeout(me, TM_KEY_REPEAT);
            break;
        // repeating: its triggerless step is gone
        case KEY_REPEAT_REPEATING:
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
        // idle: no exit action
        case KEY_REPEAT_IDLE:
            break;
    }
}
int keyRepeatTransition(LcdMenu* me, KeyRepeatState target) {
    exitKeyRepeatState(me);
    enterKeyRepeatState(me, target);
    return 1;
}
int startRepeat(LcdMenu* me, RepeatKey key) {
    exitKeyRepeatState(me);
    me->repeatKey = key;
    enterKeyRepeatState(me, KEY_REPEAT_WAITING);
    return 1;
}

// --- CallButtonRegion ---
void LcdMenu_callButtonsOn(LcdMenu* me) { flagNoCallButtons(me, 0); }
void LcdMenu_callButtonsOff(LcdMenu* me) {
    flagNoCallButtons(me, 1);
    if (me->itsGroupControl) controller::send(me->itsGroupControl, evElevatorDisable_create());
}
void enterCallButtonState(LcdMenu* me, CallButtonState state) {
    enterLeaf(me->CallButtonRegion_subState, me->CallButtonRegion_active, state);
    switch (state) {
        // call buttons on: "No CallButtons" cleared
        case CALL_BUTTONS_ON:
            LcdMenu_callButtonsOn(me);
            break;
        // call buttons off: "No CallButtons" set, the elevator leaves group service
        case CALL_BUTTONS_OFF:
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
void enterTravelKeyState(LcdMenu* me, TravelKeyState state) {
    enterLeaf(me->TravelKeyRegion_subState, me->TravelKeyRegion_active, state);
    switch (state) {
        // up key held
        case TRAVEL_KEY_UP_HELD:
            LcdMenu_travelUpPressed(me);
            break;
        // down key held
        case TRAVEL_KEY_DOWN_HELD:
            LcdMenu_travelDownPressed(me);
            break;
        // idle: no entry action
        case TRAVEL_KEY_IDLE:
            break;
    }
}
void exitTravelKeyState(LcdMenu* me) {
    switch (static_cast<TravelKeyState>(me->TravelKeyRegion_subState)) {
        // up key released
        case TRAVEL_KEY_UP_HELD:
            LcdMenu_travelUpReleased(me);
            break;
        // down key released
        case TRAVEL_KEY_DOWN_HELD:
            LcdMenu_travelDownReleased(me);
            break;
        // idle: no exit action
        case TRAVEL_KEY_IDLE:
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
    switch (static_cast<BacklightState>(me->BacklightRegion_subState)) {
        // light on: its 20 minutes end
        case LIGHT_ON:
            controller::cancelTimeout(me, TM_LIGHT_ON);
            break;
        // light off: the log-out wait ends
        case LIGHT_OFF:
            if (me->lightOff_subState == LIGHT_OFF_WAITING) controller::cancelTimeout(me, TM_LIGHT_OFF);
            me->lightOff_subState = 0;
            break;
    }
}
void LcdMenu_autoLogOut(LcdMenu* me) {
    if (ControlFunction_getDriveMode(me->itsControlFunction) == DRIVE_NORMAL_OPERATION &&
        ControlFunction_isDriveReady(me->itsControlFunction)) {
        me->userLevel = LOGGED_OUT;
    }
}
void LcdMenu_lightOn(LcdMenu* me) {
    setDisplayLight(me, 1);
    controller::scheduleTimeout(me, LIGHT_ON_MS, TM_LIGHT_ON);
}
void LcdMenu_lightOff(LcdMenu* me) { setDisplayLight(me, 0); }
void enterLightOffState(LcdMenu* me, LightOffState state) {
    me->lightOff_subState = state;
    me->BacklightRegion_active = state;
    switch (state) {
        // waiting for the log-out
        case LIGHT_OFF_WAITING:
            controller::scheduleTimeout(me, LOG_OUT_AFTER_LIGHT_MS, TM_LIGHT_OFF);
            break;
        // logged out, unless the drive is still being commissioned
        case LIGHT_OFF_LOGGED_OUT:
            LcdMenu_autoLogOut(me);
            break;
    }
}
void enterBacklightState(LcdMenu* me, BacklightState state) {
    switch (state) {
        // light on for 20 minutes
        case LIGHT_ON:
            enterLeaf(me->BacklightRegion_subState, me->BacklightRegion_active, LIGHT_ON);
            LcdMenu_lightOn(me);
            break;
        // light off, then the wait for the log-out
        case LIGHT_OFF:
            me->BacklightRegion_subState = LIGHT_OFF;
            LcdMenu_lightOff(me);
            enterLightOffState(me, LIGHT_OFF_WAITING);
            break;
    }
}
int backlightTransition(LcdMenu* me, BacklightState target) {
    exitBacklightState(me);
    enterBacklightState(me, target);
    return 1;
}

// --- IdlePrintRegion ---
void LcdMenu_traceIdlePrint(LcdMenu* me) { LcdMenu_trace(me, "IDLE print", IDLE_PRINT_TRACE_LEVEL); }
void enterIdlePrintState(LcdMenu* me, IdlePrintState state) {
    enterLeaf(me->IdlePrintRegion_subState, me->IdlePrintRegion_active, state);
    switch (state) {
        // idle print written
        case IDLE_PRINT_WRITTEN:
            LcdMenu_traceIdlePrint(me);
            break;
        // printout running: watched every 5 s and after every event
        case IDLE_PRINT_RUNNING:
            LcdMenu_noOperation(me);
            controller::scheduleTimeout(me, IDLE_PRINT_MS, TM_IDLE_PRINT);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
    }
}
void exitIdlePrintState(LcdMenu* me) {
    switch (static_cast<IdlePrintState>(me->IdlePrintRegion_subState)) {
        // printout running: its timeout and triggerless step end
        case IDLE_PRINT_RUNNING:
            controller::cancelTimeout(me, TM_IDLE_PRINT);
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
        // idle print written: no exit action
        case IDLE_PRINT_WRITTEN:
            break;
    }
}
int idlePrintTransition(LcdMenu* me, IdlePrintState target) {
    exitIdlePrintState(me);
    enterIdlePrintState(me, target);
    return 1;
}

}  // namespace

void setDisplayLight(LcdMenu* me, int32_t on) {
    if (me->itsIoInterface) IoInterface_writeOutput(me->itsIoInterface, OUT_DISPLAY_LIGHT, on);
}

// --- KeyRepeatRegion ---
void enterKeyRepeatRegion(LcdMenu* me) { enterKeyRepeatState(me, KEY_REPEAT_IDLE); }
int dispatchKeyRepeatRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<KeyRepeatState>(me->KeyRepeatRegion_active)) {
        // idle: Down, Up and ESC start their repeat; the other keys are not repeated
        case KEY_REPEAT_IDLE:
            if (id == evKeyDown_id) return startRepeat(me, REPEAT_DOWN);
            if (id == evKeyUp_id) return startRepeat(me, REPEAT_UP);
            if (id == evKeyEsc_id) return startRepeat(me, REPEAT_ESC);
            break;
        // waiting: the delay passed, or the key was released
        case KEY_REPEAT_WAITING:
            if (controller::isTimeout(me, id, TM_KEY_REPEAT)) return keyRepeatTransition(me, KEY_REPEAT_REPEATING);
            if (id == evKeyReleased_id) return keyRepeatTransition(me, KEY_REPEAT_IDLE);
            break;
        // repeating: on at once to the next wait, unless the key was released
        case KEY_REPEAT_REPEATING:
            if (id == RiC_NULL_EVENT_ID) return keyRepeatTransition(me, KEY_REPEAT_WAITING);
            if (id == evKeyReleased_id) return keyRepeatTransition(me, KEY_REPEAT_IDLE);
            break;
    }
    return 0;
}

// --- CallButtonRegion ---
void enterCallButtonRegion(LcdMenu* me) { enterCallButtonState(me, CALL_BUTTONS_ON); }
int dispatchCallButtonRegion(LcdMenu* me, int16_t id) {
    if (id != evKeyCallLock_id) return 0;
    switch (static_cast<CallButtonState>(me->CallButtonRegion_active)) {
        // call buttons on: the key switches them off
        case CALL_BUTTONS_ON:
            enterCallButtonState(me, CALL_BUTTONS_OFF);
            return 1;
        // call buttons off: the key switches them on
        case CALL_BUTTONS_OFF:
            enterCallButtonState(me, CALL_BUTTONS_ON);
            return 1;
    }
    return 0;
}

// --- TravelKeyRegion ---
void enterTravelKeyRegion(LcdMenu* me) { enterTravelKeyState(me, TRAVEL_KEY_IDLE); }
int dispatchTravelKeyRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<TravelKeyState>(me->TravelKeyRegion_active)) {
        // idle: a travel key acts unless the self-monitoring blocks it
        case TRAVEL_KEY_IDLE:
            if (id != evKeyTravelUp_id && id != evKeyTravelDown_id) break;
            if (!travelKeysFree(me)) break;
            enterTravelKeyState(me, id == evKeyTravelUp_id ? TRAVEL_KEY_UP_HELD : TRAVEL_KEY_DOWN_HELD);
            return 1;
        // up key held: its release ends the manual travel
        case TRAVEL_KEY_UP_HELD:
        // down key held: its release ends the manual travel
        case TRAVEL_KEY_DOWN_HELD:
            if (id != evKeyReleased_id) break;
            exitTravelKeyState(me);
            enterTravelKeyState(me, TRAVEL_KEY_IDLE);
            return 1;
    }
    return 0;
}

// --- BacklightRegion ---
void enterBacklightRegion(LcdMenu* me) { enterBacklightState(me, LIGHT_ON); }
int dispatchBacklightRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<BacklightState>(me->BacklightRegion_subState)) {
        // light on: a key starts the 20 minutes again; without a key the light goes off
        case LIGHT_ON:
            if (id == evKeyPressed_id) return backlightTransition(me, LIGHT_ON);
            if (controller::isTimeout(me, id, TM_LIGHT_ON)) return backlightTransition(me, LIGHT_OFF);
            break;
        // light off: a key switches it on; two hours more without a key log the user out
        case LIGHT_OFF:
            if (id == evKeyPressed_id) return backlightTransition(me, LIGHT_ON);
            if (me->lightOff_subState == LIGHT_OFF_WAITING && controller::isTimeout(me, id, TM_LIGHT_OFF)) {
                enterLightOffState(me, LIGHT_OFF_LOGGED_OUT);
                return 1;
            }
            break;
    }
    return 0;
}

// --- IdlePrintRegion ---
void enterIdlePrintRegion(LcdMenu* me) { enterIdlePrintState(me, IDLE_PRINT_WRITTEN); }
int dispatchIdlePrintRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<IdlePrintState>(me->IdlePrintRegion_active)) {
        // idle print written: a PC printout starts
        case IDLE_PRINT_WRITTEN:
            if (id == evStartIdlePrint_id) return idlePrintTransition(me, IDLE_PRINT_RUNNING);
            break;
        // printout running: watched again, until no printout is chosen any more
        case IDLE_PRINT_RUNNING:
            if (id == RiC_NULL_EVENT_ID) {
                if (me->printoutKind != 0) break;
                return idlePrintTransition(me, IDLE_PRINT_WRITTEN);
            }
            if (id == evStartIdlePrint_id || controller::isTimeout(me, id, TM_IDLE_PRINT)) {
                return idlePrintTransition(me, IDLE_PRINT_RUNNING);
            }
            break;
    }
    return 0;
}

}  // namespace lcdmenu
