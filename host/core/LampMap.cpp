#include "host/core/LampMap.h"

#include <cstddef>
#include <iterator>

#include "host/core/IoPoints.h"
#include "host/core/Pictures.h"

namespace {

enum class OutputLamp : uint8_t {
    Arrival,         // arrival lamp of node k's position
    AckDown,         // down button of node k's position lit
    AckUp,           // up button of node k's position lit
    DirDown,         // direction-down lamp of node k's position
    DirUp,           // direction-up lamp of node k's position
    Extra,           // extra-output lamp of node k (by node number, not position)
    CarCallSec,      // car call button of floor n, secondary side, lit
    CarCallMain,     // car call button of floor n, main side, lit
    CarExtra,        // first car lamp of both car panels
    AlarmForwarded,  // both alarm buttons lit
    DisplayLight,    // the display's back light
};

// Output points first, first + step, .. last; the index n = 1, 2, .. is a node or a floor.
struct COutputRange {
    uint32_t first;
    uint32_t last;
    uint32_t step;
    OutputLamp lamp;
};

constexpr COutputRange kOutputLamps[] = {
    {HostIo::OUT_ARRIVAL_NODE + 1, HostIo::OUT_ARRIVAL_NODE + 16, 1, OutputLamp::Arrival},
    {HostIo::OUT_ACK_DOWN_NODE + 2, HostIo::OUT_ACK_DOWN_NODE + 32, 2, OutputLamp::AckDown},
    {HostIo::OUT_ACK_UP_NODE + 2, HostIo::OUT_ACK_UP_NODE + 32, 2, OutputLamp::AckUp},
    {HostIo::OUT_ARROW_DOWN_NODE + 2, HostIo::OUT_ARROW_DOWN_NODE + 32, 2, OutputLamp::DirDown},
    {HostIo::OUT_ARROW_UP_NODE + 2, HostIo::OUT_ARROW_UP_NODE + 32, 2, OutputLamp::DirUp},
    {HostIo::OUT_FLOOR_EXTRA_BASE + 1, HostIo::OUT_FLOOR_EXTRA_BASE + 31, 2, OutputLamp::Extra},
    {HostIo::OUT_CAR_CALL_ACK_SEC_FLOOR + 1, HostIo::OUT_CAR_CALL_ACK_SEC_FLOOR + 8, 1, OutputLamp::CarCallSec},
    {HostIo::OUT_CAR_CALL_ACK_MAIN_FLOOR + 1, HostIo::OUT_CAR_CALL_ACK_MAIN_FLOOR + 8, 1, OutputLamp::CarCallMain},
    {HostIo::OUT_CAB_EXTRA_BASE + 1, HostIo::OUT_CAB_EXTRA_BASE + 1, 1, OutputLamp::CarExtra},
    {HostIo::OUT_ALARM_FORWARDED, HostIo::OUT_ALARM_FORWARDED, 1, OutputLamp::AlarmForwarded},
    {HostIo::OUT_DISPLAY_LIGHT, HostIo::OUT_DISPLAY_LIGHT, 1, OutputLamp::DisplayLight},
};

CPanelEffect One(CPanelEffect::Kind kind, int target, uint8_t form) {
    return {kind, 1, {static_cast<uint8_t>(target), 0}, form};
}

CPanelEffect Two(CPanelEffect::Kind kind, int first, int second, uint8_t form) {
    return {kind, 2, {static_cast<uint8_t>(first), static_cast<uint8_t>(second)}, form};
}

}  // namespace

// The first range that holds a point shows it.
constexpr std::array<LampMap::CPointLamp, HostIo::kLastPoint + 1> LampMap::kLampOfPoint = [] {
    std::array<CPointLamp, HostIo::kLastPoint + 1> table{};
    for (size_t r = 0; r < std::size(kOutputLamps); ++r) {
        const COutputRange& range = kOutputLamps[r];
        for (uint32_t point = range.first, n = 1; point <= range.last; point += range.step, ++n) {
            if (table[point].range == 0) table[point] = {static_cast<uint8_t>(r + 1), static_cast<uint8_t>(n)};
        }
    }
    return table;
}();

CPanelEffect MapOutput(uint32_t point, bool on, const CFloorNodeMap& nodes) {
    using Kind = CPanelEffect::Kind;
    if (!HasPanelEffect(point)) return {};
    const LampMap::CPointLamp& at = LampMap::kLampOfPoint[point];
    const OutputLamp lamp = kOutputLamps[at.range - 1].lamp;
    const int n = at.n;
    const uint8_t offset = on ? 1 : 0;
    int floor = 0;
    int side = 0;
    const bool placed = nodes.PanelPosition(n, floor, side);
    const CLandingControls controls = CFloorNodeMap::Controls(floor, side);
    switch (lamp) {
    case OutputLamp::Arrival:
        return placed ? One(Kind::Lamp, controls.arrivalLamp, on ? Picture::kArrivalOn : Picture::kArrivalOff)
                      : CPanelEffect{};
    case OutputLamp::AckDown:
        return placed ? One(Kind::ButtonLamp, controls.downButton, offset) : CPanelEffect{};
    case OutputLamp::AckUp:
        return placed ? One(Kind::ButtonLamp, controls.upButton, offset) : CPanelEffect{};
    case OutputLamp::DirDown:
        return placed ? One(Kind::Lamp, controls.dirDownLamp, on ? Picture::kDownOn : Picture::kDownOff)
                      : CPanelEffect{};
    case OutputLamp::DirUp:
        return placed ? One(Kind::Lamp, controls.dirUpLamp, on ? Picture::kUpOn : Picture::kUpOff) : CPanelEffect{};
    case OutputLamp::Extra:
        // Odd nodes on the left panel (lamps 2..9), even nodes on the right one (lamps 10..17).
        return One(Kind::Lamp, n % 2 == 1 ? (n + 3) / 2 : (n + 18) / 2, on ? Picture::kExtraOn : Picture::kExtraOff);
    case OutputLamp::CarCallSec:
        return One(Kind::ButtonLamp, PanelButton::kLeftCarCall + n, offset);
    case OutputLamp::CarCallMain:
        return One(Kind::ButtonLamp, PanelButton::kRightCarCall + n, offset);
    case OutputLamp::CarExtra:
        return Two(Kind::Lamp, PanelLamp::kLeftCarFirst, PanelLamp::kRightCarFirst,
                   on ? Picture::kSquareRed : Picture::kSquareOff);
    case OutputLamp::AlarmForwarded:
        return Two(Kind::ButtonLamp, PanelButton::kLeftAlarm, PanelButton::kRightAlarm, offset);
    case OutputLamp::DisplayLight:
        return One(Kind::BackLight, 0, offset);
    }
    return {};
}
