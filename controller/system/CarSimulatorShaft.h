// The simulated shaft as data: one action per car position, and what each travel type asks of the drive.
// Internal to CarSimulator.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

#include "controller/system/CarSimulator.h"

namespace carsim {

// What passing a position does; "up" and "down" are the car's current direction.
enum class PositionAction : uint8_t {
    None,
    NextStop,       // next stopping floor := floor + 1 up, floor - 1 down
    ApproachBelow,  // zone := INUNDER up (entering the door zone), UNDER down (leaving it)
    InUnder,        // zone := INUNDER
    InFloor,        // zone := INFLOOR
    InFloorReady,   // zone := INFLOOR; the drive becomes ready again on a travel of type `travelType`
    Level,          // the floor level: reached := floor
    EndLevel,       // the level of an end floor: reached := floor, next stopping floor := its neighbour
    InOver,         // zone := INOVER
    LeaveAbove,     // zone := OVER up (leaving the door zone), INOVER down (entering it)
    BoundaryBelow,  // floor := floor, zone := OVER: the last position of the floor below a boundary
    BoundaryAbove,  // floor := floor, zone := UNDER: the first position of the floor above it
    SetMode,        // mode := value on a travel of type `travelType`
};

struct PositionEntry {
    PositionAction action = PositionAction::None;
    int8_t value = 0;       // the floor, or the mode of SetMode
    int8_t travelType = 0;  // the travel type that SetMode and InFloorReady need
};

constexpr int32_t SHAFT_POSITIONS = CARSIM_TOP_POSITION + 1;

constexpr int32_t levelOf(int32_t floor) { return CARSIM_FLOOR_HEIGHT * (floor - 1); }

// The last position of each floor below its boundary with the next; the next position belongs to the
// floor above. NOTE: the boundary of floors 2 and 3 lies one unit higher than the others.
struct Boundary {
    int16_t position;
    int8_t floorBelow;
};
constexpr Boundary BOUNDARIES[] = {
    {22, 1}, {68, 2}, {112, 3}, {157, 4}, {202, 5}, {247, 6}, {292, 7},
};

constexpr int8_t TRAVEL_TYPE_READY_AGAIN = 4;  // passing position 2 makes the drive ready again
constexpr int8_t TRAVEL_TYPE_NORMAL_MODE = 3;
constexpr int8_t TRAVEL_TYPE_LEARN_SPEED = 13;  // walks the drive through its learning modes

constexpr std::array<PositionEntry, SHAFT_POSITIONS> buildPositionTable() {
    std::array<PositionEntry, SHAFT_POSITIONS> table{};
    auto put = [&table](int32_t position, PositionEntry entry) {
        if (table[position].action != PositionAction::None) throw "two actions at one shaft position";
        table[position] = entry;
    };
    for (int8_t k = CARSIM_BOTTOM_FLOOR; k <= CARSIM_TOP_FLOOR; ++k) {
        const int32_t level = levelOf(k);
        const bool endFloor = k == CARSIM_BOTTOM_FLOOR || k == CARSIM_TOP_FLOOR;
        if (!endFloor) {
            put(level - 10, {PositionAction::NextStop, k});
            put(level + 10, {PositionAction::NextStop, k});
        }
        if (k > CARSIM_BOTTOM_FLOOR) {
            put(level - 7, {PositionAction::ApproachBelow});
            put(level - 3, {PositionAction::InUnder});
            put(level - 2, {PositionAction::InFloor});
        }
        put(level, {endFloor ? PositionAction::EndLevel : PositionAction::Level, k});
        if (k < CARSIM_TOP_FLOOR) {
            if (k == CARSIM_BOTTOM_FLOOR) {
                put(level + 2, {PositionAction::InFloorReady, 0, TRAVEL_TYPE_READY_AGAIN});
            } else {
                put(level + 2, {PositionAction::InFloor});
            }
            put(level + 3, {PositionAction::InOver});
            put(level + 7, {PositionAction::LeaveAbove});
        }
    }
    for (const Boundary& boundary : BOUNDARIES) {
        put(boundary.position, {PositionAction::BoundaryBelow, boundary.floorBelow});
        put(boundary.position + 1, {PositionAction::BoundaryAbove, static_cast<int8_t>(boundary.floorBelow + 1)});
    }
    put(15, {PositionAction::SetMode, 3, TRAVEL_TYPE_NORMAL_MODE});
    put(19, {PositionAction::SetMode, 1, TRAVEL_TYPE_LEARN_SPEED});
    put(34, {PositionAction::SetMode, 2, TRAVEL_TYPE_LEARN_SPEED});
    return table;
}

inline constexpr std::array<PositionEntry, SHAFT_POSITIONS> POSITION_TABLE = buildPositionTable();

static_assert(POSITION_TABLE[35].action == PositionAction::NextStop && POSITION_TABLE[35].value == 2);
static_assert(POSITION_TABLE[43].action == PositionAction::InFloor);
static_assert(POSITION_TABLE[68].action == PositionAction::BoundaryBelow && POSITION_TABLE[69].value == 3);
static_assert(POSITION_TABLE[315].action == PositionAction::EndLevel && POSITION_TABLE[315].value == 8);

// What a travel order of each type asks of the drive; types without a row start nothing.
struct TravelOrderAction {
    int8_t direction = 0;       // 1 down, 2 up; 0: the type starts nothing
    int8_t speedSign = 0;       // carSpeed := sign * travel speed; 0 leaves it
    bool setsNextStop = false;  // next stopping floor := the neighbour of carFloor in the direction
    bool clearsMode = false;    // mode := 0 (the learning travel)
    bool clearsReady = false;   // ready := 0
};

constexpr float TRAVEL_SPEED = 0.63f;  // m/s

// NOTE: indexed by travel type 0..18. Type 17 moves like 16: without it a regulated up travel would
// stand still with no watchdog and no error.
constexpr TravelOrderAction TRAVEL_ORDER_ACTIONS[] = {
    /*  0 */ {},
    /*  1 */ {1, -1, true},
    /*  2 */ {1, -1, true},
    /*  3 */ {1, -1},
    /*  4 */ {1, -1},
    /*  5 */ {1, -1, true},
    /*  6 */ {1, -1, true},
    /*  7 */ {1, -1, true},
    /*  8 */ {1, -1, true},
    /*  9 */ {1, -1, true},
    /* 10 */ {2, 0},
    /* 11 */ {2, +1, true},
    /* 12 */ {2, +1, true},
    /* 13 */ {2, +1, false, true},
    /* 14 */ {2, +1, false, false, true},
    /* 15 */ {2, +1, true},
    /* 16 */ {2, +1, true},
    /* 17 */ {2, +1, true},  // the regulated up travel that Supervision orders in place of 16
    /* 18 */ {2, +1, true},
};
static_assert(std::size(TRAVEL_ORDER_ACTIONS) == 19);

constexpr int32_t TRAVEL_TYPE_NO_MOTION = 10;  // starts the watchdog but the car does not move

constexpr TravelOrderAction travelOrderAction(int32_t travelType) {
    if (travelType < 0 || travelType >= static_cast<int32_t>(std::size(TRAVEL_ORDER_ACTIONS))) return {};
    return TRAVEL_ORDER_ACTIONS[travelType];
}

}  // namespace carsim
