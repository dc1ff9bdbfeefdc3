/*
 * Supplies the callbacks through which the framework drives a Probe. The owner pointer registered
 * at construction is the Probe itself, so each callback casts it back, then records what arrived
 * or runs the test's own action.
 */
#include "framework/tests/Probe.h"

#include <algorithm>

namespace {

int probeDispatch(void* owner, int16_t id)
{
    auto& me = *static_cast<Probe*>(owner);
    if (id == RiC_NULL_EVENT_ID) {
        if (me.nullStepsLeft <= 0) {
            // Returning 0 reports that no transition was taken, which ends the framework's loop of
            // null steps.
            return 0;
        }
        me.seen.emplace_back("null");
        // The last step undoes the increment made by enterNullSteps: for 3 steps, "null" is
        // recorded three times and the count drops on the third.
        if (--me.nullStepsLeft == 0) {
            RiCReactive_decNullConfigs(&me.reactive);
        }
        return 1;
    }
    // All timeouts arrive under one event id, so the timeout's own id is read from the current
    // event.
    me.seen.push_back(id == RiC_TIMEOUT_EVENT_ID ? "t" + std::to_string(RiCTimeout_getId(me.reactive.currentEvent))
                                                 : "e" + std::to_string(id));
    if (me.onEvent) {
        // Runs after the recording, so entries added by the action follow the event's own.
        me.onEvent(me, id);
    }
    return 1;
}

void probeEnter(void* owner)
{
    auto& me = *static_cast<Probe*>(owner);
    if (me.onEnter) {
        me.onEnter(me);
    }
}

constexpr RiCReactiveOps PROBE_OPS{probeDispatch, probeEnter, nullptr, nullptr, nullptr,
                                   nullptr,       nullptr,    nullptr, nullptr};

} // namespace

Probe::Probe(RiCTask* task) { RiCReactive_init(&reactive, this, task, &PROBE_OPS); }

Probe::~Probe() { RiCReactive_cleanup(&reactive); }

int Probe::count(const std::string& what) const { return static_cast<int>(std::count(seen.begin(), seen.end(), what)); }
