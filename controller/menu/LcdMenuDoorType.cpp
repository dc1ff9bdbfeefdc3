// Advanced page 6.2 "Doors": the door types of the main and the second side of the car. Storing a type also
// sets which doors stay open when parked and, with a swing door and a car door on both sides, the door open
// sequence. The elevator is out of group service while the editor is open.
#include <iterator>

#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenuSettingsEditors.h"

using namespace lcdmenu;

namespace {

constexpr int8_t MAIN_DOOR = 1;    // 6.2.1
constexpr int8_t SECOND_DOOR = 2;  // 6.2.2
constexpr int8_t OPEN_SEQUENCE_BOTH_SWING = 2;
// kpDrOp: the sides kept open when parked.
constexpr uint32_t PARK_SECOND = 0;
constexpr uint32_t PARK_MAIN = 1;
constexpr uint32_t PARK_BOTH = 2;
constexpr uint32_t PARK_NONE = 3;

const char* const DOOR_TYPES[] = {
#define DOOR_TYPE(name, editor, mainInfo, secondInfo, ...) editor,
#include "controller/car/DoorTypes.def"
};

// The park and sequence settings that follow from the two door types.
void deriveDoorSettings() {
    const bool main = DoorType_parksOpen(storeParam.DrR);
    const bool second = DoorType_parksOpen(storeParam.DrL);
    if (main && second) {
        storeParam.kpDrOp = PARK_BOTH;
        storeParam.DrSelctv = OPEN_SEQUENCE_BOTH_SWING;
    } else {
        storeParam.kpDrOp = main ? PARK_MAIN : second ? PARK_SECOND : PARK_NONE;
    }
}

template <auto Field>
bool storeDoorType(LcdMenu* me, double value) {
    storeParamField<Field>(me, value);
    deriveDoorSettings();
    return true;
}

constexpr EditorItem ITEMS[] = {
    {MAIN_DOOR, "6.2.1", "The main door", SECOND_DOOR, SECOND_DOOR, 0, 0, DOOR_TYPE_NONE, LAST_DOOR_TYPE, 1, 0,
     DOOR_TYPES, std::size(DOOR_TYPES), loadParam<&StoreParam::DrR>, storeDoorType<&StoreParam::DrR>,
     EditorStoreFlag::PARAMS, nullptr},
    {SECOND_DOOR, "6.2.2", "The 2nd door", MAIN_DOOR, MAIN_DOOR, 0, 0, DOOR_TYPE_NONE, LAST_DOOR_TYPE, 1, 0, DOOR_TYPES,
     std::size(DOOR_TYPES), loadParam<&StoreParam::DrL>, storeDoorType<&StoreParam::DrL>, EditorStoreFlag::PARAMS,
     nullptr},
};

EditorState state{MAIN_DOOR, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr Editor EDITOR{
    &state, ITEMS, std::size(ITEMS), MAIN_DOOR, "Advanced", "Doors", EditorKind::STANDARD, false, true, true, true};

}  // namespace

void LcdMenu_doorTypeEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EDITOR, key); }
