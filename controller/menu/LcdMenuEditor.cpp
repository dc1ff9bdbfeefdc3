// The one item editor of the service menu: every editor is a table of items run by this machine.
#include "controller/menu/LcdMenuEditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "controller/menu/LcdMenuTexts.h"
#include "controller/car/GroupControl.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/events/Events.h"

using namespace lcdmenu;

namespace {

constexpr size_t VALUE_TEXT_SIZE = LCD_COLUMNS + 1;  // a value text never needs more than a display row
constexpr int8_t MAX_DECIMALS = 3;
// A step that lands on a bound within this part of a step is on the bound (float steps add up inexactly).
constexpr double BOUND_TOLERANCE = 1e-6;
constexpr int MAX_REDIRECTS = 8;  // items an item's prepare hook may pass the drawing on to, one after another

int shownDecimals(int8_t decimals) { return decimals < 0 ? 0 : decimals > MAX_DECIMALS ? MAX_DECIMALS : decimals; }

// A value as its item shows it: rounded to the shown decimals. Steps keep the working value on that grid, so
// every bound is reached and a value stepped away and back equals the stored one again.
double shownValue(double value, int8_t decimals) {
    const double scale = std::pow(10.0, shownDecimals(decimals));
    const double rounded = std::round(value * scale) / scale;
    return std::isfinite(rounded) ? rounded : value;
}

const EditorItem* findItem(const Editor& editor, int8_t code) {
    for (size_t i = 0; i < editor.itemCount; ++i) {
        if (editor.items[i].code == code) return &editor.items[i];
    }
    return nullptr;
}

void writeValueRow(LcdMenu* me, int32_t row, const char* label, const EditorItem& item, double value) {
    char text[VALUE_TEXT_SIZE];
    LcdMenu_formatEditorValue(item, value, text, sizeof text);
    LcdMenu_writeLine(me, row, 1, "%s%s", label, text);
}

// A row with a stored value: the item's own text of it where it has one.
void writeStoredRow(LcdMenu* me, int32_t row, const char* label, const EditorItem& item, double value) {
    if (const char* text = item.storedText ? item.storedText(me, value) : nullptr) {
        LcdMenu_writeLine(me, row, 1, "%s%s", label, text);
        return;
    }
    writeValueRow(me, row, label, item, value);
}

// The fields that drawing an item sets, from its row of the table.
void takeItemFields(EditorState& state, const EditorItem& item) {
    state.nextItem = item.nextItem;
    state.prevItem = item.prevItem;
    state.enterItem = item.enterItem;
    state.backItem = item.backItem;
    state.minValue = item.minValue;
    state.maxValue = item.maxValue;
    state.stepValue = item.stepValue;
    state.decimals = item.decimals;
}

double storedValue(const LcdMenu* me, const EditorItem& item) { return item.load ? item.load(me) : 0.0; }

void setFlag(LcdMenu* me, EditorStoreFlag flag) {
    if (flag == EditorStoreFlag::NONE) return;
    if (flag == EditorStoreFlag::DRIVE) {
        me->driveParamsChanged = 1;
    } else {
        me->paramsChanged = 1;
    }
}

// Stores newValue when it differs from the reference value; the row-3 message tells what happened.
// True when a value was stored.
bool storeValue(LcdMenu* me, const Editor& editor, const EditorItem& item) {
    EditorState& state = *editor.state;
    LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_CHANGED);
    const double reference = editor.compareWithActual ? state.actValue : storedValue(me, item);
    if (LcdMenu_isSameShownValue(state.newValue, reference, state.decimals)) return false;
    if (!item.store || !item.store(me, state.newValue)) {
        LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_ACCEPTED);
        return false;
    }
    state.actValue = state.newValue;
    setFlag(me, item.flag);
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    return true;
}

// Up and Down in value mode: one step, wrapping between the bounds.
void stepValue(EditorState& state, double direction) {
    state.newValue = shownValue(state.newValue + direction * state.stepValue, state.decimals);
    // Up wraps only above the upper bound and Down only below the lower one: a stored value outside the
    // bounds moves one step at a time toward them.
    const double tolerance = std::fabs(state.stepValue) * BOUND_TOLERANCE;
    if (direction > 0 && state.newValue > state.maxValue + tolerance) state.newValue = state.minValue;
    if (direction < 0 && state.newValue < state.minValue - tolerance) state.newValue = state.maxValue;
}

// The editor is left: its own reset, the elevator back in service, and the page gets the keys back.
void leaveEditor(LcdMenu* me, const Editor& editor) {
    if (!editor.keepItemOnLeave) editor.state->item = editor.initialItem;
    if (editor.outOfService && actualError == ERR_SP) actualError = ERR_NONE;
    if (editor.leave) {
        editor.leave(me);
    } else {
        LcdMenu_editDone(me);
    }
}

// The first draw of an editor that takes the elevator out of service while it is open.
void takeOutOfService(LcdMenu* me, const Editor& editor, uint32_t key) {
    if (!editor.outOfService) return;
    if (key == keyDown || key == keyEsc || key == keyOk || key == keyUp) return;
    if (actualError != ERR_NONE) return;
    actualError = ERR_SP;
    if (me->itsGroupControl) controller::send(me->itsGroupControl, evElevatorDisable_create());
}

// Navigating: the key selects the next item, or ESC at a first-level item leaves the editor (null then).
const EditorItem* selectItem(LcdMenu* me, const Editor& editor, uint32_t key) {
    EditorState& state = *editor.state;
    if (LcdMenu_stepItem(state, key) == EditorStep::LEAVE) {
        leaveEditor(me, editor);
        return nullptr;
    }
    if (const EditorItem* item = findItem(editor, state.item)) return item;
    // An item code the table does not have: the editor starts again at its first item.
    LcdMenu_trace(me, "editor: no item %d", 1, state.item);
    state.item = editor.initialItem;
    return findItem(editor, state.item);
}

// --- the standard item machine ---
void drawHeadingView(LcdMenu* me, const Editor& editor, const EditorItem& item) {
    if (!item.number) return;
    const char* word = item.menuWord ? item.menuWord : editor.menuWord;
    LcdMenu_writeLine(me, 1, 1, "%s%*s", word, LCD_COLUMNS - static_cast<int>(std::strlen(word)), item.number);
    LcdMenu_writeLine(me, 2, 1, "%s", item.subMenu ? item.subMenu : editor.subMenu);
    LcdMenu_writeLine(me, 3, 1, "%s", item.title);
}

// Row 1 the title, row 2 the stored value; after ESC back to navigating.
void drawValueView(LcdMenu* me, const Editor& editor, const EditorItem& item, uint32_t key) {
    EditorState& state = *editor.state;
    if (item.valueRows) {
        item.valueRows(me, state);
    } else {
        LcdMenu_writeLine(me, 1, 1, "%s", item.valueTitle ? item.valueTitle : item.title);
        writeStoredRow(me, 2, "Act=", item, state.actValue);
    }
    if (key != keyEsc) return;
    state.editMode = 0;
    state.backItem = editor.singleValue ? 0 : item.code;
}

void runValueMode(LcdMenu* me, const Editor& editor, const EditorItem& item, uint32_t key) {
    EditorState& state = *editor.state;
    const EditorKeyResult own = item.valueKey ? item.valueKey(me, state, key) : EditorKeyResult::STANDARD;
    if (own == EditorKeyResult::DRAWN) return;
    if (own == EditorKeyResult::HANDLED) {
        drawValueView(me, editor, item, key);
        return;
    }
    switch (key) {
        // Up: one step up
        case keyUp:
            stepValue(state, 1.0);
            writeValueRow(me, 3, "New=", item, state.newValue);
            break;
        // Down: one step down
        case keyDown:
            stepValue(state, -1.0);
            writeValueRow(me, 3, "New=", item, state.newValue);
            break;
        // OK: store the value; the editor stays in value mode
        case keyOk:
            storeValue(me, editor, item);
            break;
        // ESC: the change is cancelled
        case keyEsc:
            LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
            state.newValue = state.actValue;
            break;
        // first draw and any other code: nothing changes
        default:
            break;
    }
    drawValueView(me, editor, item, key);
}

// Draws the item and takes its fields; its prepare hook may pass the drawing on to other items or leave the
// editor. The item finally drawn, null when the editor was left.
const EditorItem* drawItem(LcdMenu* me, const Editor& editor, const EditorItem& first) {
    EditorState& state = *editor.state;
    const EditorItem* item = &first;
    for (int redirects = 0;; ++redirects) {
        drawHeadingView(me, editor, *item);
        takeItemFields(state, *item);
        const int8_t next = item->prepare ? item->prepare(me, state) : 0;
        if (next == 0) return item;
        if (next == EDITOR_LEAVE) {
            leaveEditor(me, editor);
            return nullptr;
        }
        const EditorItem* target = findItem(editor, next);
        if (!target || redirects == MAX_REDIRECTS) {
            LcdMenu_trace(me, "editor: item %d cannot pass to %d", 1, item->code, next);
            return item;
        }
        state.item = next;
        item = target;
    }
}

void runStandard(LcdMenu* me, const Editor& editor, uint32_t key) {
    EditorState& state = *editor.state;
    const EditorItem* item = findItem(editor, state.item);
    if (item && state.editMode == 1) {
        runValueMode(me, editor, *item, key);
        return;
    }
    item = selectItem(me, editor, key);
    if (!item) return;
    if (key == keyOk && state.enterItem == 0) {
        state.actValue = state.newValue = storedValue(me, *item);
        state.editMode = 1;
    }
    item = drawItem(me, editor, *item);
    if (!item || state.editMode != 1) return;
    writeStoredRow(me, 3, "New=", *item, state.newValue);
    drawValueView(me, editor, *item, key);
}

// --- the question-chain variant ---
int8_t nextQuestion(const LcdMenu* me, const EditorItem& item) {
    return item.successor ? item.successor(me) : item.backItem;
}

// A drawn question is in value mode at once (in navigating mode when it was drawn by ESC).
void drawQuestion(LcdMenu* me, const Editor& editor, const EditorItem& item, uint32_t key) {
    EditorState& state = *editor.state;
    const double stored = storedValue(me, item);
    LcdMenu_writeLine(me, 1, 1, "%s", item.title);
    writeValueRow(me, 2, "Act=", item, stored);
    state.newValue = state.actValue = stored;
    writeValueRow(me, 3, "New=", item, state.newValue);
    takeItemFields(state, item);
    state.stepValue = 1.0;
    state.enterItem = 0;
    state.nextItem = state.prevItem = item.code;
    state.backItem = nextQuestion(me, item);
    state.editMode = key == keyEsc ? 0 : 1;
}

// The answer of a question: stored when it changed; the next question becomes the item, drawn by the next key.
void answerQuestion(LcdMenu* me, const Editor& editor, const EditorItem& item) {
    EditorState& state = *editor.state;
    if (storeValue(me, editor, item)) writeValueRow(me, 2, "Act=", item, state.newValue);
    const int8_t next = nextQuestion(me, item);
    // At the end of the chain the question answered stays the current item: Up, Down and OK show it again.
    state.item = next != 0 ? next : item.code;
    state.backItem = next;
    state.editMode = 0;
}

void runQuestionChain(LcdMenu* me, const Editor& editor, uint32_t key) {
    EditorState& state = *editor.state;
    const EditorItem* item = findItem(editor, state.item);
    if (item && state.editMode == 1) {
        switch (key) {
            // Up: the next value of the question
            case keyUp:
                stepValue(state, 1.0);
                writeValueRow(me, 3, "New=", *item, state.newValue);
                return;
            // Down: the previous value
            case keyDown:
                stepValue(state, -1.0);
                writeValueRow(me, 3, "New=", *item, state.newValue);
                return;
            // OK: the answer
            case keyOk:
                answerQuestion(me, editor, *item);
                return;
            // ESC: the question is skipped, as a navigating ESC
            case keyEsc:
                state.editMode = 0;
                break;
            // first draw and any other code: nothing changes
            default:
                return;
        }
    }
    item = selectItem(me, editor, key);
    if (!item) return;
    drawQuestion(me, editor, *item, key);
}

// While a nested page runs an operation (LcdMenu_runNested), the end of its visit returns to that page.
const LcdMenu* nestedMenu = nullptr;
bool nestedDone = false;

}  // namespace

bool LcdMenu_isSameShownValue(double a, double b, int8_t decimals) {
    return shownValue(a, decimals) == shownValue(b, decimals);
}

EditorStep LcdMenu_stepItem(EditorState& state, uint32_t key) {
    switch (key) {
        case keyDown:
            state.item = state.nextItem;
            return EditorStep::MOVED;
        case keyUp:
            state.item = state.prevItem;
            return EditorStep::MOVED;
        case keyOk:
            if (state.enterItem == 0) return EditorStep::OK_WITHOUT_ENTER;
            state.item = state.enterItem;
            return EditorStep::MOVED;
        case keyEsc:
            if (state.backItem == 0) return EditorStep::LEAVE;
            state.item = state.backItem;
            return EditorStep::MOVED;
        default:
            return EditorStep::NONE;
    }
}

void LcdMenu_editDone(LcdMenu* me) {
    if (!me) return;
    if (me == nestedMenu) {
        nestedDone = true;
        return;
    }
    controller::send(me, evMenuEditDone_create());
}

bool LcdMenu_runNested(LcdMenu* me, LcdMenuOperation op, uint32_t key) {
    if (!me || !op) return false;
    const LcdMenu* const outerMenu = nestedMenu;
    const bool outerDone = nestedDone;
    nestedMenu = me;
    nestedDone = false;
    op(me, key);
    const bool done = nestedDone;
    nestedMenu = outerMenu;
    nestedDone = outerDone;
    return done;
}

void LcdMenu_formatEditorValue(const EditorItem& item, double value, char* text, size_t size) {
    if (!text || size == 0) return;
    if (item.texts) {
        const double index = std::floor(value);
        if (index >= 0 && index < static_cast<double>(item.textCount) && item.texts[static_cast<size_t>(index)]) {
            std::snprintf(text, size, "%s", item.texts[static_cast<size_t>(index)]);
            return;
        }
    }
    const int decimals = shownDecimals(item.decimals);
    // snprintf cuts what does not fit; the row writer cuts the line to 20 columns.
    if (std::snprintf(text, size, "%.*f", decimals, value) < 0) text[0] = '\0';
}

void LcdMenu_runEditor(LcdMenu* me, const Editor& editor, uint32_t key) {
    if (!me || !editor.state || !editor.items) return;
    takeOutOfService(me, editor, key);
    if (editor.kind == EditorKind::QUESTION_CHAIN) {
        runQuestionChain(me, editor, key);
    } else {
        runStandard(me, editor, key);
    }
}
