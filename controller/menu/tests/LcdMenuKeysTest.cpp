// The panel keys: key repeat, the call-button key, the travel keys, the display light with the automatic
// log-out, and the trace after a PC printout.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "controller/car/GroupControl.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"

namespace {

using PanelKeys = MenuSystemTest;

// ESC on the welcome screen starts its three seconds again, so a held ESC keeps it: the operating display
// follows three seconds after the last repeat.
TEST_F(PanelKeys, AHeldKeyRepeatsAfter700MsAndThenEvery200Ms) {
    struct Case {
        int heldTicks;
        uint32_t lastKeyMs;  // after the press
    };
    const Case cases[] = {{6, 0}, {7, 700}, {8, 700}, {9, 900}, {11, 1100}, {20, 1900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.heldTicks * 100 << " ms");
        fw.tick(10);
        ASSERT_EQ(row(2), "Quintavor Vellomarin");
        const uint32_t pressedAt = fw.now();
        press(IN_KEY_ESC);
        fw.tick(c.heldTicks);
        release(IN_KEY_ESC);
        ASSERT_NE(fw.ticksUntil([&] { return LcdMenu_isInOperatingDisplay(&menu()); }, 100), -1);
        EXPECT_EQ(fw.now() - pressedAt, c.lastKeyMs + 3000);
        tap(IN_KEY_ESC);  // the welcome screen again for the next case
    }
}

TEST_F(PanelKeys, OkHeldDoesNotRepeat) {
    fw.tick(10);
    press(IN_KEY_OK);  // on the welcome screen: the operating screen at once
    ASSERT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    fw.tick(20);
    release(IN_KEY_OK);
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));  // a repeated OK would have opened the menu
}

TEST_F(PanelKeys, TheCallButtonKeyTogglesTheCallButtonsOnEveryPress) {
    Supervision* supervision = &sys.system->supervision;
    passWelcome();
    ASSERT_FALSE(LcdMenu_isInNoCallButtons(&menu()));
    press(IN_KEY_TOGGLE);
    EXPECT_TRUE(LcdMenu_isInNoCallButtons(&menu()));
    EXPECT_EQ(Supervision_nextFlaggedError(supervision, 0), 126u);  // "No CallButtons"
    release(IN_KEY_TOGGLE);                                         // no release event: still off
    EXPECT_TRUE(LcdMenu_isInNoCallButtons(&menu()));
    press(IN_KEY_TOGGLE);
    EXPECT_FALSE(LcdMenu_isInNoCallButtons(&menu()));
    EXPECT_EQ(Supervision_nextFlaggedError(supervision, 0), 0u);
}

class TravelKeys : public MenuSystemTest {
protected:
    void SetUp() override {
        MenuSystemTest::SetUp();
        passWelcome();
        LcdMenu_storeElevatorControl(&menu(), &car.object);
        LcdMenu_storeSupervision(&menu(), &supervision.object);
    }
    void TearDown() override {
        LcdMenu_storeElevatorControl(&menu(), &sys.system->elevatorControl);
        LcdMenu_storeSupervision(&menu(), &sys.system->supervision);
    }
    std::vector<std::vector<int32_t>> signals() {
        std::vector<std::vector<int32_t>> result;
        for (const auto& r : supervision.received) {
            if (r.id == evInputSignal_id) result.push_back({r.first, r.second});
        }
        return result;
    }

    EventSpy<ElevatorControl> car{fw.mainTask()};
    EventSpy<Supervision> supervision{fw.mainTask()};
};

TEST_F(TravelKeys, InNormalOperationAKeyOrdersAOneFloorTravelOnlyWithTheCallButtonsOff) {
    supervision.object.inspTravelMode = INSP_TRAVEL_MODE_NORMAL;
    // A hot machine room keeps the elevator out of group service: car control would otherwise ask group
    // control at once to take it back.
    host.SetInput(IN_TEMP_MACHINE_ROOM, 1);
    controller::send(&sys.system->groupControl, evElevatorDisable_create());
    fw.runUntilIdle();
    ASSERT_FALSE(GroupControl_isInElevatorEnable(&sys.system->groupControl));
    tap(IN_KEY_MANUAL_UP);  // out of group service, call buttons on: nothing
    EXPECT_TRUE(car.received.empty());
    tap(IN_KEY_TOGGLE);
    tap(IN_KEY_MANUAL_UP);
    tap(IN_KEY_MANUAL_DOWN);
    EXPECT_EQ(car.codes(evTravelCommand_id), (std::vector<int32_t>{21, 22}));
    EXPECT_TRUE(signals().empty());
}

TEST_F(TravelKeys, InTheOtherModesTheKeysReachSupervisionAsTheirInputs) {
    struct Case {
        uint32_t mode;
        uint32_t key;
        std::vector<std::vector<int32_t>> sent;
    };
    const Case cases[] = {
        {0, IN_KEY_MANUAL_UP, {{254, 1}, {254, 0}}},
        {1, IN_KEY_MANUAL_DOWN, {{255, 1}, {255, 0}}},
        {2, IN_KEY_MANUAL_UP, {{254, 1}, {254, 0}}},
        {3, IN_KEY_MANUAL_DOWN, {{255, 1}}},  // no release signal in mode 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
        supervision.clear();
        supervision.object.inspTravelMode = c.mode;
        press(c.key);
        EXPECT_EQ(menu().TravelKeyRegion_active, c.key == IN_KEY_MANUAL_UP ? 42 : 40);
        release(c.key);
        EXPECT_EQ(signals(), c.sent);
        EXPECT_EQ(menu().TravelKeyRegion_active, 41);
        EXPECT_TRUE(car.received.empty());
    }
}

TEST_F(TravelKeys, AKeyBlockedByTheUcmRelaySelfTestIsIgnoredAndSoIsItsRelease) {
    supervision.object.inspTravelMode = 1;
    selfTestError = 152;
    tap(IN_KEY_MANUAL_UP);
    EXPECT_TRUE(signals().empty());
    EXPECT_EQ(menu().TravelKeyRegion_active, 41);
    selfTestError = ERR_NONE;
}

TEST_F(PanelKeys, TheDisplayLightGoesOutAfter20MinutesWithoutAKeyAndTheUserIsLoggedOutTwoHoursLater) {
    constexpr int LIGHT_TICKS = 12000;    // 20 minutes
    constexpr int LOG_OUT_TICKS = 72000;  // 2 hours
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);
    fw.tick(LIGHT_TICKS / 2);
    tap(IN_KEY_UP);  // the 20 minutes start again
    EXPECT_EQ(fw.ticksUntil([&] { return host.Output(OUT_DISPLAY_LIGHT) == 0; }, LIGHT_TICKS + 1), LIGHT_TICKS);
    EXPECT_EQ(menu().userLevel, 3u);

    // A key during the wait keeps the level and starts the light period again.
    fw.tick(LOG_OUT_TICKS - 1);
    tap(IN_KEY_UP);
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);
    fw.tick(LIGHT_TICKS + LOG_OUT_TICKS - 1);
    EXPECT_EQ(menu().userLevel, 3u);
    fw.tick();
    EXPECT_EQ(menu().userLevel, 1u);
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 0);
    tap(IN_KEY_UP);
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);
}

TEST_F(PanelKeys, IdlePrintIsTracedAtStartAndWhenThePrintoutHasEnded) {
    auto idlePrints = [&] {
        const std::vector<std::string> lines = host.DebugLines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("IDLE print") != std::string::npos; });
    };
    EXPECT_EQ(idlePrints(), 1);  // once at start
    // A printout that is already off ends at once.
    controller::send(&menu(), evStartIdlePrint_create());
    fw.runUntilIdle();
    EXPECT_EQ(idlePrints(), 2);
    EXPECT_EQ(menu().IdlePrintRegion_active, 45);

    menu().printoutKind = 4;
    controller::send(&menu(), evStartIdlePrint_create());
    fw.tick(100);
    EXPECT_EQ(menu().IdlePrintRegion_active, 44);
    EXPECT_EQ(idlePrints(), 2);
    menu().printoutKind = 0;
    fw.tick(5);
    EXPECT_EQ(menu().IdlePrintRegion_active, 45);
    EXPECT_EQ(idlePrints(), 3);
}

}  // namespace
