// The door types (storeParam.DrR, storeParam.DrL) and their traits, all built from DoorTypes.def. Code asks a
// trait, never a range of numbers, so a new row is taken for what its row says. A stored number the table has
// no row for has none of the traits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

enum DoorType : int8_t {
#define DOOR_TYPE(name, ...) DOOR_TYPE_##name,
#include "controller/car/DoorTypes.def"
};

// The traits of one row; the menu expands the rows for its texts.
struct DoorTypeRow {
    DoorType type;
    bool swing;
    bool carDoor;
    bool roof;
    bool parksOpen;
    bool carDoorFirst;
    bool automatic;
};

inline constexpr DoorTypeRow DOOR_TYPE_ROWS[] = {
#define DOOR_TYPE(name, editor, mainInfo, secondInfo, swing, carDoor, roof, parksOpen, carDoorFirst, automatic) \
    {DOOR_TYPE_##name, swing, carDoor, roof, parksOpen, carDoorFirst, automatic},
#include "controller/car/DoorTypes.def"
};

inline constexpr size_t DOOR_TYPE_COUNT = std::size(DOOR_TYPE_ROWS);
inline constexpr DoorType LAST_DOOR_TYPE = DOOR_TYPE_ROWS[DOOR_TYPE_COUNT - 1].type;

// The row of a stored door type; nullptr for a number without row.
constexpr const DoorTypeRow* DoorType_row(int32_t type) {
    return type >= 0 && static_cast<size_t>(type) < DOOR_TYPE_COUNT ? &DOOR_TYPE_ROWS[type] : nullptr;
}

// The trait of a stored door type; false for a number without row.
constexpr bool DoorType_has(int32_t type, bool DoorTypeRow::*trait) {
    const DoorTypeRow* row = DoorType_row(type);
    return row && row->*trait;
}

// A landing swing door.
constexpr bool DoorType_isSwing(int32_t type) { return DoorType_has(type, &DoorTypeRow::swing); }

// The car-door machine drives a car door of this type.
constexpr bool DoorType_hasCarDoor(int32_t type) { return DoorType_has(type, &DoorTypeRow::carDoor); }

// A landing swing door with a car door behind it.
constexpr bool DoorType_isSwingWithCarDoor(int32_t type) { return DoorType_isSwing(type) && DoorType_hasCarDoor(type); }

// A swing door with car door whose car door opens first; the swing door is released once it is open.
constexpr bool DoorType_opensCarDoorFirst(int32_t type) {
    return DoorType_isSwingWithCarDoor(type) && DoorType_has(type, &DoorTypeRow::carDoorFirst);
}

// A swing door with car door whose swing door opens first and the car door follows: the car door reports closed
// by its lock contact, its closed contact opening tells a door found open, and parked open it counts as closed.
constexpr bool DoorType_carDoorFollowsSwingDoor(int32_t type) {
    return DoorType_isSwingWithCarDoor(type) && !DoorType_has(type, &DoorTypeRow::carDoorFirst);
}

// A swing door with roof: releasing the open relay closes it.
constexpr bool DoorType_hasRoof(int32_t type) { return DoorType_has(type, &DoorTypeRow::roof); }

// An automatic door: the door operator drives the car door alone.
constexpr bool DoorType_isAutomatic(int32_t type) { return DoorType_has(type, &DoorTypeRow::automatic); }

// The door editor lets a door of this type park open.
constexpr bool DoorType_parksOpen(int32_t type) { return DoorType_has(type, &DoorTypeRow::parksOpen); }
