// The car lines of a standing and of a travelling car, each kept with what it was built from: they are redrawn
// twice a second and mostly read the same, so a line is built again only when one of its inputs changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/car/DoorCodes.h"

namespace lcdmenu {

inline constexpr size_t CAR_LINE_SIZE = 32;  // a car line of 20 characters, with room for wide numbers

// What both car lines show of the car, its doors and its order.
struct CarStatusInputs {
    int8_t carFloor;
    int8_t setFloor;
    bool driveReady;
    bool secondAutomatic;  // the door of side 2 is automatic
    bool menuMode;
    bool carNodeActive;
    DoorStatus doorR;
    DoorStatus doorL;
    TravelReason travelReason;
    bool operator==(const CarStatusInputs&) const = default;
};

// Everything the standing car's rows 3 and 4 are built from. The floats are kept as their bits, so that a
// changed sign of zero, which printf shows, also counts as a change.
struct StandstillInputs {
    uint32_t distanceBits;  // floorDistance
    uint32_t speedBits;     // carSpeed
    bool encoderReady;
    bool firstAutomatic;  // the door of side 1 is automatic
    CarStatusInputs car;
    bool operator==(const StandstillInputs&) const = default;
};

// Everything the travelling car's rows 3 and 4 are built from, the floats again as their bits.
struct TravelInputs {
    uint32_t speedBits;  // the speed shown: its magnitude, capped during the speed tests
    uint32_t direction;  // carDirection
    uint32_t zone;       // carZone
    uint32_t inspMode;
    CarStatusInputs car;
    bool operator==(const TravelInputs&) const = default;
};

template <class Inputs>
struct KeptCarLine {
    bool built;
    Inputs from;
    char text[CAR_LINE_SIZE];  // row 3, or row 4 in the menu
    const char* row4;          // the constant text of row 4
};
using StandstillLine = KeptCarLine<StandstillInputs>;
using TravelLine = KeptCarLine<TravelInputs>;

// The kept line of these inputs: built by `build`, which returns row 4, unless it was built from the same.
template <class Inputs>
const KeptCarLine<Inputs>& keepCarLine(KeptCarLine<Inputs>& kept, const Inputs& inputs,
                                       const char* (*build)(const Inputs&, char (&)[CAR_LINE_SIZE])) {
    if (!kept.built || !(kept.from == inputs)) {
        kept.row4 = build(inputs, kept.text);
        kept.from = inputs;
        kept.built = true;
    }
    return kept;
}

}  // namespace lcdmenu
