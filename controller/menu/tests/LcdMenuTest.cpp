/*
 * Follows one menu object through its life without the rest of the system: initialised, started,
 * given its first event and cleaned up. The fixture supplies a menu that is initialised but not
 * started, so a test that needs the state machine calls LcdMenu_startBehavior first. Events sent
 * after that are handled while the framework runs until idle.
 */
#include "controller/car/GroupControl.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/supervision/Battery.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"

namespace {

using LcdMenuObject = MenuTest;

TEST_F(LcdMenuObject, InitGivesTheStartValues) {
    EXPECT_EQ(menu.userLevel, 3u);
    EXPECT_EQ(menu.debugLevel, 1);
    EXPECT_EQ(menu.clockOffset, 0);
    EXPECT_EQ(menu.parametersLoaded, 0u);
    EXPECT_EQ(menu.rootState_active, 0);
    EXPECT_EQ(valuesValid, 1);
    EXPECT_EQ(LcdMenu_getIoInterface(&menu), nullptr);
    EXPECT_STREQ(inputFunctionNames[0], "NONE           ");
}

TEST_F(LcdMenuObject, StartEntersEveryRegionAtItsStartState) {
    // The offset is 0 after init anyway; a leftover 77 proves that the start itself resets it.
    menu.clockOffset = 77;
    ASSERT_TRUE(LcdMenu_startBehavior(&menu));
    EXPECT_EQ(menu.rootState_subState, 1);
    EXPECT_EQ(menu.rootState_active, 1);
    EXPECT_EQ(menu.MenuPageRegion_active, 180);
    EXPECT_EQ(menu.BacklightRegion_active, 47);
    EXPECT_EQ(menu.IdlePrintRegion_active, 45);
    EXPECT_EQ(menu.TravelKeyRegion_active, 41);
    EXPECT_EQ(menu.CallButtonRegion_active, 7);
    EXPECT_EQ(menu.KeyRepeatRegion_active, 4);
    EXPECT_EQ(menu.repeatDelay, 700u);
    EXPECT_EQ(menu.clockOffset, 0);
    EXPECT_EQ(menu.DisplayRegion_active, 38);
    // The start choice passes on with the first triggerless step, after the first event.
    controller::send(&menu, evKeyPressed_create());
    framework.runUntilIdle();
    EXPECT_EQ(menu.DisplayRegion_active, 10);
    EXPECT_FALSE(LcdMenu_isInNoCallButtons(&menu));
    EXPECT_FALSE(LcdMenu_isInOperatingScreen(&menu));
    EXPECT_FALSE(LcdMenu_isInLearnFloors(&menu));
}

TEST_F(LcdMenuObject, InvalidValuesStartAtTheValuesInitializedScreen) {
    // The start choice depends on this flag: with 1 the display goes on to state 10, with 0 to
    // state 11.
    valuesValid = 0;
    ASSERT_TRUE(LcdMenu_startBehavior(&menu));
    controller::send(&menu, evKeyPressed_create());
    framework.runUntilIdle();
    EXPECT_EQ(menu.DisplayRegion_active, 11);
}

TEST_F(LcdMenuObject, NoEventIsTakenBeforeTheStart) {
    // Dispatched directly, past the queue, to get at the return value: 0 means not taken, and the
    // region keeps 0 where a start would have given 4.
    EXPECT_EQ(LcdMenu_dispatchEvent(&menu, evKeyUp_id), 0);
    EXPECT_EQ(menu.KeyRepeatRegion_active, 0);
}

TEST_F(LcdMenuObject, CleanupClearsTheLinksOnBothSides) {
    EventSpy<IoInterface> io{framework.mainTask()};
    EventSpy<GroupControl> group{framework.mainTask()};
    EventSpy<Battery> battery{framework.mainTask()};
    LcdMenu_setIoInterface(&menu, &io.object);
    LcdMenu_setGroupControl(&menu, &group.object);
    LcdMenu_setBattery(&menu, &battery.object);
    EXPECT_EQ(io.object.itsLcdMenu, &menu);
    // The partners point back to the menu, so clearing the menu's side alone would leave them with
    // a pointer to a menu that is gone.
    LcdMenu_cleanup(&menu);
    EXPECT_EQ(io.object.itsLcdMenu, nullptr);
    EXPECT_EQ(group.object.itsLcdMenu, nullptr);
    EXPECT_EQ(battery.object.itsLcdMenu, nullptr);
    EXPECT_EQ(LcdMenu_getBattery(&menu), nullptr);
    LcdMenu_cleanup(&menu);  // nothing linked: nothing to do
}

}  // namespace
