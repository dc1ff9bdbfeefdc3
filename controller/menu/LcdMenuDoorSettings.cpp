// Settings page 5.5 "Doors": open times and functions of the automatic doors, the swing doors, the delays
// before start and stop, the early door opening and relevelling with open door, all parameter fields.
#include <iterator>

#include "controller/menu/LcdMenuItemRows.h"
#include "controller/menu/LcdMenuSettingsEditors.h"

using namespace lcdmenu;

namespace {

// With the > test in LcdMenu_doorSettingsEditor, 59 still steps by 1 to reach 60, and from 60 on a
// step is 10. Counting up therefore lands on the round tens 60, 70, 80 up to 300.
constexpr double OPEN_TIME_COARSE_FROM = 59;  // the open times step by 10 above this
constexpr double OPEN_TIME_COARSE_STEP = 10;
// Stored units per second. It is a double on purpose: the division in loadTenths then keeps the
// fraction, where an integer divisor could cut 25 tenths to 2 s instead of 2.5 s.
constexpr double TENTHS = 10;

// Serves as the title of the yes/no items, so the legend stands on row 1 while the value is
// edited. The name of such an item comes from its row in HEADINGS.
const char YES_NO[] = "0=No   1=Yes";
// The stored number is the index into this array, so the order is part of the meaning of kpDrOp: 0
// shows "2nd ", 3 shows "None". Reordering the texts would mislabel parameters already stored. A
// value outside the array is shown as a plain number.
const char* const PARK_TEXTS[] = {"2nd ", "Main", "Both", "None"};

// The start and stop delays are kept in tenths of a second and edited in seconds.
template <auto Field>
double loadTenths(const LcdMenu*) {
    return storeParam.*Field / TENTHS;
}
// Inverse of loadTenths. The half added with the sign of the value makes a later cut to a whole
// number round to the nearest tenth: 1.2 s gives 12.5 and is kept as 12, -1.2 s gives -12.5 and is
// kept as -12. Without it a product just below 12 would lose a tenth.
template <auto Field>
bool storeTenths(LcdMenu* me, double seconds) {
    return storeParamField<Field>(me, seconds * TENTHS + (seconds >= 0 ? 0.5 : -0.5));
}

// Item codes: 1 to 5 the top ring 5.5.1 to 5.5.5, then small codes per group below them (5.5.1.2.x from 51).
enum : int8_t {
    // Each code must occur once, since the editor takes the first table row with a matching code.
    // Code 0 must stay free: as a back link it means that ESC leaves the editor, as an enter link
    // that OK opens the value.
    AUTO_DOOR = 1,
    SWING_DOOR,
    DELAYS,
    EARLY_OPENING,
    RELEVEL_OPEN,
    OPEN_TIMES = 11,
    FUNCTIONS,
    OPEN_BUTTON = 111,
    AFTER_DESTINATION,
    AFTER_CALLING,
    AFTER_CLOSE_BUTTON,
    AFTER_RETURNED,
    NUDGE_TIME,
    PRIORITY_TIME,
    // This group has eight items. Numbered on from 121 in the style of the open times they would
    // end at 128, past the 127 that int8_t can hold.
    CLOSE_ON_DEST = 51,
    OPEN_CLOSE_BUTTON,
    KEEP_OPEN_PB,
    RUN_TIME,
    RELEASE_RELAY,
    OPEN_SEQUENCE,
    PARK_OPEN,
    CALL_EXTEND,
    RELEASE_MAIN = 91,
    RELEASE_SECOND,
    RELEASE_INSPECTION,
    SWING_CLOSE_ON_DEST = 21,
    SWING_OPEN_TIME,
    SWING_OPEN_ON_DEST,
    SWING_CALL_BUTTON,
    SWING_AUTO_OPEN,
    SWING_OPEN_BUTTON,
    START_DELAY = 31,
    STOP_DELAY,
    EARLY_UP = 41,
    EARLY_DOWN,
    EARLY_SPEED,
};

// Builds a whole-number item whose load and store work on the same parameter field, so the two
// cannot drift apart. The field is a template argument because the table holds plain functions
// without room for extra data. Limits and step are in the unit of the field; a field that needs
// conversion, such as the delays, or decimals gets a written-out row instead.
template <auto Field>
constexpr EditorItem value(int8_t code, const char* title, int8_t next, int8_t prev, int8_t back, double min,
                           double max, double step = 1) {
    return ringValue(code, title, next, prev, back, min, max, step, 0, loadParam<Field>, storeParamField<Field>);
}

// The links form one ring per menu level: next and previous must mirror each other, or Up would
// not undo Down. A group's fourth argument is the item that OK enters, its last the one ESC
// returns to. From AUTO_DOOR, OK goes to OPEN_TIMES, Down to FUNCTIONS, OK to CLOSE_ON_DEST. The
// automatic and swing door branches share two fields, drClsDst and ClseDrOpn, so a change made in
// one branch also shows in the other.
constexpr EditorItem ITEMS[] = {
    group(AUTO_DOOR, SWING_DOOR, RELEVEL_OPEN, OPEN_TIMES, 0),
    group(SWING_DOOR, DELAYS, AUTO_DOOR, SWING_CLOSE_ON_DEST, 0),
    group(DELAYS, EARLY_OPENING, SWING_DOOR, START_DELAY, 0),
    group(EARLY_OPENING, RELEVEL_OPEN, DELAYS, EARLY_UP, 0),
    value<&StoreParam::relOpnDr>(RELEVEL_OPEN, YES_NO, AUTO_DOOR, EARLY_OPENING, 0, 0, 1),
    group(OPEN_TIMES, FUNCTIONS, FUNCTIONS, OPEN_BUTTON, AUTO_DOOR),
    group(FUNCTIONS, OPEN_TIMES, OPEN_TIMES, CLOSE_ON_DEST, AUTO_DOOR),
    value<&StoreParam::AutTmOpn>(OPEN_BUTTON, "Open button", AFTER_DESTINATION, PRIORITY_TIME, OPEN_TIMES, 0, 300),
    value<&StoreParam::drTmDst>(AFTER_DESTINATION, "After destination", AFTER_CALLING, OPEN_BUTTON, OPEN_TIMES, 0, 60),
    value<&StoreParam::drTmCll>(AFTER_CALLING, "After calling", AFTER_CLOSE_BUTTON, AFTER_DESTINATION, OPEN_TIMES, 0,
                                60),
    value<&StoreParam::drTmCls>(AFTER_CLOSE_BUTTON, "After close button", AFTER_RETURNED, AFTER_CALLING, OPEN_TIMES, 0,
                                60),
    value<&StoreParam::drTmRtrn>(AFTER_RETURNED, "After returned door", NUDGE_TIME, AFTER_CLOSE_BUTTON, OPEN_TIMES, 0,
                                 60),
    value<&StoreParam::drNdg>(NUDGE_TIME, "Door nudge time", PRIORITY_TIME, AFTER_RETURNED, OPEN_TIMES, 0, 600),
    value<&StoreParam::prioTm>(PRIORITY_TIME, "Priority runtime", OPEN_BUTTON, NUDGE_TIME, OPEN_TIMES, 0, 60),
    value<&StoreParam::drClsDst>(CLOSE_ON_DEST, YES_NO, OPEN_CLOSE_BUTTON, CALL_EXTEND, FUNCTIONS, 0, 1),
    value<&StoreParam::ClseDrOpn>(OPEN_CLOSE_BUTTON, YES_NO, KEEP_OPEN_PB, CLOSE_ON_DEST, FUNCTIONS, 0, 1),
    value<&StoreParam::KpOpnCll>(KEEP_OPEN_PB, YES_NO, RUN_TIME, OPEN_CLOSE_BUTTON, FUNCTIONS, 0, 1),
    value<&StoreParam::drRnTm>(RUN_TIME, "Door run time      ", RELEASE_RELAY, KEEP_OPEN_PB, FUNCTIONS, 1, 60),
    group(RELEASE_RELAY, OPEN_SEQUENCE, RUN_TIME, RELEASE_MAIN, FUNCTIONS),
    value<&StoreParam::DrSelctv>(OPEN_SEQUENCE, "0=Sel1 1=Sel2 2=Para", PARK_OPEN, RELEASE_RELAY, FUNCTIONS, 0, 3),
    {.code = PARK_OPEN,
     .title = "Park with door open",
     .nextItem = CALL_EXTEND,
     .prevItem = OPEN_SEQUENCE,
     .backItem = FUNCTIONS,
     .maxValue = 3,
     .stepValue = 1,
     .texts = PARK_TEXTS,
     .textCount = std::size(PARK_TEXTS),
     .load = loadParam<&StoreParam::kpDrOp>,
     .store = storeParamField<&StoreParam::kpDrOp>},
    value<&StoreParam::grOpExt>(CALL_EXTEND, YES_NO, CLOSE_ON_DEST, PARK_OPEN, FUNCTIONS, 0, 1),
    value<&StoreParam::RelDrR>(RELEASE_MAIN, YES_NO, RELEASE_SECOND, RELEASE_INSPECTION, RELEASE_RELAY, 0, 1),
    value<&StoreParam::RelDrL>(RELEASE_SECOND, YES_NO, RELEASE_INSPECTION, RELEASE_MAIN, RELEASE_RELAY, 0, 1),
    value<&StoreParam::relInsp>(RELEASE_INSPECTION, YES_NO, RELEASE_MAIN, RELEASE_SECOND, RELEASE_RELAY, 0, 1),
    value<&StoreParam::drClsDst>(SWING_CLOSE_ON_DEST, YES_NO, SWING_OPEN_TIME, SWING_OPEN_BUTTON, SWING_DOOR, 0, 1),
    value<&StoreParam::SwgDrTmOpn>(SWING_OPEN_TIME, "Open time", SWING_OPEN_ON_DEST, SWING_CLOSE_ON_DEST, SWING_DOOR, 0,
                                   300),
    value<&StoreParam::SwgDrOpDst>(SWING_OPEN_ON_DEST, YES_NO, SWING_CALL_BUTTON, SWING_OPEN_TIME, SWING_DOOR, 0, 1),
    value<&StoreParam::SwgDrOpCls>(SWING_CALL_BUTTON, YES_NO, SWING_AUTO_OPEN, SWING_OPEN_ON_DEST, SWING_DOOR, 0, 1),
    value<&StoreParam::SwgDrOpn>(SWING_AUTO_OPEN, YES_NO, SWING_OPEN_BUTTON, SWING_CALL_BUTTON, SWING_DOOR, 0, 1),
    value<&StoreParam::ClseDrOpn>(SWING_OPEN_BUTTON, YES_NO, SWING_CLOSE_ON_DEST, SWING_AUTO_OPEN, SWING_DOOR, 0, 1),
    {.code = START_DELAY,
     .title = "Delay before start ",
     .nextItem = STOP_DELAY,
     .prevItem = STOP_DELAY,
     .backItem = DELAYS,
     .maxValue = 3,
     .stepValue = 0.1,
     .decimals = 1,
     .load = loadTenths<&StoreParam::TrvlRDly>,
     .store = storeTenths<&StoreParam::TrvlRDly>},
    {.code = STOP_DELAY,
     .title = "Delay before stop ",
     .nextItem = START_DELAY,
     .prevItem = START_DELAY,
     .backItem = DELAYS,
     .maxValue = 3,
     .stepValue = 0.1,
     .decimals = 1,
     .load = loadTenths<&StoreParam::trvlEDly>,
     .store = storeTenths<&StoreParam::trvlEDly>},
    value<&StoreParam::ErlyDrOpUp>(EARLY_UP, "Dist-floor Uptrav.", EARLY_DOWN, EARLY_SPEED, EARLY_OPENING, 0, 500, 10),
    value<&StoreParam::ErlyDrOpDw>(EARLY_DOWN, "Dist-floor Downtrav.", EARLY_SPEED, EARLY_UP, EARLY_OPENING, 0, 500,
                                   10),
    {.code = EARLY_SPEED,
     .title = "Speed during opening",
     .nextItem = EARLY_UP,
     .prevItem = EARLY_DOWN,
     .backItem = EARLY_OPENING,
     .maxValue = 0.5,
     .stepValue = 0.01,
     .decimals = 2,
     .load = loadParam<&StoreParam::ErlyDrOpSp>,
     .store = storeParamField<&StoreParam::ErlyDrOpSp>},
};

// One row per item of ITEMS, matched by code: the word and number of row 1, the parent level, then
// the item's own name. The number is display text only and is not derived from the code: code 51
// is shown as 5.5.1.2.1. An added or renumbered item has to be changed in both tables.
constexpr ItemHeading HEADINGS[] = {
    {AUTO_DOOR, "Settings", "5.5.1", "Doors", "Auto. Door"},
    {SWING_DOOR, "Settings", "5.5.2", "Doors", "Swing door"},
    {DELAYS, "Settings", "5.5.3", "Doors", "Start/stop delay"},
    {EARLY_OPENING, "Settings", "5.5.4", "Doors", "Early door opening  "},
    {RELEVEL_OPEN, "Settings", "5.5.5", "Doors", "Relvl with open door"},
    {OPEN_TIMES, "Settings", "5.5.1.1", "Auto. Door", "Open time"},
    {FUNCTIONS, "Settings", "5.5.1.2", "Auto. Door", "Function"},
    {OPEN_BUTTON, "Auto. Door", "5.5.1.1.1", "Open time", "Open button"},
    {AFTER_DESTINATION, "Auto. Door", "5.5.1.1.2", "Open time", "After destination"},
    {AFTER_CALLING, "Auto. Door", "5.5.1.1.3", "Open time", "After calling"},
    {AFTER_CLOSE_BUTTON, "Auto. Door", "5.5.1.1.4", "Open time", "After close button"},
    {AFTER_RETURNED, "Auto. Door", "5.5.1.1.5", "Open time", "After returned door"},
    {NUDGE_TIME, "Auto. Door", "5.5.1.1.6", "Open time", "Door nudge time"},
    {PRIORITY_TIME, "Auto. Door", "5.5.1.1.7", "Open time", "Priority runtime"},
    {CLOSE_ON_DEST, "Auto. Door", "5.5.1.2.1", "Function", "Close on destination"},
    {OPEN_CLOSE_BUTTON, "Auto. Door", "5.5.1.2.2", "Function", "Op/Close OpenButton "},
    {KEEP_OPEN_PB, "Auto. Door", "5.5.1.2.3", "Function", "Keep dooropen w.PB"},
    {RUN_TIME, "Auto. Door", "5.5.1.2.4", "Function", "Door run time      "},
    {RELEASE_RELAY, "Auto. Door", "5.5.1.2.5", "Function", "Release relay -idle"},
    {OPEN_SEQUENCE, "Auto. Door", "5.5.1.2.6", "Function", "Door open sequence    "},
    {PARK_OPEN, "Auto. Door", "5.5.1.2.7", "Function", "Park with door open"},
    {CALL_EXTEND, "Auto. Door", "5.5.1.2.8", "Function", "Open w. call-extend"},
    {RELEASE_MAIN, "Function", "5.5.1.2.5.1", "Release relay -idle", "The main door"},
    {RELEASE_SECOND, "Function", "5.5.1.2.5.2", "Release relay -idle", "The 2nd door"},
    {RELEASE_INSPECTION, "Function", "5.5.1.2.5.3", "Release relay -idle", "At Inspection"},
    {SWING_CLOSE_ON_DEST, "Function", "5.5.2.1", "Swing door", "Close on destination"},
    {SWING_OPEN_TIME, "Function", "5.5.2.2", "Swing door", "Open time"},
    {SWING_OPEN_ON_DEST, "Function", "5.5.2.3", "Swing door", "Open on destination"},
    {SWING_CALL_BUTTON, "Function", "5.5.2.4", "Swing door", "op/cl call button"},
    {SWING_AUTO_OPEN, "Function", "5.5.2.5", "Swing door", "Automatic opening"},
    {SWING_OPEN_BUTTON, "Function", "5.5.2.6", "Swing door", "Op/Close OpenButton "},
    {START_DELAY, "Settings", "5.5.3.1", "Start/stop delay", "Delay before start "},
    {STOP_DELAY, "Settings", "5.5.3.2", "Start/stop delay", "Delay before stop "},
    {EARLY_UP, "Settings", "5.5.4.1", "Early door opening  ", "Dist-floor Uptrav."},
    {EARLY_DOWN, "Settings", "5.5.4.2", "Early door opening  ", "Dist-floor Downtrav."},
    {EARLY_SPEED, "Settings", "5.5.4.3", "Early door opening  ", "Speed during opening"},
};

// Keeps the current item, the edit mode and the working value from one key to the next, as each
// call handles a single key. There is one copy for the whole program, not one per LcdMenu.
EditorState state{.item = AUTO_DOOR};

// With compareWithActual, OK compares the new value with the one loaded when the value was opened
// and does not read the field again. After a successful store the new value becomes that
// reference, so a second OK reports that nothing changed.
constexpr Editor EDITOR{.state = &state,
                        .items = ITEMS,
                        .itemCount = std::size(ITEMS),
                        .initialItem = AUTO_DOOR,
                        .menuWord = "Settings",
                        .subMenu = "Doors",
                        .compareWithActual = true};

// Binds EDITOR to the plain menu-and-key form that runWithHeadings takes as its callback.
void runItems(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EDITOR, key); }

}  // namespace

void LcdMenu_doorSettingsEditor(LcdMenu* me, uint32_t key) {
    // The open times step by 10 above 59 s, decided before the key is handled.
    if (state.editMode == 1 && (state.item == OPEN_BUTTON || state.item == SWING_OPEN_TIME)) {
        // The step has to be set again for each key, because the table's step of 1 is taken over
        // only when an item is drawn, not while its value is edited. The fine branch is needed for
        // the way down: 70 goes to 60, then 50, and from there by 1 to 49. At the ends, Up from
        // 300 gives 310 and wraps to 0, and Down from 0 gives -1 and wraps to 300.
        state.stepValue = state.newValue > OPEN_TIME_COARSE_FROM ? OPEN_TIME_COARSE_STEP : 1;
    }
    runWithHeadings(me, runItems, state, HEADINGS, std::size(HEADINGS), key);
}
