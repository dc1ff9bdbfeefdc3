// The pages of the Show menu around their screens, walked with the panel keys on the hand tick: which pages
// take the whole display from the status lines, the live redraws of 1.5 to 1.8, and that a redraw keeps the
// display light on without keeping the user logged in.
#include <cstdint>
#include <string>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/tests/ShowScreensTestSupport.h"
#include "controller/system/IoPoints.h"

namespace {

class ShowPages : public ShowScreenTest {
protected:
    // From the operating screen to the heading of page 1.k, and OK on it.
    void runPage(int k) {
        tap(IN_KEY_OK);
        tap(IN_KEY_OK);
        for (int i = 1; i < k; ++i) tap(IN_KEY_DOWN);
        ASSERT_EQ(row(1), heading("Show", "1." + std::to_string(k)));
        tap(IN_KEY_OK);
    }
    // ESC until the page's heading shows again (the screen is left from wherever it stood).
    void leaveScreen(int k) {
        for (int i = 0; i < 8 && row(1) != heading("Show", "1." + std::to_string(k)); ++i) tap(IN_KEY_ESC);
        ASSERT_EQ(row(1), heading("Show", "1." + std::to_string(k)));
    }
    void closeMenu() {
        for (int i = 0; i < 3 && menu().MenuPageRegion_subState != LcdMenu_NoMenu; ++i) tap(IN_KEY_ESC);
        ASSERT_EQ(menu().MenuPageRegion_subState, LcdMenu_NoMenu);
    }
    bool statusSuspended() { return menu().operatingRegionB_subState == LcdMenu_StatusSuspended; }
};

TEST_F(ShowPages, TheFourRowScreensStopTheStatusLinesUntilTheyAreLeft) {
    const bool suspends[] = {false, true, false, false, true, true, true, false};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        runPage(k);
        EXPECT_EQ(statusSuspended(), suspends[k - 1]);
        leaveScreen(k);
        EXPECT_FALSE(statusSuspended());
        closeMenu();
    }
}

TEST_F(ShowPages, TheSafetyCircuitIsDrawnAgainWhenAPointChanges) {
    runPage(5);
    EXPECT_EQ(row(1), padded("Safety circuit"));
    const std::string before = row(2);
    input(IN_EM_STOP_MACHINE_ROOM, before[1] == 'I' ? 0 : 1);
    tap(IN_KEY_OK);  // OK, Up and Down change nothing
    tap(IN_KEY_UP);
    EXPECT_EQ(row(2), before);
    controller::send(&menu(), evSafetyCircuitOpen_create(0));
    fw.runUntilIdle();
    EXPECT_NE(row(2)[1], before[1]);
    EXPECT_TRUE(statusSuspended());
    tap(IN_KEY_ESC);
    EXPECT_EQ(row(1), heading("Show", "1.5"));
    EXPECT_FALSE(statusSuspended());
}

TEST_F(ShowPages, TheLiveScreensRedrawOnTheirOwnTick) {
    // 1.8 every 100 ms.
    runPage(8);
    sys.system->elevatorControl.setFloor = 4;
    fw.tick(1);
    EXPECT_EQ(row(2).substr(0, 11), "Position(4)");
    sys.system->elevatorControl.setFloor = 0;
    leaveScreen(8);
    closeMenu();

    // 1.6 every 300 ms: the main door's open relay.
    carNodeActive = 1;
    runPage(6);
    tap(IN_KEY_OK);
    output(OUT_DOOR_OPEN_RELAY_MAIN, 1);
    fw.tick(3);
    EXPECT_EQ(row(2).substr(0, 8), "Rel Op=1");
    output(OUT_DOOR_OPEN_RELAY_MAIN, 0);
    fw.tick(3);
    EXPECT_EQ(row(2).substr(0, 8), "Rel Op=0");
    leaveScreen(6);
    closeMenu();

    // 1.7 every 200 ms: input 1 on the view by number.
    runPage(7);
    for (int i = 0; i < 5; ++i) tap(IN_KEY_DOWN);
    EXPECT_EQ(row(3), padded("Inputs/Id number"));
    tap(IN_KEY_OK);
    for (int i = 0; i < 300 && row(1).rfind("Id 1=", 0) != 0; ++i) tap(IN_KEY_UP);
    const char shown = row(1)[5];
    input(IN_POWER_SUPPLY, shown == '1' ? 0 : 1);
    fw.tick(2);
    EXPECT_NE(row(1)[5], shown);
    leaveScreen(7);
    closeMenu();
}

TEST_F(ShowPages, ALiveScreenKeepsTheLightOnButNotTheUserLoggedIn) {
    constexpr int LIGHT_ON_TICKS = 12000;  // 20 minutes
    constexpr int LOG_OUT_TICKS = 72000;   // 2 hours more
    ASSERT_EQ(ControlFunction_getDriveMode(&sys.system->controlFunction), DriveMode::NORMAL);
    ASSERT_TRUE(ControlFunction_isDriveReady(&sys.system->controlFunction));
    menu().userLevel = 3;
    runPage(8);
    fw.tick(LIGHT_ON_TICKS + 2);
    EXPECT_EQ(menu().BacklightRegion_subState, LcdMenu_DisplayLightOff);
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);  // the redraws keep it lit
    EXPECT_EQ(menu().userLevel, 3u);
    fw.tick(LOG_OUT_TICKS);
    EXPECT_EQ(menu().userLevel, 1u);
    tap(IN_KEY_ESC);
    EXPECT_EQ(row(1), heading("Show", "1.8"));
}

// The 20 minutes without a key pass on the door view and on the inputs by number: the light never goes out
// in between two redraws.
TEST_F(ShowPages, TheLightDoesNotBlinkOffWhileALiveScreenRuns) {
    constexpr int LIGHT_ON_TICKS = 12000;  // 20 minutes
    struct Screen {
        int page;
        int downs;  // from the page's first item to the item whose view is opened
    };
    const Screen screens[] = {{6, 0}, {7, 5}};  // the main door view 1.6.1, the inputs by number 1.7.6
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.page);
        runPage(screen.page);
        for (int i = 0; i < screen.downs; ++i) tap(IN_KEY_DOWN);
        tap(IN_KEY_OK);
        host.ClearRecords();
        fw.tick(LIGHT_ON_TICKS + 5);
        EXPECT_EQ(menu().BacklightRegion_subState, LcdMenu_DisplayLightOff);
        for (const CHeadlessHost::COutputWrite& write : host.OutputWrites()) {
            EXPECT_FALSE(write.point == OUT_DISPLAY_LIGHT && write.value == 0);
        }
        EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);
        leaveScreen(screen.page);
        closeMenu();
    }
}

}  // namespace
