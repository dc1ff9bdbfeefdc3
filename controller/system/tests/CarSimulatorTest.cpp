/*
 * Gives the simulated car travel orders through ControlFunction and checks at which tick its
 * floor, zone, door-zone input, direction and shown height change. The fixture places an order
 * under the entry lock, lets the queued events run, and the test then counts ticks until the car
 * stands. A moving car covers one height unit per tick and the floors lie 45 units apart, so floor
 * 1 is at 0, floor 3 at 90 and floor 8 at 315; the travel times below follow from that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/system/CarSimulator.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/tests/CarSimulatorChanges.h"
#include "testsupport/SystemFixture.h"

namespace {

// A travel type that sets the direction to up but leaves the height at 0, so nothing but the time
// limit can end it.
constexpr int32_t NO_MOTION_TRAVEL = 10;

// The zones as int32_t, the type ValueChange holds. A car passing a floor upwards goes through
// UNDER, INUNDER, INFLOOR, INOVER and OVER, and downwards through the reverse.
constexpr int32_t UNDER = CAR_ZONE_UNDER;
constexpr int32_t INFLOOR = CAR_ZONE_INFLOOR;
constexpr int32_t OVER = CAR_ZONE_OVER;
constexpr int32_t INUNDER = CAR_ZONE_INUNDER;
constexpr int32_t INOVER = CAR_ZONE_INOVER;

class CarSimulatorTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        // The simulated shaft has floors 1..8 whatever the floor-node table says.
        topFloor = CARSIM_TOP_FLOOR;
        // Past the start of Supervision's hand-travel regions, which stop a moving car once.
        fw.tick(20);
    }

    ControlFunction* controlFunction() { return ElevatorSystem_getControlFunction(sys.system); }
    ElevatorControl* elevatorControl() { return ElevatorSystem_getElevatorControl(sys.system); }

    // A travel order as Supervision gives it; the first step of the car is taken at once (tick 0).
    void startTravel(uint8_t floor, int32_t type) {
        {
            // Held for the order alone: the block ends before runUntilIdle, which handles the
            // queued events without advancing a tick.
            const CEntryLock lock(sys.entry);
            ControlFunction_startTravel(controlFunction(), floor, type, 0);
        }
        fw.runUntilIdle();
    }

    // No tick passes here either, so a test can check right after the call that the car stands.
    void emergencyStop() {
        {
            const CEntryLock lock(sys.entry);
            ControlFunction_emergencyStop(controlFunction(), 1);
        }
        fw.runUntilIdle();
    }

    // Counts from the moment of the call; ticks a test has already run are not included.
    int waitForStop(int limit) {
        return fw.ticksUntil([] { return carDirection == CAR_DIRECTION_STANDING; }, limit);
    }

    // Everything the car's travel reports to the controller and the host.
    ChangeRecorder carReports() {
        // The order of the probes is part of the expected tables: changes within one tick are
        // listed in this order, so moving a probe breaks them.
        return ChangeRecorder({
            {"floor", [] { return static_cast<int32_t>(carFloor); }},
            {"zone", [] { return static_cast<int32_t>(carZone); }},
            {"doorZone", [this] { return host.Input(IN_DOOR_ZONE); }},
            {"positionFloor",
             [this] { return static_cast<int32_t>(ElevatorControl_getPosSetFloor(elevatorControl())); }},
            {"noNextFloor", [] { return static_cast<int32_t>(noNextFloor); }},
            {"direction", [] { return static_cast<int32_t>(carDirection); }},
        });
    }

    // A step shows the height it starts from. After n ticks up from 0 this reads n, and after an
    // early stop the car already is one unit further than shown.
    int32_t shownPosition() { return host.Panel().CarHeight(); }
};

TEST_F(CarSimulatorTest, TravelsFromFloorOneToThreeAndBack) {
    startTravel(3, TRAVEL_UP);
    EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
    EXPECT_FLOAT_EQ(carSpeed, 0.63f);
    EXPECT_EQ(ElevatorControl_getPosSetFloor(elevatorControl()), 2);
    EXPECT_EQ(host.Input(IN_DOOR_ZONE), 1);
    // Created after the start, so the values of the first step are its baseline. They never appear
    // in the table and are checked separately above.
    ChangeRecorder up = carReports();
    // Around floor 2 at height 45 the door zone begins 7 units before (38) and ends 7 units after
    // (52), and INFLOOR begins 2 units before (43). The floor number changes about halfway between
    // floors, and positionFloor moves on 10 units before a floor (35, 80).
    const std::vector<ValueChange> expectedUp = {
        {3, "zone", INOVER},    {7, "zone", OVER},      {7, "doorZone", 0},
        {23, "floor", 2},       {23, "zone", UNDER},    {35, "positionFloor", 3},
        {38, "zone", INUNDER},  {38, "doorZone", 1},    {43, "zone", INFLOOR},
        {48, "zone", INOVER},   {52, "zone", OVER},     {52, "doorZone", 0},
        {69, "floor", 3},       {69, "zone", UNDER},    {80, "positionFloor", 0},
        {80, "noNextFloor", 1}, {83, "zone", INUNDER},  {83, "doorZone", 1},
        {88, "zone", INFLOOR},  {90, "noNextFloor", 0}, {90, "direction", CAR_DIRECTION_STANDING},
    };
    // The travel takes 90 ticks; the other ten show that nothing changes once the car stands.
    EXPECT_EQ(up.run(fw, 100), expectedUp);
    EXPECT_EQ(shownPosition(), 90);
    EXPECT_FLOAT_EQ(carSpeed, 0.0f);

    startTravel(1, TRAVEL_DOWN);
    EXPECT_EQ(carDirection, CAR_DIRECTION_DOWN);
    EXPECT_EQ(ElevatorControl_getPosSetFloor(elevatorControl()), 2);
    ChangeRecorder down = carReports();
    // The same distances counted from height 90 downwards, so tick 38 is height 52. Unlike on the
    // way up, positionFloor drops to 0 and noNextFloor rises already ahead of floor 2, at tick 35.
    const std::vector<ValueChange> expectedDown = {
        {3, "zone", INUNDER},   {7, "zone", UNDER},
        {7, "doorZone", 0},     {22, "floor", 2},
        {22, "zone", OVER},     {35, "positionFloor", 0},
        {35, "noNextFloor", 1}, {38, "zone", INOVER},
        {38, "doorZone", 1},    {43, "zone", INFLOOR},
        {48, "zone", INUNDER},  {52, "zone", UNDER},
        {52, "doorZone", 0},    {68, "floor", 1},
        {68, "zone", OVER},     {83, "zone", INOVER},
        {83, "doorZone", 1},    {88, "zone", INFLOOR},
        {90, "noNextFloor", 0}, {90, "direction", CAR_DIRECTION_STANDING},
    };
    EXPECT_EQ(down.run(fw, 100), expectedDown);
    EXPECT_EQ(shownPosition(), 0);
}

TEST_F(CarSimulatorTest, RelevelsInEachDirection) {
    struct Row {
        const char* name;
        uint8_t floor;  // the approach travel goes here and is stopped after `ticks`
        int32_t approachType;
        int ticks;
        uint32_t zoneBeforeRelevel;
        int32_t relevelType;
        int32_t stopPosition;
    };
    // NOTE: the rows run one after the other on one car: the first leaves it at floor 2.
    const Row rows[] = {
        {"up: stopped below floor 2", 2, TRAVEL_UP, 38, CAR_ZONE_INUNDER, TRAVEL_UP_RELEVEL, 45},
        {"down: stopped above floor 1", 1, TRAVEL_DOWN, 38, CAR_ZONE_INOVER, TRAVEL_DOWN_RELEVEL, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startTravel(row.floor, row.approachType);
        // 38 ticks end 7 units short of the target in both rows, just inside the door zone: 38 on
        // the way up to 45, and 45 - 38 = 7 on the way down to 0.
        fw.tick(row.ticks);
        emergencyStop();
        ASSERT_EQ(carDirection, CAR_DIRECTION_STANDING);
        EXPECT_EQ(carZone, row.zoneBeforeRelevel);
        EXPECT_EQ(host.Input(IN_DOOR_ZONE), 1);

        startTravel(row.floor, row.relevelType);
        // The stopped car is 6 units from the floor. INFLOOR begins 2 units away, hence 4 ticks,
        // and the last 2 units take 2 more.
        EXPECT_EQ(fw.ticksUntil([] { return carZone == CAR_ZONE_INFLOOR; }, 20), 4);
        EXPECT_EQ(waitForStop(20), 2);
        EXPECT_EQ(shownPosition(), row.stopPosition);
        EXPECT_EQ(carFloor, static_cast<int8_t>(row.floor));
        // A car that stands must not creep on.
        fw.tick(5);
        EXPECT_EQ(shownPosition(), row.stopPosition);
    }
}

TEST_F(CarSimulatorTest, RegulatedUpTravelMovesLikeAnUpTravel) {
    constexpr int32_t REGULATED_UP_TRAVEL = 17;
    startTravel(2, REGULATED_UP_TRAVEL);
    EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
    EXPECT_FLOAT_EQ(carSpeed, 0.63f);
    EXPECT_EQ(waitForStop(100), 45);
    EXPECT_EQ(shownPosition(), 45);
    EXPECT_EQ(carFloor, 2);
}

// With the regulated up speed on, Supervision orders every up travel as type 17: a car call upwards is
// still served.
TEST_F(CarSimulatorTest, CarCallUpIsServedWithTheRegulatedUpSpeed) {
    constexpr uint32_t CALL_FLOOR_3_SECONDARY = 66;
    storeParam.rgUpSpd = 1;
    // Only reaching the state matters in this test, not when, so the results are merely checked to
    // be 0 or more.
    ASSERT_GE(fw.ticksUntil([] { return carNodeActive == 1; }, 20), 0);
    fw.tick(50);
    // The button is held for one tick and then released, so the call has to outlast the press.
    host.Click(CALL_FLOOR_3_SECONDARY, 1);
    fw.tick();
    host.Click(CALL_FLOOR_3_SECONDARY, 0);
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_UP; }, 1200), 0);
    ASSERT_GE(waitForStop(1200), 0);
    EXPECT_EQ(carFloor, 3);
    EXPECT_EQ(shownPosition(), 90);
}

TEST_F(CarSimulatorTest, WatchdogStopsATravelThatDoesNotMove) {
    startTravel(2, NO_MOTION_TRAVEL);
    EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
    // A tick is 0.1 s, so 450 ticks are the whole time limit.
    EXPECT_EQ(waitForStop(500), 450);  // 45 s
    EXPECT_EQ(shownPosition(), 0);
}

TEST_F(CarSimulatorTest, StopsOneUnitOutsideTheShaftAndComesBackInSteps) {
    // No floor 100 exists, so the car runs past floor 8 at 315 and is stopped at 316.
    startTravel(100, TRAVEL_UP);
    EXPECT_EQ(waitForStop(400), 316);
    EXPECT_EQ(shownPosition(), 316);
    // Each travel now starts outside the shaft and is stopped after one unit.
    for (const int32_t position : {317, 316}) {
        // The step taken at once is the whole travel. The car stands at 317 although 316 was
        // shown; the first order shows 317 and moves to 316, the second shows 316 and moves to
        // 315.
        startTravel(3, TRAVEL_DOWN);
        EXPECT_EQ(carDirection, CAR_DIRECTION_STANDING);
        EXPECT_EQ(shownPosition(), position);
    }
    startTravel(3, TRAVEL_DOWN);
    EXPECT_EQ(carDirection, CAR_DIRECTION_DOWN);
    // From 315, back inside the shaft, the car travels normally: 315 - 225 = 90.
    EXPECT_EQ(waitForStop(400), 225);
    EXPECT_EQ(shownPosition(), 90);
    EXPECT_EQ(carFloor, 3);
}

TEST_F(CarSimulatorTest, SetFloorRetargetsARunningTravel) {
    startTravel(3, TRAVEL_UP);
    fw.tick(10);
    {
        const CEntryLock lock(sys.entry);
        EXPECT_TRUE(ControlFunction_setTargetFloor(controlFunction(), 2));
    }
    // Ten ticks have already run, so 35 more reach floor 2 at 45, as if it had been the target
    // from the start.
    EXPECT_EQ(waitForStop(100), 35);
    EXPECT_EQ(shownPosition(), 45);
    EXPECT_EQ(carFloor, 2);
}

}  // namespace
