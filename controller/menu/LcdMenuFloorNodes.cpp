// Advanced page 6.4 Floor: the floor-node table and its safety-circuit chain. 6.4.1 adds a node for a floor
// and side (the node number the floor and side have by rule) or moves one in the chain, 6.4.2 deletes one
// node or all, 6.4.3 adds a node under a freely chosen node number. The elevator is out of service meanwhile.
//
// NOTE: node numbers, chain positions and floors come from the parameter record, which setup files fill;
// every one of them is checked before it indexes the table or the chain.
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "controller/car/DoorCodes.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

enum FloorNodeItem : int8_t {
    // 1..LAST_SPECIAL_FLOOR: the floor items
    SIDE_MAIN_SCREEN = 20,
    SIDE_SECOND_SCREEN = 21,
    CHANGE_POSITION = 25,
    DELETE_QUESTION = 26,
    DELETE_DONE = 27,
    ADD_POSITION = 39,
    SPECIAL_POSITION = 40,
    ADD_CHANGE = 50,
    DELETE = 60,
    DELETE_NODE = 61,
    DELETE_ALL = 62,
    DELETE_ALL_NOW = 63,
    DELETED_ALL = 65,
    ADD_SPECIAL = 70,
    DELETE_MODE = 100,
    SPECIAL_MODE = 101,
};

enum Mode : uint8_t { MODE_ADD_CHANGE, MODE_DELETE, MODE_SPECIAL };

constexpr int FIRST_NODE = 1;
constexpr int LAST_NODE = FLOOR_NODE_ENTRIES - 1;
constexpr int LAST_POSITION = FLOOR_NODE_ENTRIES - 1;
constexpr int LAST_RULE_FLOOR = 8;  // the floors with a node number by rule, and the floors of 6.4.1 and 6.4.2
// NOTE: 6.4.3 offers the floors the per-floor door sides and calls have room for, no more.
constexpr int LAST_SPECIAL_FLOOR = FLOOR_SLOTS - 1;
static_assert(LAST_SPECIAL_FLOOR < SIDE_MAIN_SCREEN, "floor items lie below the other item codes");
constexpr int8_t TRACE_LEVEL = 1;

EditorState state{.item = ADD_CHANGE};
uint8_t mode = MODE_ADD_CHANGE;
int8_t selectedFloor = 1;
int8_t selectedSide = DOOR_SIDE_MAIN;
int node = 0;      // node being edited, 0 none
int position = 0;  // its chain position, 0 none

bool isNode(int n) { return n >= FIRST_NODE && n <= LAST_NODE; }
bool isPosition(int p) { return p >= 1 && p <= LAST_POSITION; }
FloorNodeEntry& entry(int n) { return storeParam.floorNodeTable[n]; }
bool inUse(int n) { return isNode(n) && entry(n).flrNo != 0; }
// The node at a chain position; 0 for an empty position and for a value that is no node.
int chainNode(int p) {
    const uint32_t value = storeParam.flrId[p];
    return isNode(static_cast<int>(value)) ? static_cast<int>(value) : 0;
}
bool holdsNode(int p) { return isPosition(p) && storeParam.flrId[p] > 0; }

// 1 plus the positions from 1 on that hold a node before the first empty one.
int firstFreePosition() {
    int p = 1;
    while (p <= LAST_POSITION && holdsNode(p)) ++p;
    return p;
}
int lastUsedPosition() {
    for (int p = LAST_POSITION; p >= 1; --p) {
        if (holdsNode(p)) return p;
    }
    return LAST_POSITION;
}
// The node number a floor and side have by rule.
int ruleNode(int f, int8_t s) {
    if (f == LAST_RULE_FLOOR) return s == DOOR_SIDE_MAIN ? LAST_RULE_FLOOR : LAST_NODE;
    return s == DOOR_SIDE_MAIN ? f + LAST_RULE_FLOOR : f;
}
const char* sideName(int8_t s) { return s == DOOR_SIDE_MAIN ? "side=1" : "side=2"; }
int8_t otherSideScreen() { return selectedSide == DOOR_SIDE_MAIN ? SIDE_SECOND_SCREEN : SIDE_MAIN_SCREEN; }
int lastFloor() { return mode == MODE_SPECIAL ? LAST_SPECIAL_FLOOR : LAST_RULE_FLOOR; }

// Every entry in the chain writes its number into the chain at its position; the chain holds nothing else.
void rebuildChain() {
    for (int p = 1; p <= LAST_POSITION; ++p) storeParam.flrId[p] = 0;
    for (int n = FIRST_NODE; n <= LAST_NODE; ++n) {
        if (isPosition(entry(n).flrOrdr)) storeParam.flrId[entry(n).flrOrdr] = static_cast<uint32_t>(n);
    }
}

// Each empty position takes the first node after it.
void compactChain() {
    for (int k = 1; k <= LAST_POSITION; ++k) {
        if (storeParam.flrId[k] != 0) continue;
        for (int j = k + 1; j <= LAST_POSITION; ++j) {
            if (storeParam.flrId[j] == 0) continue;
            storeParam.flrId[k] = storeParam.flrId[j];
            if (const int moved = chainNode(k)) entry(moved).flrOrdr = static_cast<int8_t>(k);
            storeParam.flrId[j] = 0;
            entry(0).flrOrdr = 0;
            break;
        }
    }
}

// --- the first-level items ---
int8_t prepareAddChange(LcdMenu*, EditorState&) {
    node = 0;
    mode = MODE_ADD_CHANGE;
    compactChain();
    return 0;
}
int8_t prepareDelete(LcdMenu*, EditorState&) {
    mode = MODE_ADD_CHANGE;
    return 0;
}
int8_t enterDeleteMode(LcdMenu*, EditorState&) {
    mode = MODE_DELETE;
    return 1;
}
int8_t enterSpecialMode(LcdMenu*, EditorState&) {
    mode = MODE_SPECIAL;
    return 1;
}
int8_t deleteAll(LcdMenu* me, EditorState&) {
    for (FloorNodeEntry& e : storeParam.floorNodeTable) e = FloorNodeEntry{0, 0, 0};
    for (uint32_t& chained : storeParam.flrId) chained = 0;
    me->paramsChanged = 1;
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    return DELETED_ALL;
}

// A floor item: the floors of the mode form a ring; ESC returns to the mode's first-level item.
int8_t prepareFloor(LcdMenu* me, EditorState& s) {
    const int last = lastFloor();
    if (s.item > last) return static_cast<int8_t>(last);
    selectedFloor = s.item;
    LcdMenu_writeLine(me, 1, 1, "Select floor #%d", selectedFloor);
    LcdMenu_writeText(me, 2, 1, TXT_BLANK_LINE);
    LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
    s.nextItem = static_cast<int8_t>(selectedFloor == 1 ? last : selectedFloor - 1);
    s.prevItem = static_cast<int8_t>(selectedFloor == last ? 1 : selectedFloor + 1);
    s.backItem = mode == MODE_ADD_CHANGE ? ADD_CHANGE : mode == MODE_DELETE ? DELETE_NODE : ADD_SPECIAL;
    return 0;
}

// A side screen: the node this floor and side have, to change its position, or a new one to add.
int8_t prepareSide(LcdMenu* me, EditorState& s) {
    selectedSide = s.item == SIDE_MAIN_SCREEN ? DOOR_SIDE_MAIN : DOOR_SIDE_SECONDARY;
    if (selectedSide == DOOR_SIDE_MAIN) {
        LcdMenu_writeLine(me, 1, 1, "Floor #%d selected", selectedFloor);
        LcdMenu_writeLine(me, 2, 1, "%s", "Select side:");
    }
    position = 0;
    s.newValue = 0;
    node = 0;
    s.minValue = 1;
    s.maxValue = LAST_POSITION;
    s.nextItem = s.prevItem = otherSideScreen();
    s.backItem = selectedFloor;
    if (mode == MODE_DELETE) {
        LcdMenu_writeLine(me, 3, 1, "%s", sideName(selectedSide));
        s.enterItem = DELETE_QUESTION;
        return 0;
    }
    for (int n = FIRST_NODE; n <= LAST_NODE; ++n) {
        if (entry(n).flrNo != selectedFloor || entry(n).flrSi != selectedSide) continue;
        position = isPosition(entry(n).flrOrdr) ? entry(n).flrOrdr : 0;
        node = position != 0 ? chainNode(position) : 0;
    }
    s.maxValue = lastUsedPosition();
    if (node > 0) {
        LcdMenu_writeLine(me, 3, 1, "%s (change?)", sideName(selectedSide));
        return CHANGE_POSITION;
    }
    LcdMenu_writeLine(me, 3, 1, "%s (add?)", sideName(selectedSide));
    s.enterItem = 0;
    if (mode == MODE_SPECIAL) {
        // The node number is chosen among the node numbers, not the chain positions.
        s.minValue = FIRST_NODE;
        s.maxValue = LAST_NODE;
        return 0;
    }
    node = ruleNode(selectedFloor, selectedSide);
    return ADD_POSITION;
}

// The position items keep the side screen's targets.
int8_t prepareChangePosition(LcdMenu*, EditorState& s) {
    s.nextItem = s.prevItem = otherSideScreen();
    s.backItem = selectedFloor;
    s.minValue = 1;
    s.maxValue = lastUsedPosition();
    return 0;
}
int8_t prepareAddPosition(LcdMenu*, EditorState& s) {
    s.nextItem = s.prevItem = otherSideScreen();
    s.backItem = selectedFloor;
    s.minValue = firstFreePosition();
    s.maxValue = LAST_POSITION;
    return 0;
}
int8_t prepareSpecialPosition(LcdMenu*, EditorState& s) {
    s.backItem = selectedFloor;
    s.minValue = firstFreePosition();
    s.maxValue = LAST_POSITION;
    return 0;
}

int8_t prepareDeleteQuestion(LcdMenu* me, EditorState& s) {
    LcdMenu_writeLine(me, 2, 1, "%s", sideName(selectedSide));
    LcdMenu_writeLine(me, 3, 1, "%s", "DELETE FloorNode ?");
    s.backItem = selectedFloor;
    return 0;
}
// The floor and side's node leaves the table and the chain closes up behind it.
int8_t deleteNode(LcdMenu* me, EditorState& s) {
    LcdMenu_writeLine(me, 3, 1, "%s", "FloorNode DELETED!!");
    for (int n = FIRST_NODE; n <= LAST_NODE; ++n) {
        FloorNodeEntry& e = entry(n);
        if (e.flrNo != selectedFloor || e.flrSi != selectedSide) continue;
        e.flrNo = 0;
        e.flrSi = 0;
        if (isPosition(e.flrOrdr)) storeParam.flrId[e.flrOrdr] = 0;
        e.flrOrdr = 0;
        break;
    }
    for (int j = 1; j < LAST_POSITION; ++j) {
        if (storeParam.flrId[j] != 0) continue;
        storeParam.flrId[j] = storeParam.flrId[j + 1];
        storeParam.flrId[j + 1] = 0;
    }
    for (int k = 1; k <= LAST_POSITION; ++k) {
        if (const int n = chainNode(k)) entry(n).flrOrdr = static_cast<int8_t>(k);
    }
    me->paramsChanged = 1;
    s.minValue = s.maxValue = 0;
    s.enterItem = s.backItem = selectedFloor;
    return 0;
}

// --- value mode: a node number (6.4.3) or a chain position ---
bool choosesNode(const EditorState& s) { return s.item == SIDE_MAIN_SCREEN || s.item == SIDE_SECOND_SCREEN; }

void writeShown(LcdMenu* me, int32_t row, const char* label, int value) {
    if (value > 0) {
        LcdMenu_writeLine(me, row, 1, "%s%d", label, value);
    } else {
        LcdMenu_writeLine(me, row, 1, "%s_", label);
    }
}
void editingRows(LcdMenu* me, const EditorState& s) {
    if (choosesNode(s)) {
        LcdMenu_writeLine(me, 1, 1, selectedSide == DOOR_SIDE_MAIN ? "FLOOR %d MAIN SIDE   " : "FLOOR %d SECOND SIDE ",
                          selectedFloor);
    } else {
        LcdMenu_writeLine(me, 1, 1, "%s", "Safety circuit order");
    }
    const int shown = choosesNode(s) ? node : position;
    writeShown(me, 2, "Act=", shown);
    if (s.newValue == 0) writeShown(me, 3, "New=", shown);
}

// One step toward `direction`: node numbers pass over the nodes in use, positions keep to those the item
// may take (a used one to change, a free one to add).
void stepChoice(EditorState& s, int direction) {
    const int min = static_cast<int>(s.minValue);
    const int max = static_cast<int>(s.maxValue);
    if (min > max) return;  // nothing to choose: the chain is full
    const int previous = static_cast<int>(s.newValue);
    int value = previous + direction;
    if (direction > 0 && value > max) value = min;
    if (direction < 0 && value < min) value = max;
    if (choosesNode(s)) {
        while (inUse(value) && (direction > 0 ? value < max : value > min)) value += direction;
        if (inUse(value)) value = previous;
        s.newValue = value;
        return;
    }
    // A position to change holds a node, a position to add to holds none.
    const bool change = s.item == CHANGE_POSITION;
    if (holdsNode(value) != change) value = direction > 0 ? min : max;
    if (holdsNode(value) != change) value = previous;
    s.newValue = value;
}

// The node chosen in 6.4.3: a free node number; its position is chosen next.
void confirmNode(LcdMenu* me, EditorState& s) {
    const int chosen = static_cast<int>(s.newValue);
    if (!isNode(chosen) || inUse(chosen)) {
        editingRows(me, s);
        LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_CHANGED);
        return;
    }
    node = chosen;
    s.editMode = 0;
    s.item = SPECIAL_POSITION;
    s.nextItem = s.prevItem = SPECIAL_POSITION;
    LcdMenu_writeLine(me, 2, 1, "Act=%d", chosen);
    s.newValue = 0;
    LcdMenu_writeText(me, 4, 1, "Press OK to continue");
}

// The chain position chosen: the node takes it (a node already there takes the node's old position).
void confirmPosition(LcdMenu* me, EditorState& s) {
    LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_CHANGED);
    // No position chosen keeps the one the node has (a node to change); a node without one stores nothing, as
    // a node outside the chain would be half configured.
    if (s.newValue > 0) position = static_cast<int>(s.newValue);
    if (!isPosition(position) || !isNode(node)) {
        editingRows(me, s);
        LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_CHANGED);
        return;
    }
    FloorNodeEntry& edited = entry(node);
    if (edited.flrNo == selectedFloor && edited.flrSi == selectedSide && edited.flrOrdr == position) {
        s.editMode = 0;
        s.item = selectedFloor;
        s.newValue = 0;
        return;
    }
    // A node never serves two floors or sides: one that serves another is not taken over.
    if (edited.flrNo != 0 && (edited.flrNo != selectedFloor || edited.flrSi != selectedSide)) {
        LcdMenu_trace(me, "Floor node %d serves floor %d side %d", TRACE_LEVEL, node, edited.flrNo, edited.flrSi);
        editingRows(me, s);
        LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_ACCEPTED);
        return;
    }
    for (int n = FIRST_NODE; n <= LAST_NODE; ++n) {
        if (n != node && entry(n).flrOrdr == position) entry(n).flrOrdr = edited.flrOrdr;
    }
    edited.flrOrdr = static_cast<int8_t>(position);
    edited.flrNo = selectedFloor;
    edited.flrSi = selectedSide;
    rebuildChain();
    me->paramsChanged = 1;
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    editingRows(me, s);
}

EditorKeyResult chooseKey(LcdMenu* me, EditorState& s, uint32_t key) {
    switch (key) {
        // Up and Down: the next choice
        case keyUp:
        case keyDown:
            stepChoice(s, key == keyUp ? 1 : -1);
            LcdMenu_writeLine(me, 3, 1, "New=%d", static_cast<int>(s.newValue));
            break;
        // ESC: back to the floor, drawn by the next ESC
        case keyEsc:
            s.editMode = 0;
            s.item = selectedFloor;
            LcdMenu_writeLine(me, 1, 1, "%s", "Press Esc again");
            LcdMenu_writeText(me, 2, 1, TXT_BLANK_LINE);
            LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
            return EditorKeyResult::DRAWN;
        // OK: the choice is taken
        case keyOk:
            if (choosesNode(s)) {
                confirmNode(me, s);
            } else {
                confirmPosition(me, s);
            }
            return EditorKeyResult::DRAWN;
        default:
            break;
    }
    editingRows(me, s);
    return EditorKeyResult::DRAWN;
}

// The editor is left: the chain is compacted once more and 6.4.1 is the first item of the next visit.
void leaveFloorNodes(LcdMenu* me) {
    mode = MODE_ADD_CHANGE;
    prepareAddChange(me, state);
    LcdMenu_editDone(me);
}

constexpr EditorItem heading(int8_t code, const char* word, const char* number, const char* subMenu, const char* title,
                             int8_t next, int8_t prev, int8_t enter, int8_t back,
                             int8_t (*prepare)(LcdMenu*, EditorState&)) {
    EditorItem item{};
    item.code = code;
    item.number = number;
    item.title = title;
    item.nextItem = next;
    item.prevItem = prev;
    item.enterItem = enter;
    item.backItem = back;
    item.menuWord = word;
    item.subMenu = subMenu;
    item.prepare = prepare;
    return item;
}
// An item with no heading view: it draws its own rows.
constexpr EditorItem screen(int8_t code, int8_t next, int8_t prev, int8_t enter,
                            int8_t (*prepare)(LcdMenu*, EditorState&), bool chooses = false) {
    EditorItem item = heading(code, nullptr, nullptr, nullptr, nullptr, next, prev, enter, 0, prepare);
    item.number = nullptr;
    item.stepValue = 1;
    if (chooses) {
        item.valueKey = chooseKey;
        item.valueRows = editingRows;
    }
    return item;
}

template <int8_t... Floor>
constexpr auto floorItems(std::integer_sequence<int8_t, Floor...>) {
    return std::array<EditorItem, sizeof...(Floor)>{screen(Floor + 1, 0, 0, SIDE_MAIN_SCREEN, prepareFloor)...};
}
constexpr auto FLOOR_ITEMS = floorItems(std::make_integer_sequence<int8_t, LAST_SPECIAL_FLOOR>());

constexpr EditorItem OTHER_ITEMS[] = {
    heading(ADD_CHANGE, "Advanced", "6.4.1", "Floor", "Add/change", DELETE, ADD_SPECIAL, 1, 0, prepareAddChange),
    heading(DELETE, "Advanced", "6.4.2", "Floor", "Delete", ADD_SPECIAL, ADD_CHANGE, DELETE_NODE, 0, prepareDelete),
    heading(DELETE_NODE, "Floor", "6.4.2.1", "Delete", "Node / floors", DELETE_ALL, DELETE_ALL, DELETE_MODE, DELETE,
            nullptr),
    heading(DELETE_ALL, "Floor", "6.4.2.2", "Delete", "ALL nodes", DELETE_NODE, DELETE_NODE, DELETE_ALL_NOW, DELETE,
            nullptr),
    screen(DELETE_ALL_NOW, 0, 0, 0, deleteAll),
    heading(DELETED_ALL, nullptr, nullptr, nullptr, nullptr, DELETE_ALL, DELETE_ALL, DELETED_ALL, DELETE, nullptr),
    heading(ADD_SPECIAL, "Advanced", "6.4.3", "Floor", "Add special", ADD_CHANGE, DELETE, SPECIAL_MODE, 0, nullptr),
    screen(DELETE_MODE, 0, 0, 0, enterDeleteMode),
    screen(SPECIAL_MODE, 0, 0, 0, enterSpecialMode),
    screen(SIDE_MAIN_SCREEN, 0, 0, 0, prepareSide, true),
    screen(SIDE_SECOND_SCREEN, 0, 0, 0, prepareSide, true),
    screen(CHANGE_POSITION, 0, 0, 0, prepareChangePosition, true),
    screen(ADD_POSITION, 0, 0, 0, prepareAddPosition, true),
    screen(SPECIAL_POSITION, SPECIAL_POSITION, SPECIAL_POSITION, 0, prepareSpecialPosition, true),
    screen(DELETE_QUESTION, DELETE_QUESTION, DELETE_QUESTION, DELETE_DONE, prepareDeleteQuestion),
    screen(DELETE_DONE, DELETE_DONE, DELETE_DONE, 0, deleteNode),
};

constexpr auto joinItems() {
    std::array<EditorItem, FLOOR_ITEMS.size() + std::size(OTHER_ITEMS)> items{};
    size_t i = 0;
    for (const EditorItem& item : FLOOR_ITEMS) items[i++] = item;
    for (const EditorItem& item : OTHER_ITEMS) items[i++] = item;
    return items;
}
constexpr auto ITEMS = joinItems();

const Editor EDITOR{.state = &state,
                    .items = ITEMS.data(),
                    .itemCount = ITEMS.size(),
                    .initialItem = ADD_CHANGE,
                    .menuWord = "Advanced",
                    .subMenu = "Floor",
                    .outOfService = true,
                    .leave = leaveFloorNodes};

}  // namespace

void LcdMenu_floorNodeEditor(LcdMenu* me, uint32_t key) {
    // A floor shown again after its editing ended still has the targets of the position item: OK on it only
    // draws the floor, which sets the floor's own targets.
    if (state.editMode == 0 && key == keyOk && state.enterItem == 0 && state.item >= 1 &&
        state.item <= LAST_SPECIAL_FLOOR) {
        state.enterItem = state.item;
    }
    LcdMenu_runEditor(me, EDITOR, key);
}
