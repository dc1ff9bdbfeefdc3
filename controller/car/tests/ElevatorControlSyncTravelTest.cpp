// Region SyncTravelTimer and the synchronisation-travel hook: the travel falls due after the set days (or a
// minute for the test setting), also at 25 and 31 days on a tick of one minute, without holding back other
// timeouts; the hook's answers while it is due; the drive accepts the travel's target.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/tests/ElevatorControlPeripheryTestFixture.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// Holds for the fixture's 100 ms tick only; the days test at the end builds its own system with a
// tick of one minute.
constexpr int TICKS_PER_MINUTE = 600;
// These selectors tell the hook which question it is being asked; the meaning of the value
// argument depends on them, such as an input for the redirect or an error code for the error
// selector.
constexpr int32_t SELECT_IDLE_TARGET = 34;
constexpr int32_t SELECT_INPUT_REDIRECT = 23;
constexpr int32_t SELECT_POSITION = 49;
constexpr int32_t SELECT_ERROR = 74;

class SyncTravelTest : public ElevatorControlPeripheryTest {
protected:
    bool isDue() const { return ec->syncTravelTimer_active == ElevatorControl_SyncTravelDue; }

    // The setting takes effect at ElevatorControl's next event.
    void setDays(int32_t days) {
        storeParam.syncTrav = days;
        toEc(evRefresh_create());
    }

    void makeDue() {
        // 40 is not a number of days but the test setting: it gives an interval of one minute, so
        // 600 ticks make the travel due.
        setDays(40);
        fw.tick(TICKS_PER_MINUTE);
        ASSERT_TRUE(isDue());
    }
};

TEST_F(SyncTravelTest, TestSettingFallsDueAfterOneMinute) {
    EXPECT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTimerOff);
    setDays(40);
    EXPECT_EQ(ec->syncTravel, 1);
    EXPECT_TRUE(traced("Active me->syncTravel=1"));
    fw.tick(TICKS_PER_MINUTE - 1);
    EXPECT_FALSE(isDue());
    fw.tick();
    EXPECT_TRUE(isDue());
    EXPECT_TRUE(traced("Timer Active me->syncTravel=1"));
}

TEST_F(SyncTravelTest, ClearedSettingStopsTheTimerAtTheNextEvent) {
    setDays(2);
    // The interval is kept in minutes: 2 days * 1440 = 2880.
    EXPECT_EQ(ec->syncTravel, 2880);
    EXPECT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTimerRunning);
    setDays(0);
    EXPECT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTimerOff);
}

TEST_F(SyncTravelTest, LongTimerHoldsBackNoOtherTimeout) {
    setDays(31);
    ASSERT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTimerRunning);
    toEc(evAlarmButton_create(1));
    // The forwarding time is set in seconds, hence the factor of ten ticks. Output 287 must come
    // on in that time although the 31-day timer was started earlier.
    fw.tick(storeParam.alrmFrwTm * 10);
    EXPECT_EQ(host.Output(287), 1);
    EXPECT_FALSE(isDue());
}

TEST_F(SyncTravelTest, HookAnswersOnlyWhileTheTravelIsDue) {
    // Before the travel is due the idle question gets 0, which leaves the choice of target alone;
    // the first row below asks the same and gets 101.
    EXPECT_EQ(ElevatorControl_checkSyncTravel(ec, SELECT_IDLE_TARGET, 0), 0);
    makeDue();
    struct Row {
        const char* name;
        int8_t floor;
        uint32_t zone;
        int32_t selector;
        int32_t value;
        int32_t answer;
    };
    // Taken together, the first two rows give the route: a car idle at floor 3 is sent to floor 1,
    // and once idle there it is sent on to 101, the target below it.
    const Row rows[] = {
        {"idle at floor 1: down to the buffer", 1, CAR_ZONE_INFLOOR, SELECT_IDLE_TARGET, 0, 101},
        {"idle elsewhere: to floor 1 first", 3, CAR_ZONE_INFLOOR, SELECT_IDLE_TARGET, 0, 1},
        {"minimum load below floor 1 is taken over", 1, CAR_ZONE_INUNDER, SELECT_INPUT_REDIRECT, IN_MIN_LOAD, 1},
        {"another input is not", 1, CAR_ZONE_INUNDER, SELECT_INPUT_REDIRECT, IN_MAX_LOAD, 0},
        {"minimum load in the floor zone is not", 1, CAR_ZONE_INFLOOR, SELECT_INPUT_REDIRECT, IN_MIN_LOAD, 0},
        {"an unexpected error is registered", 1, CAR_ZONE_UNDER, SELECT_ERROR, ERR_Q9, 0},
        {"an expected error away from floor 1 is registered", 2, CAR_ZONE_UNDER, SELECT_ERROR, ERR_H3, 0},
        {"other selectors answer 0", 1, CAR_ZONE_INFLOOR, 12, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Position is written straight to the globals without an event, so the region stays due
        // and each answer depends on the row alone.
        carFloor = row.floor;
        carZone = row.zone;
        EXPECT_EQ(ElevatorControl_checkSyncTravel(ec, row.selector, row.value), row.answer);
    }
    EXPECT_EQ(ec->doorMoveAccept, 2);
}

TEST_F(SyncTravelTest, SuppressedErrorLeavesAnotherBlockingErrorAndRestartsTheTimerInTheFloorZone) {
    makeDue();
    carFloor = 1;
    carZone = CAR_ZONE_INUNDER;
    actualError = ERR_H3;
    // An expected error below floor 1 is answered with ERR_NONE, and it is also cleared if it
    // already stands as the actual error.
    EXPECT_EQ(ElevatorControl_checkSyncTravel(ec, SELECT_ERROR, ERR_H3), ERR_NONE);
    EXPECT_EQ(actualError, ERR_NONE);
    actualError = ERR_V2;  // blocking, not caused by the travel
    // Here the reported error is ERR_H4 while ERR_V2 stands: the report is suppressed, but the
    // standing error must survive because the travel did not cause it.
    EXPECT_EQ(ElevatorControl_checkSyncTravel(ec, SELECT_ERROR, ERR_H4), ERR_NONE);
    EXPECT_EQ(actualError, ERR_V2);

    // Still below the floor zone nothing restarts; back in it the timer starts a new period.
    EXPECT_EQ(ElevatorControl_checkSyncTravel(ec, SELECT_POSITION, 0), 0);
    // The hook restarts the timer through an event to car control, so the queue has to run before
    // the state can be judged.
    fw.runUntilIdle();
    EXPECT_TRUE(isDue());
    carZone = CAR_ZONE_INFLOOR;
    EXPECT_EQ(ElevatorControl_checkSyncTravel(ec, SELECT_POSITION, 0), 0);
    fw.runUntilIdle();
    EXPECT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTimerRunning);
    EXPECT_EQ(ElevatorControl_checkSyncTravel(ec, SELECT_POSITION, 0), 0);  // once only
    // This is the test's first read of the record, so it covers the calls made below the floor
    // zone as well: one restart was consumed in all.
    EXPECT_EQ(received("evRestartSyncTravel"), std::vector<std::string>{"evRestartSyncTravel"});
}

TEST_F(SyncTravelTest, DriveAcceptsTheTravelBelowFloorOneWithItsTravelType) {
    ControlFunction* cf = ElevatorSystem_getControlFunction(sys.system);
    const auto startsTravel = [this] {
        // Only the start of the text is compared, so the event's arguments play no part.
        for (const std::string& event : sent()) {
            if (event.rfind("CarSim evSimStartTravel", 0) == 0) return true;
        }
        return false;
    };
    // The travel is not made due here: the drive decides by target and type. The refused type goes
    // first, so that a start event from the accepted one cannot show up in its check.
    ControlFunction_startTravel(cf, 101, 16, 0);
    EXPECT_FALSE(startsTravel());
    ControlFunction_startTravel(cf, 101, 2, 0);
    EXPECT_TRUE(startsTravel());
}

// The days settings on a tick of one minute: the travel falls due exactly after the interval.
TEST(SyncTravelDays, FallsDueOnTimeAt2And25And31Days) {
    constexpr uint32_t MINUTE_TICK = 60000;
    // In milliseconds, 25 days are 2,160,000,000, just above the signed 32-bit limit of
    // 2,147,483,647, and 31 days are 2,678,400,000; 2 days stay far below it.
    for (const int32_t days : {2, 25, 31}) {
        SCOPED_TRACE(std::to_string(days) + " days");
        // This test has no fixture, and the error globals outlive a harness, so they are reset
        // before each system is built.
        selfTestError = ERR_NONE;
        storedError = ERR_NONE;
        auto harness = std::make_unique<SystemHarness>(1, MINUTE_TICK);
        harness->Build();
        harness->Start();
        ElevatorControl* ec = ElevatorSystem_getElevatorControl(harness->system);
        storeParam.syncTrav = days;
        controller::send(ec, evRefresh_create());
        harness->fw.runUntilIdle();
        ASSERT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTimerRunning);
        // One tick is one minute, so 31 days take 31 * 1440 = 44640 ticks instead of the
        // 26,784,000 needed at 100 ms.
        const int minutes = days * 1440;
        harness->fw.tick(minutes - 1);
        EXPECT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTimerRunning);
        harness->fw.tick();
        EXPECT_EQ(ec->syncTravelTimer_active, ElevatorControl_SyncTravelDue);
        // The system is destroyed before the car globals are put back, so it can no longer change
        // them for the next round or a later test.
        harness.reset();
        carFloor = 1;
        carZone = CAR_ZONE_INFLOOR;
        carDirection = CAR_DIRECTION_STANDING;
    }
}

}  // namespace
