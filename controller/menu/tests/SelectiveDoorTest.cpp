/*
 * Puts the selective door rule to the test by calling LcdMenu_applySelectiveDoorRule directly, one
 * rule number and situation at a time. The rule, the control system, the car's floor and the door
 * sides of the floors are globals that a test sets before the call, while door states, open times
 * and car calls are fields of the car control spy's object. The outcome shows in up to three
 * places: the returned answer, the fields changed in that object and the events sent to it. Events
 * are queued, so a test runs the framework until idle before it reads the recorded ids.
 */
#include <algorithm>
#include <iterator>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

class SelectiveDoor : public MenuTest {
protected:
    // The links follow MenuTest::SetUp because that initialises the menu they are stored in.
    // carFloor is a global that some tests move to 2 or 4, so it goes back to 0 here.
    void SetUp() override {
        MenuTest::SetUp();
        carFloor = 0;
        LcdMenu_storeElevatorControl(&menu, &ec.object);
        LcdMenu_storeIoInterface(&menu, &io.object);
    }
    // The spies are members of this class and are destroyed before the menu in the base class, so
    // the links to them are dropped first.
    void TearDown() override {
        LcdMenu_storeElevatorControl(&menu, nullptr);
        LcdMenu_storeIoInterface(&menu, nullptr);
        MenuTest::TearDown();
    }
    // The meaning of `value` depends on the situation: a door side for the own-floor button and
    // the opening relay, a floor for the main car call, a reason code for the other side's
    // reopening.
    int32_t ask(int8_t rule, int32_t situation, int32_t value) {
        storeParam.DrSelctv = rule;
        return LcdMenu_applySelectiveDoorRule(&menu, situation, value);
    }

    EventSpy<ElevatorControl> ec{framework.mainTask()};
    EventSpy<IoInterface> io{framework.mainTask()};
};

TEST_F(SelectiveDoor, TheOwnFloorButtonUnderEachRule) {
    struct Case {
        int8_t rule;
        int32_t side;
        bool otherDoorOpen;
        int8_t controlSystem;
        int32_t answer;
    };
    // Rule 1 is the one that looks further. With the other door closed it opens the requested one;
    // with it open, control systems 1 and 2 register a call and 0 and 3 do nothing. Thus {1, 0,
    // true, 1} sets doorStatusR to 2 and expects DOOR_RULE_REGISTER_CALL. The numbers 4 and -1
    // name no rule and get no action.
    const Case cases[] = {
        {0, 1, false, 2, DOOR_RULE_OPEN_REQUESTED}, {0, 0, true, 2, DOOR_RULE_OPEN_REQUESTED},
        {1, 1, false, 0, DOOR_RULE_OPEN_REQUESTED}, {1, 0, false, 0, DOOR_RULE_OPEN_REQUESTED},
        {1, 0, true, 1, DOOR_RULE_REGISTER_CALL},   {1, 1, true, 2, DOOR_RULE_REGISTER_CALL},
        {1, 0, true, 0, DOOR_RULE_NO_ACTION},       {1, 1, true, 3, DOOR_RULE_NO_ACTION},
        {2, 1, false, 2, DOOR_RULE_OPEN_BOTH},      {2, 0, true, 2, DOOR_RULE_OPEN_BOTH},
        {3, 1, true, 2, DOOR_RULE_OPEN_REQUESTED},  {4, 1, false, 2, DOOR_RULE_NO_ACTION},
        {-1, 1, false, 2, DOOR_RULE_NO_ACTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << int{c.rule} << ", side " << c.side << ", other door open "
                                        << c.otherDoorOpen << ", control system " << int{c.controlSystem});
        storeParam.ctrlstm = c.controlSystem;
        // The other door of side 1 is the left one, of any other side the right one.
        ec.object.doorStatusL = c.side == 1 && c.otherDoorOpen ? 2 : 0;
        ec.object.doorStatusR = c.side != 1 && c.otherDoorOpen ? 2 : 0;
        EXPECT_EQ(ask(c.rule, DOOR_RULE_OWN_FLOOR_BUTTON, c.side), c.answer);
    }
}

TEST_F(SelectiveDoor, OnlyTheFollowRuleKeepsADoorOpenOnAReversal) {
    struct Case {
        int8_t rule;
        int32_t mainReverse;
        int32_t secondReverse;
        int32_t answer;
    };
    // One reversing door is enough for rule 3. The row with 5 on both points shows that the
    // reading must be exactly 1, since a mere non-zero check would keep the door open there.
    const Case cases[] = {
        {3, 1, 0, DOOR_RULE_KEEP_OPEN}, {3, 0, 1, DOOR_RULE_KEEP_OPEN}, {3, 0, 0, DOOR_RULE_NO_ACTION},
        {3, 5, 5, DOOR_RULE_NO_ACTION},  // a point taken over by a programmable input reads 5
        {0, 1, 1, DOOR_RULE_NO_ACTION}, {1, 1, 1, DOOR_RULE_NO_ACTION}, {2, 1, 1, DOOR_RULE_NO_ACTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << int{c.rule} << ", reversing " << c.mainReverse
                                        << c.secondReverse);
        host.SetInput(IN_DOOR_MAIN_REVERSE, c.mainReverse);
        host.SetInput(IN_DOOR_SEC_REVERSE, c.secondReverse);
        EXPECT_EQ(ask(c.rule, DOOR_RULE_CLOSE_ATTEMPT, 0), c.answer);
    }
}

TEST_F(SelectiveDoor, OnlyAPhotocellOrForceReopeningTakesTheOtherDoorAlong) {
    EXPECT_EQ(ask(3, DOOR_RULE_OTHER_SIDE_REOPEN, 4), DOOR_RULE_REOPEN_TOO);
    EXPECT_EQ(ask(3, DOOR_RULE_OTHER_SIDE_REOPEN, 5), DOOR_RULE_NO_ACTION);
    for (const int8_t rule : {0, 1, 2}) EXPECT_EQ(ask(rule, DOOR_RULE_OTHER_SIDE_REOPEN, 4), DOOR_RULE_NO_ACTION);
}

TEST_F(SelectiveDoor, AParallelMainCallRegistersTheSecondSideWhereBothSidesHaveDoors) {
    floorDoorSides[3] = 2;
    floorDoorSides[4] = 1;
    floorDoorSides[5] = 0;
    // Floors 3, 4 and 5 have 2, 1 and 0 as their door sides; 11 and -1 lie outside the eleven
    // entries compared below. The answer is the same for all five, so the registered call shows
    // only in carCallL.
    for (const int32_t floor : {3, 4, 5, 11, -1}) {
        SCOPED_TRACE(floor);
        EXPECT_EQ(ask(2, DOOR_RULE_MAIN_CAR_CALL, floor), DOOR_RULE_NO_ACTION);
    }
    EXPECT_EQ(ask(0, DOOR_RULE_MAIN_CAR_CALL, 3), DOOR_RULE_NO_ACTION);
    const uint8_t expected[11] = {0, 0, 0, 1};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(ec.object.carCallL)));
    EXPECT_EQ(ec.object.carCallR[3], 0);
}

TEST_F(SelectiveDoor, AnOpeningDoorTakesTheOtherAlongWithItsOpenTime) {
    floorDoorSides[2] = 2;
    carFloor = 2;
    ec.object.rightDoorOpenTime = 5000;
    ec.object.leftDoorOpenTime = 2000;
    // Value 1 makes the left door follow the right one: its open time goes from 2000 to 5000
    // within the call itself, and the open event comes before the restart of the open time.
    EXPECT_EQ(ask(3, DOOR_RULE_OPEN_RELAY_ON, 1), DOOR_RULE_NO_ACTION);
    EXPECT_EQ(ec.object.leftDoorOpenTime, 5000);
    framework.runUntilIdle();
    EXPECT_EQ(ec.ids, (std::vector<int16_t>{evOpenDoorLeft_id, evRestartDoorOpenTime_id}));

    ec.ids.clear();
    // The other direction copies a shorter time: the right door still has 5000 and drops to 3000,
    // so the following door takes over the time as it is and not the longer of the two.
    ec.object.leftDoorOpenTime = 3000;
    EXPECT_EQ(ask(3, DOOR_RULE_OPEN_RELAY_ON, 0), DOOR_RULE_NO_ACTION);
    EXPECT_EQ(ec.object.rightDoorOpenTime, 3000);
    framework.runUntilIdle();
    EXPECT_EQ(ec.ids, (std::vector<int16_t>{evOpenDoorRight_id, evRestartDoorOpenTime_id}));
}

TEST_F(SelectiveDoor, NoSecondDoorOpensOntoTheShaftWall) {
    // Only 2 stands for doors on both sides, so 3 is refused like 0 and 1. The preset 2000 must
    // survive, as neither the event nor the copied time may get through.
    for (const uint8_t sides : {uint8_t{0}, uint8_t{1}, uint8_t{3}}) {
        SCOPED_TRACE(int{sides});
        floorDoorSides[4] = sides;
        carFloor = 4;
        ec.object.leftDoorOpenTime = 2000;
        EXPECT_EQ(ask(3, DOOR_RULE_OPEN_RELAY_ON, 1), DOOR_RULE_NO_ACTION);
        framework.runUntilIdle();
        EXPECT_TRUE(ec.ids.empty());
        EXPECT_EQ(ec.object.leftDoorOpenTime, 2000);
    }
}

TEST_F(SelectiveDoor, OtherRulesLeaveAnOpeningDoorAlone) {
    // The floor has doors on both sides, so nothing but the rule number can hold the second door
    // back. Situation 99 is one the function does not know.
    floorDoorSides[2] = 2;
    carFloor = 2;
    for (const int8_t rule : {0, 1, 2, 4}) {
        SCOPED_TRACE(int{rule});
        EXPECT_EQ(ask(rule, DOOR_RULE_OPEN_RELAY_ON, 1), DOOR_RULE_NO_ACTION);
        EXPECT_EQ(ask(rule, 99, 1), DOOR_RULE_NO_ACTION);
    }
    framework.runUntilIdle();
    EXPECT_TRUE(ec.ids.empty());
}

}  // namespace
