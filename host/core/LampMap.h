// Which lamp or button of the main window shows an output point, and in which form.
#pragma once

#include <array>
#include <cstdint>

#include "host/core/FloorNodeMap.h"
#include "host/core/IoPoints.h"

struct CPanelEffect {
    enum class Kind : uint8_t {
        None,        // shown only in the I/O tree
        Lamp,        // targets are lamps, form is their picture
        ButtonLamp,  // targets are buttons, form is their lamp offset
        BackLight,   // the display's back light, form 1 on
    };
    Kind kind = Kind::None;
    uint8_t count = 0;  // targets used
    std::array<uint8_t, 2> targets{};
    uint8_t form = 0;
};

// The effect of output `point` switched on (value exactly 1) or off, with the nodes placed as in `nodes`.
CPanelEffect MapOutput(uint32_t point, bool on, const CFloorNodeMap& nodes);

namespace LampMap {
// Per output point 0..304 the range of lamps that shows it (its number 1.., 0 for a point that no lamp or
// button shows) and the point's index n 1.. in that range.
struct CPointLamp {
    uint8_t range = 0;
    uint8_t n = 0;
};
extern const std::array<CPointLamp, HostIo::kLastPoint + 1> kLampOfPoint;
}  // namespace LampMap

// False for an output whose effect is None whatever its value and the nodes (most outputs are).
inline bool HasPanelEffect(uint32_t point) { return HostIo::IsPoint(point) && LampMap::kLampOfPoint[point].range != 0; }
