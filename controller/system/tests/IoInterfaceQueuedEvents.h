// What IoInterface sends, read from the main task's queue before anything consumes it: each model event
// as "Dest evName(arguments)", oldest first. Dest is the part's short name (Battery, EC, CF, Io, Menu, Sup,
// Grp, DoorSim, CarSim); only the arguments the tests compare are shown.
#pragma once

#include <string>
#include <vector>

#include "testsupport/SystemFixture.h"

struct RiCEvent;

std::vector<std::string> queuedEvents(const SystemHarness& sys);
// One model event as "evName(arguments)".
std::string eventText(const RiCEvent* event);

// A started system whose IoInterface dispatches: the first second of its start-up region is over, and
// the simulated installation's floor nodes are in place. Each test's parameter changes start from the
// defaults, which IoInterface_init writes.
class IoInterfaceFixture : public SystemFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs after the system started and before the first tick.
    virtual void BeforeFirstTick() {}

    // The events queued since the last call; the queue is then run until it is empty.
    std::vector<std::string> sent();
    // A value in this elevator's input cell, without an input change.
    void storeInput(uint32_t point, int32_t value);
};
