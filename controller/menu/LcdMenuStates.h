// Inside LcdMenu: the state numbers of its statechart, its timeout numbers, and the entry and dispatch
// functions of the regions that live in their own sources.
#pragma once

#include <cstdint>

#include "controller/menu/LcdMenu.h"

namespace lcdmenu {

// State numbers, one space for the whole object.
constexpr int32_t ROOT_STATE = 1;

enum KeyRepeatState : int32_t {
    KEY_REPEAT_WAITING = 3,
    KEY_REPEAT_IDLE = 4,
    KEY_REPEAT_REPEATING = 5,
};
enum CallButtonState : int32_t {
    CALL_BUTTONS_ON = 7,
    CALL_BUTTONS_OFF = 8,
};
enum DisplayState : int32_t {
    DISPLAY_WELCOME = 10,
    DISPLAY_VALUES_INITIALIZED = 11,
    DISPLAY_OPERATING = 12,
    DISPLAY_START_CHOICE = 38,
};
// Region A of the operating display.
enum OperatingState : int32_t {
    OPERATING_SCREEN = 14,
    OPERATING_MENU_OPEN = 23,
    OPERATING_DETAIL_VIEW = 24,
};
enum DateLineState : int32_t {
    DATE_LINE = 16,
};
enum EscResetState : int32_t {
    ESC_RESETTING = 18,
    ESC_IDLE = 19,
};
enum UnsavedMarkState : int32_t {
    UNSAVED_MARK = 21,
    UNSAVED_MARK_PAUSE = 22,
};
// Region B of the operating display.
enum StatusState : int32_t {
    STATUS_LINES = 26,
    STATUS_SUSPENDED = 37,
};
enum CarLinesState : int32_t {
    CAR_LINES_STANDING = 28,
    CAR_LINES_TRAVELLING = 29,
    CAR_LINES_PAUSE = 30,
};
enum ProgressState : int32_t {
    PROGRESS_START = 32,
    PROGRESS_PAUSE = 33,
    PROGRESS_ALARMS = 34,
};
enum AlarmScreenState : int32_t {
    ALARM_NOTICES = 35,
    ALARM_ERROR_ROTATION = 36,
};
enum TravelKeyState : int32_t {
    TRAVEL_KEY_DOWN_HELD = 40,
    TRAVEL_KEY_IDLE = 41,
    TRAVEL_KEY_UP_HELD = 42,
};
enum IdlePrintState : int32_t {
    IDLE_PRINT_RUNNING = 44,
    IDLE_PRINT_WRITTEN = 45,
};
enum BacklightState : int32_t {
    LIGHT_ON = 47,
    LIGHT_OFF = 48,
};
enum LightOffState : int32_t {
    LIGHT_OFF_WAITING = 49,
    LIGHT_OFF_LOGGED_OUT = 50,
};

// Timeout numbers, one per waiting state.
enum LcdMenuTimeout : int16_t {
    TM_KEY_REPEAT = 1,
    TM_WELCOME = 2,
    TM_DATE_LINE = 3,
    TM_UNSAVED_MARK = 4,
    TM_UNSAVED_MARK_PAUSE = 5,
    TM_STANDING_LINES = 6,
    TM_TRAVEL_LINES = 7,
    TM_CAR_LINES_PAUSE = 8,
    TM_START_PROGRESS = 9,
    TM_PROGRESS_PAUSE = 10,
    TM_NOTICES = 11,
    TM_ERROR_ROTATION = 12,
    TM_IDLE_PRINT = 13,
    TM_LIGHT_ON = 14,
    TM_LIGHT_OFF = 15,
};

// Entry of a state that is a leaf of its region: the state word and the leaf word.
inline void enterLeaf(int32_t& stateWord, int32_t& leafWord, int32_t state) {
    stateWord = state;
    leafWord = state;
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
