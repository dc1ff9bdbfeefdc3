// The root offers the null step only to the regions that can take it: a region it leaves out must ignore the
// null event. Every state word of the running car control is set to every state number in turn; wherever a
// region's test says it cannot take the null step, its dispatch of the null event must take no transition
// and change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controller/car/ElevatorControlStates.h"
#include "controller/car/tests/ElevatorControlFixture.h"

namespace {

using Dispatch = int (*)(ElevatorControl*, int16_t);
using NullStepTest = bool (*)(const ElevatorControl*);

struct LeftOutRegion {
    const char* name;
    Dispatch dispatch;
    NullStepTest mayTake;  // nullptr: never offered the null step
};

constexpr LeftOutRegion REGIONS[] = {
    {"TurnDoorControl", ElevatorControl_turnDoorControlDispatch, ElevatorControl_turnDoorControlMayTakeNullStep},
    {"SwingDoorControl", ElevatorControl_swingDoorControlDispatch, nullptr},
    {"AutReturn", ElevatorControl_autReturnDispatch, ElevatorControl_autReturnMayTakeNullStep},
    {"CallRegistration", ElevatorControl_callRegistrationDispatch, ElevatorControl_callRegistrationMayTakeNullStep},
    {"AlarmForward", ElevatorControl_alarmForwardDispatch, ElevatorControl_alarmForwardMayTakeNullStep},
    {"SyncTravelTimer", ElevatorControl_syncTravelTimerDispatch, ElevatorControl_syncTravelTimerMayTakeNullStep},
    {"SelfMonitoring", ElevatorControl_selfMonitoringDispatch, nullptr},
};

constexpr int32_t ElevatorControl::*STATE_WORDS[] = {
#define STATE_WORD(name) &ElevatorControl::name,
#include "controller/car/ElevatorControlStatechart.def"
};

class RootNullStepTest : public ElevatorControlFixture {};

TEST_F(RootNullStepTest, RegionsLeftOutOfTheNullStepIgnoreItInEveryState) {
    RiCEvent nullEvent;
    RiCEvent_init(&nullEvent, RiC_NULL_EVENT_ID, &ec->ric_reactive);
    nullEvent.deleteAfterUse = 0;
    RiCEvent* const saved = ec->ric_reactive.currentEvent;
    ec->ric_reactive.currentEvent = &nullEvent;
    std::vector<int32_t> states(std::begin(ElevatorControl_stateNumbers), std::end(ElevatorControl_stateNumbers));
    states.push_back(0);
    std::vector<unsigned char> before(sizeof *ec);
    int checked = 0;
    for (int32_t ElevatorControl::*word : STATE_WORDS) {
        const int32_t kept = ec->*word;
        for (const int32_t state : states) {
            ec->*word = state;
            for (const LeftOutRegion& region : REGIONS) {
                if (region.mayTake && region.mayTake(ec)) continue;
                std::memcpy(before.data(), ec, before.size());
                EXPECT_EQ(region.dispatch(ec, RiC_NULL_EVENT_ID), 0) << region.name << " with a word at " << state;
                EXPECT_EQ(std::memcmp(before.data(), ec, before.size()), 0)
                    << region.name << " with a word at " << state;
                std::memcpy(static_cast<void*>(ec), before.data(), before.size());
                ++checked;
            }
        }
        ec->*word = kept;
    }
    ec->ric_reactive.currentEvent = saved;
    EXPECT_GT(checked, 0);
}

}  // namespace
