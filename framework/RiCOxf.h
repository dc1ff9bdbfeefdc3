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

// Internal errors: what must not happen inside the framework (a failed heap insert in the timer manager, a
// timeout dropped by a full fixed queue, an internal call with a null object that has no meaning there).
// Each is reported once as RiCOxf_onError(module, id), with the module's name and an error number of that
// module (the RiC<Module>_ERROR_* constants), and the framework goes on as if the step had not happened.
// The default handler traces "RiCOxf - internal error in <module>: <id>" on standard error; a test build
// installs one that fails the running test. A handler may be called from any thread, with framework locks
// held: it must not call back into the framework. Null object arguments of the framework's operations, and the
// pool-empty line, are no internal errors: they keep their own defined behaviour.
using RiCOxfErrorHandler = void (*)(const char* module, int id);
void RiCOxf_onError(const char* module, int id);
// Installs the handler (null restores the default); yields the one it replaces.
RiCOxfErrorHandler RiCOxf_setErrorHandler(RiCOxfErrorHandler handler);

// The framework's allocation functions. What may be mixed:
// - A block of RiCOxf_malloc or RiCOxf_realloc is given back with RiCOxf_free or RiCOxf_realloc, or with
//   MemAlloc_free and a size other than the pool's (which hands it to RiCOxf_free); never with free or
//   realloc, as small blocks are no heap blocks.
// - RiCOxf_free and RiCOxf_realloc also take a block of malloc, calloc or realloc.
// - A block of a MemAlloc pool goes back with MemAlloc_free and the pool's size (or 0) only.
void* RiCOxf_malloc(size_t size);
void* RiCOxf_realloc(void* pointer, size_t size);
void RiCOxf_free(void* pointer);
// Addresses of the small-block range by number, so that 4 bytes keep one: the number of a 16-byte aligned
// address inside the range, 0 for any other (and for null); and the address of such a number.
uint32_t RiCOxf_smallNumber(const void* pointer);
void* RiCOxf_smallAddress(uint32_t number);
