// LcdMenu: the controller part behind the operating panel. It owns the 4 x 20 display and the panel keys,
// runs the service menu, keeps the controller clock and the user level, reads setup-file parameters,
// decides the selective door rule and carries the trace of every controller part.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/menu/LcdMenuCarLine.h"
#include "controller/system/ControllerClass.h"
#include "controller/system/IoFunctions.h"

// NOTE: the link order is the order of the relations in the object and of their clean-up.
#define LCDMENU_LINKS(X)        \
    X(LcdMenu, Battery)         \
    X(LcdMenu, ElevatorControl) \
    X(LcdMenu, ControlFunction) \
    X(LcdMenu, IoInterface)     \
    X(LcdMenu, Supervision)     \
    X(LcdMenu, GroupControl)

// Sub-words of the composite pages and save states of MenuPageRegion (their slots: LcdMenuStates.h).
constexpr int LCDMENU_PAGE_WORDS = 60;
constexpr int LCDMENU_PIN_SIZE = 5;  // four characters of a PIN entry and the terminator

struct LcdMenu {
    RiCReactive ric_reactive;
    uint8_t alarmScreenStep;       // step of the alarm-screen rotation
    uint32_t batteryTestMinutes;   // minutes of the battery test, up to 45
    uint8_t driveParamsChanged;    // a drive parameter was changed and is not saved
    uint32_t commissioningTravel;  // 1 while a commissioning travel runs from the menu
    uint32_t parametersLoaded;     // setup-file lines accepted so far
    uint8_t debugLevel;            // trace filter: 0 printouts, 1..3 levels, 4 id numbers only, 10 silent
    uint8_t printoutKind;          // PC printout of page 1.3, 0 none
    uint32_t repeatKey;            // key being repeated: 1 down, 2 up, 3 escape
    uint32_t repeatDelay;          // ms before the next repeated key
    uint32_t ruptureTestMode;      // page 4.6: 1 overspeed travel, else rupture valve travel
    uint8_t errorDetailView;       // 1 while the operating display shows its detail view
    uint8_t alarmShown;            // 1 while an alarm or error text stands in the operating display
    uint8_t paramsChanged;         // a menu parameter was changed and is not saved
    int32_t clockOffset;           // seconds added to the PC clock
    uint32_t userLevel;            // 1 logged out, 2 service, 3 superuser, 4 second superuser, 0 PIN entry
    float spdispupCopy;            // working values of the drive editor, taken when the menu starts
    float spdispdwCopy;
    char pinEntry[LCDMENU_PIN_SIZE];         // page 3.1: "-" or a digit per position
    int8_t pinCursor;                        // page 3.1: the position being set, 0..3
    char pinDigit;                           // page 3.1: the digit shown at the cursor
    uint8_t wrongPinCount;                   // wrong codes in a row; from the fifth on, the next try waits longer
    uint32_t logInWaitMs;                    // the wait of the refusal state before the next try
    lcdmenu::StandstillLine standstillLine;  // the standing car's last line and its inputs
    lcdmenu::TravelLine travelLine;          // the travelling car's last line and its inputs
    LCDMENU_LINKS(CONTROLLER_LINK_FIELD)
#define STATE_WORD(name) int32_t name;
#define STATE_WORDS(name, count) int32_t name[count];
#include "controller/menu/LcdMenuStateWords.def"
};

CONTROLLER_CLASS_DECLARE(LcdMenu)
void LcdMenu_resetStateWords(LcdMenu* me);
LCDMENU_LINKS(CONTROLLER_LINK_DECLARE)

// 1 when the stored values are valid: the display starts with the welcome screen, else "Values Initialized".
extern uint8_t valuesValid;

// --- statechart ---
void LcdMenu_enterRoot(LcdMenu* me);
int LcdMenu_dispatchRegions(LcdMenu* me, int16_t id);
// False when the triggerless step would be passed over by every region: the dispatch then skips them.
bool LcdMenu_mayTakeNullStep(const LcdMenu* me);
bool LcdMenu_isInRoot(const LcdMenu* me);
bool LcdMenu_isInNoCallButtons(const LcdMenu* me);        // state 8: call buttons switched off
bool LcdMenu_isInOperatingDisplay(const LcdMenu* me);     // state 12: the welcome screen has passed
bool LcdMenu_isInOperatingScreen(const LcdMenu* me);      // state 14
bool LcdMenu_isInDisplayLightOn(const LcdMenu* me);       // state 47
bool LcdMenu_isInLearnFloors(const LcdMenu* me);          // state 160 of page 4.4
bool LcdMenu_isInUcmTestDelay(const LcdMenu* me);         // state 54 of page 4.8
bool LcdMenu_isInUcmTesting(const LcdMenu* me);           // state 55 of page 4.8
bool LcdMenu_isInFinalLimitTestReady(const LcdMenu* me);  // state 193 of page 4.7

// --- display line writers ---
// Glyphs of the display, drawn in rows 3 and 4 only; as literals so that texts can be joined from them.
#define LCD_GLYPH_BOX "\x01"
#define LCD_GLYPH_BLOCK "\x02"
#define LCD_GLYPH_UP "\x03"
#define LCD_GLYPH_DOWN "\x04"
#define LCD_GLYPH_BLANK "\x05"  // 5 to 8 are drawn blank
constexpr int LCD_ROWS = 4;
constexpr int LCD_COLUMNS = 20;

// Formats one line, pads or cuts it to 20 characters and writes it from (row, column).
void LcdMenu_writeLine(const LcdMenu* me, int32_t row, int32_t column, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Writes the text unchanged from (row, column).
void LcdMenu_writeText(const LcdMenu* me, int32_t row, int32_t column, const char* text);

// --- trace ---
// The level is read as a signed byte; it is passed as an int because it stands before the arguments.
void LcdMenu_trace(const LcdMenu* me, const char* format, int level, ...) __attribute__((format(printf, 2, 4)));
int8_t LcdMenu_getDebugLevel(const LcdMenu* me);
void LcdMenu_setDrivePrintout(LcdMenu* me, uint8_t flag);

// --- controller clock ---
constexpr size_t LCDMENU_DATE_LINE_SIZE = 21;  // the date and time line and its terminator
uint32_t LcdMenu_getCurrentTime(const LcdMenu* me);
void LcdMenu_setClock(LcdMenu* me, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);
int32_t LcdMenu_summerTimeDay(const LcdMenu* me, int32_t year, int32_t marchFlag);
// Writes the date and time line of `time` into text (at most size - 1 characters); the count written.
int formatDateTimeLine(const LcdMenu* me, uint32_t time, char* text, size_t size);
// Local calendar fields, month 1..12.
struct LcdMenuDateTime {
    int32_t year, month, day, hour, minute;
};
// The fields as the date and time line shows them: with the summer hour, which may carry them into the next day.
LcdMenuDateTime LcdMenu_shownDateTime(const LcdMenu* me, LcdMenuDateTime local);

// --- setup-file parameters ---
bool LcdMenu_setParameter(LcdMenu* me, const char* key, const char* value);
void LcdMenu_dumpParameters(const LcdMenu* me);

// --- function names ---
constexpr int INPUT_FUNCTION_COUNT = INFN_COUNT;
constexpr int OUTPUT_FUNCTION_COUNT = OUTFN_COUNT;
constexpr int FUNCTION_NAME_SIZE = 16;
extern char inputFunctionNames[INPUT_FUNCTION_COUNT][FUNCTION_NAME_SIZE];
extern char outputFunctionNames[OUTPUT_FUNCTION_COUNT][FUNCTION_NAME_SIZE];

// --- other services ---
void LcdMenu_saveParameters(LcdMenu* me);
bool LcdMenu_alarmPending(const LcdMenu* me);
int firstFlaggedEntry(const LcdMenu* me);
int nextFlaggedEntry(const LcdMenu* me, int node);
int prevFlaggedEntry(const LcdMenu* me, int node);
uint32_t LcdMenu_getUserLevel(const LcdMenu* me);
void LcdMenu_setUserLevel(LcdMenu* me, uint32_t level);
uint32_t LcdMenu_isCommissioningTravel(const LcdMenu* me);
uint32_t LcdMenu_setCommissioningTravel(LcdMenu* me, uint32_t value);
void LcdMenu_setParameterCount(LcdMenu* me, uint32_t count);
uint8_t LcdMenu_setParametersChanged(LcdMenu* me, uint8_t flag);
void LcdMenu_repairErrorLogs();
const char* dateStamp();
void LcdMenu_noOperation(LcdMenu* me);
// A screen that redraws itself keeps the display light on with this call, never with evKeyPressed: only real
// panel keys restart the light period and the automatic log-out.
void LcdMenu_keepDisplayLit(LcdMenu* me);

// --- selective door rule ---
// Situations asked by ElevatorControl and the answers of the rule.
constexpr int32_t DOOR_RULE_CLOSE_ATTEMPT = 15;
constexpr int32_t DOOR_RULE_OPEN_RELAY_ON = 25;
constexpr int32_t DOOR_RULE_OTHER_SIDE_REOPEN = 41;
constexpr int32_t DOOR_RULE_MAIN_CAR_CALL = 56;
constexpr int32_t DOOR_RULE_OWN_FLOOR_BUTTON = 57;
enum DoorRuleAnswer : int32_t {
    DOOR_RULE_NO_ACTION = 0,
    DOOR_RULE_OPEN_REQUESTED = 1,
    DOOR_RULE_OPEN_BOTH = 2,
    DOOR_RULE_REGISTER_CALL = 3,
    DOOR_RULE_KEEP_OPEN = 4,
    DOOR_RULE_REOPEN_TOO = 5,
};
int32_t LcdMenu_applySelectiveDoorRule(LcdMenu* me, int32_t situation, int32_t value);
