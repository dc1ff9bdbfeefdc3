/*
 * Turns the main task's pending events into comparable strings and gives the fixture its setup and
 * draining steps. queuedEvents copies the queue into a list and builds each text from three
 * lookups: destination by address, name by id, arguments by a switch on the id. The fixture first
 * brings a system past its first start-up second and empties the queue. sent() then takes the
 * texts before it lets the framework consume the events, so a test acts, calls sent() and
 * compares.
 */
#include "controller/system/tests/IoInterfaceQueuedEvents.h"

#include <cstdio>

#include "controller/car/CarState.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"
#include "framework/RiCList.h"
#include "framework/RiCTask.h"

namespace {

struct EventName {
    int16_t id;
    const char* name;
};

// Every EVENT entry of Events.def becomes one row here: ## joins the event name to _id, # turns it
// into text, and further arguments are swallowed by the ellipsis.
#define EVENT(ev, identifier, ...) {ev##_id, #ev},
constexpr EventName EVENT_NAMES[] = {
#include "controller/system/events/Events.def"
};

// Searches the table row by row. An id without a row still gives a readable text, for example
// event950 for 950, so an unexpected event shows up in a failed comparison.
std::string nameOf(int16_t id) {
    for (const EventName& row : EVENT_NAMES) {
        if (row.id == id) return row.name;
    }
    return "event" + std::to_string(id);
}

// The cast checks nothing. The caller must have matched event->id to Ev first, as the switch in
// argumentsOf does.
template <class Ev>
const Ev* as(const RiCEvent* event) {
    return reinterpret_cast<const Ev*>(event);
}

std::string list(std::initializer_list<long> values) {
    std::string text = "(";
    // The text starts as one parenthesis, so a size above 1 means that a value is already there
    // and a comma is due: {3, 1} grows from "(" to "(3" to "(3,1". The values are widened to long,
    // so byte-sized fields print as numbers, not as characters.
    for (const long value : values) text += (text.size() > 1 ? "," : "") + std::to_string(value);
    return text + ")";
}

// A half of a group message as (sender, its 8 bytes).
template <class Ev>
std::string firstHalf(const RiCEvent* event) {
    const Ev* e = as<Ev>(event);
    return list({e->elevatorNo, e->status, e->floor, e->setfloor, e->doorStR, e->doorStL, e->PrioNo, e->returnFloorCode,
                 e->byte8});
}
template <class Ev>
std::string secondHalf(const RiCEvent* event) {
    const Ev* e = as<Ev>(event);
    return list({e->elevatorNo, e->RQup, e->RQdw, e->LQup, e->LQdw, e->SQup, e->SQdw, e->targetCallCode, e->byte16});
}

// An event without a case gives an empty string, so its text is the bare name without parentheses.
// A new case must cast to the type that belongs to its id.
std::string argumentsOf(const RiCEvent* event) {
    switch (event->id) {
    case evInputSignal_id:
        return list({as<evInputSignal>(event)->inputId, as<evInputSignal>(event)->value});
    case evSafetyCircuitOpen_id:
        return list({as<evSafetyCircuitOpen>(event)->order});
    case evCarButton_id:
        return list({as<evCarButton>(event)->buttonId, as<evCarButton>(event)->value});
    case evDoorButton_id:
        return list({as<evDoorButton>(event)->buttonId, as<evDoorButton>(event)->value});
    case evOpenDoor_id:
        return list({as<evOpenDoor>(event)->side, as<evOpenDoor>(event)->reason});
    case evOpenSwingDoor_id:
        return list({as<evOpenSwingDoor>(event)->side, as<evOpenSwingDoor>(event)->reason});
    case evTravelCommand_id:
        return list({as<evTravelCommand>(event)->code});
    case evAlarmButton_id:
        return list({as<evAlarmButton>(event)->value});
    case evInputFunction_id: {
        const auto* e = as<evInputFunction>(event);
        return list({e->function, e->level, e->floor, e->side});
    }
    case evLandingCall_id: {
        const auto* e = as<evLandingCall>(event);
        return list({e->floor, e->side, e->dir, e->value});
    }
    case evGroupLandingCall_id: {
        const auto* e = as<evGroupLandingCall>(event);
        return list({e->floor, e->side, e->dir, e->value});
    }
    case evSetElevator2Mess1_id:
        return firstHalf<evSetElevator2Mess1>(event);
    case evSetElevator2_Mess2_id:
        return secondHalf<evSetElevator2_Mess2>(event);
    case evSetElevator3_Mess1_id:
        return firstHalf<evSetElevator3_Mess1>(event);
    case evSetElevator3_Mess2_id:
        return secondHalf<evSetElevator3_Mess2>(event);
    default:
        return "";
    }
}

// Recognises a receiver by the address of its ric_reactive member, so both sides must come from
// the same system. Any other receiver reads as "?".
std::string destinationOf(const SystemHarness& sys, const RiCReactive* dest) {
    ElevatorSystem* s = sys.system;
    const std::pair<const RiCReactive*, const char*> parts[] = {
        {&ElevatorSystem_getBattery(s)->ric_reactive, "Battery"},
        {&ElevatorSystem_getCarDoorSimulator(s)->ric_reactive, "DoorSim"},
        {&ElevatorSystem_getCarSimulator(s)->ric_reactive, "CarSim"},
        {&ElevatorSystem_getElevatorControl(s)->ric_reactive, "EC"},
        {&ElevatorSystem_getControlFunction(s)->ric_reactive, "CF"},
        {&ElevatorSystem_getIoInterface(s)->ric_reactive, "Io"},
        {&ElevatorSystem_getLcdMenu(s)->ric_reactive, "Menu"},
        {&ElevatorSystem_getSupervision(s)->ric_reactive, "Sup"},
        {&ElevatorSystem_getGroupControl(s)->ric_reactive, "Grp"},
    };
    for (const auto& [reactive, name] : parts) {
        if (reactive == dest) return name;
    }
    return "?";
}

}  // namespace

std::string eventText(const RiCEvent* event) { return nameOf(event->id) + argumentsOf(event); }

std::vector<std::string> queuedEvents(const SystemHarness& sys) {
    RiCList events;
    RiCList_init(&events);
    // The copy leaves the queue itself untouched, so the events can still be dispatched
    // afterwards. Their texts are built here, while the events are still waiting.
    RiCOSNT_queueCopyToList(&sys.fw.mainTask()->queue, &events);
    std::vector<std::string> texts;
    for (int i = 0; i < RiCList_getCount(&events); ++i) {
        const auto* event = static_cast<const RiCEvent*>(RiCList_getAt(&events, i));
        if (event->id < 0) continue;  // timeouts and the framework's own events
        texts.push_back(destinationOf(sys, event->dest) + " " + eventText(event));
    }
    RiCList_cleanup(&events);
    return texts;
}

void IoInterfaceFixture::SetUp() {
    SystemFixture::SetUp();
    BeforeFirstTick();
    // Waits at most 50 ticks. ticksUntil answers -1 when the condition never comes true, and the
    // failed assertion then ends SetUp and keeps the test body from running.
    ASSERT_GE(fw.ticksUntil([this] { return sys.io->startupSeconds >= 1; }, 50), 0);
    IoInterface_applySimulatedIo(sys.io, 0, 0, 0);
    // Drains what the start and the simulated installation queued. The records are cleared after
    // that, so a test sees only its own effects.
    fw.runUntilIdle();
    host.ClearRecords();
}

void IoInterfaceFixture::TearDown() { openSwgAt = 0; }

std::vector<std::string> IoInterfaceFixture::sent() {
    // The order matters: running first would consume the events before they are read. Events that
    // are queued only during the run below are consumed by it and do not appear in the answer.
    std::vector<std::string> texts = queuedEvents(sys);
    fw.runUntilIdle();
    return texts;
}

// Writes the input image directly and queues nothing. The value is cut to one byte, so 256 would
// be stored as 0.
void IoInterfaceFixture::storeInput(uint32_t point, int32_t value) {
    host.Image().SetInput(1, point, static_cast<uint8_t>(value));
}
