// Show page 1.4 Commission info: the control system and door types, every floor node of the node table with
// its floor, side, safety-chain order and state, and the state of the cabin node.
#include <cstdio>
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

// The codes 1 to 16 are at the same time the numbers of the node views, so drawItem can test them
// as a range and step them by arithmetic. The remaining codes must stay outside that range.
enum : int8_t {
    NONE = 0,
    FIRST_NODE_VIEW = 1,  // node views 1..16
    LAST_NODE_VIEW = 16,
    CABIN_VIEW = 17,
    FLOOR_NODES = 20,  // 1.4.2
    GENERAL = 30,      // 1.4.1
    GENERAL_INFO = 31,
};

constexpr int8_t TRACE_LEVEL = 1;

// Node view k shows floor-node entry NODE_ENTRIES[k - 1] under the name "A" NODE_NAMES[k - 1].
constexpr int NODE_ENTRIES[] = {9, 10, 11, 12, 13, 14, 15, 8, 1, 2, 3, 4, 5, 6, 7, 16};
// Parallel to NODE_ENTRIES, so both lists must change together. View 1 shows entry 9 as A11, view
// 8 entry 8 as A81, view 9 entry 1 as A12 and view 16 entry 16 as A82.
constexpr int NODE_NAMES[] = {11, 21, 31, 41, 51, 61, 71, 81, 12, 22, 32, 42, 52, 62, 72, 82};
// Both lists are indexed with the view number less 1 and no further check, so each needs exactly
// one element per node view.
static_assert(std::size(NODE_ENTRIES) == LAST_NODE_VIEW && std::size(NODE_NAMES) == LAST_NODE_VIEW);

// The texts of the general view by control system and by door type; other values show their number.
constexpr const char* CONTROL_SYSTEMS[] = {"PICKUP-Control      ", "FULL COLLECTIVE-Ctrl", "ONEWAY COLL Control",
                                           "DIRECT-Control      "};
// The position of a door type in the included list is its index here, so the order of that list
// must match the numbers kept in the parameters.
constexpr const char* MAIN_DOORS[] = {
#define DOOR_TYPE(name, editor, mainInfo, secondInfo, ...) mainInfo,
#include "controller/car/DoorTypes.def"
};
// The same list expanded a second time for the other column, which keeps both arrays equally long
// and in the same order. DOOR_TYPE can be defined anew here only because the included list
// undefines it.
constexpr const char* SECOND_DOORS[] = {
#define DOOR_TYPE(name, editor, mainInfo, secondInfo, ...) secondInfo,
#include "controller/car/DoorTypes.def"
};

EditorState info = screenState(GENERAL);

// Sets where the next key leads. drawItem calls it along with the drawing, so LcdMenu_stepItem
// finds the targets of the item on display.
void setTargets(EditorState& s, int8_t next, int8_t prev, int8_t enter, int8_t back) {
    s.nextItem = next;
    s.prevItem = prev;
    s.enterItem = enter;
    s.backItem = back;
}

// The text of `value` in `texts`, or "<label> <value>" for a value the list has no text (or nullptr) for.
template <size_t N>
void writeChoice(LcdMenu* me, int32_t row, const char* const (&texts)[N], int value, const char* label) {
    // The range is checked before the list is read. CONTROL_SYSTEMS has four texts, so value 3
    // shows the last of them and value 4 shows "Control system 4".
    if (value >= 0 && static_cast<size_t>(value) < N && texts[value]) {
        LcdMenu_writeText(me, row, 1, texts[value]);
    } else {
        LcdMenu_writeLine(me, row, 1, "%s %d", label, value);
    }
}

void drawGeneralInfo(LcdMenu* me) {
    writeChoice(me, 1, CONTROL_SYSTEMS, storeParam.ctrlstm, "Control system");
    writeChoice(me, 2, MAIN_DOORS, storeParam.DrR, "Main door type");
    writeChoice(me, 3, SECOND_DOORS, storeParam.DrL, "Sec. door type");
}

// Only a reading of exactly 1 counts as an answer; any other value shows the node as inactive.
bool answers(const LcdMenu* me, int32_t point) { return IoInterface_readInput(me->itsIoInterface, point) == 1; }

void drawNodeView(LcdMenu* me, int8_t view) {
    // Views count from 1 and the lists from 0. The entry number found here selects both the input
    // point and the row of the floor node table.
    const int n = NODE_ENTRIES[view - 1];
    char line[2 * LCD_COLUMNS];
    std::snprintf(line, sizeof line, "Nod A%-2d Status=%s", NODE_NAMES[view - 1],
                  activityText(answers(me, IN_NODE_ACTIVE + n)));
    LcdMenu_writeText(me, 1, 1, line);
    const FloorNodeEntry& entry = storeParam.floorNodeTable[n];
    // An entry without a floor number has no side or order to show. The rows are blanked so that
    // the text of the view before doesn't remain.
    if (entry.flrNo < 1) {
        LcdMenu_writeLine(me, 2, 1, "%s", "");
        LcdMenu_writeLine(me, 3, 1, "%s", "");
        return;
    }
    // Both side texts are five characters long, because LcdMenu_writeText, unlike
    // LcdMenu_writeLine, doesn't pad the row with blanks.
    std::snprintf(line, sizeof line, "Floor %d Side=%s", entry.flrNo, entry.flrSi == 1 ? "Main " : "Sec. ");
    LcdMenu_writeText(me, 2, 1, line);
    std::snprintf(line, sizeof line, "Safety circ order=%d", entry.flrOrdr);
    LcdMenu_writeText(me, 3, 1, line);
}

void drawCabinView(LcdMenu* me) {
    // One state serves all three rows: they differ only in the number shown.
    const char* state = activityText(carNodeActive == 1);
    char line[2 * LCD_COLUMNS];
    for (int32_t row = 1; row <= 3; ++row) {
        std::snprintf(line, sizeof line, "Cabin Node %d=%s ", row, state);
        LcdMenu_writeText(me, row, 1, line);
    }
}

void drawItem(LcdMenu* me) {
    EditorState& s = info;
    switch (s.item) {
        case GENERAL:
            LcdMenu_writeLine(me, 1, 1, "Show%16s", "1.4.1");
            LcdMenu_writeLine(me, 2, 1, "%s", "Commission info");
            LcdMenu_writeText(me, 3, 1, "General info        ");
            setTargets(s, FLOOR_NODES, FLOOR_NODES, GENERAL_INFO, NONE);
            return;
        case GENERAL_INFO:
            drawGeneralInfo(me);
            // Next, previous and enter lead back to this view, so those keys merely redraw it;
            // only the way back leaves it.
            setTargets(s, GENERAL_INFO, GENERAL_INFO, GENERAL_INFO, GENERAL);
            return;
        case FLOOR_NODES:
            LcdMenu_writeLine(me, 1, 1, "Show%16s", "1.4.2");
            LcdMenu_writeLine(me, 2, 1, "%s", "Commission info");
            LcdMenu_writeLine(me, 3, 1, "%s", "Floor nodes");
            setTargets(s, GENERAL, GENERAL, FIRST_NODE_VIEW, NONE);
            return;
        case CABIN_VIEW:
            drawCabinView(me);
            // The back target isn't set here. The cabin view is entered only from node view 1 or
            // 16, and both have already set it to FLOOR_NODES.
            s.nextItem = FIRST_NODE_VIEW;
            s.prevItem = LAST_NODE_VIEW;
            s.enterItem = FIRST_NODE_VIEW;
            return;
    }
    if (s.item >= FIRST_NODE_VIEW && s.item <= LAST_NODE_VIEW) {
        drawNodeView(me, s.item);
        // The cabin view closes the ring: 16 goes on to 17 and 1 goes back to 17, while view 5 has
        // 6 and 4 as neighbours. Enter returns to view 1 from anywhere in the ring.
        setTargets(s, static_cast<int8_t>(s.item == LAST_NODE_VIEW ? CABIN_VIEW : s.item + 1),
                   static_cast<int8_t>(s.item == FIRST_NODE_VIEW ? CABIN_VIEW : s.item - 1), FIRST_NODE_VIEW,
                   FLOOR_NODES);
        return;
    }
    LcdMenu_trace(me, "commission info: no item %d", TRACE_LEVEL, s.item);
    // The item is corrected before the function calls itself. GENERAL has its own case, so the
    // second call returns without coming here again.
    s.item = GENERAL;
    drawItem(me);
}

}  // namespace

void editCommissionInfo(LcdMenu* me, uint32_t key) {
    if (!me) return;
    // Going back to GENERAL makes the next visit start at 1.4.1 and not at the item shown last.
    if (LcdMenu_stepItem(info, key) == EditorStep::LEAVE) {
        info.item = GENERAL;
        LcdMenu_editDone(me);
    }
    // Drawn at every call, even if the key moved nothing, which refreshes the node states and the
    // targets for the next key.
    drawItem(me);
    LcdMenu_trace(me, "next=%d last=%d i=%d", TRACE_LEVEL, info.nextItem, info.prevItem, info.item);
}
