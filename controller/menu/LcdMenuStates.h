// Inside LcdMenu: the state numbers of its statechart, its timeout numbers, and the entry and dispatch
// functions of the regions that live in their own sources.
#pragma once

#include <cstdint>

#include "controller/menu/LcdMenu.h"

// State numbers, one space for the whole object (the root is 1), one enum per region; a region word of 0
// means that the region is not active.
constexpr int32_t LcdMenu_Root = 1;

enum LcdMenuKeyRepeatState : int32_t {
    LcdMenu_KeyRepeatWaiting = 3,
    LcdMenu_KeyRepeatIdle = 4,
    LcdMenu_KeyRepeating = 5,  // transient
};
enum LcdMenuCallButtonState : int32_t {
    LcdMenu_CallButtonsOn = 7,
    LcdMenu_NoCallButtons = 8,
};
enum LcdMenuDisplayState : int32_t {
    LcdMenu_Welcome = 10,
    LcdMenu_ValuesInitialized = 11,
    LcdMenu_OperatingDisplay = 12,  // regions A and B
    LcdMenu_StartChoice = 38,       // transient
};
// Region A of the operating display.
enum LcdMenuOperatingState : int32_t {
    LcdMenu_OperatingScreen = 14,  // regions date line, ESC reset, unsaved mark
    LcdMenu_MenuOpen = 23,
    LcdMenu_DetailView = 24,
};
enum LcdMenuDateLineState : int32_t {
    LcdMenu_DateLine = 16,
};
enum LcdMenuEscResetState : int32_t {
    LcdMenu_EscResetting = 18,  // transient
    LcdMenu_EscIdle = 19,
};
enum LcdMenuUnsavedMarkState : int32_t {
    LcdMenu_UnsavedMark = 21,
    LcdMenu_UnsavedMarkPause = 22,
};
// Region B of the operating display.
enum LcdMenuStatusState : int32_t {
    LcdMenu_StatusLines = 26,  // regions car lines, progress
    LcdMenu_StatusSuspended = 37,
};
enum LcdMenuCarLinesState : int32_t {
    LcdMenu_CarStanding = 28,
    LcdMenu_CarTravelling = 29,
    LcdMenu_CarLinesPause = 30,
};
enum LcdMenuProgressState : int32_t {
    LcdMenu_StartProgress = 32,
    LcdMenu_ProgressPause = 33,
    LcdMenu_Alarms = 34,  // composite: notices, error rotation
};
enum LcdMenuAlarmScreenState : int32_t {
    LcdMenu_Notices = 35,
    LcdMenu_ErrorRotation = 36,
};
enum LcdMenuTravelKeyState : int32_t {
    LcdMenu_TravelDownHeld = 40,
    LcdMenu_TravelKeyIdle = 41,
    LcdMenu_TravelUpHeld = 42,
};
enum LcdMenuIdlePrintState : int32_t {
    LcdMenu_PrintoutRunning = 44,
    LcdMenu_IdlePrintWritten = 45,
};
enum LcdMenuBacklightState : int32_t {
    LcdMenu_DisplayLightOn = 47,
    LcdMenu_DisplayLightOff = 48,  // composite: log-out waiting, logged out
};
enum LcdMenuLightOffState : int32_t {
    LcdMenu_LogOutWaiting = 49,
    LcdMenu_LoggedOut = 50,
};
// MenuPageRegion: the start state and the page steps that other parts test.
enum LcdMenuMenuPageState : int32_t {
    LcdMenu_UcmTestDelay = 54,          // page 4.8
    LcdMenu_UcmTesting = 55,            // page 4.8
    LcdMenu_LearnFloorsRunning = 160,   // page 4.4
    LcdMenu_MenuStart = 180,
    LcdMenu_FinalLimitTestReady = 193,  // page 4.7
};

// Timeout numbers, one per waiting state.
enum LcdMenuTimeout : int16_t {
    LcdMenu_KEY_REPEAT_TIMEOUT = 1,            // repeatDelay
    LcdMenu_WELCOME_TIMEOUT = 2,               // 3000 ms
    LcdMenu_DATE_LINE_TIMEOUT = 3,             // 60000 ms
    LcdMenu_UNSAVED_MARK_TIMEOUT = 4,          // 1000 ms
    LcdMenu_UNSAVED_MARK_PAUSE_TIMEOUT = 5,    // 1000 ms
    LcdMenu_STANDING_LINES_TIMEOUT = 6,        // 500 ms
    LcdMenu_TRAVEL_LINES_TIMEOUT = 7,          // 500 ms
    LcdMenu_CAR_LINES_PAUSE_TIMEOUT = 8,       // 700 ms
    LcdMenu_START_PROGRESS_TIMEOUT = 9,        // 500 ms
    LcdMenu_PROGRESS_PAUSE_TIMEOUT = 10,       // 700 ms
    LcdMenu_NOTICES_TIMEOUT = 11,              // 1000 ms
    LcdMenu_ERROR_ROTATION_TIMEOUT = 12,       // 1000 ms
    LcdMenu_IDLE_PRINT_TIMEOUT = 13,           // 5000 ms
    LcdMenu_LIGHT_ON_TIMEOUT = 14,             // 20 minutes
    LcdMenu_LOG_OUT_TIMEOUT = 15,              // 2 hours
};

namespace lcdmenu {

// A transition inside one region: the exit of its active state, then the entry of the target; taken.
template <class State>
int transition(LcdMenu* me, void (*exit)(LcdMenu*), void (*enter)(LcdMenu*, State), State target) {
    exit(me);
    enter(me, target);
    return 1;
}

// A low-top or low-pit block, reset by ESC or by a "Reset Low Top" terminal.
inline bool isLowTopOrPitBlock(uint32_t number) {
    return (number >= 230 && number <= 247) || number == 173 || number == 179;
}
constexpr uint32_t INSP_MODE_LEARN_HYDRAULICS = 2;  // the highest mode of a commissioning travel
constexpr uint8_t DRIVE_NORMAL_OPERATION = 3;        // ControlFunction_getDriveMode: commissioned
constexpr int32_t LOW_TOP_HOOK_QUERY = 65;  // IoInterface_lowTopPitHook (65, 0): a terminal carries "Reset Low Top"

// Output 293, the display light; a menu not linked to IoInterface has none.
void setDisplayLight(LcdMenu* me, int32_t on);

// The key handling regions (LcdMenuKeys.cpp).
void enterBacklightRegion(LcdMenu* me);
int dispatchBacklightRegion(LcdMenu* me, int16_t id);
void enterIdlePrintRegion(LcdMenu* me);
int dispatchIdlePrintRegion(LcdMenu* me, int16_t id);
void enterTravelKeyRegion(LcdMenu* me);
int dispatchTravelKeyRegion(LcdMenu* me, int16_t id);
void enterCallButtonRegion(LcdMenu* me);
int dispatchCallButtonRegion(LcdMenu* me, int16_t id);
void enterKeyRepeatRegion(LcdMenu* me);
int dispatchKeyRepeatRegion(LcdMenu* me, int16_t id);

// DisplayRegion and region A of the operating display (LcdMenuOperatingScreens.cpp).
void enterDisplayRegion(LcdMenu* me);
int dispatchDisplayRegion(LcdMenu* me, int16_t id);

// Region B of the operating display (LcdMenuStatusLines.cpp).
void enterStatusRegion(LcdMenu* me);
void exitStatusRegion(LcdMenu* me);
int dispatchStatusRegion(LcdMenu* me, int16_t id);

}  // namespace lcdmenu
