// Sub-page 6.5.1 Extra: the input or output function carried by every extra terminal of the control node,
// the cabin node and the floor nodes in use.
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuItemRows.h"
#include "controller/menu/LcdMenuParamFields.h"

using namespace lcdmenu;

namespace {

enum AssignItem : int8_t {
    CONTROL_INPUTS = 10,   // terminals 11..15
    CONTROL_OUTPUTS = 20,  // 21..24
    CABIN_INPUTS = 30,     // 31..38
    CABIN_OUTPUTS = 40,    // 41..48
    FLOOR_INPUTS = 50,     // 51, 52 of the node shown
    FLOOR_INPUT_1 = 51,
    FLOOR_INPUT_2 = 52,
    FLOOR_INPUT_NEXT = 53,   // the next node's terminal 1
    FLOOR_INPUT_PREV = 54,   // the previous node's terminal 2
    FLOOR_INPUT_FIRST = 55,  // the first node's terminal 1
    FLOOR_OUTPUTS = 90,      // 91, 92 of the node shown
    FLOOR_OUTPUT_1 = 91,
    FLOOR_OUTPUT_2 = 92,
    FLOOR_OUTPUT_NEXT = 93,
    FLOOR_OUTPUT_PREV = 94,
    FLOOR_OUTPUT_FIRST = 95,
};

constexpr const char* IO = "IN/OUT-puts";
constexpr const char* EXTRA = "Extra";
constexpr int FIRST_NODE = 1;
constexpr int LAST_NODE = FLOOR_NODE_ENTRIES - 1;

EditorState state{.item = CONTROL_INPUTS};
int node = 0;  // the floor node shown by the floor-node terminals

template <size_t Rows, size_t... Row>
constexpr std::array<const char*, Rows> rowPointers(char (&table)[Rows][FUNCTION_NAME_SIZE],
                                                    std::index_sequence<Row...>) {
    return {table[Row]...};
}
// The name rows as the item editor's value texts; a code without a row shows its number.
constexpr std::array<const char*, INPUT_FUNCTION_COUNT> INPUT_NAMES =
    rowPointers(inputFunctionNames, std::make_index_sequence<INPUT_FUNCTION_COUNT>());
constexpr std::array<const char*, OUTPUT_FUNCTION_COUNT> OUTPUT_NAMES =
    rowPointers(outputFunctionNames, std::make_index_sequence<OUTPUT_FUNCTION_COUNT>());

bool isNode(int n) { return n >= FIRST_NODE && n <= LAST_NODE; }

// Terminal 1 or 2 of the node shown: element 2n - 1 or 2n of a floor-node table.
template <auto Array, int Terminal>
double loadNodeTerminal(const LcdMenu*) {
    return isNode(node) ? static_cast<double>((storeParam.*Array)[2 * node - 2 + Terminal]) : 0.0;
}
template <auto Array, int Terminal>
bool storeNodeTerminal(LcdMenu*, double value) {
    if (!isNode(node)) return false;
    (storeParam.*Array)[2 * node - 2 + Terminal] = static_cast<int32_t>(value);
    return true;
}

// The node shown after a walk; the group item again when no node is in use.
int8_t showNode(int found, int8_t terminal, int8_t group) {
    node = found;
    return isNode(node) ? terminal : group;
}
template <int8_t Terminal, int8_t Group>
int8_t firstNode(LcdMenu* me, EditorState&) {
    return showNode(firstFlaggedEntry(me), Terminal, Group);
}
template <int8_t Terminal, int8_t Group>
int8_t nextNode(LcdMenu* me, EditorState&) {
    return showNode(nextFlaggedEntry(me, node), Terminal, Group);
}
template <int8_t Terminal, int8_t Group>
int8_t prevNode(LcdMenu* me, EditorState&) {
    return showNode(prevFlaggedEntry(me, node), Terminal, Group);
}

// Row 2 of a floor-node terminal: the node's floor and side and the terminal's number.
int8_t drawNodeTerminal(LcdMenu* me, int terminal, int8_t group) {
    if (!isNode(node)) return group;
    const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
    LcdMenu_writeLine(me, 2, 1, "Floor %d side %d  no:%d", entry.flrNo, entry.flrSi != 0 ? 1 : 2, terminal);
    return 0;
}
template <int Terminal, int8_t Group>
int8_t prepareNodeTerminal(LcdMenu* me, EditorState&) {
    return drawNodeTerminal(me, Terminal, Group);
}

// Value view of a floor-node terminal: the node's name, the terminal and its name, and the stored function.
template <int Terminal, bool Input>
void nodeTerminalRows(LcdMenu* me, const EditorState& s) {
    static constexpr const char* TERMINALS[] = {"P4:3", "P4:4", "P4:8", "P4:9"};
    char name[4];
    std::snprintf(name, sizeof name, "A%-2d", node);
    LcdMenu_writeLine(me, 1, 1, "%s, I-O %d, %s", name, Terminal, TERMINALS[(Input ? 0 : 2) + Terminal - 1]);
    EditorItem text{};
    text.texts = Input ? INPUT_NAMES.data() : OUTPUT_NAMES.data();
    text.textCount = Input ? INPUT_NAMES.size() : OUTPUT_NAMES.size();
    char value[LCD_COLUMNS + 1];
    LcdMenu_formatEditorValue(text, s.actValue, value, sizeof value);
    LcdMenu_writeLine(me, 2, 1, "Act=%s", value);
}

constexpr ItemPlace group(const char* number, int8_t next, int8_t prev) { return {IO, number, EXTRA, next, prev, 0}; }
constexpr ItemPlace terminal(const char* subMenu, int8_t code, int8_t group, int8_t count) {
    return {EXTRA, "", subMenu, ringNext(code, group + 1, group + count), ringPrev(code, group + 1, group + count),
            group};
}

template <auto Array, int Element>
constexpr ItemValue inputFunction() {
    return {0,       INPUT_FUNCTION_COUNT - 1, loadElement<Array, Element>, storeElement<Array, Element>,
            nullptr, INPUT_NAMES.data(),       INPUT_NAMES.size()};
}
template <auto Array, int Element>
constexpr ItemValue outputFunction() {
    return {0,       OUTPUT_FUNCTION_COUNT - 1, loadElement<Array, Element>, storeElement<Array, Element>,
            nullptr, OUTPUT_NAMES.data(),       OUTPUT_NAMES.size()};
}
template <int K>
constexpr EditorItem controlInput(const char* title) {
    return valueItem(CONTROL_INPUTS + K, terminal("Control node input", CONTROL_INPUTS + K, CONTROL_INPUTS, 5), title,
                     inputFunction<&StoreParam::EXINCtrl, K>());
}
template <int K>
constexpr EditorItem controlOutput(const char* title) {
    return valueItem(CONTROL_OUTPUTS + K, terminal("Control node output", CONTROL_OUTPUTS + K, CONTROL_OUTPUTS, 4),
                     title, outputFunction<&StoreParam::EXOUTCtr, K>());
}
template <int K>
constexpr EditorItem cabinInput(const char* title) {
    return valueItem(CABIN_INPUTS + K, terminal("Cabin node input", CABIN_INPUTS + K, CABIN_INPUTS, 8), title,
                     inputFunction<&StoreParam::EXINCab, K>());
}
template <int K>
constexpr EditorItem cabinOutput(const char* title) {
    return valueItem(CABIN_OUTPUTS + K, terminal("Cabin node output", CABIN_OUTPUTS + K, CABIN_OUTPUTS, 8), title,
                     outputFunction<&StoreParam::EXOUTCb, K>());
}

// A floor-node terminal: Down and Up walk terminal 1, terminal 2, the next node's terminal 1 and so on.
template <int Terminal, bool Input>
constexpr EditorItem nodeTerminal() {
    constexpr int8_t groupCode = Input ? FLOOR_INPUTS : FLOOR_OUTPUTS;
    constexpr int8_t code = static_cast<int8_t>(groupCode + Terminal);
    constexpr int8_t next = Terminal == 1 ? code + 1 : groupCode + 3;
    constexpr int8_t prev = Terminal == 2 ? code - 1 : groupCode + 4;
    constexpr const char* terminals[] = {"at terminal P4:3", "at terminal P4:4", "at terminal P4:8",
                                         "at terminal P4:9"};
    const ItemPlace place{Input ? "Floor node input" : "Floor node output", "", "", next, prev, groupCode};
    ItemValue value = Input ? ItemValue{0,
                                        INPUT_FUNCTION_COUNT - 1,
                                        loadNodeTerminal<&StoreParam::EXINFlr, Terminal>,
                                        storeNodeTerminal<&StoreParam::EXINFlr, Terminal>,
                                        nullptr,
                                        INPUT_NAMES.data(),
                                        INPUT_NAMES.size()}
                            : ItemValue{0,
                                        OUTPUT_FUNCTION_COUNT - 1,
                                        loadNodeTerminal<&StoreParam::EXOUTFlr, Terminal>,
                                        storeNodeTerminal<&StoreParam::EXOUTFlr, Terminal>,
                                        nullptr,
                                        OUTPUT_NAMES.data(),
                                        OUTPUT_NAMES.size()};
    EditorItem item = valueItem(code, place, terminals[(Input ? 0 : 2) + Terminal - 1], value);
    item.prepare = prepareNodeTerminal<Terminal, groupCode>;
    item.valueRows = nodeTerminalRows<Terminal, Input>;
    return item;
}

// A step of the node walk: no heading of its own, it passes the drawing on to the terminal it finds.
constexpr EditorItem walkItem(int8_t code, int8_t (*walk)(LcdMenu*, EditorState&)) {
    EditorItem item{};
    item.code = code;
    item.prepare = walk;
    return item;
}

const EditorItem ITEMS[] = {
    groupItem(CONTROL_INPUTS, group("6.5.1.1 ", CONTROL_OUTPUTS, FLOOR_OUTPUTS), "Control node input",
              CONTROL_INPUTS + 1),
    groupItem(CONTROL_OUTPUTS, group("6.5.1.2 ", CABIN_INPUTS, CONTROL_INPUTS), "Control node output",
              CONTROL_OUTPUTS + 1),
    groupItem(CABIN_INPUTS, group("6.5.1.3 ", CABIN_OUTPUTS, CONTROL_OUTPUTS), "Cabin node input", CABIN_INPUTS + 1),
    groupItem(CABIN_OUTPUTS, group("6.5.1.4 ", FLOOR_INPUTS, CABIN_INPUTS), "Cabin node output", CABIN_OUTPUTS + 1),
    groupItem(FLOOR_INPUTS, group("6.5.1.5 ", FLOOR_OUTPUTS, CABIN_OUTPUTS), "Floor node input", FLOOR_INPUT_FIRST),
    groupItem(FLOOR_OUTPUTS, group("6.5.1.6 ", CONTROL_INPUTS, FLOOR_INPUTS), "Floor node output", FLOOR_OUTPUT_FIRST),
    controlInput<1>("no 1 at P206:11"),
    controlInput<2>("no 2 at P206:13"),
    controlInput<3>("no 3 at P206:9"),
    controlInput<4>("no 4 at P206:10"),
    controlInput<5>("no 5 at P206:20"),
    controlOutput<1>("no 1 at P206:2"),
    controlOutput<2>("no 2 at P206:4"),
    controlOutput<3>("no 3 at P206:6"),
    controlOutput<4>("no 4 at P206:8"),
    cabinInput<1>("no 1 at X50:11"),
    cabinInput<2>("no 2 at X50:12"),
    cabinInput<3>("no 3 at X51:11"),
    cabinInput<4>("no 4 at X51:12"),
    cabinInput<5>("no 5 at X55:15"),
    cabinInput<6>("no 6 at X55:16"),
    cabinInput<7>("no 7 at X55:17"),
    cabinInput<8>("no 8 at X55:18"),
    cabinOutput<1>("no 1 at X50:13"),
    cabinOutput<2>("no 2 at X50:14"),
    cabinOutput<3>("no 3 at X51:13"),
    cabinOutput<4>("no 4 at X51:14"),
    cabinOutput<5>("no 5 at X55:11"),
    cabinOutput<6>("no 6 at X55:12"),
    cabinOutput<7>("no 7 at X55:13"),
    cabinOutput<8>("no 8 at X55:14"),
    nodeTerminal<1, true>(),
    nodeTerminal<2, true>(),
    nodeTerminal<1, false>(),
    nodeTerminal<2, false>(),
    walkItem(FLOOR_INPUT_NEXT, nextNode<FLOOR_INPUT_1, FLOOR_INPUTS>),
    walkItem(FLOOR_INPUT_PREV, prevNode<FLOOR_INPUT_2, FLOOR_INPUTS>),
    walkItem(FLOOR_INPUT_FIRST, firstNode<FLOOR_INPUT_1, FLOOR_INPUTS>),
    walkItem(FLOOR_OUTPUT_NEXT, nextNode<FLOOR_OUTPUT_1, FLOOR_OUTPUTS>),
    walkItem(FLOOR_OUTPUT_PREV, prevNode<FLOOR_OUTPUT_2, FLOOR_OUTPUTS>),
    walkItem(FLOOR_OUTPUT_FIRST, firstNode<FLOOR_OUTPUT_1, FLOOR_OUTPUTS>),
};

const Editor EDITOR{.state = &state,
                    .items = ITEMS,
                    .itemCount = std::size(ITEMS),
                    .initialItem = CONTROL_INPUTS,
                    .menuWord = IO,
                    .subMenu = EXTRA,
                    .compareWithActual = true};

}  // namespace

void LcdMenu_ioAssignEditor(LcdMenu* me, uint32_t key) {
    // Down from a stored input code past the last input function (a setup file may store any) goes to the
    // last one; the editor's own step would walk down toward it one code at a time, as it does for outputs.
    const int8_t item = state.item;
    const bool inputTerminal = (item > CONTROL_INPUTS && item < CONTROL_OUTPUTS) ||
                               (item > CABIN_INPUTS && item < CABIN_OUTPUTS) || item == FLOOR_INPUT_1 ||
                               item == FLOOR_INPUT_2;
    if (state.editMode == 1 && key == keyDown && inputTerminal && state.newValue > state.maxValue) {
        state.newValue = state.maxValue + state.stepValue;
    }
    LcdMenu_runEditor(me, EDITOR, key);
}
