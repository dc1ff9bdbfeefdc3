// Show page 1.7 IN/OUT-puts: a live view of the programmable extra inputs and outputs of the control node,
// the cabin node and the floor nodes of the chain with their terminal, function, state and polarity; the anti
// creep device, the pressure switches and the recall handle; and any input or output point by its number.
#include <cstdio>
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

constexpr int8_t ITEM_COUNT = 7;           // sub-pages 1.7.1 .. 1.7.7
// The control node fills positions 1 to 5 for inputs but has just four outputs, so the outputs
// view steps over position 5 and both views keep the same numbering from 6 on.
constexpr int32_t CONTROL_INPUTS_END = 5;  // positions 1..5: control-node inputs
constexpr int32_t NO_OUTPUT_POSITION = 5;
constexpr int32_t CABIN_END = 13;      // positions 6..13: cabin-node terminals
// The highest position is 13 + 2 * 16 = 45, the second terminal of slot 16. A shorter node chain
// ends the list earlier, see movePosition.
constexpr int32_t LAST_POSITION = 45;  // two per node slot 1..16 behind the cabin
constexpr int32_t NODE_SLOTS = 16;
constexpr int32_t MACHINE_ROOM_FUNCTION = 17;  // function entries 17 and 18: the machine-room node
constexpr int32_t INPUT_ID_LIMIT = 268;
constexpr int32_t OUTPUT_ID_LIMIT = 297;
constexpr int32_t ID_ROWS = 4;
constexpr size_t ROW_SIZE = 2 * LCD_COLUMNS;  // room for a formatted row before the writer cuts it

// The input points of the anti creep device (pawls and buffers).
constexpr int32_t IN_PAWL_SKN_1 = 101, IN_PAWL_KKN_1 = 102, IN_PAWL_SKN_2 = 103, IN_PAWL_KKN_2 = 104;
// The second buffer's point does not follow on from 101..105, so the six points cannot be computed
// from one base.
constexpr int32_t IN_BUFFER_1 = 105, IN_BUFFER_2 = 270;

// One row of the sub-page table. The argument's meaning depends on the view: showExtraInOut and
// showIoById take nonzero for inputs and 0 for outputs, while showSupervisionInputs takes the
// number of the group to draw.
struct SubPage {
    const char* number;
    const char* title;
    void (*view)(LcdMenu* me, uint32_t key, uint8_t argument);
    uint8_t argument;
};

// The order is the order in which Down steps through the headings, and item - 1 is the index. A
// new row needs a higher ITEM_COUNT as well.
constexpr SubPage SUB_PAGES[ITEM_COUNT] = {
    {"1.7.1", "Extra inputs", showExtraInOut, 1},
    {"1.7.2", "Extra outputs", showExtraInOut, 0},
    {"1.7.3", "Anti creep device", showSupervisionInputs, 0},
    {"1.7.4", "Pressure switches", showSupervisionInputs, 1},
    {"1.7.5", "Recall handle", showSupervisionInputs, 2},
    {"1.7.6", "Inputs/Id number", showIoById, 1},
    {"1.7.7", "Outputs/Id number", showIoById, 0},
};

constexpr const char* CONTROL_INPUT_TERMINALS[] = {"P206:11", "P206:13", "P206:9", "P206:10", "P206:20"};
constexpr const char* CABIN_INPUT_TERMINALS[] = {"X50:11", "X50:12", "X51:11", "X51:12",
                                                 "X55:15", "X55:16", "X55:17", "X55:18"};
// Four names against five for the inputs: an output at position 5 would read past the end, which
// is why showExtraInOut returns early there.
constexpr const char* CONTROL_OUTPUT_TERMINALS[] = {"P206:2", "P206:4", "P206:6", "P206:8"};
constexpr const char* CABIN_OUTPUT_TERMINALS[] = {"X50:13", "X50:14", "X51:13", "X51:14",
                                                  "X55:11", "X55:12", "X55:13", "X55:14"};
// Positions 6..13 index both cabin lists without a further range check, so each must hold exactly
// 13 - 5 = 8 names.
static_assert(std::size(CABIN_INPUT_TERMINALS) == CABIN_END - CONTROL_INPUTS_END);
static_assert(std::size(CABIN_OUTPUT_TERMINALS) == CABIN_END - CONTROL_INPUTS_END);

// The screen's state, kept for the life of the program.
int8_t item = 1;
// False while the headings are shown and Up and Down choose a sub-page; true while the keys go to
// the chosen view.
bool entered = false;
// Because it is shared, the outputs view can be opened with position 5 left over from the inputs
// view.
int32_t extraPosition = 1;  // shared by the extra inputs and outputs
int32_t firstId = 1;        // shared by the two views by number

// Needs item in 1..7; editInOutPuts puts it back to 1 before any use if it is outside.
const SubPage& subPage() { return SUB_PAGES[item - 1]; }

// Rewrites all four rows, the last one with empty text, so that a view just left does not remain
// under the heading. The width 16 after the four letters of "Show" makes the number end in column
// 20.
void drawHeading(LcdMenu* me) {
    LcdMenu_writeLine(me, 1, 1, "Show%16s", subPage().number);
    LcdMenu_writeLine(me, 2, 1, "IN/OUT-puts%8s", "");
    LcdMenu_writeLine(me, 3, 1, "%s", subPage().title);
    LcdMenu_writeLine(me, 4, 1, "%s", "");
}

// --- extra inputs and outputs ---
bool machineRoomNode() { return storeParam.noFlNdsMR == 1; }

// The floor-node entry of node slot k (1..16), 0 when the slot is behind the end of the list: the chain ends at
// its first entry that names no node 1..16; a machine-room node is the only slot and shows entry 1.
int32_t slotNode(int32_t k) {
    // With a machine-room node the stored chain is not consulted at all.
    if (machineRoomNode()) return k == 1 ? 1 : 0;
    if (k < 1 || k > NODE_SLOTS) return 0;
    // Every slot up to k is checked, not just k itself, because a valid entry behind a gap does
    // not count. With flrId 3, 7, 0, 5 in slots 1..4, slot 2 gives 7 and slot 4 gives 0.
    for (int32_t slot = 1; slot <= k; ++slot) {
        const uint32_t node = storeParam.flrId[slot];
        if (node < 1 || node > static_cast<uint32_t>(IO_NODE_COUNT)) return 0;
    }
    return static_cast<int32_t>(storeParam.flrId[k]);
}
// Counts the usable slots from the front; 0 when the chain is empty, 1 with a machine-room node.
int32_t lastSlot() {
    int32_t k = 0;
    while (k < NODE_SLOTS && slotNode(k + 1) != 0) ++k;
    return k;
}
// Two positions share a slot: 14 and 15 give 1, 16 and 17 give 2, 45 gives 16. Meant for positions
// above 13 only.
int32_t slotOf(int32_t position) { return (position - CABIN_END + 1) / 2; }

// Moves the shared position and then checks it, whatever the key. The result is a terminal that
// exists, except that a leftover 5 in the outputs view stays until Up or Down is pressed.
void movePosition(uint32_t key, bool inputs) {
    int32_t& position = extraPosition;
    if (key == keyDown) {
        ++position;
        if (!inputs && position == NO_OUTPUT_POSITION) position = NO_OUTPUT_POSITION + 1;
    }
    if (key == keyUp) {
        --position;
        // Down already skips 5 on the way from 4 to 6; this is the same step backwards, from 6 to
        // 4.
        if (!inputs && position == NO_OUTPUT_POSITION) position = NO_OUTPUT_POSITION - 1;
        // Below the first position: the second terminal of the last node slot (the last cabin one without any).
        if (position < 1) position = CABIN_END + 2 * lastSlot();
    }
    // This is both the wrap behind the last terminal and the repair of a kept position whose slot
    // has since left the chain. With three nodes the last position is 13 + 2 * 3 = 19, and Down to
    // 20 finds slot 4 empty and returns to 1.
    if (position > LAST_POSITION || position < 1 || (position > CABIN_END && slotNode(slotOf(position)) == 0)) {
        position = 1;
    }
}

// The display name of a function code; a code beyond the name table stands for a standard terminal.
const char* functionName(int64_t code, bool inputs, char* text, size_t size) {
    // Inputs and outputs have separate name tables of different bounds, so the code must be
    // checked against the one it will index.
    const int64_t count = inputs ? INPUT_FUNCTION_COUNT : OUTPUT_FUNCTION_COUNT;
    if (code >= 0 && code < count) return inputs ? inputFunctionNames[code] : outputFunctionNames[code];
    if (code >= count) return "Std terminal";
    // Only a negative code gets here. The result then points into the caller's buffer, which must
    // live until the name has been written.
    std::snprintf(text, size, "Code %lld", static_cast<long long>(code));
    return text;
}

// One extra terminal as the view shows it.
struct Terminal {
    // May point into the buffer passed to describe, so that buffer must outlive the Terminal;
    // line2 is held inside and is copied along.
    const char* line1;
    char line2[ROW_SIZE];
    int32_t point;
    int32_t mode;  // input type, or output common (-1: a control-node output has none)
    int64_t function;
    int32_t node;  // floor-node entry, 0 for the control and cabin nodes
};

// Fills in a terminal behind the cabin ones. The slot must hold a node, which movePosition has
// ensured; a node of 0 would give table indexes below 1.
void describeFloorTerminal(Terminal& t, int32_t position, bool inputs, char* line1, size_t size) {
    const int32_t n = slotNode(slotOf(position));
    const bool first = (position - CABIN_END) % 2 == 1;
    // Points and functions are numbered by node, not by slot. Position 17 is the second terminal
    // of slot 2; if that slot names node 5, j is 10.
    const int32_t j = first ? 2 * n - 1 : 2 * n;  // the node's first or second floor extra terminal
    // The machine-room node uses the points of node 1 but has its own function entries. Node 9 of
    // a normal chain would also use 17 and 18, but the two cases exclude each other.
    const int32_t entry = machineRoomNode() ? MACHINE_ROOM_FUNCTION + (first ? 0 : 1) : j;
    if (machineRoomNode()) {
        std::snprintf(line1, size, "%s", inputs ? "Floor node input" : "Floor node output");
    } else {
        const FloorNodeEntry& node = storeParam.floorNodeTable[n];
        std::snprintf(line1, size, "Floor %d side %d  no:%s", node.flrNo, node.flrSi == 0 ? 2 : 1, first ? "1" : "2");
    }
    t.line1 = line1;
    std::snprintf(t.line2, sizeof t.line2, "at terminal %s",
                  inputs ? (first ? "P4:3" : "P4:4") : (first ? "P4:8" : "P4:9"));
    t.node = n;
    if (inputs) {
        t.point = IN_FLOOR_EXTRA_BASE + j;
        t.mode = first ? storeParam.Sgn1Fl : storeParam.Sgn2Fl;
        t.function = storeParam.EXINFlr[entry];
    } else {
        t.point = OUT_FLOOR_EXTRA_BASE + j;
        t.mode = first ? storeParam.ExO1Fl : storeParam.ExO2Fl;
        t.function = storeParam.EXOUTFlr[entry];
    }
}

// The five input types are separate fields, so their addresses are listed to allow an index.
// Pointers rather than copies make each redraw show the current parameter.
const uint8_t* const CONTROL_INPUT_TYPES[] = {&storeParam.SgnCtrl1, &storeParam.SgnCtrl2, &storeParam.SgnCtrl3,
                                              &storeParam.SgnCtrl4, &storeParam.SgnCtrl5};

// Collects everything the view needs about one position, without reading the point itself. For
// outputs the position must not be 5.
Terminal describe(int32_t position, bool inputs, char* line1, size_t size) {
    Terminal t{};
    if (position > CABIN_END) {
        describeFloorTerminal(t, position, inputs, line1, size);
        return t;
    }
    const bool control = position <= CONTROL_INPUTS_END;
    // Position 8 gives i = 3 on the cabin node. The terminal names and the type or common arrays
    // start at 0 and take i - 1, while the function tables and point bases take i itself.
    const int32_t i = control ? position : position - CONTROL_INPUTS_END;  // 1-based on its node
    if (inputs) {
        t.line1 = control ? "Control node input" : "Cabin node input";
        std::snprintf(t.line2, sizeof t.line2, "no %d at %s", i,
                      control ? CONTROL_INPUT_TERMINALS[i - 1] : CABIN_INPUT_TERMINALS[i - 1]);
        // The control inputs take their points from a table; the cabin inputs lie in sequence
        // behind a base.
        t.point = control ? IO_CTRL_EXTRA_INPUT_TERMINALS[i - 1] : IN_CAB_EXTRA_BASE + i;
        t.mode = control ? *CONTROL_INPUT_TYPES[i - 1] : storeParam.SgnCb[i - 1];
        t.function = control ? storeParam.EXINCtrl[i] : storeParam.EXINCab[i];
    } else {
        t.line1 = control ? "Control node output" : "Cabin node output";
        std::snprintf(t.line2, sizeof t.line2, "no %d at %s", i,
                      control ? CONTROL_OUTPUT_TERMINALS[i - 1] : CABIN_OUTPUT_TERMINALS[i - 1]);
        t.point = control ? OUT_CTRL_EXTRA_BASE + i : OUT_CAB_EXTRA_BASE + i;
        t.mode = control ? -1 : storeParam.ExOCb[i - 1];
        t.function = control ? storeParam.EXOUTCtr[i] : storeParam.EXOUTCb[i];
    }
    return t;
}

void writeInputStatus(LcdMenu* me, const Terminal& t, int32_t value) {
    const char* state = value == 1 ? "CLSED" : "OPEN ";
    // A floor node that does not report as active replaces the contact state by INACT. The word
    // after the comma still follows the value and the input type.
    if (t.node != 0 && IoInterface_readInput(me->itsIoInterface, IN_NODE_ACTIVE + t.node) == 0) state = "INACT ";
    // Type 0 is active when open, type 1 when closed, and type 3 in either state; any other type
    // never shows ACTIVE. A closed contact of type 0 thus reads "CLSED ,INACT".
    const bool active = (t.mode == 0 && value == 0) || (t.mode == 1 && value == 1) || t.mode == 3;
    char line[ROW_SIZE];
    std::snprintf(line, sizeof line, "Status=%s ,%s", state, active ? "ACTIVE" : "INACT ");
    LcdMenu_writeText(me, 4, 1, line);
}

void writeOutputStatus(LcdMenu* me, const Terminal& t, int32_t value) {
    char line[ROW_SIZE];
    // Without a configurable common there is no polarity to apply, so value 1 simply means active.
    if (t.mode < 0) {
        std::snprintf(line, sizeof line, "Status=%s", value == 1 ? "ACTIVE" : "INACT ");
    } else {
        // The output is active when its value equals its common: 1 with com +, 0 with com -. An
        // output at 0 with com - therefore shows ACTIVE.
        const bool active = (value == 1 && t.mode == 1) || (value == 0 && t.mode == 0);
        std::snprintf(line, sizeof line, "Status=%s, %s", active ? "ACTIVE" : "INACT ",
                      t.mode == 1 ? "com +" : "com -");
    }
    LcdMenu_writeText(me, 4, 1, line);
}

// --- supervision inputs ---
const char* closedText(LcdMenu* me, int32_t point) {
    return IoInterface_readInput(me->itsIoInterface, point) == 1 ? "Cl" : "Op";
}

void drawAntiCreep(LcdMenu* me) {
    // Without an active cabin node none of the six contacts is read, and rows 2 and 4 get empty
    // text so that no earlier states stay beside the message.
    if (carNodeActive != 1) {
        LcdMenu_writeLine(me, 2, 1, "%s", "");
        LcdMenu_writeLine(me, 3, 1, "%s", TXT_CABIN_NODE_INACTIVE);
        LcdMenu_writeLine(me, 4, 1, "%s", "");
        return;
    }
    char line[ROW_SIZE];
    std::snprintf(line, sizeof line, "SKN 1=%s  SKN 2=%s  ", closedText(me, IN_PAWL_SKN_1),
                  closedText(me, IN_PAWL_SKN_2));
    LcdMenu_writeLine(me, 2, 1, "%s", line);
    std::snprintf(line, sizeof line, "KKN 1=%s  KKN 2=%s  ", closedText(me, IN_PAWL_KKN_1),
                  closedText(me, IN_PAWL_KKN_2));
    LcdMenu_writeLine(me, 3, 1, "%s", line);
    std::snprintf(line, sizeof line, "Buff.1=%s Buff.2=%s ", closedText(me, IN_BUFFER_1), closedText(me, IN_BUFFER_2));
    LcdMenu_writeLine(me, 4, 1, "%s", line);
}

// Shows the input values as plain numbers, unlike the other supervision views, which turn them
// into words.
void drawPressureSwitches(LcdMenu* me) {
    IoInterface* io = me->itsIoInterface;
    LcdMenu_writeLine(me, 2, 1, "Max. pressure(PH)=%d", IoInterface_readInput(io, IN_MAX_LOAD));
    LcdMenu_writeLine(me, 3, 1, "Fulload press(PF)=%d", IoInterface_readInput(io, IN_FULL_LOAD));
    LcdMenu_writeLine(me, 4, 1, "Min. pressure(PL)=%d", IoInterface_readInput(io, IN_MIN_LOAD));
}

void drawRecallHandle(LcdMenu* me) {
    IoInterface* io = me->itsIoInterface;
    auto on = [&](int32_t point) { return activityText(IoInterface_readInput(io, point) == 1); };
    // The recall switch works the other way round from the other three inputs: it counts as active
    // when its input reads 0.
    LcdMenu_writeLine(me, 2, 1, "Recall switch=%s", activityText(IoInterface_readInput(io, IN_RECALL_SWITCH) == 0));
    LcdMenu_writeLine(me, 3, 1, "Up=%s  Down=%s", on(IN_RECALL_UP), on(IN_RECALL_DOWN));
    LcdMenu_writeLine(me, 4, 1, "Safety circuit=%s ", on(IN_RECALL_SAFETY_CIRCUIT));
}

}  // namespace

// Moves first and draws afterwards, so a key press shows the new terminal at once; a call with any
// other key just refreshes the current one.
void showExtraInOut(LcdMenu* me, uint32_t key, uint8_t inputs) {
    if (!me) return;
    movePosition(key, inputs != 0);
    // Nothing is drawn for the missing fifth control output. The next Down leads to 6, the next Up
    // to 4.
    if (inputs == 0 && extraPosition == NO_OUTPUT_POSITION) return;
    // Declared here because the Terminal may keep a pointer to it until the rows are written.
    char line1[ROW_SIZE];
    const Terminal t = describe(extraPosition, inputs != 0, line1, sizeof line1);
    char name[ROW_SIZE];
    LcdMenu_writeLine(me, 1, 1, "%s", t.line1);
    LcdMenu_writeLine(me, 2, 1, "%s", t.line2);
    LcdMenu_writeLine(me, 3, 1, "Act=%s", functionName(t.function, inputs != 0, name, sizeof name));
    if (inputs != 0) {
        writeInputStatus(me, t, IoInterface_readInput(me->itsIoInterface, t.point));
    } else {
        writeOutputStatus(me, t, GuiGetOutput(t.point));
    }
}

// The key is ignored, as these views have nothing to scroll; every call reads the inputs again and
// redraws. An unknown kind draws nothing.
void showSupervisionInputs(LcdMenu* me, uint32_t, uint8_t kind) {
    if (!me) return;
    switch (kind) {
        case 0:
            LcdMenu_writeLine(me, 1, 1, "%s", "Anti creep device");
            drawAntiCreep(me);
            break;
        case 1:
            LcdMenu_writeLine(me, 1, 1, "%s", "Pressure switches");
            drawPressureSwitches(me);
            break;
        case 2:
            LcdMenu_writeLine(me, 1, 1, "%s", "Recall handle");
            drawRecallHandle(me);
            break;
        default:
            break;
    }
}

void showIoById(LcdMenu* me, uint32_t key, uint8_t inputs) {
    if (!me) return;
    const int32_t limit = inputs != 0 ? INPUT_ID_LIMIT : OUTPUT_ID_LIMIT;
    // The step sits behind the key test, so other keys leave the number alone. Down lowers the
    // number here, whereas in the extra terminal views it moves to a higher position.
    if (key == keyDown && --firstId <= 0) firstId = limit;
    if (key == keyUp && ++firstId >= limit) firstId = 1;
    // Inputs are read through the menu's IoInterface, outputs by a free function; the lambda lets
    // one loop serve both.
    auto value = [&](int32_t point) {
        return inputs != 0 ? IoInterface_readInput(me->itsIoInterface, point) : GuiGetOutput(point);
    };
    char line[ROW_SIZE];
    for (int32_t row = 1; row <= ID_ROWS; ++row) {
        // Each row shows two consecutive ids. With firstId 10, row 3 starts at 10 + 2 * 2 = 14 and
        // the screen covers 10 to 17.
        const int32_t a = firstId + 2 * (row - 1);
        std::snprintf(line, sizeof line, "Id %d=%d  Id %d=%d ", a, value(a), a + 1, value(a + 1));
        LcdMenu_writeLine(me, row, 1, "%s", line);
    }
}

// Entry point for the keys of the page. Up, Down and OK choose and open a sub-page; after that
// every key but ESC goes to its view, and ESC returns to the heading of the same sub-page. A
// second ESC ends the editor.
void editInOutPuts(LcdMenu* me, uint32_t key) {
    if (!me) return;
    if (item < 1 || item > ITEM_COUNT) item = 1;
    if (entered) {
        if (key == keyEsc) {
            entered = false;
            drawHeading(me);
        } else {
            subPage().view(me, key, subPage().argument);
        }
        return;
    }
    switch (key) {
        case keyDown:
            // The remainder is taken before adding 1, which keeps the result in 1..7: 3 becomes 4
            // and 7 becomes 1.
            item = static_cast<int8_t>(item % ITEM_COUNT + 1);
            break;
        case keyUp:
            item = static_cast<int8_t>(item == 1 ? ITEM_COUNT : item - 1);
            break;
        case keyOk:
            entered = true;
            break;
        case keyEsc:
            // The next visit starts at 1.7.1 again, while the terminal position and the first id
            // are kept.
            item = 1;
            LcdMenu_editDone(me);
            break;
        default:
            break;
    }
    // OK has only set the flag, so the view is drawn here for the first time. It receives the OK
    // key, on which none of the views acts, and so opens at its kept position.
    if (entered) {
        subPage().view(me, key, subPage().argument);
    } else {
        drawHeading(me);
    }
}
