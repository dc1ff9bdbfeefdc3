// A started system whose car control runs: the car node is restored and the elevator is in group service, as
// Supervision and GroupControl would report. Until those parts answer, the tests play their part: they hand
// events to ElevatorControl and move the simulated car through ControlFunction.
#pragma once

#include <string>
#include <vector>

#include "controller/car/ElevatorControl.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"
#include "testsupport/SystemFixture.h"

struct ControlFunction;

class ElevatorControlFixture : public SystemFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Hands `event` to ElevatorControl at once and answers what it queued, in order; the queue then runs.
    std::vector<std::string> deliver(void* event);
    // Hands `event` to ElevatorControl at once and answers what it queued, leaving the queue as it is.
    std::vector<std::string> consume(void* event);
    // Queues `event` to ElevatorControl and runs until idle.
    void post(void* event);
    // A car call as TurnDoorControl turns a button into one.
    void carCall(int floor, int side);
    // Plays Supervision for an order: the car travels to `floor` with `type`, and the travel ends there.
    void travel(int floor, int type);
    // Brings the car to rest at the floor of an idle order: no target, no reason, no calls.
    void clearOrder();
    // Trace lines containing `text` since the last ClearRecords.
    int traced(const std::string& text);

    ElevatorControl* ec = nullptr;
    ControlFunction* cf = nullptr;
};
