// The car line of a standing car, kept with what it was built from: it is redrawn twice a second and mostly
// reads the same, so it is built again only when one of its inputs changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/car/DoorCodes.h"

namespace lcdmenu {

inline constexpr size_t CAR_LINE_SIZE = 32;  // a car line of 20 characters, with room for wide numbers

// Everything the standing car's rows 3 and 4 are built from. The floats are kept as their bits, so that a
// changed sign of zero, which printf shows, also counts as a change.
struct StandstillInputs {
    uint32_t distanceBits;  // floorDistance
    uint32_t speedBits;     // carSpeed
    int8_t carFloor;
    int8_t setFloor;
    bool encoderReady;
    bool driveReady;
    bool firstAutomatic;   // the door of side 1 is automatic
    bool secondAutomatic;  // the door of side 2 is automatic
    bool menuMode;
    bool carNodeActive;
    DoorStatus doorR;
    DoorStatus doorL;
    TravelReason travelReason;
    bool operator==(const StandstillInputs&) const = default;
};

struct StandstillLine {
    bool built;
    StandstillInputs from;
    char text[CAR_LINE_SIZE];  // row 3, or row 4 in the menu
    const char* row4;          // the constant text of row 4
};

}  // namespace lcdmenu
