// The root offers the null step only to the regions that can take it: a region it leaves out must ignore the
// null event. Every state word of the running car control is set to every state number in turn; wherever a
// region's test says it cannot take the null step, its dispatch of the null event must take no transition
// and change nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "controller/car/DoorCodes.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/tests/ElevatorControlFixture.h"
#include "controller/system/events/Events.h"
#include "testsupport/NullStepProbe.h"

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
    {"CarDoorControl", ElevatorControl_carDoorControlDispatch, ElevatorControl_carDoorControlMayTakeNullStep},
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

class ElevatorControlRootNullStepTest : public ElevatorControlFixture {
protected:
    // From the present configuration, every state word set to every state number in turn.
    void sweep(const char* situation) {
        SCOPED_TRACE(situation);
        NullStepProbe<ElevatorControl> probe(ec);
        std::vector<int32_t> states(std::begin(ElevatorControl_stateNumbers), std::end(ElevatorControl_stateNumbers));
        states.push_back(0);
        for (int32_t ElevatorControl::*word : STATE_WORDS) {
            const int32_t kept = ec->*word;
            for (const int32_t state : states) {
                ec->*word = state;
                for (const LeftOutRegion& region : REGIONS) {
                    if (region.mayTake && region.mayTake(ec)) continue;
                    const auto answer = probe.offer(region.dispatch);
                    EXPECT_EQ(answer.taken, 0) << region.name << " with a word at " << state;
                    EXPECT_FALSE(answer.changed) << region.name << " with a word at " << state;
                }
            }
            ec->*word = kept;
        }
    }
};

// The nested states are reached one level below the configurations of an idle car, open doors and closing
// doors.
TEST_F(ElevatorControlRootNullStepTest, RegionsLeftOutOfTheNullStepIgnoreItInEveryState) {
    sweep("idle");
    post(evOpenDoor_create(DOOR_SIDE_BOTH, OPEN_REASON_CAR_CALL));
    ASSERT_GE(fw.ticksUntil([this] { return ElevatorControl_isInDoorOpenRight(ec); }, 100), 0);
    sweep("doors open");
    ASSERT_GE(fw.ticksUntil([this] { return ElevatorControl_isInDoorClosingRight(ec); }, 200), 0);
    sweep("doors closing");
}

}  // namespace
