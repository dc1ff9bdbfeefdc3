// Sub-pages 6.5.2 Signals and 6.5.3 No of Cabin I/O PCB: the electrical type of every extra input, the
// common of the extra outputs and signal groups, the group input wiring, and the number of cabin I/O boards.
#include <cstdint>
#include <iterator>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuItemRows.h"
#include "controller/menu/LcdMenuParamFields.h"

using namespace lcdmenu;

namespace {

// Item codes: the groups, then the terminals of each group from its first code on.
enum SignalItem : int8_t {
    // Items that step among each other have consecutive codes, because the place functions below
    // pass ringNext and ringPrev only the first and last code of the range. A new terminal
    // therefore extends its range at the end, and the last code in the matching place function
    // grows with it.
    INPUTS = 1,
    OUTPUTS = 2,
    GROUP_WIRING = 3,
    CONTROL_INPUTS = 11,
    CABIN_INPUTS = 12,
    FLOOR_INPUTS = 13,
    CABIN_OUTPUTS = 21,
    FLOOR_OUTPUTS = 22,
    TRAVEL_DIRECTION = 23,
    NEXT_DIRECTION = 24,
    ARRIVAL = 25,
    FIRST_CONTROL_INPUT = 51,  // 51..55
    FIRST_CABIN_INPUT = 61,    // 61..68
    FIRST_FLOOR_INPUT = 71,    // 71, 72
    FIRST_CABIN_OUTPUT = 81,   // 81..91
    FIRST_FLOOR_OUTPUT = 95,   // 95, 96
};
constexpr int8_t BOARDS = 20;

constexpr const char* IO = "IN/OUT-puts";
constexpr const char* SIGNALS = "Signals";
constexpr const char* INPUT_WORD = "Inputs NO/NC/IMPULS ";
constexpr const char* OUTPUT_WORD = "Outputs Common +/-  ";
constexpr const char* INPUT_LEGEND = "NC=0, NO=1, Impuls=2";
constexpr const char* OUTPUT_LEGEND = "Common+ = 1,   - = 0";
// Upper bound of an input type; the three values 0, 1 and 2 are those INPUT_LEGEND explains to the
// user.
constexpr double IMPULSE = 2;

// The current item lives here between two key calls, not in LcdMenu, so every menu object that
// runs this editor shares it.
EditorState signalsState{.item = INPUTS};
EditorState boardsState{.item = BOARDS};

// NOTE: a heading's number carries one trailing blank where its row is the menu word and the number in 19
// columns, padded to 20.
constexpr ItemPlace top(const char* number, int8_t code) {
    // The last field is 0 where deeper places name the group they belong to: these three items are
    // the top of the page and step among codes 1..3.
    return {IO, number, SIGNALS, ringNext(code, INPUTS, GROUP_WIRING), ringPrev(code, INPUTS, GROUP_WIRING), 0};
}
constexpr ItemPlace inputGroup(const char* number, int8_t code) {
    // Each level moves the heading words up by one: the top items pair IO with SIGNALS, this one
    // SIGNALS with INPUT_WORD, and the terminals INPUT_WORD with the name of their node.
    return {SIGNALS,
            number,
            INPUT_WORD,
            ringNext(code, CONTROL_INPUTS, FLOOR_INPUTS),
            ringPrev(code, CONTROL_INPUTS, FLOOR_INPUTS),
            INPUTS};
}
constexpr ItemPlace outputGroup(const char* number, int8_t code) {
    return {
        SIGNALS, number, OUTPUT_WORD, ringNext(code, CABIN_OUTPUTS, ARRIVAL), ringPrev(code, CABIN_OUTPUTS, ARRIVAL),
        OUTPUTS};
}
// Terminal `code` of the ring first..last under `group`.
constexpr ItemPlace terminal(const char* word, const char* subMenu, int8_t code, int8_t first, int8_t last,
                             int8_t group) {
    // For cabinInput(2) this gets code 63 with first 61 and last 68, so stepping stays within the
    // eight cabin inputs, and group 12, the item that opens the list.
    return {word, "", subMenu, ringNext(code, first, last), ringPrev(code, first, last), group};
}
constexpr ItemPlace controlInput(int8_t k) {
    // k counts from 0 while the display text counts from 1: k = 2 is code 53, shown as "no 3".
    return terminal(INPUT_WORD, "Control node input", FIRST_CONTROL_INPUT + k, FIRST_CONTROL_INPUT,
                    FIRST_CONTROL_INPUT + 4, CONTROL_INPUTS);
}
constexpr ItemPlace cabinInput(int8_t k) {
    return terminal(INPUT_WORD, "Cabin node input", FIRST_CABIN_INPUT + k, FIRST_CABIN_INPUT, FIRST_CABIN_INPUT + 7,
                    CABIN_INPUTS);
}
constexpr ItemPlace floorInput(int8_t k) {
    return terminal(INPUT_WORD, "Floor node input", FIRST_FLOOR_INPUT + k, FIRST_FLOOR_INPUT, FIRST_FLOOR_INPUT + 1,
                    FLOOR_INPUTS);
}
constexpr ItemPlace cabinOutput(int8_t k) {
    // The offset 10 is the last k, not the number of outputs: eleven outputs take k = 0..10 and
    // codes 81..91.
    return terminal(OUTPUT_WORD, "Cabin node output", FIRST_CABIN_OUTPUT + k, FIRST_CABIN_OUTPUT,
                    FIRST_CABIN_OUTPUT + 10, CABIN_OUTPUTS);
}
constexpr ItemPlace floorOutput(int8_t k) {
    return terminal(OUTPUT_WORD, "Floor node output", FIRST_FLOOR_OUTPUT + k, FIRST_FLOOR_OUTPUT,
                    FIRST_FLOOR_OUTPUT + 1, FLOOR_OUTPUTS);
}

// The floor-node output group shows its title as it stands, not padded: the row ends behind it.
constexpr const char* FLOOR_OUTPUT_TITLE = "Floor node output";
int8_t showFloorOutputTitle(LcdMenu* me, EditorState&) {
    LcdMenu_writeText(me, 3, 1, FLOOR_OUTPUT_TITLE);
    return 0;
}
constexpr EditorItem floorOutputGroup() {
    // Built like the other groups and then given a prepare function, which makes this the one item
    // of the table whose title is written by code of this file.
    EditorItem item =
        groupItem(FLOOR_OUTPUTS, outputGroup("6.5.2.2.2 ", FLOOR_OUTPUTS), FLOOR_OUTPUT_TITLE, FIRST_FLOOR_OUTPUT);
    item.prepare = showFloorOutputTitle;
    return item;
}

template <auto Field>
constexpr ItemValue inputType() {
    // Field is a member pointer fixed at compile time, so loadField and storeField are
    // instantiated for the same member and a table row needs no code of its own. The type runs
    // from 0 to 2.
    return {0, IMPULSE, loadField<Field>, storeField<Field>, INPUT_LEGEND};
}
template <int Index>
constexpr ItemValue cabinInputType() {
    // The cabin types are elements of the array SgnCb, hence the pair of member and index. Index
    // has to equal the k given to cabinInput in the same row, or the label would stand beside
    // another terminal's value.
    return {0, IMPULSE, loadElement<&StoreParam::SgnCb, Index>, storeElement<&StoreParam::SgnCb, Index>, INPUT_LEGEND};
}
template <auto Field>
constexpr ItemValue common(const char* legend = OUTPUT_LEGEND) {
    // Two values, 0 and 1. The legend is a parameter because the group wiring asks a yes/no
    // question and the floor outputs repeat their heading word instead.
    return {0, 1, loadField<Field>, storeField<Field>, legend};
}
template <int Index>
constexpr ItemValue cabinCommon() {
    return {0, 1, loadElement<&StoreParam::ExOCb, Index>, storeElement<&StoreParam::ExOCb, Index>, OUTPUT_LEGEND};
}

// A row names its code twice, once for the item and once for its place, and the two must agree. A
// group row ends with the first item below it, so the way to the type at P206:9 is 1, 11, 51, then
// on through the ring to 53.
const EditorItem SIGNAL_ITEMS[] = {
    groupItem(INPUTS, top("6.5.2.1 ", INPUTS), INPUT_WORD, CONTROL_INPUTS),
    groupItem(OUTPUTS, top("6.5.2.2 ", OUTPUTS), OUTPUT_WORD, CABIN_OUTPUTS),
    valueItem(GROUP_WIRING, top("6.5.2.3 ", GROUP_WIRING), "Common P4:3 Group   ",
              common<&StoreParam::grpEXIN1>("0=No   1=Yes")),
    groupItem(CONTROL_INPUTS, inputGroup("6.5.2.1.1 ", CONTROL_INPUTS), "Control node input", FIRST_CONTROL_INPUT),
    groupItem(CABIN_INPUTS, inputGroup("6.5.2.1.2 ", CABIN_INPUTS), "Cabin node input", FIRST_CABIN_INPUT),
    groupItem(FLOOR_INPUTS, inputGroup("6.5.2.1.3 ", FLOOR_INPUTS), "Floor node input", FIRST_FLOOR_INPUT),
    groupItem(CABIN_OUTPUTS, outputGroup("6.5.2.2.1 ", CABIN_OUTPUTS), "Cabin node output", FIRST_CABIN_OUTPUT),
    floorOutputGroup(),
    valueItem(TRAVEL_DIRECTION, outputGroup("6.5.2.2.3 ", TRAVEL_DIRECTION), "Travel dir. cabin",
              common<&StoreParam::MvDir>()),
    valueItem(NEXT_DIRECTION, outputGroup("6.5.2.2.4 ", NEXT_DIRECTION), "Next trvl dir arrows",
              common<&StoreParam::DrSgn>()),
    valueItem(ARRIVAL, outputGroup("6.5.2.2.5 ", ARRIVAL), "Arrival signal", common<&StoreParam::ArrSgn>()),
    valueItem(FIRST_CONTROL_INPUT + 0, controlInput(0), "no 1 at P206:11", inputType<&StoreParam::SgnCtrl1>()),
    valueItem(FIRST_CONTROL_INPUT + 1, controlInput(1), "no 2 at P206:13", inputType<&StoreParam::SgnCtrl2>()),
    valueItem(FIRST_CONTROL_INPUT + 2, controlInput(2), "no 3 at P206:9", inputType<&StoreParam::SgnCtrl3>()),
    valueItem(FIRST_CONTROL_INPUT + 3, controlInput(3), "no 4 at P206:10", inputType<&StoreParam::SgnCtrl4>()),
    valueItem(FIRST_CONTROL_INPUT + 4, controlInput(4), "no 5 at P206:20", inputType<&StoreParam::SgnCtrl5>()),
    valueItem(FIRST_CABIN_INPUT + 0, cabinInput(0), "no 1 at X50:11", cabinInputType<0>()),
    valueItem(FIRST_CABIN_INPUT + 1, cabinInput(1), "no 2 at X50:12", cabinInputType<1>()),
    valueItem(FIRST_CABIN_INPUT + 2, cabinInput(2), "no 3 at X51:11", cabinInputType<2>()),
    valueItem(FIRST_CABIN_INPUT + 3, cabinInput(3), "no 4 at X51:12", cabinInputType<3>()),
    valueItem(FIRST_CABIN_INPUT + 4, cabinInput(4), "no 5 at X55:15", cabinInputType<4>()),
    valueItem(FIRST_CABIN_INPUT + 5, cabinInput(5), "no 6 at X55:16", cabinInputType<5>()),
    valueItem(FIRST_CABIN_INPUT + 6, cabinInput(6), "no 7 at X55:17", cabinInputType<6>()),
    valueItem(FIRST_CABIN_INPUT + 7, cabinInput(7), "no 8 at X55:18", cabinInputType<7>()),
    valueItem(FIRST_FLOOR_INPUT + 0, floorInput(0), "at terminal P4:3", inputType<&StoreParam::Sgn1Fl>()),
    valueItem(FIRST_FLOOR_INPUT + 1, floorInput(1), "at terminal P4:4", inputType<&StoreParam::Sgn2Fl>()),
    valueItem(FIRST_CABIN_OUTPUT + 0, cabinOutput(0), "no 1 at X50:13", cabinCommon<0>()),
    valueItem(FIRST_CABIN_OUTPUT + 1, cabinOutput(1), "no 2 at X50:14", cabinCommon<1>()),
    valueItem(FIRST_CABIN_OUTPUT + 2, cabinOutput(2), "no 3 at X51:13", cabinCommon<2>()),
    valueItem(FIRST_CABIN_OUTPUT + 3, cabinOutput(3), "no 4 at X51:14", cabinCommon<3>()),
    valueItem(FIRST_CABIN_OUTPUT + 4, cabinOutput(4), "no 5 at X55:11", cabinCommon<4>()),
    valueItem(FIRST_CABIN_OUTPUT + 5, cabinOutput(5), "no 6 at X55:12", cabinCommon<5>()),
    valueItem(FIRST_CABIN_OUTPUT + 6, cabinOutput(6), "no 7 at X55:13", cabinCommon<6>()),
    valueItem(FIRST_CABIN_OUTPUT + 7, cabinOutput(7), "no 8 at X55:14", cabinCommon<7>()),
    valueItem(FIRST_CABIN_OUTPUT + 8, cabinOutput(8), "no 9 at X55:5", cabinCommon<8>()),
    valueItem(FIRST_CABIN_OUTPUT + 9, cabinOutput(9), "no 10 at X55:6", cabinCommon<9>()),
    valueItem(FIRST_CABIN_OUTPUT + 10, cabinOutput(10), "no 11 at X55:7", cabinCommon<10>()),
    // The floor outputs have no legend: the value view keeps the heading's row 1.
    valueItem(FIRST_FLOOR_OUTPUT + 0, floorOutput(0), "at terminal P4:8", common<&StoreParam::ExO1Fl>(OUTPUT_WORD)),
    valueItem(FIRST_FLOOR_OUTPUT + 1, floorOutput(1), "at terminal P4:9", common<&StoreParam::ExO2Fl>(OUTPUT_WORD)),
};

// Next and previous are both BOARDS, so the single item steps to itself. The count is limited to 1
// or 2.
const EditorItem BOARD_ITEMS[] = {
    valueItem(BOARDS, {IO, "6.5.3.1 ", "No of Cabin I/O PCB ", BOARDS, BOARDS, 0}, "Change no of I/O PCB",
              {1, 2, loadField<&StoreParam::CabIOPr>, storeField<&StoreParam::CabIOPr>, "Change no of I/O PCB"}),
};

// The object is constant and reaches the changing state through a pointer. initialItem repeats the
// item with which signalsState starts, so the two are changed together; itemCount follows the
// table by itself.
const Editor SIGNALS_EDITOR{.state = &signalsState,
                            .items = SIGNAL_ITEMS,
                            .itemCount = std::size(SIGNAL_ITEMS),
                            .initialItem = INPUTS,
                            .menuWord = IO,
                            .subMenu = SIGNALS,
                            .compareWithActual = true};
// Separate state and table mean that moving through the signals leaves the board editor's item
// alone, and the other way round.
const Editor BOARDS_EDITOR{.state = &boardsState,
                           .items = BOARD_ITEMS,
                           .itemCount = std::size(BOARD_ITEMS),
                           .initialItem = BOARDS,
                           .menuWord = IO,
                           .subMenu = "",
                           .compareWithActual = true,
                           .keepItemOnLeave = true};

}  // namespace

void LcdMenu_signalsEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, SIGNALS_EDITOR, key); }
void LcdMenu_ioBoardCountEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, BOARDS_EDITOR, key); }
