// A whole ElevatorSystem on the headless host with the framework's hand-driven tick: the fixture of every
// controller test. Tests set inputs (host.Click, host.SetInput), advance time (fw.tick) and read outputs,
// display rows and traces from the host.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "host/core/HeadlessHost.h"
#include "host/core/SystemEntry.h"
#include "testsupport/ManualFramework.h"

struct ElevatorSystem;
struct IoInterface;

// The parts of a running system, built in the host's start-up order.
class SystemHarness {
public:
    // tickPeriod: the framework's tick in ms, 0 for the normal 100 ms.
    explicit SystemHarness(int8_t instance = 1, uint32_t tickPeriod = 0);
    ~SystemHarness();
    SystemHarness(const SystemHarness&) = delete;
    SystemHarness& operator=(const SystemHarness&) = delete;

    // Creates the system (built and linked, not started).
    void Build();
    // Starts the behaviour, passes the elevator number, sets the initial inputs and runs until idle,
    // as the host's start-up does.
    void Start();

    ManualFramework fw;
    CSystemEntry entry;
    CHeadlessHost host;
    ElevatorSystem* system = nullptr;
    IoInterface* io = nullptr;

private:
    int8_t m_instance;
};

// GoogleTest fixture: a started system per test.
class SystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sys.Build();
        sys.Start();
    }

    SystemHarness sys;
    ManualFramework& fw = sys.fw;
    CHeadlessHost& host = sys.host;
};
