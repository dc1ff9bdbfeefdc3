// Advanced page 6.2 "Doors": the door types of the main and the second side of the car. Storing a type also
// sets which doors stay open when parked and, with a swing door and a car door on both sides, the door open
// sequence. The elevator is out of group service while the editor is open.
#include <iterator>

#include "controller/car/DoorCodes.h"
#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenuSettingsEditors.h"

using namespace lcdmenu;

namespace {

constexpr int8_t MAIN_DOOR = 1;    // 6.2.1
constexpr int8_t SECOND_DOOR = 2;  // 6.2.2
constexpr int8_t OPEN_SEQUENCE_BOTH_SWING = 2;

const char* const DOOR_TYPES[] = {
#define DOOR_TYPE(name, editor, mainInfo, secondInfo, ...) editor,
#include "controller/car/DoorTypes.def"
};

// The park and sequence settings that follow from the two door types.
void deriveDoorSettings() {
    const bool main = DoorType_parksOpen(storeParam.DrR);
    const bool second = DoorType_parksOpen(storeParam.DrL);
    if (main && second) {
        storeParam.kpDrOp = DOOR_SIDE_BOTH;
        storeParam.DrSelctv = OPEN_SEQUENCE_BOTH_SWING;
    } else {
        storeParam.kpDrOp = main ? DOOR_SIDE_MAIN : second ? DOOR_SIDE_SECONDARY : DOOR_SIDE_NONE;
    }
}

template <auto Field>
bool storeDoorType(LcdMenu* me, double value) {
    storeParamField<Field>(me, value);
    deriveDoorSettings();
    return true;
}

constexpr EditorItem ITEMS[] = {
    {.code = MAIN_DOOR,
     .number = "6.2.1",
     .title = "The main door",
     .nextItem = SECOND_DOOR,
     .prevItem = SECOND_DOOR,
     .minValue = DOOR_TYPE_NONE,
     .maxValue = LAST_DOOR_TYPE,
     .stepValue = 1,
     .texts = DOOR_TYPES,
     .textCount = std::size(DOOR_TYPES),
     .load = loadParam<&StoreParam::DrR>,
     .store = storeDoorType<&StoreParam::DrR>},
    {.code = SECOND_DOOR,
     .number = "6.2.2",
     .title = "The 2nd door",
     .nextItem = MAIN_DOOR,
     .prevItem = MAIN_DOOR,
     .minValue = DOOR_TYPE_NONE,
     .maxValue = LAST_DOOR_TYPE,
     .stepValue = 1,
     .texts = DOOR_TYPES,
     .textCount = std::size(DOOR_TYPES),
     .load = loadParam<&StoreParam::DrL>,
     .store = storeDoorType<&StoreParam::DrL>},
};

EditorState state{.item = MAIN_DOOR};

constexpr Editor EDITOR{.state = &state,
                        .items = ITEMS,
                        .itemCount = std::size(ITEMS),
                        .initialItem = MAIN_DOOR,
                        .menuWord = "Advanced",
                        .subMenu = "Doors",
                        .compareWithActual = true,
                        .outOfService = true,
                        .keepItemOnLeave = true};

}  // namespace

void LcdMenu_doorTypeEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EDITOR, key); }
