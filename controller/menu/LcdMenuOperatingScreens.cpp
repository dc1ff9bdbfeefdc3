// DisplayRegion of LcdMenu: the start choice, the welcome and "Values Initialized" screens, and region A of
// the operating display (the date line, the ESC reset of errors, the unsaved-parameters mark, the menu hand-over
// and the error detail view). Region B, the status lines, is in LcdMenuStatusLines.cpp.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace lcdmenu {
namespace {

constexpr const char* SOFTWARE_VERSION = "UCMv1-v1510a";
constexpr uint32_t WELCOME_MS = 3000;
constexpr uint32_t DATE_LINE_MS = 60000;
constexpr uint32_t UNSAVED_MARK_MS = 1000;

constexpr int32_t OUTPUT_FUNCTION_UCM_RELAY = 83;
constexpr int32_t UCM_HOOK_ARM_WATCH = 82;
constexpr int32_t TRAVEL_TO_FLOOR_1 = 11;
constexpr uint32_t SUPERUSER = 3;
constexpr uint8_t DATA_CHANGED_RESET = 1;
constexpr int32_t LOW_TOP_HOOK_RESET = 33;  // (33, 76): starts the reset of a low-top or low-pit block
constexpr int32_t INPUT_FUNCTION_RESET_LOW_TOP = 76;

constexpr float DISTANCE_STEP_M = 0.1f;
constexpr float DISTANCE_FLOOR_M = 0.1f;
constexpr float DISTANCE_LOWEST_M = 0.0055f;
constexpr float DISTANCE_HIGHEST_M = 5.0f;

// --- the screens ---
void LcdMenu_drawWelcome(LcdMenu* me) {
    LcdMenu_writeLine(me, 1, 1, "%s", TXT_WELCOME_TITLE);
    LcdMenu_writeLine(me, 2, 1, "%s", TXT_WELCOME_NAME);
    LcdMenu_writeLine(me, 3, 1, "order no: %.*s", static_cast<int>(sizeof storeParam.ordr), storeParam.ordr);
    LcdMenu_writeLine(me, 4, 1, "ver. %s", SOFTWARE_VERSION);
}
// Up on the welcome screen ends the cabin light and fan period.
void LcdMenu_welcomeUpKey(LcdMenu* me) { controller::send(me->itsIoInterface, evCabinLightOff_create()); }
// Down on the welcome screen sends a superuser's car to floor 1 and arms the unintended-movement watch.
void LcdMenu_welcomeDownKey(LcdMenu* me) {
    if (me->userLevel < SUPERUSER) return;
    if (!IoInterface_isOutputFunctionAssigned(me->itsIoInterface, OUTPUT_FUNCTION_UCM_RELAY)) return;
    controller::send(me->itsElevatorControl, evTravelCommand_create(TRAVEL_TO_FLOOR_1));
    IoInterface_ucmHook(me->itsIoInterface, UCM_HOOK_ARM_WATCH);
}
void LcdMenu_drawValuesInitialized(LcdMenu* me) {
    LcdMenu_writeText(me, 1, 1, TXT_VALUES_INITIALIZED);
    if (me->parametersLoaded == 0) LcdMenu_writeText(me, 2, 1, TXT_VALUES_COUNT_BLANK);
    LcdMenu_writeText(me, 3, 1, TXT_VALUES_SHUT_OFF);
    LcdMenu_writeText(me, 4, 1, TXT_VALUES_RESTART);
    setDisplayLight(me, 1);
}
void LcdMenu_drawDateLine(LcdMenu* me) {
    const uint32_t now = LcdMenu_getCurrentTime(me);
    char line[LCDMENU_DATE_LINE_SIZE];
    formatDateTimeLine(me, now, line, sizeof line);
    LcdMenu_writeLine(me, 1, 1, "%s", line);
    clockStamp = LcdMenu_getCurrentTime(me);
}
// ESC on the operating screen: resets the errors (only while the display light is on), then releases the
// call block and the alarm forward, lets the elevator serve again and, without an error rotation, restarts
// the display at the welcome screen.
void LcdMenu_resetErrors(LcdMenu* me) {
    if (LcdMenu_isInDisplayLightOn(me)) {
        if (finalLimitBlockError != ERR_NONE) {
            finalLimitBlockError = ERR_NONE;
            Supervision_setDataChanged(me->itsSupervision, DATA_CHANGED_RESET);
        }
        if (storedError != ERR_NONE) {
            Supervision_setDataChanged(me->itsSupervision, DATA_CHANGED_RESET);
            storedError = ERR_NONE;
        }
        if (!ErrorCatalogue_isLowTopOrPit(actualError)) {
            actualError = ERR_NONE;
            upTravelBlockError = ERR_NONE;
            selfTestError = ERR_NONE;
        } else {
            resetLowTopOrPitBlock(me);
        }
        Supervision_clearStartTravelErrors(me->itsSupervision);
        Supervision_setErrorFlag(me->itsSupervision, ERR_M9, 0);
        me->parametersLoaded = 0;
        ElevatorControl_clearLowTopCheckSide(me->itsElevatorControl);
    }
    if (ElevatorControl_isInEmStopBlockCall(me->itsElevatorControl)) {
        controller::send(me->itsElevatorControl, evEmStopRelease_create());
    }
    ElevatorControl_resetAlarmForward(me->itsElevatorControl);
    if (Supervision_canEnableElevator(me->itsSupervision)) {
        controller::send(me->itsGroupControl, evElevatorEnable_create());
    }
    if (me->alarmScreens_subState == LcdMenu_Notices) controller::send(me, evMenuRestart_create());
}

// In inspection with the block-distance option and a ready drive, Up and Down change the inspection stop
// distance instead of showing the detail view.
bool keysChangeInspectionDistance(LcdMenu* me) {
    return IoInterface_readInput(me->itsIoInterface, IN_NORMAL_INSPECTION) == 0 && storeParam.blckDist == 1 &&
           ControlFunction_isDriveReady(me->itsControlFunction);
}
bool mayChangeInspectionDistance(LcdMenu* me) {
    return ControlFunction_isDriveReady(me->itsControlFunction) && carNodeActive == 1 &&
           IoInterface_readInput(me->itsIoInterface, IN_NORMAL_INSPECTION) == 0 && storeParam.blckDist == 1;
}
void LcdMenu_inspectionDistanceDown(LcdMenu* me) {
    const float distance = Supervision_getInspectionDistance(me->itsSupervision);
    Supervision_setInspectionDistance(me->itsSupervision,
                                      distance > DISTANCE_FLOOR_M ? distance - DISTANCE_STEP_M : DISTANCE_LOWEST_M);
}
void LcdMenu_inspectionDistanceUp(LcdMenu* me) {
    const float distance = Supervision_getInspectionDistance(me->itsSupervision);
    if (distance < DISTANCE_HIGHEST_M)
        Supervision_setInspectionDistance(me->itsSupervision, distance + DISTANCE_STEP_M);
}

// --- the regions of the operating screen 14 ---
void enterDateLine(LcdMenu* me, LcdMenuDateLineState state) {
    controller::enterState(me->dateLineRegion_subState, me->dateLineRegion_active, state);
    LcdMenu_drawDateLine(me);
    controller::scheduleTimeout(me, DATE_LINE_MS, LcdMenu_DATE_LINE_TIMEOUT);
}
void exitDateLine(LcdMenu* me) {
    controller::cancelTimeout(me, LcdMenu_DATE_LINE_TIMEOUT);
    controller::enterState(me->dateLineRegion_subState, me->dateLineRegion_active, 0);
}
int dispatchDateLine(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuDateLineState>(me->dateLineRegion_active)) {
        // date line: redrawn every minute
        case LcdMenu_DateLine:
            if (!controller::isTimeout(me, id, LcdMenu_DATE_LINE_TIMEOUT)) break;
            return transition(me, exitDateLine, enterDateLine, LcdMenu_DateLine);
    }
    return 0;
}

void enterEscReset(LcdMenu* me, LcdMenuEscResetState state) {
    controller::enterState(me->escResetRegion_subState, me->escResetRegion_active, state);
    if (state != LcdMenu_EscResetting) return;
    RiCReactive_incNullConfigs(&me->ric_reactive);
    LcdMenu_resetErrors(me);
}
void exitEscReset(LcdMenu* me) {
    if (me->escResetRegion_subState == LcdMenu_EscResetting) RiCReactive_decNullConfigs(&me->ric_reactive);
    controller::enterState(me->escResetRegion_subState, me->escResetRegion_active, 0);
}
int dispatchEscReset(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuEscResetState>(me->escResetRegion_active)) {
        // idle: ESC resets the errors
        case LcdMenu_EscIdle:
            if (id != evKeyEsc_id) break;
            return transition(me, exitEscReset, enterEscReset, LcdMenu_EscResetting);
        // resetting: back to idle at once
        case LcdMenu_EscResetting:
            if (id != RiC_NULL_EVENT_ID) break;
            return transition(me, exitEscReset, enterEscReset, LcdMenu_EscIdle);
    }
    return 0;
}

void enterUnsavedMark(LcdMenu* me, LcdMenuUnsavedMarkState state) {
    controller::enterState(me->unsavedMarkRegion_subState, me->unsavedMarkRegion_active, state);
    if (state == LcdMenu_UnsavedMark) LcdMenu_showUnsavedMark(me);
    controller::scheduleTimeout(
        me, UNSAVED_MARK_MS,
        state == LcdMenu_UnsavedMark ? LcdMenu_UNSAVED_MARK_TIMEOUT : LcdMenu_UNSAVED_MARK_PAUSE_TIMEOUT);
}
void exitUnsavedMark(LcdMenu* me) {
    switch (static_cast<LcdMenuUnsavedMarkState>(me->unsavedMarkRegion_subState)) {
        // mark drawn: its second ends
        case LcdMenu_UnsavedMark:
            controller::cancelTimeout(me, LcdMenu_UNSAVED_MARK_TIMEOUT);
            break;
        // pause: its second ends
        case LcdMenu_UnsavedMarkPause:
            controller::cancelTimeout(me, LcdMenu_UNSAVED_MARK_PAUSE_TIMEOUT);
            break;
    }
    controller::enterState(me->unsavedMarkRegion_subState, me->unsavedMarkRegion_active, 0);
}
int dispatchUnsavedMark(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuUnsavedMarkState>(me->unsavedMarkRegion_active)) {
        // mark drawn: a pause of one second
        case LcdMenu_UnsavedMark:
            if (!controller::isTimeout(me, id, LcdMenu_UNSAVED_MARK_TIMEOUT)) break;
            return transition(me, exitUnsavedMark, enterUnsavedMark, LcdMenu_UnsavedMarkPause);
        // pause: the mark is drawn again
        case LcdMenu_UnsavedMarkPause:
            if (!controller::isTimeout(me, id, LcdMenu_UNSAVED_MARK_PAUSE_TIMEOUT)) break;
            return transition(me, exitUnsavedMark, enterUnsavedMark, LcdMenu_UnsavedMark);
    }
    return 0;
}

// --- region A of the operating display ---
void enterRegionA(LcdMenu* me, LcdMenuOperatingState state) {
    controller::enterState(me->operatingRegionA_subState, me->operatingRegionA_active, state);
    switch (state) {
        // operating screen: the date line, the ESC reset and the unsaved mark
        case LcdMenu_OperatingScreen:
            me->errorDetailView = 0;
            controller::send(me, evTravelStatusChanged_create());
            enterDateLine(me, LcdMenu_DateLine);
            enterEscReset(me, LcdMenu_EscIdle);
            enterUnsavedMark(me, LcdMenu_UnsavedMark);
            break;
        // menu open: rows 1 to 3 belong to the menu
        case LcdMenu_MenuOpen:
            controller::send(me, evTravelStatusChanged_create());
            Supervision_clearStartTravelErrors(me->itsSupervision);
            me->parametersLoaded = 0;
            break;
        // detail view: the alarm screens write every error on four rows
        case LcdMenu_DetailView:
            me->errorDetailView = 1;
            controller::send(me, evTravelStatusChanged_create());
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
    }
}
void exitRegionA(LcdMenu* me) {
    switch (static_cast<LcdMenuOperatingState>(me->operatingRegionA_subState)) {
        // operating screen: its three regions
        case LcdMenu_OperatingScreen:
            exitUnsavedMark(me);
            exitEscReset(me);
            exitDateLine(me);
            break;
        // menu open: no exit action
        case LcdMenu_MenuOpen:
            break;
        // detail view: its triggerless step
        case LcdMenu_DetailView:
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
    }
    controller::enterState(me->operatingRegionA_subState, me->operatingRegionA_active, 0);
}
int regionATransition(LcdMenu* me, LcdMenuOperatingState target) {
    return transition(me, exitRegionA, enterRegionA, target);
}

int dispatchOperatingScreen(LcdMenu* me, int16_t id) {
    using RegionDispatch = int (*)(LcdMenu*, int16_t);
    // NOTE: the regions of the operating screen are offered every event in this order.
    static constexpr RegionDispatch REGIONS[] = {dispatchUnsavedMark, dispatchEscReset, dispatchDateLine};
    int taken = 0;
    for (RegionDispatch dispatch : REGIONS) {
        if (dispatch(me, id) == 0) continue;
        taken = 1;
        if (me->operatingRegionA_subState != LcdMenu_OperatingScreen) return 1;
    }
    if (taken) return 1;
    if (id == evKeyOk_id) return regionATransition(me, LcdMenu_MenuOpen);
    if ((id == evKeyUp_id || id == evKeyDown_id) && me->alarmShown == 1) {
        exitRegionA(me);
        if (mayChangeInspectionDistance(me)) {
            if (id == evKeyUp_id) {
                LcdMenu_inspectionDistanceUp(me);
            } else {
                LcdMenu_inspectionDistanceDown(me);
            }
        }
        enterRegionA(me, LcdMenu_DetailView);
        return 1;
    }
    return 0;
}

int dispatchRegionA(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuOperatingState>(me->operatingRegionA_active)) {
        // operating screen: its regions first, then OK, Up and Down
        case LcdMenu_OperatingScreen:
            return dispatchOperatingScreen(me, id);
        // menu open: the menu was closed
        case LcdMenu_MenuOpen:
            if (id == evMenuNotice26826_id) return regionATransition(me, LcdMenu_OperatingScreen);
            break;
        // detail view: ESC, OK, all errors gone, or the keys only change the inspection distance
        case LcdMenu_DetailView:
            if (id == evKeyEsc_id || id == evKeyOk_id || id == evErrorCleared_id) {
                return regionATransition(me, LcdMenu_OperatingScreen);
            }
            if (id == RiC_NULL_EVENT_ID && keysChangeInspectionDistance(me)) {
                return regionATransition(me, LcdMenu_OperatingScreen);
            }
            break;
    }
    return 0;
}

// --- DisplayRegion ---
void enterDisplayState(LcdMenu* me, LcdMenuDisplayState state) {
    controller::enterState(me->DisplayRegion_subState, me->DisplayRegion_active, state);
    switch (state) {
        // start choice: left at once
        case LcdMenu_StartChoice:
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
        // welcome screen for three seconds
        case LcdMenu_Welcome:
            LcdMenu_drawWelcome(me);
            controller::scheduleTimeout(me, WELCOME_MS, LcdMenu_WELCOME_TIMEOUT);
            break;
        // "Values Initialized": stays until the program is restarted
        case LcdMenu_ValuesInitialized:
            LcdMenu_drawValuesInitialized(me);
            break;
        // operating display: region A at the operating screen, region B at the status lines
        case LcdMenu_OperatingDisplay:
            RiCReactive_incNullConfigs(&me->ric_reactive);
            enterRegionA(me, LcdMenu_OperatingScreen);
            enterStatusRegion(me);
            break;
    }
}
void exitDisplayState(LcdMenu* me) {
    switch (static_cast<LcdMenuDisplayState>(me->DisplayRegion_subState)) {
        // start choice: its triggerless step
        case LcdMenu_StartChoice:
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
        // welcome screen: its three seconds
        case LcdMenu_Welcome:
            controller::cancelTimeout(me, LcdMenu_WELCOME_TIMEOUT);
            break;
        // values initialized: never left
        case LcdMenu_ValuesInitialized:
            break;
        // operating display: both regions, then its triggerless step
        case LcdMenu_OperatingDisplay:
            exitRegionA(me);
            exitStatusRegion(me);
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
    }
}
int displayTransition(LcdMenu* me, LcdMenuDisplayState target) {
    return transition(me, exitDisplayState, enterDisplayState, target);
}

int dispatchOperatingDisplay(LcdMenu* me, int16_t id) {
    int taken = dispatchStatusRegion(me, id);
    if (taken && me->DisplayRegion_subState != LcdMenu_OperatingDisplay) return 1;
    if (dispatchRegionA(me, id) != 0) taken = 1;
    if (taken) return 1;
    if (id == RiC_NULL_EVENT_ID && valuesValid == 0) return displayTransition(me, LcdMenu_ValuesInitialized);
    if (id == evMenuRestart_id) return displayTransition(me, LcdMenu_Welcome);
    return 0;
}

}  // namespace

void LcdMenu_showUnsavedMark(LcdMenu* me) {
    const bool unsaved = me->paramsChanged == 1 || me->driveParamsChanged == 1;
    LcdMenu_writeText(me, 2, LCD_COLUMNS, unsaved ? "*" : " ");
}

// With a "Reset Low Top" terminal the block is reset by that key only.
bool resetLowTopOrPitBlock(LcdMenu* me) {
    if (IoInterface_lowTopPitHook(me->itsIoInterface, LOW_TOP_HOOK_QUERY, 0)) return false;
    IoInterface_lowTopPitHook(me->itsIoInterface, LOW_TOP_HOOK_RESET, INPUT_FUNCTION_RESET_LOW_TOP);
    return true;
}

void enterDisplayRegion(LcdMenu* me) {
    me->clockOffset = 0;
    enterDisplayState(me, LcdMenu_StartChoice);
}

int dispatchDisplayRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuDisplayState>(me->DisplayRegion_active)) {
        // start choice, triggerless: welcome screen when the values are valid, else "Values Initialized"
        case LcdMenu_StartChoice:
            if (id != RiC_NULL_EVENT_ID) break;
            return displayTransition(me, valuesValid == 1 ? LcdMenu_Welcome : LcdMenu_ValuesInitialized);
        // welcome screen: OK or three seconds open the operating display, ESC starts the seconds again
        case LcdMenu_Welcome:
            if (id == evKeyOk_id || controller::isTimeout(me, id, LcdMenu_WELCOME_TIMEOUT)) {
                return displayTransition(me, LcdMenu_OperatingDisplay);
            }
            if (id == evKeyEsc_id) return displayTransition(me, LcdMenu_Welcome);
            if (id == evKeyUp_id) {
                LcdMenu_welcomeUpKey(me);
                return 1;
            }
            if (id == evKeyDown_id) {
                LcdMenu_welcomeDownKey(me);
                return 1;
            }
            break;
        // values initialized: no transitions
        case LcdMenu_ValuesInitialized:
            break;
        // operating display: region B, then region A, then its own transitions
        case LcdMenu_OperatingDisplay:
            return dispatchOperatingDisplay(me, id);
    }
    return 0;
}

}  // namespace lcdmenu
