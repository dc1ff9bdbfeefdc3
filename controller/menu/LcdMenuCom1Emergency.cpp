// Settings pages 5.3 "COM1 Function" (neither function can be set up: "Programs" has none, "No function"
// silences the trace) and 5.4 "Emerg.equip" (alarm forward time and manual alarm reset).
#include <iterator>

#include "controller/menu/LcdMenuSettingsEditors.h"
#include "controller/system/HostServices.h"

using namespace lcdmenu;

namespace {

// An item code is what the editor state holds and what the neighbour fields of the tables below
// refer to, so changing a code here moves every reference with it.
constexpr int8_t PROGRAMS = 1;
constexpr int8_t NO_FUNCTION = 2;
constexpr uint8_t DEBUG_LEVEL_NO_FUNCTION = 0;
constexpr uint8_t DRIVE_PRINTOUT_OFF = 0;
constexpr int8_t FORWARD_TIME = 10;
constexpr int8_t MANUAL_RESET = 20;

// Each item names the other as both next and previous, so a step in either direction alternates
// between the two. Neither has a load or store function; editCom1Function acts on them instead.
constexpr EditorItem COM1_ITEMS[] = {
    {.code = PROGRAMS, .number = "5.3.1", .title = "Programs", .nextItem = NO_FUNCTION, .prevItem = NO_FUNCTION},
    {.code = NO_FUNCTION, .number = "5.3.2", .title = "No function", .nextItem = PROGRAMS, .prevItem = PROGRAMS},
};

// The parameter is bound as a template argument, so each item reads and writes one member of the
// stored parameters. The forward time runs from 1 to 60 in steps of 1 and can't be set to 0.
constexpr EditorItem EMERGENCY_ITEMS[] = {
    {.code = FORWARD_TIME,
     .number = "5.4.1",
     .title = "Alarm forward time",
     .nextItem = MANUAL_RESET,
     .prevItem = MANUAL_RESET,
     .minValue = 1,
     .maxValue = 60,
     .stepValue = 1,
     .load = loadParam<&StoreParam::alrmFrwTm>,
     .store = storeParamField<&StoreParam::alrmFrwTm>},
    {.code = MANUAL_RESET,
     .number = "5.4.2",
     .title = "Manual Alarm Reset  ",
     .nextItem = FORWARD_TIME,
     .prevItem = FORWARD_TIME,
     .maxValue = 1,
     .stepValue = 1,
     .load = loadParam<&StoreParam::AlrmFwRel>,
     .store = storeParamField<&StoreParam::AlrmFwRel>},
};

// Shared by the common editor, through COM1, and by editCom1Function, which reads the selected
// item from it and switches editMode itself.
EditorState com1State{.item = PROGRAMS};
EditorState emergencyState{.item = FORWARD_TIME};

constexpr Editor COM1{.state = &com1State,
                      .items = COM1_ITEMS,
                      .itemCount = std::size(COM1_ITEMS),
                      .initialItem = PROGRAMS,
                      .menuWord = "Settings",
                      .subMenu = "COM1 Function"};
constexpr Editor EMERGENCY{.state = &emergencyState,
                           .items = EMERGENCY_ITEMS,
                           .itemCount = std::size(EMERGENCY_ITEMS),
                           .initialItem = FORWARD_TIME,
                           .menuWord = "Settings",
                           .subMenu = "Emerg.equip",
                           .keepItemOnLeave = true};

}  // namespace

// The items have no value: OK runs the item's function, again at every further OK, and ESC leaves.
void editCom1Function(LcdMenu* me, uint32_t key) {
    // The first OK falls through to the code below and runs the item's function in the same call.
    // From then on editMode is 1 and the common editor gets no key, so the item can't change under
    // its result.
    if (com1State.editMode == 0 && key != keyOk) {
        LcdMenu_runEditor(me, COM1, key);
        return;
    }
    com1State.editMode = 1;
    // Both fields must go back before leaving: with editMode still 1, the first draw of the next
    // visit would match no branch and show nothing.
    if (key == keyEsc) {
        com1State.item = PROGRAMS;
        com1State.editMode = 0;
        LcdMenu_editDone(me);
    } else if (key == keyOk && com1State.item == NO_FUNCTION) {
        LcdMenu_writeLine(me, 3, 1, "%s", "No function on COM1");
        me->debugLevel = DEBUG_LEVEL_NO_FUNCTION;
        PlatformSetDrivePrintout(DRIVE_PRINTOUT_OFF);
    } else if (key == keyOk) {
        LcdMenu_writeLine(me, 3, 1, "%s", "No programs exist");
    }
}

void editEmergencyEquipment(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EMERGENCY, key); }
