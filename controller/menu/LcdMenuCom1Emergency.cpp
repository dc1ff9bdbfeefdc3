// Settings pages 5.3 "COM1 Function" (neither function can be set up: "Programs" has none, "No function"
// silences the trace) and 5.4 "Emerg.equip" (alarm forward time and manual alarm reset).
#include <iterator>

#include "controller/menu/LcdMenuSettingsEditors.h"
#include "controller/system/HostServices.h"

using namespace lcdmenu;

namespace {

constexpr int8_t PROGRAMS = 1;
constexpr int8_t NO_FUNCTION = 2;
constexpr uint8_t DEBUG_LEVEL_NO_FUNCTION = 0;
constexpr uint8_t DRIVE_PRINTOUT_OFF = 0;
constexpr int8_t FORWARD_TIME = 10;
constexpr int8_t MANUAL_RESET = 20;

constexpr auto PARAMS = EditorStoreFlag::PARAMS;

constexpr EditorItem COM1_ITEMS[] = {
    {PROGRAMS, "5.3.1", "Programs", NO_FUNCTION, NO_FUNCTION, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, PARAMS,
     nullptr},
    {NO_FUNCTION, "5.3.2", "No function", PROGRAMS, PROGRAMS, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, PARAMS,
     nullptr},
};

constexpr EditorItem EMERGENCY_ITEMS[] = {
    {FORWARD_TIME, "5.4.1", "Alarm forward time", MANUAL_RESET, MANUAL_RESET, 0, 0, 1, 60, 1, 0, nullptr, 0,
     loadParam<&StoreParam::alrmFrwTm>, storeParamField<&StoreParam::alrmFrwTm>, PARAMS, nullptr},
    {MANUAL_RESET, "5.4.2", "Manual Alarm Reset  ", FORWARD_TIME, FORWARD_TIME, 0, 0, 0, 1, 1, 0, nullptr, 0,
     loadParam<&StoreParam::AlrmFwRel>, storeParamField<&StoreParam::AlrmFwRel>, PARAMS, nullptr},
};

EditorState com1State{PROGRAMS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
EditorState emergencyState{FORWARD_TIME, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr Editor COM1{&com1State,
                      COM1_ITEMS,
                      std::size(COM1_ITEMS),
                      PROGRAMS,
                      "Settings",
                      "COM1 Function",
                      EditorKind::STANDARD,
                      false,
                      false,
                      false,
                      false};
constexpr Editor EMERGENCY{&emergencyState,
                           EMERGENCY_ITEMS,
                           std::size(EMERGENCY_ITEMS),
                           FORWARD_TIME,
                           "Settings",
                           "Emerg.equip",
                           EditorKind::STANDARD,
                           false,
                           false,
                           false,
                           true};

}  // namespace

// The items have no value: OK runs the item's function, again at every further OK, and ESC leaves.
void editCom1Function(LcdMenu* me, uint32_t key) {
    if (com1State.editMode == 0 && key != keyOk) {
        LcdMenu_runEditor(me, COM1, key);
        return;
    }
    com1State.editMode = 1;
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
