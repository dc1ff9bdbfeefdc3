// Brings the framework up on the test's own thread with a tick driven by hand, and tears it down again, so
// that every test starts from a fresh framework and time moves only by tick(). While it is up, an internal
// error of the framework (RiCOxf_onError) fails the running test.
#pragma once

#include <cstdint>
#include <functional>

struct RiCTask;

class ManualFramework {
public:
    // tickPeriod 0 means 100 ms, maxTimeouts 0 means 100 timeouts.
    explicit ManualFramework(uint32_t tickPeriod = 0, uint32_t maxTimeouts = 0);
    ~ManualFramework();
    ManualFramework(const ManualFramework&) = delete;
    ManualFramework& operator=(const ManualFramework&) = delete;

    // Dispatches the main task's queue on the calling thread until it is empty.
    void runUntilIdle();
    // n times: advance the clock one tick, then run until idle.
    void tick(int n = 1);
    // The number of the first tick after which pred() holds, -1 when it does not within `limit` ticks.
    int ticksUntil(const std::function<bool()>& pred, int limit);
    // The framework clock in ms.
    uint32_t now() const;
    RiCTask* mainTask() const;
};
