// A menu object on the hand-driven framework, drawing into the headless host, and a recording stand-in for
// the parts the menu sends events to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/PcClock.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"
#include "framework/RiCReactive.h"
#include "host/core/HeadlessHost.h"
#include "testsupport/ManualFramework.h"

// The host's way into the controller, unused by these tests.
class IdleEntry : public CControllerEntry {
public:
    void Lock() override {}
    void Unlock() override {}
    void GuiInput(uint8_t, uint32_t, uint32_t) override {}
    void ReceiveGroupMessage(const CGroupMessage&) override {}
    void SetElevatorNumber(uint8_t) override {}
    bool SetParameter(const char*, const char*) override { return false; }
    bool ForwardsExtraInputs() override { return false; }
    CFloorNodeTable FloorNodes() override { return {}; }
};

// An object of class C that records the events sent to it instead of running its statechart: their ids, and
// the arguments of the travel command, the input signal, the car and landing calls and the door command.
template <class C>
class EventSpy {
public:
    struct Received {
        int16_t id;
        int32_t first;
        int32_t second;
        int32_t third = 0;
    };

    explicit EventSpy(RiCTask* task) {
        RiCReactive_init(&object.ric_reactive, this, task, &OPS);
        RiCReactive_setStarted(&object.ric_reactive, 1);
    }
    ~EventSpy() { RiCReactive_cleanup(&object.ric_reactive); }
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;

    // The first arguments of the events `id` received, oldest first.
    std::vector<int32_t> codes(int16_t id) const {
        std::vector<int32_t> result;
        for (const Received& r : received) {
            if (r.id == id) result.push_back(r.first);
        }
        return result;
    }
    void clear() {
        ids.clear();
        received.clear();
    }

    C object{};
    std::vector<int16_t> ids;
    std::vector<Received> received;

private:
    static int record(void* owner, int16_t id) {
        if (id < 0) return 1;
        auto* self = static_cast<EventSpy*>(owner);
        const RiCEvent* event = self->object.ric_reactive.currentEvent;
        Received r{id, 0, 0};
        if (id == evTravelCommand_id) r.first = reinterpret_cast<const evTravelCommand*>(event)->code;
        if (id == evInputSignal_id) {
            r.first = reinterpret_cast<const evInputSignal*>(event)->inputId;
            r.second = reinterpret_cast<const evInputSignal*>(event)->value;
        }
        // The command screens' calls and door commands.
        if (id == evCarButton_id) {
            r.first = reinterpret_cast<const evCarButton*>(event)->buttonId;
            r.second = reinterpret_cast<const evCarButton*>(event)->value;
        }
        if (id == evOpenDoor_id) {
            r.first = reinterpret_cast<const evOpenDoor*>(event)->side;
            r.second = reinterpret_cast<const evOpenDoor*>(event)->reason;
        }
        if (id == evLandingCall_id) {
            const auto* call = reinterpret_cast<const evLandingCall*>(event);
            r = {id, call->floor, call->side, call->dir};
        }
        self->ids.push_back(id);
        self->received.push_back(r);
        return 1;
    }
    static constexpr RiCReactiveOps OPS = {record};
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParameterRecords_setDefaults();
        LcdMenu_init(&menu, framework.mainTask());
        host.ClearRecords();
    }
    void TearDown() override {
        LcdMenu_cleanup(&menu);
        PcClock_setSource(nullptr);
    }

    std::string row(int number) { return host.DisplayRow(number); }

    ManualFramework framework;
    IdleEntry entry;
    CHeadlessHost host{entry};
    LcdMenu menu{};
};
