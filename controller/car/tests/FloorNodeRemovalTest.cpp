// A floor node removed by a setup file while a landing call of its floor stands, on the headless host: the
// call goes with its lamp, and no travel aims at the floor that has no door any more.
#include <gtest/gtest.h>

#include <functional>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/GroupControl.h"
#include "controller/car/tests/EndToEndFixture.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/system/CarSimulator.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"

namespace {

// Node 5 is free in the simulated installation (floors 1..5); the setup file puts it at floor 6, secondary side.
constexpr int32_t NODE = 5;
constexpr int32_t NODE_FLOOR = 6;
constexpr uint32_t UP_BUTTON = IN_CALL_UP_NODE + NODE;
constexpr uint32_t UP_LAMP = OUT_ACK_UP_NODE + 2 * NODE;

class FloorNodeRemoval : public EndToEndFixture {
protected:
    void SetUp() override {
        EndToEndFixture::SetUp();
        group = ElevatorSystem_getGroupControl(sys.system);
        drive = ElevatorSystem_getCarSimulator(sys.system);
        line("flrNo5", "6");
        line("flrSi5", "0");
        ASSERT_EQ(topFloor, NODE_FLOOR);
    }
    void line(const char* key, const char* value) {
        sys.entry.SetParameter(key, value);
        fw.runUntilIdle();
    }
    bool callStands() const { return group->callStateUpSecondary[NODE_FLOOR] != GROUPCONTROL_CALL_NONE; }
    // Ticks until `done`, failing at the first tick where the drive or the order aims beyond the top floor or at 0.
    int ticksAimingAtFloors(const std::function<bool()>& done) {
        for (int tick = 0; tick < kLimit; ++tick) {
            const bool moving = carDirection != CAR_DIRECTION_STANDING;
            if (moving && (drive->targetFloor < 1 || drive->targetFloor > topFloor)) {
                ADD_FAILURE() << "the drive aims at floor " << static_cast<int>(drive->targetFloor) << ", tick "
                              << tick;
                return -1;
            }
            if (ec->setFloor > topFloor) {
                ADD_FAILURE() << "the order aims at floor " << static_cast<int>(ec->setFloor) << ", tick " << tick;
                return -1;
            }
            if (done()) return tick;
            fw.tick();
        }
        return -1;
    }
    bool standingAtFloorWithDoor() const {
        return carDirection == CAR_DIRECTION_STANDING && CarState_isDoorZone(carZone) && CarState_hasDoor(carFloor);
    }

    GroupControl* group = nullptr;
    CarSimulator* drive = nullptr;
};

// The car travels up to the call when the node goes: the call and its lamp go at once, the car stops at the
// nearest floor ahead that has a door and opens there, and stays.
TEST_F(FloorNodeRemoval, DuringTheTravelToTheCallTheCarStopsAtAFloorWithADoor) {
    click(UP_BUTTON);
    ASSERT_EQ(host.Output(UP_LAMP), 1);
    ASSERT_TRUE(callStands());
    ASSERT_GE(fw.ticksUntil([&] { return carDirection == CAR_DIRECTION_UP && ec->posSetFloor == 3; }, kLimit), 0);
    line("flrNo5", "0");
    EXPECT_EQ(topFloor, NODE_FLOOR - 1);
    EXPECT_EQ(host.Output(UP_LAMP), 0);
    EXPECT_FALSE(callStands());
    ASSERT_GE(ticksAimingAtFloors([&] { return standingAtFloorWithDoor(); }), 0);
    EXPECT_EQ(carFloor, 3);
    EXPECT_GE(fw.ticksUntil([&] { return ElevatorControl_isInDoorOpenLeft(ec); }, 100), 0);
    // Nothing calls the car on: it stays.
    EXPECT_LT(ticksAimingAtFloors([] { return carDirection != CAR_DIRECTION_STANDING; }), 0);
    EXPECT_EQ(carFloor, 3);
}

// A landing call and a car call for the floor stand while the open door is held (the main door's photocell at
// floor 1) when the node goes: both calls go with their lamps, and once the door closes the car stays.
TEST_F(FloorNodeRemoval, WhileTheDoorIsHeldTheCallsGoAndTheCarStays) {
    constexpr uint32_t carCallButton = ELEVATORCONTROL_CALL_BUTTON_SEC + NODE_FLOOR - 1;
    // Both lamps of a floor with one door side.
    constexpr uint32_t carCallLamps[] = {ELEVATORCONTROL_CALL_LAMP_SEC + NODE_FLOOR - 1,
                                         ELEVATORCONTROL_CALL_LAMP_MAIN + NODE_FLOOR - 1};
    click(IN_CALL_UP_NODE + 9);  // the call at floor 1 opens the main door
    ASSERT_GE(fw.ticksUntil([&] { return ElevatorControl_isInDoorOpenRight(ec); }, 100), 0);
    host.SetInput(IN_DOOR_MAIN_REVERSE, 1);
    fw.runUntilIdle();
    click(UP_BUTTON);
    click(carCallButton);
    ASSERT_EQ(host.Output(UP_LAMP), 1);
    ASSERT_TRUE(callStands());
    ASSERT_EQ(ec->carCallL[NODE_FLOOR], 1);
    for (const uint32_t lamp : carCallLamps) ASSERT_EQ(host.Output(lamp), 1) << lamp;
    fw.tick(30);
    ASSERT_EQ(carDirection, CAR_DIRECTION_STANDING);
    ASSERT_EQ(ec->setFloor, NODE_FLOOR);
    line("flrNo5", "0");
    EXPECT_EQ(host.Output(UP_LAMP), 0);
    EXPECT_FALSE(callStands());
    EXPECT_EQ(ec->carCallL[NODE_FLOOR], 0);
    for (const uint32_t lamp : carCallLamps) EXPECT_EQ(host.Output(lamp), 0) << lamp;
    host.SetInput(IN_DOOR_MAIN_REVERSE, 0);
    fw.runUntilIdle();
    ASSERT_GE(fw.ticksUntil([&] { return ec->doorStatusR == DOOR_STATUS_CLOSED; }, kLimit), 0);
    EXPECT_LT(ticksAimingAtFloors([] { return carDirection != CAR_DIRECTION_STANDING; }), 0);
    EXPECT_EQ(carFloor, 1);
    EXPECT_EQ(ec->setFloor, 0);
}

// The node goes while supervision holds the order in its start delay: the start is refused before the car
// moves, and no travel follows.
TEST_F(FloorNodeRemoval, AStartUnderWayIsCancelled) {
    storeParam.TrvlRDly = 50;  // 5 s before the first start check
    click(UP_BUTTON);
    ASSERT_GE(fw.ticksUntil([&] { return ec->travelControl_subState == ElevatorControl_StartTravel; }, 100), 0);
    fw.tick(10);
    ASSERT_EQ(carDirection, CAR_DIRECTION_STANDING);
    const uint32_t refusedBefore = errorCounters[ERR_Q9].total;
    line("flrNo5", "0");
    EXPECT_EQ(host.Output(UP_LAMP), 0);
    ASSERT_GE(fw.ticksUntil([&] { return ec->travelControl_subState != ElevatorControl_StartTravel; }, 20), 0);
    EXPECT_LT(ticksAimingAtFloors([] { return carDirection != CAR_DIRECTION_STANDING; }), 0);
    EXPECT_EQ(errorCounters[ERR_Q9].total, refusedBefore);
    EXPECT_EQ(ec->setFloor, 0);
}

// A node removed while its floor keeps a door on the other side: its lamp goes out, the call stays and is served
// there by the door the floor has.
TEST_F(FloorNodeRemoval, ACallWhoseFloorKeepsADoorIsServedThere) {
    constexpr int32_t otherNode = 6;
    constexpr int32_t floor = 5;  // node 13 serves it on the main side
    constexpr uint32_t downButton = IN_CALL_DOWN_NODE + otherNode;
    constexpr uint32_t downLamp = OUT_ACK_DOWN_NODE + 2 * otherNode;
    line("flrNo6", "5");
    line("flrSi6", "0");
    ASSERT_EQ(floorDoorSides[floor], DOOR_SIDE_BOTH);
    click(downButton);
    ASSERT_EQ(host.Output(downLamp), 1);
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_UP; }, kLimit), 0);
    line("flrNo6", "0");
    EXPECT_EQ(floorDoorSides[floor], DOOR_SIDE_MAIN);
    EXPECT_EQ(host.Output(downLamp), 0);
    EXPECT_NE(group->callStateDownSecondary[floor], GROUPCONTROL_CALL_NONE);
    ASSERT_GE(ticksAimingAtFloors([&] { return standingAtFloorWithDoor(); }), 0);
    EXPECT_EQ(carFloor, floor);
    EXPECT_GE(fw.ticksUntil([&] { return ElevatorControl_isInDoorOpenRight(ec); }, 100), 0);
    EXPECT_EQ(group->callStateDownSecondary[floor], GROUPCONTROL_CALL_NONE);
}

}  // namespace
