// A started system on the headless host whose car control is in service at floor 1, for the tests that drive
// the whole controller through its buttons: the car node answers and supervision's idle state has settled.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/system/ElevatorSystem.h"
#include "testsupport/SystemFixture.h"

class EndToEndFixture : public SystemFixture {
protected:
    static constexpr int kLimit = 1200;  // two minutes of ticks

    void SetUp() override {
        SystemFixture::SetUp();
        ec = ElevatorSystem_getElevatorControl(sys.system);
        // Supervision's node poll finds the car node answering (input 55) within its first second.
        ASSERT_GE(fw.ticksUntil([] { return carNodeActive == 1; }, 20), 0);
        fw.tick(50);
    }
    // A button pressed for one tick and released.
    void click(uint32_t button) {
        host.Click(button, 1);
        fw.tick();
        host.Click(button, 0);
        fw.tick();
    }

    ElevatorControl* ec = nullptr;
};
