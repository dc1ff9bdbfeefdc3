// IoInterface's low-top check and its three interval timers.
#include <gtest/gtest.h>

#include "controller/car/ElevatorControl.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/tests/IoInterfaceServiceRegionsTestFixture.h"

namespace {

// One tick stands for 100 ms, so the 1.5 s of the door contact are 15 ticks.
constexpr int TICKS_PER_SECOND = 10;
// These complete event texts serve both as the filter given to only() and as the expected entry.
const std::string DISABLE = "Grp evElevatorDisable";
const std::string CHECK_OK = "EC evLowTopCheckOk";
const std::string STOP = "CarSim evSimStop";

class LowTopCheckTest : public IoSpecialServicesTest {
protected:
    void SetUp() override {
        IoSpecialServicesTest::SetUp();
        ec = ElevatorSystem_getElevatorControl(sys.system);
        // Level 1 means that inspection is off; the inspection test below sets the input to 0
        // instead.
        storeInput(IN_NORMAL_INSPECTION, 1);
    }
    void TearDown() override {
        // The asked side and the passed check live in car control, so they are cleared before the
        // next test could find them.
        ec->lowTopCheckSide = 0;
        ec->lowTopChecked = 0;
        IoSpecialServicesTest::TearDown();
    }
    ElevatorControl* ec = nullptr;
};

TEST_F(LowTopCheckTest, ContactOpeningAwayFromTheCarRaisesItsError) {
    struct Row {
        const char* name;
        int32_t function;
        uint8_t floor;
        int32_t side;
        uint32_t direction;
        ErrorNumber error;
    };
    // For LowTop the number follows floor and side: floor 3 gives V13 on side 1 and V23 on side 0,
    // and floor 8 on side 1 gives V18. Floor 9, floor 40 and a missing side have no number of
    // their own and fall back to V9. LowPit reports V3.
    const Row rows[] = {
        {"LowTop, floor 3, main side, car standing", INFN_LOWTOP, 3, 1, CAR_DIRECTION_STANDING, ERR_V13},
        {"LowTop, floor 3, second side, car travelling", INFN_LOWTOP, 3, 0, CAR_DIRECTION_UP, ERR_V23},
        {"LowTop, floor 8", INFN_LOWTOP, 8, 1, CAR_DIRECTION_STANDING, ERR_V18},
        {"LowTop, floor 9: the generic number", INFN_LOWTOP, 9, 1, CAR_DIRECTION_STANDING, ERR_V9},
        {"LowTop, floor 40: the generic number", INFN_LOWTOP, 40, 0, CAR_DIRECTION_DOWN, ERR_V9},
        {"LowTop, no side", INFN_LOWTOP, 2, 3, CAR_DIRECTION_DOWN, ERR_V9},
        {"LowPit, car travelling", INFN_LOWPIT, 2, 1, CAR_DIRECTION_DOWN, ERR_V3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The car stands at floor 5, away from the floors in the table, so an opening contact
        // cannot count as a passed check. The error is cleared for each row, or the previous row's
        // number could satisfy the comparison.
        placeCar(5, CAR_ZONE_INFLOOR, row.direction);
        actualError = ERR_NONE;
        const Events events = input(row.function, 0, row.floor, row.side);
        EXPECT_EQ(actualError, row.error);
        EXPECT_EQ(only(events, DISABLE), Events{DISABLE});
        // A travelling car is stopped whatever the contact's side.
        EXPECT_EQ(only(events, STOP).size(), row.direction == CAR_DIRECTION_STANDING ? 0U : 1U);
    }
}

TEST_F(LowTopCheckTest, DoorContactClosedAgainInTimeRaisesNothing) {
    placeCar(5, CAR_ZONE_INFLOOR);
    input(INFN_LOWTOP_DOOR, 0, 3, 1);
    // 14 ticks are 1.4 s, one tick short of the limit. The three seconds after closing show that
    // the delay was dropped and does not run out later.
    fw.tick(14);
    input(INFN_LOWTOP_DOOR, 1, 3, 1);
    fw.tick(3 * TICKS_PER_SECOND);
    EXPECT_EQ(actualError, ERR_NONE);
    // Open for 1.5 s it raises the error.
    input(INFN_LOWTOP_DOOR, 0, 3, 1);
    // The second opening gets the full delay again: nothing after 14 ticks, the error with the
    // 15th. The 1.4 s of the first opening are not added.
    fw.tick(14);
    EXPECT_EQ(actualError, ERR_NONE);
    fw.tick();
    EXPECT_EQ(actualError, ERR_V13);
}

// Inspection holds back the LowTop error but not that of the pit contact, although the car stands
// at another floor in both cases.
TEST_F(LowTopCheckTest, NoErrorInInspectionForLowTopButForLowPit) {
    placeCar(5, CAR_ZONE_INFLOOR);
    storeInput(IN_NORMAL_INSPECTION, 0);
    input(INFN_LOWTOP, 0, 3, 1);
    EXPECT_EQ(actualError, ERR_NONE);
    fw.tick(4 * TICKS_PER_SECOND);
    input(INFN_LOWPIT, 0, 3, 1);
    EXPECT_EQ(actualError, ERR_V3);
}

TEST_F(LowTopCheckTest, ContactAtTheCarsFloorPassesTheCheck) {
    placeCar(3, CAR_ZONE_INUNDER);
    floorDoorSides[3] = 0;  // one door side
    // An opening contact at the car's own floor is the wanted proof that it works, so it sends the
    // OK event and sets lowTopChecked instead of raising an error.
    EXPECT_EQ(only(input(INFN_LOWTOP, 0, 3, 0), "EC"), Events{CHECK_OK});
    EXPECT_EQ(ec->lowTopChecked, 1U);
    EXPECT_EQ(actualError, ERR_NONE);
}

TEST_F(LowTopCheckTest, WithDoorsOnBothSidesOnlyTheAskedSidePasses) {
    placeCar(3, CAR_ZONE_INFLOOR);
    const uint8_t saved = floorDoorSides[3];
    floorDoorSides[3] = 2;
    // The asked side is stored one higher than the side itself, which leaves 0 free for "none
    // asked". With 2 stored, opening side 0 sends nothing and opening side 1 passes.
    ec->lowTopCheckSide = 2;  // side 1 asked
    EXPECT_EQ(only(input(INFN_LOWTOP_DOOR, 0, 3, 0), "EC"), Events{});
    EXPECT_EQ(only(input(INFN_LOWTOP_DOOR, 0, 3, 1), "EC"), Events{CHECK_OK});
    // Asked for none, the side of the open landing door passes when it opens.
    ec->lowTopCheckSide = 0;
    input(INFN_LOWTOP_DOOR, 1, 3, 0);
    openSwgAt = 30;
    // No contact input changes at this step; the event of the opened swing door alone completes
    // the check.
    EXPECT_EQ(only(take(evSwingDoorOpenedAtFloor_create()), "EC"), Events{CHECK_OK});
    floorDoorSides[3] = saved;
}

TEST_F(LowTopCheckTest, StoredContactIsForgottenAfterThreeSeconds) {
    placeCar(3, CAR_ZONE_INFLOOR);
    // A closed contact is remembered as well. After 30 ticks the floor returns to 0 and the side
    // to 3, the value for no side.
    input(INFN_LOWTOP, 1, 3, 1);
    EXPECT_EQ(sys.io->lowTopFloor, 3);
    fw.tick(3 * TICKS_PER_SECOND);
    EXPECT_EQ(sys.io->lowTopFloor, 0);
    EXPECT_EQ(sys.io->lowTopSide, 3);
}

TEST_F(LowTopCheckTest, IntervalTimersRunTheirIntervalOnce) {
    watchOutput(1, OUTFN_TIMER);
    storeParam.spec1 = 2;  // "PB Time": two minutes
    input(INFN_PB_TIME, 1);
    // Two minutes are 120 s at ten ticks each, so 1200 ticks.
    EXPECT_EQ(sys.io->time1Interval, 1200);
    EXPECT_EQ(output(1), 1);
    // A second start while it runs is not taken: the period is not restarted.
    fw.tick(600);
    input(INFN_PB_TIME, 1);
    // 600 and 599 ticks make 1199, the last tick with the output on; the next one ends the period.
    // Had the second start been taken, the timer would run on to tick 1800.
    fw.tick(599);
    EXPECT_EQ(output(1), 1);
    fw.tick();
    EXPECT_EQ(output(1), 0);
    EXPECT_EQ(sys.io->Time1_active, IoInterface_Time1Idle);

    // Timers 2 and 3 run alike and stop on their stop events.
    sys.io->time2Interval = 5;
    sys.io->time3Interval = 5;
    take(evStartTime2_create());
    take(evStartTime3_create());
    EXPECT_EQ(sys.io->Time2_active, IoInterface_Time2Running);
    take(evStopTime3_create());
    EXPECT_EQ(sys.io->Time3_active, IoInterface_Time3Idle);
    fw.tick(5);
    EXPECT_EQ(sys.io->Time2_active, IoInterface_Time2Idle);
}

}  // namespace
