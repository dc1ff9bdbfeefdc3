#include "host/core/LampMap.h"

#include <gtest/gtest.h>

#include "host/core/Pictures.h"

namespace {

using Kind = CPanelEffect::Kind;

// Node 16 at floor 8, main side: its controls are down button 17, up button 33, direction lamps 57 and 41,
// arrival lamp 25.
CFloorNodeMap LastNodeOnTop() {
    CFloorNodeTable table{};
    table[16] = {8, 1};
    CFloorNodeMap nodes;
    nodes.Load(table);
    return nodes;
}

}  // namespace

TEST(LampMap, EveryRangeEndsWhereItsPointsEndAndTheGapsShowNothing) {
    struct Case {
        uint32_t point;
        CPanelEffect on;  // the effect of the output switched on
    };
    const Case cases[] = {
        {0, {}},
        {16, {Kind::Lamp, 1, {25, 0}, Picture::kArrivalOn}},  // arrival of node 16, the range's last
        {47, {Kind::ButtonLamp, 1, {17, 0}, 1}},              // acknowledge down of node 16
        {48, {Kind::ButtonLamp, 1, {33, 0}, 1}},              // acknowledge up of node 16
        {79, {Kind::Lamp, 1, {57, 0}, Picture::kDownOn}},
        {80, {Kind::Lamp, 1, {41, 0}, Picture::kUpOn}},
        {81, {Kind::Lamp, 1, {2, 0}, Picture::kExtraOn}},  // extra output of node 1
        {82, {}},                                          // between two extra outputs
        {111, {Kind::Lamp, 1, {17, 0}, Picture::kExtraOn}},
        {112, {}},
        {228, {}},
        {229, {Kind::ButtonLamp, 1, {PanelButton::kLeftCarCall + 1, 0}, 1}},
        {236, {Kind::ButtonLamp, 1, {PanelButton::kLeftCarCall + 8, 0}, 1}},
        {237, {Kind::ButtonLamp, 1, {PanelButton::kRightCarCall + 1, 0}, 1}},
        {244, {Kind::ButtonLamp, 1, {PanelButton::kRightCarCall + 8, 0}, 1}},
        {245, {}},
        {277, {}},  // the travel relay
        {278, {Kind::Lamp, 2, {PanelLamp::kLeftCarFirst, PanelLamp::kRightCarFirst}, Picture::kSquareRed}},
        {279, {}},
        {287, {Kind::ButtonLamp, 2, {PanelButton::kLeftAlarm, PanelButton::kRightAlarm}, 1}},
        {293, {Kind::BackLight, 1, {0, 0}, 1}},
        {294, {}},
        {HostIo::kLastPoint, {}},
        {HostIo::kLastPoint + 1, {}},
        {0xffffffff, {}},
    };
    const CFloorNodeMap nodes = LastNodeOnTop();
    for (const Case& c : cases) {
        SCOPED_TRACE("output " + std::to_string(c.point));
        const CPanelEffect on = MapOutput(c.point, true, nodes);
        EXPECT_EQ(on.kind, c.on.kind);
        EXPECT_EQ(on.count, c.on.count);
        EXPECT_EQ(on.targets, c.on.targets);
        EXPECT_EQ(on.form, c.on.form);
    }
}

TEST(LampMap, LandingLampsFollowThePlacedNodesAndTheOtherLampsDoNot) {
    const CFloorNodeMap none;
    EXPECT_EQ(MapOutput(16, true, none).kind, Kind::None);  // node 16 has no position
    EXPECT_EQ(MapOutput(47, false, none).kind, Kind::None);
    EXPECT_EQ(MapOutput(111, true, none).targets[0], 17);  // extra outputs go by node number
    const CPanelEffect off = MapOutput(47, false, LastNodeOnTop());
    EXPECT_EQ(off.kind, Kind::ButtonLamp);
    EXPECT_EQ(off.targets[0], 17);
    EXPECT_EQ(off.form, 0);
}
