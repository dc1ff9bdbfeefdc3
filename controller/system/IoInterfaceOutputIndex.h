// The index of the output side: which terminals carry an output function, and where a standard output is
// written besides its own terminal, as the programmable slots and the extra-output tables assign them.
#pragma once

#include <cstdint>

namespace controller::io {

// The terminals that carry one stored output code, as bit masks in the order of the writes: programmable
// slot s (with a terminal in the image) is bit s, control extra output n bit n - 1, cabin extra output n
// bit n - 1, floor extra output j bit j - 1.
struct OutputPoints {
    uint16_t slots = 0;
    uint8_t control = 0;
    uint16_t cabin = 0;
    uint32_t floor = 0;
};

OutputPoints outputPointsOf(int64_t code);

// Where standard output `point` is written besides its own terminal: 0 nowhere, IO_MAP_OUTPUT_TAKEN when its
// own terminal is a programmable terminal (it is not written at all), else the slot terminal that carries it.
int32_t outputMappingOf(int32_t point);

}  // namespace controller::io
