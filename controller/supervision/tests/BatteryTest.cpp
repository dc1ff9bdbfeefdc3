// Battery on a whole system: charging with and without mains and power supply, the 45-minute battery test,
// its stop, and the error of a test that was cut off.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "framework/RiCReactive.h"

namespace {

constexpr uint32_t CHARGING_OUTPUT = 289;
constexpr uint32_t TEST_OUTPUT = 290;
constexpr uint32_t CHARGE_START_OUTPUT = 228;

constexpr int START_UP_TICKS = 50;
constexpr int OFF_DELAY_TICKS = 50;
constexpr int OFF_TICKS = 30;
constexpr int WAIT_MAINS_TICKS = 10;
constexpr int CHARGING_TICKS = 4 * 60 * 60 * 10;
constexpr int TEST_TICKS = 45 * 60 * 10;

class BatteryFixture : public SupervisionFixture {
protected:
    void SetUp() override {
        SupervisionFixture::SetUp();
        bat = ElevatorSystem_getBattery(sys.system);
        // These tests set the charging supply (input 241) by hand: Supervision's mains watch, which mirrors
        // the power supply into it every 2 s, is stopped.
        controller::cancelTimeout(sup, Supervision_MAINS_WATCH_TIMEOUT);
    }
    void TearDown() override {
        Battery_storeLcdMenu(bat, menu);
        // The flag outlives the system: no test may hand a running test on to the next one.
        batteryTestRunning = 0;
        SupervisionFixture::TearDown();
    }

    // The state as (main state, active leaf).
    using State = std::pair<int32_t, int32_t>;
    State state() const { return {bat->rootState_subState, bat->rootState_active}; }
    static State at(BatteryState mainState, BatteryState leaf) { return {mainState, leaf}; }

    void toCharging() {
        fw.tick(START_UP_TICKS);
        ASSERT_EQ(state(), at(Battery_ChargeBatt, Battery_Charging));
    }

    void send(void* event) {
        controller::send(bat, event);
        fw.runUntilIdle();
    }

    // Offers an event to Battery at once and answers whether a transition took it.
    int consume(void* event) {
        RiCEvent* e = RiCReactive_asEvent(event);
        const int result = RiCReactive_consumeEvent(&bat->ric_reactive, e);
        RiCEvent_dispose(e);
        return result;
    }

    // Links Battery to a menu that records what it is sent; level-1 traces show as with the real menu.
    void spyOnMenu() {
        menuSpy.object.debugLevel = 1;
        Battery_storeLcdMenu(bat, &menuSpy.object);
    }

    void click(uint32_t point, uint32_t value) {
        host.Click(point, value);
        fw.runUntilIdle();
    }

    bool traced(const std::string& text) {
        const std::vector<std::string> lines = host.DebugLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    bool wroteOutput(uint32_t point, int32_t value) {
        const std::vector<CHeadlessHost::COutputWrite> writes = host.OutputWrites();
        return std::find(writes.begin(), writes.end(), CHeadlessHost::COutputWrite{point, value}) != writes.end();
    }

    Battery* bat = nullptr;
    EventSpy<LcdMenu> menuSpy{fw.mainTask()};
};

using BatteryCharging = BatteryFixture;
using BatteryTestRun = BatteryFixture;

// A system whose previous battery test was cut off.
class BatteryAfterCutOffTest : public BatteryFixture {
protected:
    void SetUp() override {
        batteryTestRunning = 1;
        BatteryFixture::SetUp();
    }
};

}  // namespace

TEST_F(BatteryCharging, StartsChargingFiveSecondsAfterStartWithMainsPresent) {
    EXPECT_EQ(host.Input(IN_MAINS_POWER), 1);  // set by Battery_init
    EXPECT_EQ(state(), at(Battery_StartUp, Battery_StartUp));
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 0);

    EXPECT_EQ(fw.ticksUntil([&] { return host.Output(CHARGING_OUTPUT) == 1; }, 100), START_UP_TICKS);
    EXPECT_EQ(host.Output(CHARGE_START_OUTPUT), 1);
    EXPECT_EQ(host.Output(TEST_OUTPUT), 0);
    EXPECT_TRUE(traced("ChargeBatt"));
    EXPECT_EQ(bat->ChargeBatt_subState, Battery_Charging);
    EXPECT_EQ(warningLog[0].errorNumber, 0u);
}

TEST_F(BatteryCharging, ChargedAfterFourHoursOfMains) {
    toCharging();
    // An hour of charging cut off by a mains loss does not count.
    fw.tick(CHARGING_TICKS / 4);
    click(IN_MAINS_POWER, 0);
    fw.tick(OFF_TICKS);
    click(IN_MAINS_POWER, 1);
    ASSERT_GE(fw.ticksUntil([&] { return bat->rootState_active == Battery_Charging; }, WAIT_MAINS_TICKS), 1);

    EXPECT_EQ(fw.ticksUntil([&] { return bat->rootState_active == Battery_Charged; }, CHARGING_TICKS + 1),
              CHARGING_TICKS);
    EXPECT_EQ(bat->ChargeBatt_subState, Battery_Charged);
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 1);

    // From Charged the test switches charging off and its own output on.
    send(evStartBatteryTest_create());
    EXPECT_TRUE(Battery_isInBatteryTest(bat));
    EXPECT_EQ(bat->ChargeBatt_subState, 0);
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 0);
    EXPECT_EQ(host.Output(TEST_OUTPUT), 1);
}

TEST_F(BatteryCharging, MainsLostSwitchesChargingOffUntilTheMainsReturns) {
    toCharging();
    click(IN_MAINS_POWER, 0);
    EXPECT_EQ(state(), at(Battery_BattOff, Battery_BattOff));
    EXPECT_EQ(bat->ChargeBatt_subState, 0);
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 0);
    EXPECT_TRUE(traced("Batt off"));

    EXPECT_EQ(fw.ticksUntil([&] { return bat->rootState_active == Battery_WaitMains; }, 100), OFF_TICKS);
    fw.tick(10 * WAIT_MAINS_TICKS);
    EXPECT_EQ(state(), at(Battery_WaitMains, Battery_WaitMains));
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 0);

    host.ClearRecords();
    click(IN_MAINS_POWER, 1);
    const int resumed = fw.ticksUntil([&] { return host.Output(CHARGING_OUTPUT) == 1; }, 100);
    EXPECT_GE(resumed, 1);
    EXPECT_LE(resumed, WAIT_MAINS_TICKS);
    EXPECT_EQ(state(), at(Battery_ChargeBatt, Battery_Charging));
    EXPECT_TRUE(traced("ChargeBatt"));
}

TEST_F(BatteryCharging, NoMainsWhenChargingStartsLeadsToBattOff) {
    // The mains falls during the start-up: IoInterface's evBatteryOff is not taken there.
    fw.tick(20);
    click(IN_MAINS_POWER, 0);
    EXPECT_EQ(state().first, Battery_StartUp);

    EXPECT_EQ(fw.ticksUntil([&] { return bat->rootState_active == Battery_BattOff; }, 100), START_UP_TICKS - 20);
    EXPECT_TRUE(traced("ChargeBatt"));
    EXPECT_TRUE(traced("Batt off"));
    EXPECT_FALSE(wroteOutput(CHARGING_OUTPUT, 1));
    EXPECT_FALSE(wroteOutput(CHARGE_START_OUTPUT, 1));
    EXPECT_EQ(fw.ticksUntil([&] { return bat->rootState_active == Battery_WaitMains; }, 100), OFF_TICKS);
}

TEST_F(BatteryCharging, PowerSupplyOffAndOn) {
    toCharging();
    click(IN_POWER_SUPPLY, 0);
    EXPECT_EQ(state(), at(Battery_SsOff, Battery_SsOff));
    EXPECT_TRUE(traced("SS off"));

    host.ClearRecords();
    click(IN_POWER_SUPPLY, 1);
    EXPECT_EQ(state(), at(Battery_ChargeBatt, Battery_Charging));
    EXPECT_TRUE(traced("ChargeBatt"));
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 1);

    // Power supply and then mains lost: charging goes off at once, BattOff follows after 5 s.
    click(IN_POWER_SUPPLY, 0);
    click(IN_MAINS_POWER, 0);
    EXPECT_EQ(state().first, Battery_BattOffDelay);
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 0);
    EXPECT_EQ(fw.ticksUntil([&] { return bat->rootState_active == Battery_BattOff; }, 100), OFF_DELAY_TICKS);
    EXPECT_EQ(fw.ticksUntil([&] { return bat->rootState_active == Battery_WaitMains; }, 100), OFF_TICKS);
}

TEST_F(BatteryCharging, OnlyChargingAndChargedTakeTheTestStart) {
    EXPECT_EQ(consume(evStartBatteryTest_create()), 0);  // StartUp
    toCharging();
    EXPECT_EQ(consume(evStopBatteryTest_create()), 0);

    click(IN_POWER_SUPPLY, 0);
    EXPECT_EQ(consume(evStartBatteryTest_create()), 0);  // SsOff
    click(IN_POWER_SUPPLY, 1);

    click(IN_MAINS_POWER, 0);
    EXPECT_EQ(consume(evStartBatteryTest_create()), 0);  // BattOff
    fw.tick(OFF_TICKS);
    ASSERT_EQ(state().first, Battery_WaitMains);
    EXPECT_EQ(consume(evStartBatteryTest_create()), 0);
    EXPECT_EQ(state().first, Battery_WaitMains);
    EXPECT_FALSE(Battery_isInBatteryTest(bat));
    EXPECT_EQ(batteryTestRunning, 0u);
}

TEST_F(BatteryTestRun, RunsFortyFiveMinutesThenChargesAgain) {
    spyOnMenu();
    toCharging();
    Supervision_setErrorFlag(sup, ERR_M9, 1);
    host.ClearRecords();

    send(evStartBatteryTest_create());
    EXPECT_TRUE(Battery_isInBatteryTest(bat));
    EXPECT_EQ(state().second, Battery_TestMinute);
    EXPECT_EQ(bat->BatteryTest_subState, Battery_TestMinute);
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 0);
    EXPECT_EQ(host.Output(TEST_OUTPUT), 1);
    EXPECT_EQ(batteryTestRunning, 1u);
    EXPECT_EQ(Supervision_nextFlaggedError(sup, 0), 0u);  // the flag of error 98 is cleared
    EXPECT_TRUE(traced("Battery test active"));

    // Neither mains nor power supply stops the test.
    EXPECT_EQ(consume(evBatteryOff_create()), 0);
    EXPECT_EQ(consume(evInputSignal_create(IN_POWER_SUPPLY, 0)), 0);
    EXPECT_EQ(consume(evStartBatteryTest_create()), 0);

    host.ClearRecords();
    EXPECT_EQ(fw.ticksUntil([&] { return host.Output(TEST_OUTPUT) == 0; }, TEST_TICKS + 1), TEST_TICKS);
    EXPECT_FALSE(Battery_isInBatteryTest(bat));
    EXPECT_EQ(state(), at(Battery_ChargeBatt, Battery_Charging));
    EXPECT_EQ(bat->BatteryTest_subState, 0);
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 1);
    EXPECT_EQ(host.Output(CHARGE_START_OUTPUT), 1);
    EXPECT_EQ(batteryTestRunning, 0u);
    EXPECT_TRUE(traced("ChargeBatt"));
    EXPECT_TRUE(menuSpy.ids.empty());  // the normal end tells the menu nothing
}

TEST_F(BatteryTestRun, StopEndsTheTestAndTellsTheMenu) {
    spyOnMenu();
    toCharging();
    send(evStartBatteryTest_create());
    fw.tick(TEST_TICKS / 2);
    host.ClearRecords();

    send(evStopBatteryTest_create());
    EXPECT_EQ(menuSpy.ids, std::vector<int16_t>{evMenuEditDone_id});
    EXPECT_FALSE(Battery_isInBatteryTest(bat));
    EXPECT_EQ(host.Output(TEST_OUTPUT), 0);
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 1);
    EXPECT_EQ(batteryTestRunning, 0u);
    EXPECT_TRUE(traced("ChargeBatt"));

    // The stopped test's timeouts are gone: a new test runs its full 45 minutes.
    send(evStartBatteryTest_create());
    EXPECT_EQ(fw.ticksUntil([&] { return host.Output(TEST_OUTPUT) == 0; }, TEST_TICKS + 1), TEST_TICKS);
    EXPECT_EQ(menuSpy.ids.size(), 1u);
}

TEST_F(BatteryAfterCutOffTest, ReportsErrorNinetyEightAtTheEndOfStartUp) {
    fw.tick(START_UP_TICKS - 1);
    EXPECT_EQ(warningLog[0].errorNumber, 0u);

    fw.tick();
    EXPECT_EQ(warningLog[0].errorNumber, ERR_M9);
    EXPECT_EQ(warningLog[0].phase, ERROR_LOG_PHASE_IDLE);
    EXPECT_EQ(errorCounters[ERR_M9].total, 1u);
    EXPECT_EQ(Supervision_nextFlaggedError(sup, 0), ERR_M9);
    EXPECT_EQ(batteryTestRunning, 0u);
    EXPECT_EQ(state(), at(Battery_ChargeBatt, Battery_Charging));
    EXPECT_EQ(host.Output(CHARGING_OUTPUT), 1);

    // A new test clears the flag again.
    send(evStartBatteryTest_create());
    EXPECT_EQ(Supervision_nextFlaggedError(sup, 0), 0u);
}
