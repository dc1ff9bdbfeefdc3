// Region AlarmForward: a held alarm button switches the alarm relay on after the set time, for 15 s or
// until the service menu resets it.
#include <gtest/gtest.h>

#include "controller/car/tests/ElevatorControlPeripheryTestFixture.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// One tick is 100 ms, so the relay's 15 s are 150 ticks.
constexpr int TICKS_PER_SECOND = 10;
constexpr uint32_t OUT_ALARM_RELAY = 287;

class AlarmForwardTest : public ElevatorControlPeripheryTest {
protected:
    int32_t relay() { return host.Output(OUT_ALARM_RELAY); }
    int delayTicks() const { return storeParam.alrmFrwTm * TICKS_PER_SECOND; }
};

TEST_F(AlarmForwardTest, ReleasedInTimeForwardsNothing) {
    toEc(evAlarmButton_create(1));
    // Releases the button one tick before the delay ends. Waiting twice the delay afterwards shows
    // that the release cancelled the timing and did not merely postpone it.
    fw.tick(delayTicks() - 1);
    toEc(evAlarmButton_create(0));
    fw.tick(2 * delayTicks());
    EXPECT_EQ(relay(), 0);
    EXPECT_EQ(ec->alarmForward_active, ElevatorControl_AlarmIdle);
}

TEST_F(AlarmForwardTest, HeldButtonSwitchesTheRelayOnFor15Seconds) {
    toEc(evAlarmButton_create(1));
    EXPECT_EQ(ec->alarmForwardTime, storeParam.alrmFrwTm);
    fw.tick(delayTicks() - 1);
    EXPECT_EQ(relay(), 0);
    // The tick that completes the delay switches the relay on; the tick before it must not. The
    // end of the 15 s is checked to the tick in the same way.
    fw.tick();
    EXPECT_EQ(relay(), 1);
    fw.tick(15 * TICKS_PER_SECOND - 1);
    EXPECT_EQ(relay(), 1);
    fw.tick();
    EXPECT_EQ(relay(), 0);
    EXPECT_EQ(ec->alarmForward_active, ElevatorControl_AlarmIdle);
}

TEST_F(AlarmForwardTest, ManualReleaseKeepsTheRelayUntilTheReset) {
    storeParam.AlrmFwRel = 1;
    toEc(evAlarmButton_create(1));
    // Runs 60 s past the switch-on, well beyond the 15 s that would otherwise end it; with
    // AlrmFwRel set only the reset does.
    fw.tick(delayTicks() + 60 * TICKS_PER_SECOND);
    EXPECT_EQ(relay(), 1);
    ElevatorControl_resetAlarmForward(ec);
    EXPECT_EQ(relay(), 0);
}

}  // namespace
