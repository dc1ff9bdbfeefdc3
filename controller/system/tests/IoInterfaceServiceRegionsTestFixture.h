// A started system for the tests of IoInterface's input-function regions (low-top check, interval timers,
// priority and fire service, call inputs, landing signals, special inputs): an event is consumed by
// IoInterface at once, and what the regions send is read from the queue before anything else consumes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"
#include "framework/RiCEvent.h"
#include "framework/RiCReactive.h"

using Events = std::vector<std::string>;

class IoSpecialServicesTest : public IoInterfaceFixture {
protected:
    void SetUp() override {
        IoInterfaceFixture::SetUp();
        sent();
    }

    void TearDown() override {
        carFloor = 1;
        carZone = CAR_ZONE_INFLOOR;
        carDirection = CAR_DIRECTION_STANDING;
        hereLampHold = 0;
        actualError = ERR_NONE;
        IoInterfaceFixture::TearDown();
    }

    // IoInterface consumes `event` now; answers what its regions sent (then run).
    Events take(void* event) {
        RiCEvent* e = RiCReactive_asEvent(event);
        RiCReactive_consumeEvent(&sys.io->ric_reactive, e);
        RiCEvent_dispose(e);
        return sent();
    }
    Events input(int32_t function, int32_t level, uint8_t floor = 0, int32_t side = 3) {
        return take(evInputFunction_create(function, level, floor, side));
    }
    // Only the events whose text starts with `prefix`.
    static Events only(const Events& events, const std::string& prefix) {
        Events kept;
        for (const std::string& e : events) {
            if (e.rfind(prefix, 0) == 0) kept.push_back(e);
        }
        return kept;
    }

    static void placeCar(int8_t floor, uint32_t zone, uint32_t direction = CAR_DIRECTION_STANDING) {
        carFloor = floor;
        carZone = zone;
        carDirection = direction;
    }

    // Control extra output n (1..4) carries `function`; its value.
    static void watchOutput(int n, OutputFunction function) {
        storeParam.EXOUTCtr[n] = static_cast<uint32_t>(function);
    }
    int32_t output(int n) { return host.Output(static_cast<uint32_t>(OUT_CTRL_EXTRA_BASE + n)); }
    // Control extra input n (1..5) carries `function` (normally open) and its terminal reads `value`; no
    // input change is dispatched (the tests send the function's event themselves).
    void assignInput(int n, InputFunction function, int32_t value) {
        storeParam.EXINCtrl[n] = static_cast<uint32_t>(function);
        storeInput(static_cast<uint32_t>(IO_CTRL_EXTRA_INPUT_TERMINALS[n - 1]), value);
    }
    // The same, and the function's event reaches IoInterface.
    Events setInput(int n, InputFunction function, int32_t level) {
        assignInput(n, function, level);
        return input(function, level);
    }
};
