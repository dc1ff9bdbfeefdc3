// Advanced page 6.3 Anti creep device: a two-step choice of the number of anti-creep devices and, when there
// are devices, the function of their sensor. The setting (tens digit the count, units digit the function)
// is stored when the editor is left.
#include <cstdint>
#include <iterator>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

enum AntiCreepItem : int8_t {
    LEAVE = 1,    // OK on a complete choice
    RESTART = 2,  // OK before anything was offered: the count of the stored setting
    NO_DEVICE = 10,
    ONE_DEVICE = 11,
    TWO_DEVICES = 12,
    ONLY_TRAVEL = 20,
    CATCH_AND_TRAVEL = 21,
    SUPERVISED_TRAVEL = 22,
};

// The choice's step: what OK does next.
constexpr int STEP_COMPLETE = 0;
constexpr int STEP_IDLE = 100;
constexpr int STEP_FUNCTION_OFFERED = 100;  // plus the function item being offered
constexpr int DEVICES = 10;                 // the tens digit counts the devices
constexpr int8_t TRACE_LEVEL = 1;

const char* const FUNCTION_NAMES[] = {"Only travel", "Catch and travel", "Superv. Travel"};

EditorState state{.item = NO_DEVICE};
int step = STEP_IDLE;
int8_t back = 0;  // what ESC selects: only the drawing rules below change it

int setting() { return static_cast<uint8_t>(storeParam.acd); }
int chosen(const EditorState& s) { return static_cast<uint8_t>(static_cast<int>(s.newValue)); }
bool hasFunction(int value) { return (value >= 11 && value <= 13) || (value >= 21 && value <= 23); }

// What OK and ESC do on the item now drawn.
void setTargets(EditorState& s) {
    s.backItem = back;
    if (step == STEP_COMPLETE) {
        s.enterItem = LEAVE;
    } else if (step == STEP_IDLE) {
        s.enterItem = RESTART;
    } else if (step > STEP_FUNCTION_OFFERED) {
        s.enterItem = s.item;
    } else {
        s.enterItem = static_cast<int8_t>(step);
    }
}

void confirmCount(LcdMenu* me, EditorState& s) {
    const int stored = setting();
    if (s.item == NO_DEVICE) {
        step = STEP_COMPLETE;
        back = 0;
        s.newValue = 0;
        LcdMenu_writeLine(me, 3, 1, "%s", stored > 0 ? TXT_VALUE_CHANGED : TXT_VALUE_NOT_CHANGED);
        return;
    }
    // The function list opens on the stored function.
    const int function = stored == 0 ? 1 : stored % DEVICES;
    if (stored == 0 || hasFunction(stored)) {
        step = ONLY_TRAVEL + function - 1;
        back = static_cast<int8_t>(step);
    }
    const int count = s.item - NO_DEVICE;
    const bool changed = stored == 0 || (hasFunction(stored) && stored / DEVICES != count);
    LcdMenu_writeLine(me, 3, 1, "%s", changed ? TXT_VALUE_CHANGED : TXT_VALUE_NOT_CHANGED);
    s.newValue = count * DEVICES + 1;
}

int8_t drawCount(LcdMenu* me, EditorState& s) {
    if (s.item == NO_DEVICE) s.newValue = storeParam.acd;
    if (step == s.item) {
        confirmCount(me, s);
    } else {
        step = s.item;
        back = s.item;
        LcdMenu_writeLine(me, 3, 1, "New=%d", s.item - NO_DEVICE);
    }
    LcdMenu_writeLine(me, 2, 1, "Act=%d", chosen(s) / DEVICES);
    setTargets(s);
    return 0;
}

int8_t drawFunction(LcdMenu* me, EditorState& s) {
    const int function = s.item - ONLY_TRAVEL + 1;
    const int stored = setting();
    if (step == STEP_FUNCTION_OFFERED + s.item) {
        step = STEP_COMPLETE;
        back = 0;
        if (hasFunction(chosen(s))) s.newValue = chosen(s) / DEVICES * DEVICES + function;
        LcdMenu_writeLine(me, 2, 1, "Act=%s", FUNCTION_NAMES[function - 1]);
        const bool changed = stored == 0 || (hasFunction(stored) && stored % DEVICES != function);
        LcdMenu_writeLine(me, 3, 1, "%s", changed ? TXT_VALUE_CHANGED : TXT_VALUE_NOT_CHANGED);
    } else {
        step = STEP_FUNCTION_OFFERED + s.item;
        // A stored setting outside the encoding leaves row 2 as it is.
        if (stored == 0 || stored == 11 || stored == 21) {
            LcdMenu_writeLine(me, 2, 1, "Act=%s", FUNCTION_NAMES[0]);
        } else if (hasFunction(stored)) {
            LcdMenu_writeLine(me, 2, 1, "Act=%s", FUNCTION_NAMES[stored % DEVICES - 1]);
        }
        LcdMenu_writeLine(me, 3, 1, "New=%s", FUNCTION_NAMES[function - 1]);
    }
    LcdMenu_writeLine(me, 1, 1, "%s", "Sensor function");
    setTargets(s);
    return 0;
}

int8_t leaveOnOk(LcdMenu*, EditorState&) { return EDITOR_LEAVE; }
int8_t restart(LcdMenu*, EditorState& s) {
    s.newValue = storeParam.acd;
    return NO_DEVICE;
}

// Leaving stores the choice; the page's run then tells Supervision as it is left.
void leaveAntiCreep(LcdMenu* me) {
    const int8_t value = static_cast<int8_t>(chosen(state));
    if (value != storeParam.acd) me->paramsChanged = 1;
    storeParam.acd = value;
    step = STEP_IDLE;
    back = 0;
    state.item = 0;
    LcdMenu_editDone(me);
}

constexpr EditorItem item(int8_t code, int8_t next, int8_t prev, int8_t (*prepare)(LcdMenu*, EditorState&)) {
    EditorItem row{};
    row.code = code;
    row.nextItem = next;
    row.prevItem = prev;
    row.prepare = prepare;
    return row;
}

constexpr EditorItem ITEMS[] = {
    item(LEAVE, 0, 0, leaveOnOk),
    item(RESTART, 0, 0, restart),
    item(NO_DEVICE, ONE_DEVICE, TWO_DEVICES, drawCount),
    item(ONE_DEVICE, TWO_DEVICES, NO_DEVICE, drawCount),
    item(TWO_DEVICES, NO_DEVICE, ONE_DEVICE, drawCount),
    item(ONLY_TRAVEL, CATCH_AND_TRAVEL, SUPERVISED_TRAVEL, drawFunction),
    item(CATCH_AND_TRAVEL, SUPERVISED_TRAVEL, ONLY_TRAVEL, drawFunction),
    item(SUPERVISED_TRAVEL, ONLY_TRAVEL, CATCH_AND_TRAVEL, drawFunction),
};

const Editor EDITOR{.state = &state,
                    .items = ITEMS,
                    .itemCount = std::size(ITEMS),
                    .initialItem = NO_DEVICE,
                    .menuWord = "",
                    .subMenu = "",
                    .compareWithActual = true,
                    .keepItemOnLeave = true,
                    .leave = leaveAntiCreep};

bool isPanelKey(uint32_t key) { return key == keyDown || key == keyEsc || key == keyOk || key == keyUp; }

}  // namespace

void LcdMenu_antiCreepRunLeft(LcdMenu* me) {
    if (me->itsSupervision) controller::send(me->itsSupervision, evAntiCreepCommand_create());
}

void LcdMenu_antiCreepEditor(LcdMenu* me, uint32_t key) {
    if (!me) return;
    // The first draw offers the count of the stored setting.
    if (!isPanelKey(key)) {
        state.newValue = storeParam.acd;
        LcdMenu_writeLine(me, 1, 1, "%s", "Select no of Devices");
        const int value = chosen(state);
        state.item = value == 0 ? NO_DEVICE : value < 2 * DEVICES ? ONE_DEVICE : TWO_DEVICES;
    }
    LcdMenu_runEditor(me, EDITOR, key);
    LcdMenu_trace(me, "acd=%d  sel=%d", TRACE_LEVEL, chosen(state), step);
}
