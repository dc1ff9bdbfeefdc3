// The Commands menu's screens as a service user works them: car and landing calls, door openings, the reset
// of blocking errors, the automatic test travels and the placeholder page 2.7.
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuProcedureFixture.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

class CommandScreens : public MenuProcedureTest {
protected:
    void SetUp() override {
        MenuProcedureTest::SetUp();
        ASSERT_EQ(topFloor, 5);
        ASSERT_EQ(floorDoorSides[1], 1);  // the simulated installation: floor 1 main side, 2 both, 3 secondary
        ASSERT_EQ(floorDoorSides[2], 2);
        ASSERT_EQ(floorDoorSides[3], 0);
    }
    // The first and second arguments of the events `id` a spy received.
    template <class C>
    static std::vector<std::vector<int32_t>> calls(const EventSpy<C>& spy, int16_t id, bool three = false) {
        std::vector<std::vector<int32_t>> result;
        for (const auto& r : spy.received) {
            if (r.id != id) continue;
            result.push_back(three ? std::vector<int32_t>{r.first, r.second, r.third}
                                   : std::vector<int32_t>{r.first, r.second});
        }
        return result;
    }
};

TEST_F(CommandScreens, CarDestinationSendsTheButtonOfTheChosenFloorAndSide) {
    struct Case {
        const char* keys;  // on 2.1 after its first draw
        const char* shown;
        std::vector<std::vector<int32_t>> buttons;
    };
    const Case cases[] = {
        {"O", "Car destination  2.1 | to floor number | Select floor #2", {}},
        {"OU", "Car destination  2.1 | to floor number | Select floor #3", {}},
        {"OUUUU", "Car destination  2.1 | to floor number | Select floor #1", {}},  // wraps at the top
        {"D", "Car destination  2.1 | to floor number | Select floor #2", {}},      // no floor 0: floor 2
        // Floor 3 has the secondary door only; the call still goes to the main side's button.
        {"OUO", "Car destination  2.1 | Command is sent |", {{58, 1}}},
        {"OO", "Car destination  2.1 | Select side,floor 2 | To the main side", {}},
        {"OODO", "Car destination  2.1 | Command is sent |", {{65, 1}}},
        {"OOO", "Car destination  2.1 | Command is sent |", {{57, 1}}},
        {"OOE", "Car destination  2.1 | Select side,floor 2 |", {}},  // back to the floor choice
    };
    spyOnCar();
    keys(TO_COMMANDS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        car.clear();
        keys("O");
        keys(c.keys);
        EXPECT_EQ(rows(), c.shown);
        EXPECT_EQ(calls(car, evCarButton_id), c.buttons);
        escapeTo("Commands         2.1");  // back to the floor choice, then to the page
        ASSERT_EQ(trimmed(row(1)), "Commands         2.1");
    }
}

TEST_F(CommandScreens, CarDestinationProposesTheFloorBelowAtTheTopAndRefusesABusyCar) {
    spyOnCar();
    keys(TO_COMMANDS);
    carFloor = 5;
    keys("OO");
    EXPECT_EQ(trimmed(row(3)), "Select floor #4");
    escapeTo("Commands         2.1");
    carFloor = 1;
    storeParam.ctrlstm = 3;
    car.object.travelReason = TRAVEL_REASON_CAR_CALL;
    keys("OO");
    EXPECT_EQ(rows(), "Car destination  2.1 | Occupied, can not | serve this command");
    EXPECT_TRUE(car.ids.empty());
}

TEST_F(CommandScreens, ACarDestinationIsServedByTheCar) {
    setCarNode(1);
    fw.tick(50);
    keys(TO_COMMANDS);
    keys("OOUO");  // floor 3
    ASSERT_EQ(trimmed(row(2)), "Command is sent");
    const int arrived = fw.ticksUntil(
        [&] { return carFloor == 3 && carDirection == CAR_DIRECTION_STANDING && CarState_isDoorZone(carZone); }, 1200);
    EXPECT_GE(arrived, 0) << "the car never reached floor 3";
}

TEST_F(CommandScreens, FloorCallsAskForSideAndDirectionByTheTrafficControl) {
    struct Case {
        uint8_t control;
        const char* keys;  // on 2.2 after its first draw
        const char* shown;
        std::vector<std::vector<int32_t>> calls;  // floor, side, direction
    };
    const Case cases[] = {
        // With directions: a one-sided floor asks only the direction, a two-sided one the side first.
        {1, "OUO", "Floor calls      2.2 | Select direction | Up direction", {}},
        {1, "OUOO", "Floor calls      2.2 | Command is sent |", {{3, 0, 0}}},
        {1, "OUODO", "Floor calls      2.2 | Command is sent |", {{3, 0, 1}}},
        {2, "OOUO", "Floor calls      2.2 | Select direction | Up direction", {}},
        {2, "OOUODO", "Floor calls      2.2 | Command is sent |", {{2, 0, 1}}},
        {1, "OUUO", "Floor calls      2.2 | Select direction | Up direction", {}},
        // Without directions: the floor's side, or the side asked on a two-sided floor.
        {3, "OUO", "Floor calls      2.2 | Command is sent |", {{3, 0, 0}}},
        {3, "OODO", "Floor calls      2.2 | Command is sent |", {{2, 0, 1}}},
        {0, "OUUO", "Floor calls      2.2 | Command is sent |", {{4, 1, 0}}},
    };
    spyOnGroup();
    spyOnCar();
    keys(TO_COMMANDS);
    keys("D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        storeParam.ctrlstm = c.control;
        group.clear();
        keys("O");
        keys(c.keys);
        EXPECT_EQ(rows(), c.shown);
        EXPECT_EQ(calls(group, evLandingCall_id, true), c.calls);
        escapeTo("Commands         2.2");
        ASSERT_EQ(trimmed(row(1)), "Commands         2.2");
    }
}

TEST_F(CommandScreens, DoorCommandOpensTheAutomaticDoorOfTheFloorAndReturns) {
    struct Case {
        int8_t floor;
        const char* keys;  // after OK on the page
        const char* shown;
        std::vector<std::vector<int32_t>> opens;  // side, reason
    };
    const Case cases[] = {
        {1, "", "Commands         2.3 | Door open/cls | Command is sent", {{1, 3}}},
        {3, "", "Commands         2.3 | Door open/cls | Command is sent", {{0, 3}}},
        {0, "", "Commands         2.3 | Door open/cls | No autodoor at Floor", {}},
        {2, "", "Door open/cls  2.3.1 | Select door side | The main door", {}},
        {2, "D", "Door open/cls  2.3.1 | Select door side | The 2nd door", {}},
        {2, "DO", "Door open/cls  2.3.1 | Select door side | Command is sent", {{0, 3}}},
        {2, "O", "Door open/cls  2.3.1 | Select door side | Command is sent", {{1, 3}}},
    };
    spyOnCar();
    keys(TO_COMMANDS);
    keys("DD");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << int{c.floor} << " keys " << c.keys);
        carFloor = c.floor;
        car.clear();
        keys("O");
        keys(c.keys);
        EXPECT_EQ(rows(), c.shown);
        EXPECT_EQ(calls(car, evOpenDoor_id), c.opens);
        if (c.opens.empty() && c.floor == 2) keys("E");
        // The result stands 500 ms, then the page.
        fw.tick(4);
        if (!c.opens.empty() || c.floor != 2) {
            EXPECT_EQ(menu().MenuPageRegion_active, 230);
        }
        fw.tick(2);
        EXPECT_EQ(menu().MenuPageRegion_active, 233);
        EXPECT_EQ(rows(), "Commands         2.3 | Door open/cls |");
    }
    carFloor = 1;
}

TEST_F(CommandScreens, ResettingClearsOneBlockPerOkThenLogsOut) {
    keys(TO_COMMANDS);
    keys("DDD");
    finalLimitBlockError = ERR_E3;
    upTravelBlockError = ERR_H4;
    actualError = ERR_NONE;
    keys("O");
    EXPECT_EQ(rows(), "Resetting      2.4.1 | E3 Blocks Up and Dn | Reset system?");
    keys("O");
    EXPECT_EQ(finalLimitBlockError, ERR_NONE);
    EXPECT_EQ(trimmed(row(2)), "E3 Blocks Up and Dn");  // the error just reset
    keys("O");
    EXPECT_EQ(rows(), "Resetting      2.4.1 | H4 Blocks Uptravel | Reset system?");
    EXPECT_EQ(upTravelBlockError, ERR_NONE);
    EXPECT_EQ(menu().userLevel, 3u);
    keys("O");
    EXPECT_EQ(rows(), "Resetting      2.4.1 | System is reset |");
    EXPECT_EQ(menu().userLevel, 1u);
    keys("UD");  // taken, nothing
    EXPECT_EQ(trimmed(row(2)), "System is reset");
    keys("E");
    EXPECT_EQ(rows(), "Commands         2.4 | Resetting |");
}

// A low-top or low-pit block keeps its own reset: the hook, or only the "Reset Low Top" key.
TEST_F(CommandScreens, ResettingKeepsTheLowTopInterlock) {
    keys(TO_COMMANDS);
    keys("DDD");
    for (const bool keyTerminal : {false, true}) {
        SCOPED_TRACE(keyTerminal ? "with a Reset Low Top terminal" : "without");
        storeParam.EXINCtrl[1] = keyTerminal ? 76 : 0;
        finalLimitBlockError = ERR_NONE;
        upTravelBlockError = ERR_NONE;
        actualError = 230;
        keys("OO");
        // Without the terminal the low-top reset of IoInterface decides; with it only that key resets.
        if (keyTerminal) {
            EXPECT_EQ(actualError, 230u);
        }
        EXPECT_EQ(trimmed(row(3)), keyTerminal ? "Reset with key" : "Reset system?");
        keys("E");
    }
    actualError = ERR_NONE;
    storeParam.EXINCtrl[1] = 0;
}

TEST_F(CommandScreens, ExtraSetsTheAutomaticTravelsWithoutMarkingParameters) {
    ElevatorControl* ec = &sys.system->elevatorControl;
    keys(TO_COMMANDS);
    keys("DDDD");
    keys("O");
    EXPECT_EQ(rows(), "Commands       2.5.1 | Extra | Automatic Travels");
    keys("ODO");  // 0 minus one step wraps to Random
    EXPECT_EQ(rows(), "Automatic Travels | Act=Random | Value is changed");
    EXPECT_EQ(ElevatorControl_getAutoTravelMode(ec), 3);
    keys("EE");
    keys("D");
    EXPECT_EQ(rows(), "Commands       2.5.2 | Extra | Time between aut.tr.");
    ElevatorControl_setAutoTravelTime(ec, 120);
    keys("OUO");  // 120 plus one step wraps to 0
    EXPECT_EQ(ElevatorControl_getAutoTravelTime(ec), 0);
    EXPECT_EQ(menu().paramsChanged, 0);
    keys("EEE");
    EXPECT_EQ(rows(), "Commands         2.5 | Extra |");
    keys("O");
    EXPECT_EQ(trimmed(row(1)), "Commands       2.5.1");  // leaving returned to the first item
    ElevatorControl_setAutoTravelMode(ec, 0);
}

TEST_F(CommandScreens, AlarmPageIsNotYetAvailable) {
    keys(TO_COMMANDS);
    keys("DDDDDD");
    keys("O");
    EXPECT_EQ(rows(), "Commands         2.7 | Alarm | Not yet available");
    keys("UD");
    EXPECT_EQ(trimmed(row(3)), "Not yet available");
    keys("E");
    EXPECT_EQ(rows(), "Commands         2.7 | Alarm |");
}

}  // namespace
