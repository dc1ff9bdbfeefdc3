// A menu object on the hand-driven framework, drawing into the headless host, and a recording stand-in for
// the parts the menu sends events to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/PcClock.h"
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
    void SetParameter(const char*, const char*) override {}
    bool ForwardsExtraInputs() override { return false; }
    CFloorNodeTable FloorNodes() override { return {}; }
};

// An object of class C that records the ids of the events sent to it instead of running its statechart.
template <class C>
class EventSpy {
public:
    explicit EventSpy(RiCTask* task) {
        RiCReactive_init(&object.ric_reactive, this, task, &OPS);
        RiCReactive_setStarted(&object.ric_reactive, 1);
    }
    ~EventSpy() { RiCReactive_cleanup(&object.ric_reactive); }
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;

    C object{};
    std::vector<int16_t> ids;

private:
    static int record(void* owner, int16_t id) {
        if (id >= 0) static_cast<EventSpy*>(owner)->ids.push_back(id);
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
