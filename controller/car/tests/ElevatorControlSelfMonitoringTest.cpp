// Region SelfMonitoring: the valve test sequence, its end by a stop request, and a sinking car.
#include <gtest/gtest.h>

#include "controller/car/ElevatorControlStates.h"
#include "controller/car/tests/ElevatorControlPeripheryTestFixture.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoPoints.h"

namespace {

// One tick is 100 ms, so waits are written as seconds times ten.
constexpr int TICKS_PER_SECOND = 10;
constexpr uint32_t OUT_UCM_VALVE = 298;

class SelfMonitoringTest : public ElevatorControlPeripheryTest {
protected:
    // floorDistance is a global that the base class does not restore; left raised, it would carry
    // the sinking car into the next test.
    void TearDown() override {
        floorDistance = 0.0F;
        ElevatorControlPeripheryTest::TearDown();
    }

    int32_t travelRelay() { return host.Output(OUT_TRAVEL_RELAY); }
    int32_t ucmValve() { return host.Output(OUT_UCM_VALVE); }

    // From the start request to the UCM valve test.
    void startUcmTest() {
        toEc(evStartSelfMonitoring_create());
        ASSERT_TRUE(ElevatorControl_isInStartMonitoring(ec));
        fw.tick(60 * TICKS_PER_SECOND);
        ASSERT_TRUE(ElevatorControl_isInUcmValveTest(ec));
    }
};

TEST_F(SelfMonitoringTest, SequenceTestsBothValvesThenRests) {
    EXPECT_TRUE(ElevatorControl_isInIdleSelfMonitoring(ec));
    toEc(evStartSelfMonitoring_create());
    EXPECT_TRUE(traced("Start Monitoring"));
    // The wait is 600 ticks: after 599 the state must not have changed yet, and the next tick must
    // change it.
    fw.tick(60 * TICKS_PER_SECOND - 1);
    EXPECT_FALSE(ElevatorControl_isInUcmValveTest(ec));
    fw.tick();
    EXPECT_TRUE(ElevatorControl_isInUcmValveTest(ec));
    EXPECT_EQ(travelRelay(), 1);
    EXPECT_EQ(ucmValve(), 1);

    fw.tick(5 * TICKS_PER_SECOND);
    EXPECT_TRUE(ElevatorControl_isInUcmValveTestPause(ec));
    EXPECT_EQ(ucmValve(), 0);
    // Only the UCM valve drops in the pause; the relay stays on until the second valve test has
    // ended.
    EXPECT_EQ(travelRelay(), 1);

    fw.tick(2 * TICKS_PER_SECOND);
    EXPECT_TRUE(ElevatorControl_isInVmdValveTest(ec));
    fw.tick(5 * TICKS_PER_SECOND);
    // The rest is recognised by exclusion: the region is neither in its start state nor idle.
    EXPECT_FALSE(ElevatorControl_isInStartMonitoring(ec));
    EXPECT_FALSE(ElevatorControl_isInIdleSelfMonitoring(ec));
    EXPECT_EQ(travelRelay(), 0);

    // The rest period of 15 minutes.
    fw.tick(900 * TICKS_PER_SECOND - 1);
    EXPECT_FALSE(ElevatorControl_isInIdleSelfMonitoring(ec));
    fw.tick();
    EXPECT_TRUE(ElevatorControl_isInIdleSelfMonitoring(ec));
}

TEST_F(SelfMonitoringTest, StopDuringUcmTestSwitchesEverythingOffAtOnce) {
    startUcmTest();
    // Earlier trace lines are dropped so that the idle line found below can only come from the
    // stop.
    host.ClearRecords();
    toEc(evStopSelfMonitoring_create());
    EXPECT_TRUE(ElevatorControl_isInIdleSelfMonitoring(ec));
    EXPECT_TRUE(traced("Idle Self Monitoring"));
    EXPECT_EQ(travelRelay(), 0);
    EXPECT_EQ(ucmValve(), 0);
    // No timeout of the ended test is left.
    fw.tick(10 * TICKS_PER_SECOND);
    // The UCM test and its pause last 5 + 2 = 7 s, so 10 s would have brought out a timeout left
    // from either.
    EXPECT_TRUE(ElevatorControl_isInIdleSelfMonitoring(ec));
}

TEST_F(SelfMonitoringTest, SinkingCarDuringUcmTestRaisesItsErrorAndEndsTheTest) {
    startUcmTest();
    // The car counts as sinking at 0.02 beyond the reference distance, and a single tick must be
    // enough to raise the error, close the valve and return to idle.
    floorDistance = ucmRefDistance + 0.02F;
    fw.tick();
    EXPECT_EQ(actualError, ERR_S8);  // 151
    EXPECT_EQ(ucmValve(), 0);
    EXPECT_TRUE(ElevatorControl_isInIdleSelfMonitoring(ec));
    EXPECT_EQ(travelRelay(), 0);
}

TEST_F(SelfMonitoringTest, ServiceLevelTravelEndsTheRest) {
    toEc(evStartSelfMonitoring_create());
    // 60 + 5 + 2 + 5 = 72 s takes the sequence through both valve tests and just into the rest.
    fw.tick(72 * TICKS_PER_SECOND);
    ASSERT_FALSE(ElevatorControl_isInStartMonitoring(ec));
    ASSERT_FALSE(ElevatorControl_isInIdleSelfMonitoring(ec));
    ASSERT_EQ(LcdMenu_getUserLevel(ElevatorSystem_getLcdMenu(sys.system)), 3U);  // the level after start
    // No tick passes here, so it is the position event and not the 15-minute timeout that ends the
    // rest.
    moveCar(1, CAR_ZONE_INFLOOR, CAR_DIRECTION_STANDING);
    EXPECT_TRUE(ElevatorControl_isInIdleSelfMonitoring(ec));
}

}  // namespace
