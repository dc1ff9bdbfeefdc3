#include "testsupport/ManualFramework.h"

#include <gtest/gtest.h>

#include "framework/RiCOxf.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"

namespace {

// The tick hooks stand in for the OS tick timer: nothing ticks unless the test calls tick().
void* startManualTick(uint32_t /*period*/, void (* /*callback*/)(void*), void* manager) { return manager; }

void stopManualTick(void* /*externalTimer*/) {}

// An internal error of the framework is a fault of the code under test.
void failOnError(const char* module, int id) {
    ADD_FAILURE() << "framework internal error in " << module << ": " << id;
}

}  // namespace

ManualFramework::ManualFramework(uint32_t tickPeriod, uint32_t maxTimeouts) {
    RiCOxf_setErrorHandler(failOnError);
    RiCOxf_setTickTimerHooks(startManualTick, stopManualTick);
    RiCOxf_init(0, nullptr, 6423, "", tickPeriod, maxTimeouts, 1);
}

ManualFramework::~ManualFramework() {
    RiCOxf_cleanup();
    RiCOxf_setErrorHandler(nullptr);
}

void ManualFramework::runUntilIdle() { RiCTask_processEvents(RiCTask_getMainTask()); }

void ManualFramework::tick(int n) {
    for (int i = 0; i < n; ++i) {
        RiCTimer_tick(RiCTimer_getManager());
        runUntilIdle();
    }
}

int ManualFramework::ticksUntil(const std::function<bool()>& pred, int limit) {
    for (int t = 1; t <= limit; ++t) {
        tick();
        if (pred()) {
            return t;
        }
    }
    return -1;
}

uint32_t ManualFramework::now() const { return RiCTimer_getNow(RiCTimer_getManager()); }

RiCTask* ManualFramework::mainTask() const { return RiCTask_getMainTask(); }
