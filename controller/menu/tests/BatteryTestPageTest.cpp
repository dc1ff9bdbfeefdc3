// Page 2.8.1, the battery discharge test: the test started once, its minutes counted and supervised, the
// result, and the aborts.
#include "controller/menu/tests/MenuProcedureFixture.h"
#include "controller/system/IoPoints.h"

namespace {

// Drives the battery discharge page with panel keys and simulated ticks, checking the display
// together with the battery's own state and output. The fixture leaves each test at the prompt, so
// a single OK starts the discharge. From there the tests follow the full run, a test that never
// gets going, and an abort by ESC or by a stop event sent directly to the battery.
constexpr int MINUTE_TICKS = 600;
constexpr int START_UP_TICKS = 60;  // Battery charges once its start-up has passed

class BatteryTestPage : public MenuProcedureTest {
protected:
    void SetUp() override {
        MenuProcedureTest::SetUp();
        fw.tick(START_UP_TICKS);
        keys(TO_COMMANDS);
        keys("UO");  // page 2.8, its prompt
        ASSERT_EQ(rows(), "Advanced       2.8.1 | Discharging battery | Press OK button");
    }
    // Reads the controller's own object, as opposed to the spy's record in `battery`.
    Battery* realBattery() { return &sys.system->battery; }
};

TEST_F(BatteryTestPage, FortyFiveMinutesOfARunningTestAreReportedAsOk) {
    keys("O");
    EXPECT_EQ(rows(), " | Discharging battery | 0:45(min)");
    EXPECT_TRUE(Battery_isInBatteryTest(realBattery()));
    EXPECT_EQ(host.Output(OUT_BATTERY_TEST), 1);
    fw.tick(MINUTE_TICKS);
    EXPECT_EQ(trimmed(row(3)), "1:45(min)");
    keys("UDO");  // taken, nothing
    EXPECT_EQ(trimmed(row(2)), "Discharging battery");
    // One minute has already passed, so 1 + 43 gives 44, the last count shown before the result.
    fw.tick(43 * MINUTE_TICKS);
    EXPECT_EQ(trimmed(row(3)), "44:45(min)");
    fw.tick(MINUTE_TICKS);
    EXPECT_EQ(rows(), " | Battery is OK |");
    // The counter ends one above the 45 minutes ticked (1 + 43 + 1).
    EXPECT_EQ(menu().batteryTestMinutes, 46u);
    // Battery ended its own test; nothing started another one.
    fw.tick(10);
    EXPECT_FALSE(Battery_isInBatteryTest(realBattery()));
    EXPECT_EQ(host.Output(OUT_BATTERY_TEST), 0);
    keys("O");
    EXPECT_EQ(rows(), " | Battery is OK |");
    keys("E");
    EXPECT_EQ(rows(), "Commands         2.8 | Advanced |");
}

TEST_F(BatteryTestPage, ATestThatDoesNotRunIsReportedWithinAMinute) {
    spyOnBattery();
    keys("O");
    fw.tick(MINUTE_TICKS);
    EXPECT_EQ(rows(), " | Test is aborted | Test not running");
    // Started once, stopped once.
    EXPECT_EQ(battery.ids, (std::vector<int16_t>{evStartBatteryTest_id, evStopBatteryTest_id}));
    // No key is tapped here: the abort message gives way to page 2.8 by itself within 20 ticks.
    fw.tick(20);
    EXPECT_EQ(rows(), "Commands         2.8 | Advanced |");
}

TEST_F(BatteryTestPage, EscOrAStopByAnotherPartAbortsTheTest) {
    for (const bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "ESC" : "stopped by another part");
        keys("O");
        fw.tick(3 * MINUTE_TICKS);
        ASSERT_TRUE(Battery_isInBatteryTest(realBattery()));
        if (byEsc) {
            keys("E");
        } else {
            // The block's end releases the lock before runUntilIdle is called.
            const CEntryLock lock(sys.entry);
            controller::send(realBattery(), evStopBatteryTest_create());
        }
        fw.runUntilIdle();
        EXPECT_EQ(trimmed(row(2)), "Test is aborted");
        EXPECT_FALSE(Battery_isInBatteryTest(realBattery()));
        fw.tick(20);
        EXPECT_EQ(rows(), "Commands         2.8 | Advanced |");
        // Reopens the prompt from page 2.8, so the next pass's OK starts a new test.
        keys("O");
    }
}

}  // namespace
