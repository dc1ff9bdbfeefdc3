// Elevator 4 beside a group of three, on the hand tick with the copies in their own processes: it serves the
// presses of its own panel alone. Car 4 waits at floor 3, the cars of the group at floor 1. A down call at
// floor 4 pressed at copy 2 starts a car of the group, and the same button pressed at copy 4 sends car 4
// there, in either order: car 4 stands there first. Clearing its own call there leaves the group's lamps
// alone: they stay lit in copies 2 and 3 until a car of the group stands at the floor.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/car/tests/GroupHandTick.h"
#include "controller/system/IoPoints.h"
#include "testsupport/GroupHarness.h"

namespace {

constexpr int kCopies = 4;
constexpr int kSoloCopy = 4;
constexpr int kGroupCopies = 3;
constexpr int kPressedCopy = 2;
constexpr int kWatchedCopies[] = {2, 3};  // the copies that show the group's lamps of copy 1's buttons
constexpr int kSoloFloor = 3;             // its door is on the secondary side
constexpr int kCallFloor = 4;
constexpr uint64_t kLinkUpTicks = 100;
constexpr uint64_t kWithinTicks = 600;

struct Order {
    int first;  // the copy pressed first; the other is pressed once that copy's car travels
};

std::string Name(const Order& o) { return "copy" + std::to_string(o.first) + "First"; }
void PrintTo(const Order& o, std::ostream* os) { *os << Name(o); }
std::string CaseName(const ::testing::TestParamInfo<Order>& param) { return Name(param.param); }

class GroupElevatorFourLamp : public ::testing::TestWithParam<Order> {
protected:
    // Steps until `done` holds; from the tick the group's lamps of the call are lit in every watched copy,
    // each tick checks that they stay lit until a car of the group stands at the call's floor.
    template <class Done>
    void Until(Done done, const char* what) {
        const uint64_t from = m_group.Ticks();
        while (!done()) {
            ASSERT_LT(m_group.Ticks(), from + kWithinTicks) << what << "\n" << Described();
            m_group.Step();
            Watch();
            if (HasFatalFailure()) return;
        }
    }
    void Watch() {
        bool lit = true;
        for (const int copy : kWatchedCopies) lit = lit && m_group.View(copy).ackDown[m_node] == 1;
        m_soloFirst = m_soloFirst || (GroupCarAt(kCallFloor) == 0 && StandsAt(m_group.View(kSoloCopy), kCallFloor));
        if (GroupCarAt(kCallFloor) != 0) m_watching = false;
        if (m_watching) {
            ASSERT_TRUE(lit) << "a lamp of the call goes out at tick " << m_group.Ticks() << " with car 4 "
                             << (m_soloFirst ? "" : "not yet ") << "at floor " << kCallFloor << "\n"
                             << Described();
        }
        m_watching = m_watching || lit;
    }
    std::string Described() {
        std::string text;
        for (int copy = 1; copy <= kCopies; ++copy) text += m_group.Describe(copy);
        return text;
    }
    // The first car of the group standing at `floor`, else 0.
    int GroupCarAt(int floor) const {
        for (int copy = 1; copy <= kGroupCopies; ++copy) {
            if (StandsAt(m_group.View(copy), floor)) return copy;
        }
        return 0;
    }
    bool Travels(int copy) const {
        if (copy == kSoloCopy) return m_group.View(kSoloCopy).travelRelay;
        for (int n = 1; n <= kGroupCopies; ++n) {
            if (m_group.View(n).travelRelay) return true;
        }
        return false;
    }

    CGroupHarness m_group{[] {
        CGroupOptions options;
        options.copies = kCopies;
        return options;
    }()};
    size_t m_node = 0;
    bool m_watching = false;
    bool m_soloFirst = false;
};

TEST_P(GroupElevatorFourLamp, ItsOwnCallServedFirstLeavesTheGroupsLampsThereLit) {
    while (m_group.Ticks() < kLinkUpTicks) m_group.Step();
    m_node = NodeOf(m_group.View(kPressedCopy), kCallFloor, DOOR_SIDE_MAIN);
    ASSERT_GT(m_node, 0u);
    const auto down = static_cast<uint32_t>(IN_CALL_DOWN_NODE) + static_cast<uint32_t>(m_node);

    PressFor1Tick(m_group, kSoloCopy, group_copy::CarCallButton(kSoloFloor, DOOR_SIDE_MAIN));
    Until([&] { return DoorOpenAt(m_group.View(kSoloCopy), kSoloFloor, DOOR_SIDE_SECONDARY); },
          "car 4 opens at its car call's floor");
    Until([&] { return AllDoorsClosed(m_group.View(kSoloCopy)); }, "car 4 closes its doors");

    const int first = GetParam().first;
    for (const int copy : {first, first == kSoloCopy ? kPressedCopy : kSoloCopy}) {
        PressFor1Tick(m_group, copy, down);
        Until([&] { return Travels(copy); }, copy == kSoloCopy ? "car 4 starts" : "a car of the group starts");
        if (HasFatalFailure()) return;
    }
    Until([&] { return GroupCarAt(kCallFloor) != 0; }, "a car of the group reaches the floor");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(m_soloFirst) << "car 4 stands at floor " << kCallFloor << " before a car of the group";
}

INSTANTIATE_TEST_SUITE_P(Orders, GroupElevatorFourLamp, ::testing::Values(Order{kPressedCopy}, Order{kSoloCopy}),
                         CaseName);

}  // namespace
