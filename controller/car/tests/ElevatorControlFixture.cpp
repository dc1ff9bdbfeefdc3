/*
 * Brings a simulated elevator to the point where its car control takes orders, and gives tests the
 * means to feed it events. Setup waits until the I/O has counted one second since startup, then
 * queues the node and enable events, each run until idle. After that a test either queues an event
 * and lets everything settle, or has it consumed directly to read what it caused.
 */
#include "controller/car/tests/ElevatorControlFixture.h"

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "framework/RiCEvent.h"
#include "framework/RiCReactive.h"

void ElevatorControlFixture::SetUp() {
    SystemFixture::SetUp();
    ec = ElevatorSystem_getElevatorControl(sys.system);
    cf = ElevatorSystem_getControlFunction(sys.system);
    ASSERT_GE(fw.ticksUntil([this] { return sys.io->startupSeconds >= 1; }, 50), 0);
    IoInterface_applySimulatedIo(sys.io, 0, 0, 0);
    // The car node answers, as the node communication reports it.
    carNodeActive = 1;
    post(evCarNodeRestored_create());
    post(evElevatorEnable_create());
    host.ClearRecords();
}

void ElevatorControlFixture::TearDown() { openSwgAt = 0; }

std::vector<std::string> ElevatorControlFixture::consume(void* event) {
    // Emptying the queue first means the returned list holds only what this event caused. The
    // event bypasses the queue, so its destination is set and it is disposed of by hand.
    fw.runUntilIdle();
    RiCEvent* e = RiCReactive_asEvent(event);
    e->dest = &ec->ric_reactive;
    RiCReactive_consumeEvent(&ec->ric_reactive, e);
    RiCEvent_dispose(e);
    return queuedEvents(sys);
}

std::vector<std::string> ElevatorControlFixture::deliver(void* event) {
    std::vector<std::string> queued = consume(event);
    fw.runUntilIdle();
    return queued;
}

void ElevatorControlFixture::clearOrder() {
    ElevatorControl_clearCalls(ec, 4);
    ec->travelMode = TRAVEL_NONE;
    ec->doorMoveAccept = 1;
}

void ElevatorControlFixture::post(void* event) {
    controller::send(ec, event);
    fw.runUntilIdle();
}

void ElevatorControlFixture::carCall(int floor, int side) { post(evCarCall_create(static_cast<uint8_t>(floor), side)); }

void ElevatorControlFixture::travel(int floor, int type) {
    ElevatorControl_setTravelling(ec, 1);
    ControlFunction_startTravel(cf, static_cast<uint8_t>(floor), type, 0);
    fw.runUntilIdle();
    // The queue has already run, so the start has been taken up; without that the car could still
    // be standing and the wait would end at once.
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_STANDING; }, 400), 0);
    ElevatorControl_setTravelling(ec, 0);
    post(evCarStopped_create());
}

int ElevatorControlFixture::traced(const std::string& text) {
    int count = 0;
    for (const std::string& line : host.DebugLines())
        if (line.find(text) != std::string::npos) ++count;
    return count;
}
