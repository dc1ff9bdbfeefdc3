// A car call served end to end on the headless host: the button, the call lamp, supervision's start phases,
// the simulated travel, the stop, the doors opening on their relays and closing after the open time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/tests/EndToEndFixture.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "testsupport/SystemFixture.h"

namespace {

// The simulated installation: floor 1 has the main door, floor 2 both, floor 3 the secondary door only.
constexpr int32_t MAIN = DOOR_SIDE_MAIN;
constexpr int32_t SECONDARY = DOOR_SIDE_SECONDARY;
// Car-call buttons and lamps of floor 1 by side; floors 2..8 follow.
constexpr int32_t callButton(int32_t side) { return side == MAIN ? 56 : 64; }
constexpr int32_t callLamp(int32_t side) { return side == MAIN ? 237 : 229; }

class EndToEnd : public EndToEndFixture {
protected:
    void press(int32_t floor, int32_t side) { click(static_cast<uint32_t>(callButton(side) + floor - 1)); }
    int32_t lamp(int32_t floor, int32_t side) { return host.Output(static_cast<uint32_t>(callLamp(side) + floor - 1)); }
    bool doorOpen(int32_t side) {
        return side == MAIN ? ElevatorControl_isInDoorOpenRight(ec) : ElevatorControl_isInDoorOpenLeft(ec);
    }
    int32_t doorStatus(int32_t side) {
        return side == MAIN ? ElevatorControl_getDoorStatusR(ec) : ElevatorControl_getDoorStatusL(ec);
    }
    bool standingAt(int32_t floor) {
        return carFloor == floor && carDirection == CAR_DIRECTION_STANDING && CarState_isDoorZone(carZone);
    }
};

TEST_F(EndToEnd, CarCallForFloorThreeServedFromFloorOne) {
    ASSERT_EQ(carFloor, 1);
    press(3, SECONDARY);
    EXPECT_EQ(lamp(3, SECONDARY), 1);
    // The travel relay comes on in the start phases, the car leaves and stops at floor 3.
    const int relayOn = fw.ticksUntil([&] { return host.Output(OUT_TRAVEL_RELAY) == 1; }, kLimit);
    ASSERT_GE(relayOn, 0) << "the start phases never switched the travel relay on";
    const int moving = fw.ticksUntil([&] { return carDirection == CAR_DIRECTION_UP; }, kLimit);
    ASSERT_GE(moving, 0) << "the car never left";
    const int arrived = fw.ticksUntil([&] { return standingAt(3); }, kLimit);
    ASSERT_GE(arrived, 0) << "the car never stopped at floor 3";
    // The doors open on their relays; the call and its lamp are cancelled.
    const int open = fw.ticksUntil([&] { return doorOpen(SECONDARY); }, kLimit);
    ASSERT_GE(open, 0) << "the secondary door never opened";
    EXPECT_EQ(lamp(3, SECONDARY), 0);
    EXPECT_EQ(ec->carCallL[3], 0);
    // After the open time the door closes again and the car stays at floor 3.
    const int closed = fw.ticksUntil([&] { return doorStatus(SECONDARY) == 0 && !doorOpen(SECONDARY); }, kLimit);
    ASSERT_GE(closed, 0) << "the secondary door never closed";
    EXPECT_TRUE(standingAt(3));
    // The steps' ticks, each counted from the step before: the idle state has settled, so the start phases
    // pass at their first check; 8 m at the simulated speed; the stop delay and the door run; the open time.
    EXPECT_EQ(relayOn, 1);
    EXPECT_EQ(moving, 1);
    EXPECT_EQ(arrived, 88);
    EXPECT_EQ(open, 19);
    EXPECT_EQ(closed, 67);
}

// A call down to floor 2 (doors on both sides) pressed while the door at floor 3 stands open: the door closes,
// the car leaves and serves it.
TEST_F(EndToEnd, CallPressedWhileTheDoorStandsOpenClosesTheDoorAndLeaves) {
    press(3, SECONDARY);
    ASSERT_GE(fw.ticksUntil([&] { return standingAt(3) && doorOpen(SECONDARY); }, kLimit), 0);
    press(2, MAIN);
    EXPECT_EQ(lamp(2, MAIN), 1);
    ASSERT_GE(fw.ticksUntil([&] { return doorStatus(SECONDARY) == 0; }, kLimit), 0) << "the door never closed";
    ASSERT_GE(fw.ticksUntil([&] { return carDirection == CAR_DIRECTION_DOWN; }, kLimit), 0) << "the car never left";
    ASSERT_GE(fw.ticksUntil([&] { return standingAt(2); }, kLimit), 0) << "the car never reached floor 2";
    ASSERT_GE(fw.ticksUntil([&] { return doorOpen(MAIN); }, kLimit), 0) << "the main door never opened";
    EXPECT_EQ(lamp(2, MAIN), 0);
}

}  // namespace

namespace {

// A mains failure during a travel: supervision stops the car between floors, switches the battery travel on
// after its delay, and car control lowers the car to the floor below, where the door opens.
TEST_F(EndToEnd, AMainsFailureInTravelBringsTheCarDownToTheFloorBelowOnBattery) {
    ASSERT_EQ(storeParam.Battrvl, 1);
    const Supervision* supervision = &sys.system->supervision;
    press(3, SECONDARY);
    ASSERT_GE(fw.ticksUntil([&] { return carFloor == 2 && carZone == CAR_ZONE_UNDER; }, kLimit), 0);
    host.SetInput(IN_POWER_SUPPLY, 0);
    fw.runUntilIdle();
    ASSERT_GE(fw.ticksUntil([&] { return carDirection == CAR_DIRECTION_STANDING; }, 10), 0);
    EXPECT_FALSE(CarState_isDoorZone(carZone));
    ASSERT_GE(fw.ticksUntil([&] { return supervision->batteryTravelMode == 1; }, 100), 0);
    EXPECT_EQ(host.Output(OUT_BATTERY_TRAVEL), 1);
    ASSERT_GE(fw.ticksUntil([&] { return carDirection == CAR_DIRECTION_DOWN; }, 100), 0);
    ASSERT_GE(fw.ticksUntil([&] { return standingAt(1); }, kLimit), 0);
    EXPECT_GE(fw.ticksUntil([&] { return doorOpen(MAIN); }, 100), 0);
    EXPECT_EQ(supervision->batteryTravelMode, 0);  // at a floor the battery travel is over
    EXPECT_EQ(lamp(3, SECONDARY), 0);              // the call was dropped with the failure
    host.SetInput(IN_POWER_SUPPLY, 1);
    fw.runUntilIdle();
}

}  // namespace
