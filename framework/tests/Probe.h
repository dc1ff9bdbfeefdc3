// A small reactive object for the framework tests: it records what reaches its dispatch function and lets a
// test add behaviour (an action per event, triggerless steps, an initial entry).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/RiCEvent.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"

struct Probe {
    RiCReactive reactive;
    // What dispatch saw, in order: "e<id>" for an event, "t<timeout id>" for a timeout, "null" for a null step.
    std::vector<std::string> seen;
    std::function<void(Probe&, int16_t id)> onEvent;
    std::function<void(Probe&)> onEnter;
    int nullStepsLeft = 0; // triggerless steps still to take; the last one leaves the null configuration

    explicit Probe(RiCTask* task = nullptr);
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool start() { return RiCReactive_startBehavior(&reactive); }
    // Sends a bare event with this id to the probe.
    bool send(int16_t id) { return RiCReactive_sendEvent(&reactive, RiCEvent_create(id, nullptr), 0); }
    void schedule(uint32_t delayMs, int16_t timeoutId)
    {
        RiCTask_scheduleTimeout(reactive.task, delayMs, timeoutId, &reactive, 0);
    }
    void cancel(int16_t timeoutId) { RiCTask_cancelTimeout(reactive.task, timeoutId, &reactive); }
    // Enters a configuration that takes `steps` triggerless steps.
    void enterNullSteps(int steps)
    {
        nullStepsLeft = steps;
        RiCReactive_incNullConfigs(&reactive);
    }
    int count(const std::string& what) const;
};
