// Framework start-up, hook registrations, the framework's allocation functions and its teardown.
#pragma once

#include <cstddef>
#include <cstdint>

struct RiCTask;
struct RiCTimerManager;

using RiCOxfMainStartFn = RiCTask* (*)(RiCTask* task, uint8_t fork);
// Starts an external tick: calls callback(manager) every period ms; the result is kept as the external
// timer (non-null means started).
using RiCOxfTickStartFn = void* (*)(uint32_t period, void (*callback)(void* manager), void* manager);
using RiCOxfTickStopFn = void (*)(void* externalTimer);

bool RiCOxf_init(int argc, char** argv, int port, const char* host, uint32_t tickPeriod, uint32_t maxTimeouts,
                 uint8_t realTime);
void RiCOxf_start(uint8_t fork);
// Tears the whole framework down so that it can be initialised again: tick timer and timer manager,
// timeout pool, every task (the handle closer included) and the main task, hooks and the registry.
void RiCOxf_cleanup();

bool RiCOxf_setMainTaskHooks(RiCTask* task, RiCOxfMainStartFn startFn);
bool RiCOxf_setTickTimerHooks(RiCOxfTickStartFn startFn, RiCOxfTickStopFn stopFn);
RiCTask* RiCOxf_getMainTaskHook();
RiCOxfMainStartFn RiCOxf_getMainStartHook();
RiCOxfTickStartFn RiCOxf_getTickStartHook();
RiCOxfTickStopFn RiCOxf_getTickStopHook();
void RiCOxf_resetHooks();

void* RiCOxf_malloc(size_t size);
void* RiCOxf_realloc(void* pointer, size_t size);
void RiCOxf_free(void* pointer);
