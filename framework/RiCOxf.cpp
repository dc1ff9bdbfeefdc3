/*
 * Brings the framework up, starts it and takes it down in a fixed order, and keeps the
 * process-wide hooks and error handler. Hooks have to be registered before init, which closes
 * registration; cleanup opens it again. Start hands control to the registered main start function
 * or, without one, to the main task's own start. Errors go through one atomic handler, which
 * outlives cleanup.
 */
#include "framework/RiCOxf.h"

#include <atomic>
#include <cstdio>

#include "framework/RiCEvent.h"
#include "framework/RiCHdlCls.h"
#include "framework/RiCOSNT.h"
#include "framework/RiCOutput.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"

namespace {

struct MainTaskHooks {
    RiCTask* task = nullptr;
    RiCOxfMainStartFn startFn = nullptr;
    // Set even when the registered pointers are null, so an empty registration also blocks later
    // ones.
    bool registered = false;
};

struct TickTimerHooks {
    RiCOxfTickStartFn startFn = nullptr;
    RiCOxfTickStopFn stopFn = nullptr;
    bool registered = false;
};

MainTaskHooks mainTaskHooks;
TickTimerHooks tickTimerHooks;

void traceError(const char* module, int id)
{
    char line[96];
    // Cut to 95 characters plus the terminator, so a very long module name can push the id out of
    // the line.
    std::snprintf(line, sizeof line, "RiCOxf - internal error in %s: %d", module == nullptr ? "?" : module, id);
    RiCOutput_printError(line);
}

// Read and replaced from any thread: the timer thread reports too.
std::atomic<RiCOxfErrorHandler> errorHandler{traceError};

} // namespace

// A failed timer init does not end the sequence: the later steps still run and false is returned
// at the end.
bool RiCOxf_init(int /*argc*/, char** /*argv*/, int /*port*/, const char* /*host*/, uint32_t tickPeriod,
                 uint32_t maxTimeouts, uint8_t realTime)
{
    RiCOutput_init();
    // Empty registrations: a hook registered before init stays in force, any later one is refused.
    RiCOxf_setMainTaskHooks(nullptr, nullptr);
    RiCOxf_setTickTimerHooks(nullptr, nullptr);
    const bool timerOk = RiCTimer_init(RiCTimer_getManager(), tickPeriod, maxTimeouts, realTime);
    RiCTask* mainTask = RiCTask_getMainTask();
    bool mainOk = mainTask != nullptr;
    // Default set-up is only for a main task that no hook supplied and nobody has initialised yet.
    if (mainTaskHooks.task == nullptr && mainTask != nullptr && mainTask->initialised == 0) {
        mainOk = RiCTask_initDefaults(mainTask, 1);
    }
    RiCOSNT_startHandleCloser();
    return timerOk && mainOk;
}

void RiCOxf_start(uint8_t fork)
{
    if (mainTaskHooks.startFn != nullptr) {
        mainTaskHooks.startFn(mainTaskHooks.task, fork);
        return;
    }
    RiCTask_startMain(fork);
}

void RiCOxf_cleanup()
{
    RiCTimerManager* manager = RiCTimer_getManager();
    // No tick from here on; the handle closer first closes what it was handed, then every task goes.
    RiCTimer_stopTick(manager);
    RiCHdlCls_cleanupInstance();
    RiCTask_cleanupAll();
    RiCTask_cleanupMain();
    RiCTimer_cleanup(manager);
    RiCTimeout_cleanupPool();
    // Allows new hooks to be registered before a following init.
    RiCOxf_resetHooks();
    RiCOxf_setDestroyImmediately(0);
    RiCOutput_cleanup();
}

bool RiCOxf_setMainTaskHooks(RiCTask* task, RiCOxfMainStartFn startFn)
{
    if (mainTaskHooks.registered) {
        return false;
    }
    mainTaskHooks = MainTaskHooks{task, startFn, true};
    return true;
}

bool RiCOxf_setTickTimerHooks(RiCOxfTickStartFn startFn, RiCOxfTickStopFn stopFn)
{
    if (tickTimerHooks.registered) {
        return false;
    }
    tickTimerHooks = TickTimerHooks{startFn, stopFn, true};
    return true;
}

RiCTask* RiCOxf_getMainTaskHook() { return mainTaskHooks.task; }

RiCOxfMainStartFn RiCOxf_getMainStartHook() { return mainTaskHooks.startFn; }

RiCOxfTickStartFn RiCOxf_getTickStartHook() { return tickTimerHooks.startFn; }

RiCOxfTickStopFn RiCOxf_getTickStopHook() { return tickTimerHooks.stopFn; }

void RiCOxf_resetHooks()
{
    mainTaskHooks = MainTaskHooks{};
    tickTimerHooks = TickTimerHooks{};
}

// Runs the handler on the reporting thread, so a replaced handler may still be executing after the
// exchange.
void RiCOxf_onError(const char* module, int id) { errorHandler.load()(module, id); }

RiCOxfErrorHandler RiCOxf_setErrorHandler(RiCOxfErrorHandler handler)
{
    // Null brings back traceError; the previous handler is returned so that the caller can restore
    // it.
    return errorHandler.exchange(handler == nullptr ? traceError : handler);
}
