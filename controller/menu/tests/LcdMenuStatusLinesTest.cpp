// The status lines of the operating display: the car lines on rows 3 and 4, the status line on row 2, the
// START progress line and the rotation of alarms with their reset prompts.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"
#include "testsupport/CarDoorDriver.h"

namespace {

const std::string DOOR_KIND = "Door     Floor      ";
const std::string SPEED_KIND = "Speed    Floor      ";
const std::string CABIN_NODE_INACTIVE = "Cabin Node Inactive ";
const std::string BLANK = "                    ";

class StatusLines : public MenuSystemTest {
protected:
    void SetUp() override {
        MenuSystemTest::SetUp();
        passWelcome();
    }
    // The car moves or stands; the lines follow with the next redraw.
    void travel(uint32_t direction, float speed) {
        carDirection = direction;
        carSpeed = speed;
        fw.tick(5);
    }
    void stop() {
        carDirection = CAR_DIRECTION_STANDING;
        carSpeed = 0;
        controller::send(&menu(), evCarStopped_create());
        fw.runUntilIdle();
    }
    void setDriveReady(bool ready) { sys.system->carSimulator.ready = ready ? 1 : 0; }
    // The drive stops being ready, then the car node falls silent while node supervision waits in its start-up
    // (where a silent node raises nothing without a ready drive), so no alarm covers row 4.
    void loseDriveThenCarNode() {
        setDriveReady(false);
        ASSERT_NE(
            fw.ticksUntil([&] { return sys.system->supervision.nodeCommSupervision_active == Supervision_NodeStartup; },
                          20),
            -1);
        host.SetInput(IN_CAR_NODE_ACTIVE, 0);
        carNodeActive = 0;
        fw.runUntilIdle();
    }
};

TEST_F(StatusLines, TheStandingCarShowsItsDistanceFromTheFloorLevelByItsZone) {
    struct Case {
        uint32_t zone;
        const char* distance;
        float metres;
        const char* target;  // car control relevels the car standing off the floor level in its door zone
    };
    const Case cases[] = {
        {CAR_ZONE_INFLOOR, "+2    ", -0.002f, "  "}, {CAR_ZONE_OVER, "+565  ", -0.565f, "  "},
        {CAR_ZONE_UNDER, "-1130 ", 1.13f, "  "},     {CAR_ZONE_INUNDER, "-90   ", 0.09f, " 1"},
        {CAR_ZONE_INOVER, "+85   ", -0.085f, " 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        carZone = c.zone;
        fw.tick(5);
        EXPECT_EQ(row(3), std::string(" \x02  \x02    1 ") + c.distance + " " + c.target);
        EXPECT_FLOAT_EQ(floorDistance, c.metres);
        EXPECT_EQ(row(4), DOOR_KIND);
    }
}

// The doors of floor 2 (both sides) driven for real: the right door opens 3 s after the left one, so each in
// turn is opening, open or closing while the other is open or closed.
TEST_F(StatusLines, EachCarDoorShowsItsStatusInItsField) {
    struct Case {
        int32_t right;
        int32_t left;
        const char* fields;
    };
    const Case cases[] = {
        {0, 1, " \x02 <\x01>"}, {1, 2, "<\x01> \x01 "}, {2, 3, " \x01 >\x02<"},
        {3, 0, ">\x02< \x02 "}, {0, 0, " \x02  \x02 "},
    };
    fw.tick(10);  // input changes count from the first second on
    car_doors::bringIntoService(sys);
    ElevatorControl* car = &sys.system->elevatorControl;
    car_doors::sendToCarControl(sys, evOpenDoor_create(0, car_doors::AUTOMATIC_OPENING));
    bool rightOpened = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << " " << c.left);
        const int reached = fw.ticksUntil(
            [&] {
                if (!rightOpened && ElevatorControl_isInDoorOpenLeft(car)) {
                    fw.tick(30);
                    car_doors::sendToCarControl(sys, evOpenDoor_create(1, car_doors::AUTOMATIC_OPENING));
                    rightOpened = true;
                }
                return car->doorStatusR == c.right && car->doorStatusL == c.left;
            },
            200);
        ASSERT_NE(reached, -1);
        EXPECT_NE(ticksUntilRow(3, std::string(c.fields) + "   2 +2       ", 10), -1);
    }
    carNodeActive = 0;
}

// NOTE: the simulator's fixed installation puts automatic doors on both sides again and again, so only the
// lines drawn before that happens show another door type.
TEST_F(StatusLines, WithoutASecondAutomaticDoorOnlyTheMainDoorHasAField) {
    sys.system->elevatorControl.doorStatusL = 2;
    storeParam.DrL = 0;
    fw.tick(5);
    EXPECT_EQ(row(3), " \x02       1 +2       ");
}

TEST_F(StatusLines, ATravellingCarShowsItsSpeedDirectionAndZoneAndThePauseAfterTheStop) {
    sys.entry.SetParameter("locCB", "2");
    fw.runUntilIdle();
    carZone = CAR_ZONE_OVER;
    travel(CAR_DIRECTION_UP, 0.63f);
    EXPECT_EQ(row(3), "0.63 \x03   1  +       ");
    EXPECT_EQ(row(4), SPEED_KIND);
    EXPECT_EQ(menu().parametersLoaded, 0u);
    EXPECT_NE(ticksUntilRow(2, "NORMAL RUN          ", 10), -1);
    carZone = CAR_ZONE_INUNDER;
    travel(CAR_DIRECTION_DOWN, -0.63f);
    EXPECT_EQ(row(3), "0.63 \x04   1  -       ");

    // After the stop the travel line stays 700 ms, then the standing lines follow.
    carZone = CAR_ZONE_INFLOOR;
    stop();
    EXPECT_EQ(ticksUntilRow(4, DOOR_KIND, 20), 7);
    EXPECT_EQ(row(3), " \x02  \x02    1 +2       ");
}

TEST_F(StatusLines, WithoutAReadyDriveTheLinesShowTheSpeedOrTheDoors) {
    struct Case {
        uint32_t direction;
        float speed;
        const char* line;
    };
    const Case cases[] = {
        {CAR_DIRECTION_STANDING, 0.0f, " \x02  \x02               "},
        {CAR_DIRECTION_STANDING, -0.3f, "0.30                "},
        {CAR_DIRECTION_DOWN, -0.63f, "0.63 \x04              "},
        {CAR_DIRECTION_UP, 0.0f, " \x02  \x02  \x03            "},
        {CAR_DIRECTION_UP, 0.63f, "0.63 \x03              "},
    };
    loseDriveThenCarNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        travel(c.direction, c.speed);
        EXPECT_EQ(row(3), c.line);
        EXPECT_EQ(row(4), CABIN_NODE_INACTIVE);
        stop();
        fw.tick(8);
    }
    EXPECT_EQ(row(2), "UNCOMMISSIONED LF   ");
}

TEST_F(StatusLines, WhileTheMenuIsOpenRowFourShowsTheCarLineOrTheInactiveCabinNode) {
    tap(IN_KEY_OK);
    fw.tick(5);
    EXPECT_EQ(row(4), " \x02  \x02    1 +2       ");
    travel(CAR_DIRECTION_UP, 0.63f);
    EXPECT_EQ(row(4), "0.63 \x03   1  =       ");
    stop();
    fw.tick(8);
    loseDriveThenCarNode();
    fw.tick(5);
    EXPECT_EQ(row(4), CABIN_NODE_INACTIVE);
    host.SetInput(IN_CAR_NODE_ACTIVE, 1);        // node supervision sees it at its next poll
    EXPECT_NE(ticksUntilRow(4, BLANK, 20), -1);  // the door line is left out in menu mode
    EXPECT_EQ(carNodeActive, 1u);
    travel(CAR_DIRECTION_DOWN, -0.4f);
    EXPECT_EQ(row(4), "0.40 \x04              ");
}

TEST_F(StatusLines, TheStatusLineNamesTheOperatingMode) {
    struct Case {
        uint32_t input;  // read as 0
        const char* text;
    };
    const Case cases[] = {
        {IN_MAINS_POWER, "BATTERY POWER       "},
        {IN_RECALL_SWITCH, "RECALL              "},
        {IN_NORMAL_INSPECTION, "INSPECTION          "},
    };
    // Supervision's mains watch, which mirrors the power supply into input 241, is stopped.
    controller::cancelTimeout(ElevatorSystem_getSupervision(sys.system), Supervision_MAINS_WATCH_TIMEOUT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        carNodeActive = 1;
        host.Click(c.input, 0);
        EXPECT_NE(ticksUntilRow(2, c.text, 10), -1);
        host.Click(c.input, 1);
        EXPECT_NE(ticksUntilRow(2, "NORMAL              ", 10), -1);
    }
    sys.system->carSimulator.mode = 1;
    EXPECT_NE(ticksUntilRow(2, "UNCOMMISSIONED LH   ", 10), -1);
    sys.system->carSimulator.mode = 3;
    host.Click(IN_MAINS_POWER, 0);
    travel(CAR_DIRECTION_UP, 0.63f);
    EXPECT_NE(ticksUntilRow(2, "BATTERY POWER       ", 10), -1);
}

TEST_F(StatusLines, TheParameterCountStaysWhileTheCarStands) {
    sys.entry.SetParameter("locCB", "2");
    sys.entry.SetParameter("DrR", "1");
    fw.runUntilIdle();
    fw.tick(30);
    EXPECT_EQ(row(2), "PARAMETERS-#2       ");
    travel(CAR_DIRECTION_UP, 0.63f);
    EXPECT_NE(ticksUntilRow(2, "NORMAL RUN          ", 10), -1);
    stop();
    EXPECT_NE(ticksUntilRow(2, "NORMAL              ", 20), -1);
}

TEST_F(StatusLines, TheErrorRotationShowsOneItemPerSecondWithItsStatus) {
    sys.system->supervision.pendingErrors[0] = ERR_S7;
    actualError = ERR_S9;
    const int start = ticksUntilRow(2, "ERROR START/TRAVEL  ", 20);
    ASSERT_NE(start, -1);
    EXPECT_LE(start, 10);  // the next notices find the error
    EXPECT_EQ(ticksUntilRow(2, "ACTUAL ERROR        ", 20), 10);
    EXPECT_EQ(Supervision_getPendingError(&sys.system->supervision, 0), 0u);  // shown once, then cleared
    EXPECT_EQ(ticksUntilRow(4, "Reset S9 with ESC   ", 20), 10);
    EXPECT_EQ(menu().alarmShown, 1);
    // The next second has nothing to show; then the round starts again with whatever is present.
    sys.system->supervision.pendingErrors[0] = ERR_S7;
    EXPECT_EQ(ticksUntilRow(2, "ERROR START/TRAVEL  ", 30), 20);
    EXPECT_EQ(row(4), "Startsignal error S7");  // the error's title; the car lines leave the alarm alone

    // The rotation ends by itself when the errors are gone.
    actualError = ERR_NONE;
    sys.system->supervision.pendingErrors[0] = 0;
    EXPECT_NE(ticksUntilRow(4, DOOR_KIND, 30), -1);
    EXPECT_EQ(row(2), "NORMAL              ");
    EXPECT_EQ(menu().alarmScreens_subState, 35);
}

TEST_F(StatusLines, TheResetPromptNamesTheFirstBlockingError) {
    struct Case {
        ErrorNumber actual;
        ErrorNumber upTravel;
        ErrorNumber selfTest;
        ErrorNumber finalLimit;
        const char* prompt;
    };
    const Case cases[] = {
        {ERR_S9, ERR_H7, ERR_S8, ERR_J4, "Reset S9 with ESC   "},
        {ERR_SP, ERR_H7, ERR_S8, ERR_J4, "Reset H7 with ESC   "},
        {ERR_NONE, ERR_NONE, ERR_S8, ERR_J4, "Reset S8 with ESC   "},
        {ERR_NONE, ERR_NONE, ERR_NONE, ERR_J4, "Reset J4 with ESC   "},
        {ERR_V11, ERR_NONE, ERR_NONE, ERR_NONE, "Reset V11 with ESC  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        actualError = c.actual;
        upTravelBlockError = c.upTravel;
        selfTestError = c.selfTest;
        finalLimitBlockError = c.finalLimit;
        EXPECT_NE(ticksUntilRow(4, c.prompt, 60), -1);
        actualError = upTravelBlockError = selfTestError = finalLimitBlockError = ERR_NONE;
        ASSERT_NE(ticksUntilRow(4, DOOR_KIND, 30), -1);
    }
}

TEST_F(StatusLines, AnActivatedAlarmAsksForItsResetInTheNotices) {
    Supervision_setErrorFlag(&sys.system->supervision, ERR_Q2, 1);
    EXPECT_NE(ticksUntilRow(4, "Reset ALARM with ESC", 30), -1);
    EXPECT_EQ(menu().alarmScreens_subState, 35);  // no error rotation for a notice
    EXPECT_EQ(row(2), "NORMAL              ");
}

// Supervision hands out the flagged errors in turn; each one is shown, also with an even number of them.
TEST_F(StatusLines, EveryFlaggedErrorTakesItsTurn) {
    Supervision& sup = sys.system->supervision;
    const std::vector<std::vector<ErrorNumber>> cases = {
        {173, 179},  // low-top flags, shown by the error rotation
        {173, 179, 230},
        {132, 133},  // flags of the first group, shown by the notices
    };
    for (const std::vector<ErrorNumber>& flagged : cases) {
        SCOPED_TRACE(flagged.size());
        std::set<std::string> titles;
        for (ErrorNumber number : flagged) {
            Supervision_showErrorText(&sup, number, 0);
            titles.insert(row(4));
            Supervision_setErrorFlag(&sup, number, 1);
        }
        std::set<std::string> shown;
        fw.ticksUntil(
            [&] {
                if (titles.count(row(4))) shown.insert(row(4));
                return shown == titles;
            },
            400);
        EXPECT_EQ(shown, titles);
        Supervision_setErrorFlag(&sup, 0, 0);
        ASSERT_NE(ticksUntilRow(4, DOOR_KIND, 30), -1);
    }
}

TEST_F(StatusLines, TheStartProgressLineGrowsWithThePhaseCount) {
    struct Case {
        uint32_t phaseCount;
        const char* line;
    };
    const Case cases[] = {
        {3, "NORMAL              "},  {4, "START .             "},  {6, "START ..            "},
        {11, "START ...           "}, {16, "START ....          "},
    };
    controller::send(&menu(), evStartProgressDone_create());
    fw.runUntilIdle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sys.system->supervision.phaseCount = c.phaseCount;
        fw.tick(5);
        EXPECT_EQ(row(2), c.line);
    }
    // The car starts to move: 700 ms later the notices are back.
    sys.system->supervision.phaseCount = 0;
    controller::send(&menu(), evShowStartProgress_create());
    fw.runUntilIdle();
    EXPECT_EQ(ticksUntilRow(2, "NORMAL              ", 20), 7);
}

TEST_F(StatusLines, APageThatUsesAllFourRowsSuspendsTheStatusLines) {
    controller::send(&menu(), evSuspendStatus_create());
    fw.runUntilIdle();
    fw.tick(10);
    car_doors::bringIntoService(sys);
    carFloor = 1;
    ASSERT_TRUE(car_doors::openDoor(sys, 1));
    EXPECT_EQ(row(3), " \x02  \x02    1 +2       ");
    controller::send(&menu(), evResumeStatus_create());
    fw.runUntilIdle();
    EXPECT_EQ(row(3), " \x01  \x02    1 +2       ");
    carNodeActive = 0;
}

}  // namespace
