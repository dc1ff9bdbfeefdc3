// Page 2.8 Advanced: the 45-minute battery discharge test 2.8.1. Battery discharges the battery; the page
// starts the test once, counts the minutes and checks every minute that the test still runs.
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/supervision/Battery.h"
#include "controller/system/events/Events.h"

using namespace lcdmenu;

namespace {

constexpr uint32_t TEST_MINUTES = 45;
constexpr uint32_t MINUTE_MS = 60000;
constexpr uint32_t ABORTED_MS = 2000;

// `notRunning`: the test was found not running (it never started, or it ended without the page).
void enterBatteryStep(LcdMenu* me, LcdMenuCommandsAdvancedState step, bool notRunning = false) {
    enterLeafStep<LcdMenu_CommandsAdvancedWord>(me, step);
    switch (step) {
        // the prompt
        case LcdMenu_BatteryTestPrompt:
            LcdMenu_writeLine(me, 1, 1, "Advanced%12s", "2.8.1");
            LcdMenu_writeLine(me, 2, 1, "%s", "Discharging battery");
            LcdMenu_writeLine(me, 3, 1, "%s", "Press OK button");
            return;
        // running: the minutes counted so far; after the 45th the test has passed
        case LcdMenu_BatteryTestRunning:
            LcdMenu_writeLine(me, 1, 1, "%s", "");
            LcdMenu_writeLine(me, 2, 1, "%s", "Discharging battery");
            LcdMenu_writeLine(me, 3, 1, "%u:45(min)", me->batteryTestMinutes);
            if (me->batteryTestMinutes >= TEST_MINUTES) {
                ++me->batteryTestMinutes;
                enterBatteryStep(me, LcdMenu_BatteryTestPassed);
                return;
            }
            controller::scheduleTimeout(me, MINUTE_MS, LcdMenu_BATTERY_MINUTE_TIMEOUT);
            return;
        // aborted, or found not running: the test is stopped
        case LcdMenu_BatteryTestAborted:
            LcdMenu_writeLine(me, 2, 1, "%s", "Test is aborted");
            if (notRunning) LcdMenu_writeLine(me, 3, 1, "%s", "Test not running");
            if (me->itsBattery) controller::send(me->itsBattery, evStopBatteryTest_create());
            controller::scheduleTimeout(me, ABORTED_MS, LcdMenu_BATTERY_ABORTED_TIMEOUT);
            return;
        // passed
        case LcdMenu_BatteryTestPassed:
            LcdMenu_writeLine(me, 2, 1, "%s", "Battery is OK");
            LcdMenu_writeLine(me, 3, 1, "%s", "");
            return;
    }
}

void exitBatteryStep(LcdMenu* me) {
    switch (stepOf<LcdMenu_CommandsAdvancedWord>(me)) {
        case LcdMenu_BatteryTestRunning:
            controller::cancelTimeout(me, LcdMenu_BATTERY_MINUTE_TIMEOUT);
            ++me->batteryTestMinutes;
            return;
        case LcdMenu_BatteryTestAborted:
            controller::cancelTimeout(me, LcdMenu_BATTERY_ABORTED_TIMEOUT);
            return;
        // the prompt and passed own no timeout
        case LcdMenu_BatteryTestPrompt:
        case LcdMenu_BatteryTestPassed:
            return;
    }
}

int batteryTransition(LcdMenu* me, LcdMenuCommandsAdvancedState step, bool notRunning = false) {
    exitBatteryStep(me);
    enterBatteryStep(me, step, notRunning);
    return 1;
}

void startBatteryTest(LcdMenu* me) { enterBatteryStep(me, LcdMenu_BatteryTestPrompt); }

bool isKey(int16_t id) { return menuKeyCode(id) != 0; }

int dispatchBatteryTest(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_CommandsAdvancedWord>(me)) {
        // prompt: OK starts the test once; ESC back to the page
        case LcdMenu_BatteryTestPrompt:
            if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_CommandsAdvanced);
            if (id != evKeyOk_id) return isKey(id) ? 1 : 0;
            me->batteryTestMinutes = 0;
            if (me->itsBattery) controller::send(me->itsBattery, evStartBatteryTest_create());
            return batteryTransition(me, LcdMenu_BatteryTestRunning);
        // running: each minute the test must still run (the last minute ends it in any case); ESC or a
        // stop by another part aborts
        case LcdMenu_BatteryTestRunning:
            if (controller::isTimeout(me, id, LcdMenu_BATTERY_MINUTE_TIMEOUT)) {
                const bool lastMinute = me->batteryTestMinutes + 1 >= TEST_MINUTES;
                if (!lastMinute && !Battery_isInBatteryTest(me->itsBattery)) {
                    return batteryTransition(me, LcdMenu_BatteryTestAborted, true);
                }
                return batteryTransition(me, LcdMenu_BatteryTestRunning);
            }
            if (id == evKeyEsc_id) {
                LcdMenu_editDone(me);
                return 1;
            }
            if (id == evMenuEditDone_id) return batteryTransition(me, LcdMenu_BatteryTestAborted);
            return isKey(id) ? 1 : 0;
        // aborted: the page after 2000 ms
        case LcdMenu_BatteryTestAborted:
            if (controller::isTimeout(me, id, LcdMenu_BATTERY_ABORTED_TIMEOUT)) {
                return menuTransition(me, LcdMenu_CommandsAdvanced);
            }
            return isKey(id) ? 1 : 0;
        // passed: ESC back to the page
        case LcdMenu_BatteryTestPassed:
            if (id == evKeyEsc_id) {
                LcdMenu_editDone(me);
                return 1;
            }
            if (id == evMenuEditDone_id) return menuTransition(me, LcdMenu_CommandsAdvanced);
            return isKey(id) ? 1 : 0;
    }
    return 0;
}

}  // namespace

namespace lcdmenu {
const PageProcedure BATTERY_TEST_PROCEDURE = {LcdMenu_CommandsAdvanced, nullptr, startBatteryTest, dispatchBatteryTest,
                                              exitBatteryStep};
}  // namespace lcdmenu
