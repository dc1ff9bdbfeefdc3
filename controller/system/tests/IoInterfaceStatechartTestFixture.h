// A started system for the tests of IoInterface's hooks, queries and regions, with helpers that give the
// control node's extra terminals an input or output function.
#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "controller/supervision/ErrorState.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"
#include "testsupport/SystemFixture.h"

class IoStateFixture : public ::testing::Test {
public:
    static constexpr int TICKS_PER_SECOND = 10;
    static constexpr int TICKS_PER_MINUTE = 600;

    void SetUp() override { restart(); }

    // A fresh system: built (parameter defaults written), configure(), then started.
    void restart() {
        harness.reset();
        resetProcessGlobals();
        harness = std::make_unique<SystemHarness>();
        harness->Build();
        configure();
        harness->Start();
    }

    // Runs between the build and the start of the behaviour.
    virtual void configure() {}

    // What a previous system of the same process may have left behind.
    static void resetProcessGlobals() {
        selfTestError = ERR_NONE;
        storedError = ERR_NONE;
    }

    SystemHarness& sys() { return *harness; }
    ManualFramework& fw() { return harness->fw; }
    CHeadlessHost& host() { return harness->host; }
    IoInterface* io() { return harness->io; }
    ElevatorSystem* system() { return harness->system; }

    // Control extra input n (1..5) carries `function`; its terminal (normally open) reads `value`.
    void controlInput(int n, InputFunction function, int32_t value) {
        storeParam.EXINCtrl[n] = static_cast<uint32_t>(function);
        setControlInput(n, value);
    }
    void setControlInput(int n, int32_t value) { setInput(IO_CTRL_EXTRA_INPUT_TERMINALS[n - 1], value); }
    // The host sets input `point`, and the controller handles the change.
    void setInput(int32_t point, int32_t value) {
        host().SetInput(static_cast<uint32_t>(point), value);
        fw().runUntilIdle();
    }
    // Control extra output n (1..4) carries `function`.
    static void controlOutput(int n, OutputFunction function) {
        storeParam.EXOUTCtr[n] = static_cast<uint32_t>(function);
    }
    int32_t controlOutputValue(int n) { return host().Output(static_cast<uint32_t>(OUT_CTRL_EXTRA_BASE + n)); }

    std::unique_ptr<SystemHarness> harness;
};
