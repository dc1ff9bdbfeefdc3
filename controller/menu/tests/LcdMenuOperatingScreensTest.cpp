// The welcome, "Values Initialized" and operating screens as the display shows them, and the keys on them.
#include <cstdint>
#include <string>

#include "controller/car/CarState.h"
#include "controller/menu/PcClock.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "testsupport/CarDoorDriver.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

const std::string STANDING_LINE = " \x02  \x02    1 +2       ";  // both doors closed, floor 1, 2 mm above
const std::string DOOR_KIND = "Door     Floor      ";

int64_t pcSeconds = 1700000000;
int64_t fakePcClock() { return pcSeconds; }

class OperatingScreens : public MenuSystemTest {
protected:
    void TearDown() override { PcClock_setSource(nullptr); }

    std::string dateLine() {
        char line[LCDMENU_DATE_LINE_SIZE];
        formatDateTimeLine(&menu(), LcdMenu_getCurrentTime(&menu()), line, sizeof line);
        return line;
    }
    // An error that blocks travel, shown by the error rotation.
    void blockWith(ErrorNumber number) {
        actualError = number;
        ASSERT_NE(ticksUntilRow(2, "ACTUAL ERROR        ", 30), -1);
    }
};

TEST_F(OperatingScreens, TheWelcomeScreenStandsThreeSecondsThenTheOperatingScreenFollows) {
    PcClock_setSource(fakePcClock);
    EXPECT_EQ(row(1), "Welcome to          ");
    EXPECT_EQ(row(2), "Quintavor Vellomarin");
    EXPECT_EQ(row(3), "order no: Simu      ");
    EXPECT_EQ(row(4), "ver. UCMv1-v1510a   ");
    EXPECT_EQ(fw.ticksUntil([&] { return row(2) != "Quintavor Vellomarin"; }, 100), WELCOME_TICKS);
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    EXPECT_EQ(row(1), dateLine());
    EXPECT_EQ(row(2), "NORMAL              ");
    EXPECT_EQ(row(3), STANDING_LINE);
    EXPECT_EQ(row(4), DOOR_KIND);
    EXPECT_EQ(clockStamp, LcdMenu_getCurrentTime(&menu()));

    // The date line is drawn again once a minute.
    pcSeconds += 3600;
    const std::string hourLater = dateLine();
    EXPECT_EQ(fw.ticksUntil([&] { return row(1) == hourLater; }, 700), 600);
}

TEST_F(OperatingScreens, OkOnTheWelcomeScreenGoesOnAtOnceAndEscStartsTheThreeSecondsAgain) {
    fw.tick(10);
    tap(IN_KEY_ESC);
    EXPECT_EQ(fw.ticksUntil([&] { return LcdMenu_isInOperatingDisplay(&menu()); }, 100), WELCOME_TICKS);

    tap(IN_KEY_ESC);  // without an error rotation: the welcome screen again
    ASSERT_EQ(row(2), "Quintavor Vellomarin");
    fw.tick(5);
    tap(IN_KEY_OK);
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    EXPECT_EQ(row(4), DOOR_KIND);
}

TEST_F(OperatingScreens, DownOnTheWelcomeScreenSendsASuperuserWithAUcmRelayToFloorOne) {
    struct Case {
        uint32_t userLevel;
        uint32_t outputFunction;
        bool sent;
    };
    const Case cases[] = {{3, 83, true}, {4, 83, true}, {2, 83, false}, {3, 0, false}};
    EventSpy<ElevatorControl> car{fw.mainTask()};
    LcdMenu_storeElevatorControl(&menu(), &car.object);
    fw.tick(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.userLevel << " function " << c.outputFunction);
        car.clear();
        menu().userLevel = c.userLevel;
        storeParam.EXOUTCtr[1] = c.outputFunction;
        tap(IN_KEY_DOWN);
        EXPECT_EQ(car.codes(evTravelCommand_id), c.sent ? std::vector<int32_t>{11} : std::vector<int32_t>{});
        EXPECT_EQ(menu().DisplayRegion_active, 10);  // the welcome screen stays
        tap(IN_KEY_OK);
        tap(IN_KEY_ESC);  // the welcome screen again
    }
    LcdMenu_storeElevatorControl(&menu(), &sys.system->elevatorControl);
}

TEST(ValuesInitialized, InvalidValuesStopTheDisplayAtTheValuesInitializedScreen) {
    SystemHarness system;
    system.Build();
    valuesValid = 0;
    system.Start();
    system.fw.tick(100);
    system.host.Click(IN_KEY_OK, 1);
    system.fw.runUntilIdle();
    EXPECT_EQ(system.host.DisplayRow(1), "Values Initialized  ");
    EXPECT_EQ(system.host.DisplayRow(2), "                   ");
    EXPECT_EQ(system.host.DisplayRow(3), "Shut of the power  ");
    EXPECT_EQ(system.host.DisplayRow(4), "and restart        ");
    EXPECT_EQ(system.host.Output(OUT_DISPLAY_LIGHT), 1);
    EXPECT_EQ(system.system->lcdMenu.DisplayRegion_active, 11);
}

TEST_F(OperatingScreens, ValuesThatBecomeInvalidEndTheOperatingDisplay) {
    passWelcome();
    valuesValid = 0;
    fw.tick(5);
    EXPECT_EQ(row(1), "Values Initialized  ");
    EXPECT_EQ(menu().DisplayRegion_active, 11);
    valuesValid = 1;
}

TEST_F(OperatingScreens, EscWithoutAnErrorShowsTheWelcomeScreenAgain) {
    passWelcome();
    tap(IN_KEY_ESC);
    EXPECT_EQ(row(2), "Quintavor Vellomarin");
    EXPECT_EQ(fw.ticksUntil([&] { return LcdMenu_isInOperatingScreen(&menu()); }, 100), WELCOME_TICKS);
}

TEST_F(OperatingScreens, EscResetsTheBlockingErrorsAndTheRotationEnds) {
    passWelcome();
    blockWith(ERR_S9);
    upTravelBlockError = ERR_H7;
    selfTestError = ERR_S9;
    finalLimitBlockError = ERR_J4;
    storedError = ERR_J4;
    sys.system->supervision.pendingErrors[0] = ERR_S7;
    tap(IN_KEY_ESC);
    EXPECT_EQ(actualError, ERR_NONE);
    EXPECT_EQ(upTravelBlockError, ERR_NONE);
    EXPECT_EQ(selfTestError, ERR_NONE);
    EXPECT_EQ(finalLimitBlockError, ERR_NONE);
    EXPECT_EQ(storedError, ERR_NONE);
    EXPECT_EQ(sys.system->supervision.dataChanged, 1);
    EXPECT_EQ(Supervision_getPendingError(&sys.system->supervision, 0), 0u);
    // The rotation finds nothing any more and gives the rows back; no welcome screen in between.
    EXPECT_NE(ticksUntilRow(2, "NORMAL              ", 20), -1);
    EXPECT_NE(ticksUntilRow(4, DOOR_KIND, 10), -1);
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
}

TEST_F(OperatingScreens, TheFirstEscAfterTheLightWentOutResetsNoError) {
    passWelcome();
    blockWith(ERR_S9);
    fw.tick(12000);  // 20 minutes without a key
    ASSERT_EQ(host.Output(OUT_DISPLAY_LIGHT), 0);
    tap(IN_KEY_ESC);
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);
    EXPECT_EQ(actualError, ERR_S9);
    tap(IN_KEY_ESC);
    EXPECT_EQ(actualError, ERR_NONE);
}

TEST_F(OperatingScreens, WithAResetLowTopTerminalALowTopBlockIsResetByThatKeyOnly) {
    storeParam.EXINCtrl[1] = 76;  // "Reset Low Top"
    passWelcome();
    blockWith(ERR_V16);
    upTravelBlockError = ERR_H7;
    EXPECT_NE(ticksUntilRow(4, "Reset with key      ", 40), -1);
    tap(IN_KEY_ESC);
    EXPECT_EQ(actualError, ERR_V16);
    EXPECT_EQ(upTravelBlockError, ERR_H7);
    fw.tick(40);
    EXPECT_EQ(row(4), "Reset with key      ");
}

TEST_F(OperatingScreens, OkHandsRowsOneToThreeToTheMenuAndRowFourShowsTheCarLine) {
    passWelcome();
    sys.entry.SetParameter("locCB", "2");
    fw.runUntilIdle();
    ASSERT_EQ(row(2), "PARAMETERS-#1       ");
    tap(IN_KEY_OK);
    EXPECT_EQ(menu().operatingRegionA_active, 23);
    EXPECT_EQ(menu().parametersLoaded, 0u);
    EXPECT_EQ(row(4), STANDING_LINE);
    // The menu draws rows 1 to 3: the Show top menu.
    EXPECT_EQ(row(1), "Show               1");
    EXPECT_EQ(row(3), std::string(20, ' '));
    // The status line is not drawn while the menu is open.
    // Supervision's mains watch, which mirrors the power supply into the charging supply, is stopped.
    controller::cancelTimeout(ElevatorSystem_getSupervision(sys.system), Supervision_MAINS_WATCH_TIMEOUT);
    host.Click(IN_MAINS_POWER, 0);
    fw.tick(20);
    EXPECT_EQ(row(2), std::string(20, ' '));

    // ESC closes the menu: the operating screen again, with the status line.
    tap(IN_KEY_ESC);
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    EXPECT_NE(ticksUntilRow(2, "BATTERY POWER       ", 10), -1);
    EXPECT_EQ(row(4), DOOR_KIND);
}

TEST_F(OperatingScreens, UpOrDownWithAnErrorShownOpensTheDetailView) {
    passWelcome();
    tap(IN_KEY_DOWN);
    tap(IN_KEY_UP);
    EXPECT_EQ(menu().errorDetailView, 0);  // no alarm text: the keys do nothing here
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));

    blockWith(ERR_S9);
    tap(IN_KEY_DOWN);
    EXPECT_EQ(menu().errorDetailView, 1);
    // The detail view shows the error's four lines; neither the car lines nor the status line are drawn in it.
    car_doors::bringIntoService(sys);
    carFloor = 1;
    ASSERT_TRUE(car_doors::openDoor(sys, 1));
    host.Click(IN_MAINS_POWER, 0);
    fw.tick(20);
    EXPECT_EQ(row(1), "Relay K29 active  S9");
    EXPECT_EQ(row(2), "                    ");
    EXPECT_EQ(row(3), "                    ");
    tap(IN_KEY_ESC);
    EXPECT_EQ(menu().errorDetailView, 0);
    EXPECT_NE(ticksUntilRow(3, " \x01  \x02    1 +2       ", 10), -1);

    // The disappearance of all errors ends the detail view too.
    tap(IN_KEY_UP);
    ASSERT_EQ(menu().operatingRegionA_active, 24);
    actualError = ERR_NONE;
    EXPECT_NE(fw.ticksUntil([&] { return LcdMenu_isInOperatingScreen(&menu()); }, 20), -1);
    carNodeActive = 0;
}

TEST_F(OperatingScreens, InInspectionWithTheBlockDistanceOptionTheKeysChangeTheStopDistance) {
    struct Case {
        float before;
        uint32_t key;
        float after;
    };
    const Case cases[] = {
        {1.2f, IN_KEY_DOWN, 1.1f}, {0.1f, IN_KEY_DOWN, 0.0055f}, {0.05f, IN_KEY_DOWN, 0.0055f},
        {1.2f, IN_KEY_UP, 1.3f},   {4.95f, IN_KEY_UP, 5.05f},    {5.0f, IN_KEY_UP, 5.0f},
    };
    passWelcome();
    storeParam.blckDist = 1;
    host.Click(IN_NORMAL_INSPECTION, 0);
    actualError = ERR_S9;  // with the car node answering, row 2 names inspection rather than the error
    ASSERT_NE(ticksUntilRow(2, "INSPECTION          ", 30), -1);
    Supervision& supervision = sys.system->supervision;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " key " << c.key);
        carNodeActive = 1;
        Supervision_setInspectionDistance(&supervision, c.before);
        tap(c.key);
        EXPECT_FLOAT_EQ(Supervision_getInspectionDistance(&supervision), c.after);
        EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));  // no detail view in this mode
    }
    // Without the option the distance stays and the detail view opens.
    storeParam.blckDist = 0;
    Supervision_setInspectionDistance(&supervision, 1.2f);
    tap(IN_KEY_DOWN);
    EXPECT_FLOAT_EQ(Supervision_getInspectionDistance(&supervision), 1.2f);
    EXPECT_EQ(menu().operatingRegionA_active, 24);
}

TEST_F(OperatingScreens, TheUnsavedMarkStandsAtTheEndOfRowTwo) {
    passWelcome();
    sys.entry.SetParameter("locCB", "2");  // the parameter count keeps the status line away
    fw.runUntilIdle();
    menu().paramsChanged = 1;
    EXPECT_NE(ticksUntilRow(2, "PARAMETERS-#1      *", 20), -1);
    menu().paramsChanged = 0;
    menu().driveParamsChanged = 1;
    fw.tick(20);
    EXPECT_EQ(row(2), "PARAMETERS-#1      *");
    menu().driveParamsChanged = 0;
    EXPECT_NE(ticksUntilRow(2, "PARAMETERS-#1       ", 20), -1);
}

// The status line is redrawn every second; the mark keeps its column beside it, also after the menu closed.
TEST_F(OperatingScreens, TheUnsavedMarkStaysBesideTheStatusLine) {
    passWelcome();
    tap(IN_KEY_OK);
    ASSERT_EQ(menu().MenuPageRegion_subState, 100);
    menu().paramsChanged = 1;
    tap(IN_KEY_ESC);
    ASSERT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    for (int tick = 0; tick < 40; ++tick) {
        EXPECT_EQ(row(2), "NORMAL             *") << "tick " << tick;
        fw.tick(1);
    }
}

}  // namespace
