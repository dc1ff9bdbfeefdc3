// Inside LcdMenu: the state numbers of its statechart, its timeout numbers, and the entry and dispatch
// functions of the regions that live in their own sources.
#pragma once

#include <cstdint>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/system/events/Events.h"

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
// MenuPageRegion: the menu's own states, the top menus and the pages of the menu tree (LcdMenuTree.def), the
// save states and the page steps that other parts test.
enum LcdMenuMenuPageState : int32_t {
    LcdMenu_NoMenu = 99,
    LcdMenu_StoreQuestion = 93,  // page 2.6
    LcdMenu_StoreSaving = 94,    // page 2.6, transient
    LcdMenu_StoreShow = 95,      // page 2.6
    LcdMenu_SaveAdvanced = 105,  // composite: question, saving
    LcdMenu_SaveAdvancedSaving = 106,
    LcdMenu_SaveAdvancedQuestion = 107,
    LcdMenu_SaveSettings = 108,
    LcdMenu_SaveSettingsSaving = 109,
    LcdMenu_SaveSettingsQuestion = 110,
    LcdMenu_SaveCommissioning = 111,
    LcdMenu_SaveCommissioningSaving = 112,
    LcdMenu_SaveCommissioningQuestion = 113,
    LcdMenu_SaveShow = 114,
    LcdMenu_SaveShowSaving = 115,
    LcdMenu_SaveShowQuestion = 116,
    LcdMenu_LogInAccepted = 133,  // page 3.1: one-second wait
    LcdMenu_LogInRefused = 134,   // page 3.1: the wait before the next try
    LcdMenu_MenuStart = 180,
    LcdMenu_UcmTestDelay = 54,          // page 4.8
    LcdMenu_UcmTesting = 55,            // page 4.8
    LcdMenu_LearnFloorsRunning = 160,   // page 4.4
    LcdMenu_FinalLimitTestReady = 193,  // page 4.7
#define TOP_MENU(name, state, word, number, upOut, upIn, downOut, downIn, firstPage, pagesEsc) LcdMenu_##name = state,
#define PAGE(name, state, kind, menu, number, title, upOut, upIn, downOut, downIn, show, run, op, refreshTimeout, \
             refreshMs)                                                                                           \
    LcdMenu_##name = state,
#include "controller/menu/LcdMenuTree.def"
};

// The sub-word slots of MenuPageRegion_pageWords: one per page of the tree, then one per save state.
enum LcdMenuPageWord : int {
#define PAGE(name, state, kind, menu, number, title, upOut, upIn, downOut, downIn, show, run, op, refreshTimeout, \
             refreshMs)                                                                                           \
    LcdMenu_##name##Word,
#include "controller/menu/LcdMenuTree.def"
    LcdMenu_SaveShowWord,
    LcdMenu_SaveCommissioningWord,
    LcdMenu_SaveSettingsWord,
    LcdMenu_SaveAdvancedWord,
    // Commands and commissioning procedures: the words of their composite steps.
    LcdMenu_LearnHydraulicsStepWord,  // inside 142 of page 4.3
    LcdMenu_LearnHydrUpWord,          // inside 147
    LcdMenu_LearnHydrDownWord,        // inside 152
    LcdMenu_LearnFloorsStepWord,      // inside 160 of page 4.4
    LcdMenu_LearnFloorsEndCheckWord,  // region of 161: the end checks
    LcdMenu_LearnFloorsDisplayWord,   // region of 161: the travel display
    LcdMenu_UcmTestingWord,           // inside 55 of page 4.8
    LcdMenu_PAGE_WORD_COUNT,
};
static_assert(LcdMenu_PAGE_WORD_COUNT <= LCDMENU_PAGE_WORDS, "every composite page needs a sub-word");

// Timeout numbers, one per waiting state.
enum LcdMenuTimeout : int16_t {
    LcdMenu_KEY_REPEAT_TIMEOUT = 1,                // repeatDelay
    LcdMenu_WELCOME_TIMEOUT = 2,                   // 3000 ms
    LcdMenu_DATE_LINE_TIMEOUT = 3,                 // 60000 ms
    LcdMenu_UNSAVED_MARK_TIMEOUT = 4,              // 1000 ms
    LcdMenu_UNSAVED_MARK_PAUSE_TIMEOUT = 5,        // 1000 ms
    LcdMenu_STANDING_LINES_TIMEOUT = 6,            // 500 ms
    LcdMenu_TRAVEL_LINES_TIMEOUT = 7,              // 500 ms
    LcdMenu_CAR_LINES_PAUSE_TIMEOUT = 8,           // 700 ms
    LcdMenu_START_PROGRESS_TIMEOUT = 9,            // 500 ms
    LcdMenu_PROGRESS_PAUSE_TIMEOUT = 10,           // 700 ms
    LcdMenu_NOTICES_TIMEOUT = 11,                  // 1000 ms
    LcdMenu_ERROR_ROTATION_TIMEOUT = 12,           // 1000 ms
    LcdMenu_IDLE_PRINT_TIMEOUT = 13,               // 5000 ms
    LcdMenu_LIGHT_ON_TIMEOUT = 14,                 // 20 minutes
    LcdMenu_LOG_OUT_TIMEOUT = 15,                  // 2 hours
    LcdMenu_STATISTICS_REFRESH_TIMEOUT = 19,       // 100 ms, page 1.1
    LcdMenu_SAVE_ADVANCED_TIMEOUT = 20,            // 1000 ms
    LcdMenu_SAVE_SETTINGS_TIMEOUT = 21,            // 1000 ms
    LcdMenu_SAVE_COMMISSIONING_TIMEOUT = 22,       // 1000 ms
    LcdMenu_SAVE_SHOW_TIMEOUT = 23,                // 1000 ms
    LcdMenu_LOG_IN_ACCEPTED_TIMEOUT = 28,          // 1000 ms
    LcdMenu_LOG_IN_REFUSED_TIMEOUT = 29,           // 1000 ms, longer after repeated wrong codes
    LcdMenu_IO_SCREEN_REFRESH_TIMEOUT = 45,        // 200 ms, page 1.7
    LcdMenu_MENU_START_TIMEOUT = 46,               // 3000 ms
    LcdMenu_DRIVE_SCREEN_REFRESH_TIMEOUT = 50,     // 100 ms, page 1.8
    LcdMenu_DOOR_SCREEN_REFRESH_TIMEOUT = 52,      // 300 ms, page 1.6
    LcdMenu_COMMISSION_INFO_REFRESH_TIMEOUT = 53,  // 1000 ms, page 1.4
    // Commands and commissioning procedures.
    LcdMenu_UCM_DELAY_TIMEOUT = 16,                 // 3000 ms, page 4.8
    LcdMenu_UCM_ABORTED_TIMEOUT = 17,               // 2000 ms
    LcdMenu_UCM_PROMPT_TIMEOUT = 18,                // 5000 ms
    LcdMenu_SPEED_TEST_WAIT_TIMEOUT = 24,           // 3500 ms, page 4.6
    LcdMenu_SPEED_TEST_ABORTED_TIMEOUT = 25,        // 2000 ms
    LcdMenu_RUPTURE_PROMPT_TIMEOUT = 26,            // 1000 ms
    LcdMenu_OVERSPEED_PROMPT_TIMEOUT = 27,          // 1000 ms
    LcdMenu_INSTALL_TRAVEL_REFRESH_TIMEOUT = 30,    // 500 ms, page 4.2.1
    LcdMenu_LEARN_HYDR_START_TIMEOUT = 31,          // 500 ms, page 4.3
    LcdMenu_LEARN_HYDR_UP_DONE_TIMEOUT = 32,        // 500 ms
    LcdMenu_LEARN_HYDR_SUCCEEDED_TIMEOUT = 33,      // 1000 ms
    LcdMenu_LEARN_HYDR_SPEED_KNOWN_TIMEOUT = 34,    // 250 ms
    LcdMenu_LEARN_HYDR_LEARNING_UP_TIMEOUT = 35,    // 500 ms
    LcdMenu_LEARN_HYDR_UP_LIGHT_TIMEOUT = 36,       // 500 ms
    LcdMenu_LEARN_HYDR_DOWN_LIGHT_TIMEOUT = 37,     // 500 ms
    LcdMenu_LEARN_HYDR_LEARNING_DOWN_TIMEOUT = 38,  // 500 ms
    LcdMenu_LEARN_HYDR_ABORTED_TIMEOUT = 39,        // 2000 ms
    LcdMenu_LEARN_FLOORS_SETTLE_TIMEOUT = 40,       // 2000 ms, page 4.4
    LcdMenu_LEARN_FLOORS_BACK_TIMEOUT = 41,         // 1000 ms
    LcdMenu_LEARN_FLOORS_RUNNING_TIMEOUT = 42,      // 500 ms
    LcdMenu_LEARN_FLOORS_PROMPT_TIMEOUT = 43,       // 1000 ms
    LcdMenu_LEARN_FLOORS_ABORTED_TIMEOUT = 44,      // 2000 ms
    LcdMenu_FINAL_LIMIT_ABORTED_TIMEOUT = 47,       // 2000 ms, page 4.7
    LcdMenu_FINAL_LIMIT_READY_TIMEOUT = 48,         // 1000 ms
    LcdMenu_FINAL_LIMIT_WAIT_TIMEOUT = 49,          // 3000 ms
    LcdMenu_DOOR_COMMAND_HOLD_TIMEOUT = 51,         // 500 ms, page 2.3
    LcdMenu_BATTERY_ABORTED_TIMEOUT = 54,           // 2000 ms, page 2.8
    LcdMenu_BATTERY_MINUTE_TIMEOUT = 55,            // 60000 ms
    LcdMenu_AIRBLEED_REFRESH_TIMEOUT = 56,          // 500 ms, page 4.1.1
};

namespace lcdmenu {

// A transition inside one region: the exit of its active state, then the entry of the target; taken.
template <class State>
int transition(LcdMenu* me, void (*exit)(LcdMenu*), void (*enter)(LcdMenu*, State), State target) {
    exit(me);
    enter(me, target);
    return 1;
}

constexpr uint32_t INSP_MODE_LEARN_HYDRAULICS = 2;  // the highest mode of a commissioning travel
constexpr int32_t LOW_TOP_HOOK_QUERY = 65;  // IoInterface_lowTopPitHook (65, 0): a terminal carries "Reset Low Top"
// Starts the reset of the low-top or low-pit block in actualError; false while a "Reset Low Top" terminal
// is assigned (only that key resets it then).
bool resetLowTopOrPitBlock(LcdMenu* me);

// The flagged error of `group` (0 or 1) that Supervision gives next, without taking it: a flagged error is
// taken, and the next one comes in turn, only when a screen shows it.
ErrorNumber peekFlaggedError(const LcdMenu* me, uint32_t group);

// Row 2, column 20 of the operating screen: "*" while a changed parameter is not saved, else a blank.
void LcdMenu_showUnsavedMark(LcdMenu* me);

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

// MenuPageRegion (LcdMenuPages.cpp): the transition between two of its top-level states (a target 0 is
// ignored and not taken), and the log-in page 3.1 with its waits (LcdMenuLogIn.cpp).
void enterMenuPageRegion(LcdMenu* me);
int dispatchMenuPageRegion(LcdMenu* me, int16_t id);
int menuTransition(LcdMenu* me, int32_t target);
// A screen runs whose redraws keep the display light on (keepsLit of LcdMenuPageRuns.def).
bool isInLitScreen(const LcdMenu* me);
void enterLogInState(LcdMenu* me, int32_t state);
void exitLogInState(LcdMenu* me);
int dispatchLogIn(LcdMenu* me, int16_t id);

// The key code a page passes to its operation for a panel key event; 0 for any other event.
inline uint32_t menuKeyCode(int16_t id) {
    if (id == evKeyUp_id) return keyUp;
    if (id == evKeyDown_id) return keyDown;
    if (id == evKeyOk_id) return keyOk;
    if (id == evKeyEsc_id) return keyEsc;
    return 0;
}

// DisplayRegion and region A of the operating display (LcdMenuOperatingScreens.cpp).
void enterDisplayRegion(LcdMenu* me);
int dispatchDisplayRegion(LcdMenu* me, int16_t id);

// Region B of the operating display (LcdMenuStatusLines.cpp).
void enterStatusRegion(LcdMenu* me);
void exitStatusRegion(LcdMenu* me);
int dispatchStatusRegion(LcdMenu* me, int16_t id);

}  // namespace lcdmenu

// The screen operation of page 3.1: 0 the entry goes on, 1 refused or cancelled, 2 accepted.
int editLogIn(LcdMenu* me, uint32_t key);
