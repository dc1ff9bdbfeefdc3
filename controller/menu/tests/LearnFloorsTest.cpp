// Commissioning 4.4.1 Learn floors with the car travelling in the simulator: up to the top floor, back to
// floor 1, the drive checked; the start only from the door zone of floor 1; the aborts.
#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuProcedureFixture.h"
#include "controller/system/IoPoints.h"

namespace {

constexpr int TRAVEL_LIMIT = 3000;  // ticks

class LearnFloors : public MenuProcedureTest {
protected:
    void SetUp() override {
        MenuProcedureTest::SetUp();
        setCarNode(1);
        fw.tick(50);
    }
    void openPrompt() {
        keys(TO_COMMISSIONING);
        keys("DDDO");
    }
    bool standingAt(int8_t floor) {
        return carFloor == floor && carDirection == CAR_DIRECTION_STANDING && CarState_isDoorZone(carZone);
    }
};

TEST_F(LearnFloors, TheCarLearnsUpAndBackAndThePageReportsSuccess) {
    openPrompt();
    EXPECT_EQ(rows(), "Commissioning  4.4.1 | Learn floors | Press OK button");
    keys("O");
    EXPECT_TRUE(LcdMenu_isInLearnFloors(&menu()));
    EXPECT_FALSE(ControlFunction_isDriveReady(&sys.system->controlFunction));
    EXPECT_EQ(trimmed(row(3)), "Wait");
    ASSERT_GE(fw.ticksUntil([&] { return trimmed(row(3)).rfind("Running, floor=", 0) == 0; }, TRAVEL_LIMIT), 0);
    keys("O");  // a second OK while the car travels is not taken
    ASSERT_GE(fw.ticksUntil([&] { return carFloor == static_cast<int8_t>(topFloor); }, TRAVEL_LIMIT), 0)
        << "the car never reached the top floor";
    ASSERT_GE(fw.ticksUntil([&] { return carDirection == CAR_DIRECTION_DOWN; }, TRAVEL_LIMIT), 0)
        << "the car never travelled back";
    ASSERT_GE(fw.ticksUntil([&] { return trimmed(row(1)) == "Learn travel"; }, TRAVEL_LIMIT), 0)
        << "no success: " << rows();
    EXPECT_TRUE(standingAt(1));
    EXPECT_EQ(rows(), "Learn travel | succeded, save when | leaving commission");
    EXPECT_EQ(menu().driveParamsChanged, 1);
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);
    keys("D");
    EXPECT_EQ(rows(), "Commissioning    4.4 | Learn floors |");
}

// The learn travel takes the car's floor to be 1: the door zone of another floor does not start it.
TEST_F(LearnFloors, OnlyTheDoorZoneOfFloorOneStartsTheLearnTravel) {
    {
        const CEntryLock lock(sys.entry);
        controller::send(&sys.system->elevatorControl, evCarButton_create(58, 1));  // floor 3
    }
    ASSERT_GE(fw.ticksUntil([&] { return standingAt(3); }, TRAVEL_LIMIT), 0);
    fw.tick(200);  // the doors close again
    openPrompt();
    EXPECT_EQ(trimmed(row(3)), "Start fr. DoorZone 1");
    ASSERT_EQ(host.Input(IN_DOOR_ZONE), 1);
    keys("O");
    EXPECT_EQ(rows(), "Commissioning  4.4.1 | Learn floors | Start fr. DoorZone 1");
    fw.tick(20);
    EXPECT_EQ(carFloor, 3);
    EXPECT_EQ(ElevatorControl_getTravelReason(&sys.system->elevatorControl), 0);
}

TEST_F(LearnFloors, TheEndOfTheSupervisedTravelAborts) {
    spyOnCar();
    openPrompt();
    keys("O");
    EXPECT_EQ(car.codes(evTravelCommand_id), (std::vector<int32_t>{24}));
    keys("O");  // not taken by the car: OK sends the command again
    EXPECT_EQ(car.codes(evTravelCommand_id), (std::vector<int32_t>{24, 24}));
    toMenu(evTravelEnded_create());
    EXPECT_EQ(trimmed(row(3)), "Learn travel aborted");
    EXPECT_FALSE(LcdMenu_isInLearnFloors(&menu()));
    fw.tick(20);
    EXPECT_EQ(rows(), "Commissioning    4.4 | Learn floors |");
}

}  // namespace
