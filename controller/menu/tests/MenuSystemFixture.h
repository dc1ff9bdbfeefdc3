// A started system whose display is read as a person sees it and whose panel keys are pressed by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"
#include "testsupport/SystemFixture.h"

class MenuSystemTest : public SystemFixture {
protected:
    static constexpr int WELCOME_TICKS = 30;  // the welcome screen stands three seconds

    LcdMenu& menu() { return sys.system->lcdMenu; }
    std::string row(int number) { return host.DisplayRow(number); }

    void press(uint32_t key) {
        host.Click(key, 1);
        fw.runUntilIdle();
    }
    void release(uint32_t key) {
        host.Click(key, 0);
        fw.runUntilIdle();
    }
    void tap(uint32_t key) {
        press(key);
        release(key);
    }
    // From the start to the operating display.
    void passWelcome() { fw.tick(WELCOME_TICKS); }
    // The first tick, within `limit`, after which row `number` reads `text`; -1 when it does not.
    int ticksUntilRow(int number, const std::string& text, int limit) {
        return fw.ticksUntil([&] { return row(number) == text; }, limit);
    }
};
