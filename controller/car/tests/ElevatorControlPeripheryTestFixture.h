// A started system for the tests of ElevatorControl's periphery regions (automatic return, self-monitoring,
// synchronisation travel, alarm forward). Car control's travel regions are not part of these tests: the
// car's position is set in the car-state globals, and every model event ElevatorControl consumes is
// recorded, so that the travel commands the regions send to their own object can be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"
#include "framework/RiCReactive.h"

class ElevatorControlPeripheryTest : public IoInterfaceFixture {
protected:
    void SetUp() override {
        IoInterfaceFixture::SetUp();
        ec = ElevatorSystem_getElevatorControl(sys.system);
        spyOps = *ec->ric_reactive.ops;
        spyOps.dispatchEvent = recordAndDispatch;
        ec->ric_reactive.ops = &spyOps;
        recorded = &consumed;
        ElevatorSystem_getLcdMenu(sys.system)->debugLevel = 2;
        host.ClearRecords();
    }

    // The car node stays silent, so node supervision never brings car control's travel regions into
    // operation: they stay in their start state.
    void BeforeFirstTick() override { host.SetInput(IN_CAR_NODE_ACTIVE, 0); }

    void TearDown() override {
        recorded = nullptr;
        ec->ric_reactive.ops = &ElevatorControl_ops;
        carFloor = 1;
        carZone = CAR_ZONE_INFLOOR;
        carDirection = CAR_DIRECTION_STANDING;
        actualError = ERR_NONE;
        selfTestError = ERR_NONE;
        IoInterfaceFixture::TearDown();
    }

    // Queues `event` for ElevatorControl and runs the queue.
    void toEc(void* event) {
        controller::send(ec, event);
        fw.runUntilIdle();
    }

    // The car's position changes as the drive would report it.
    void moveCar(int8_t floor, uint32_t zone, uint32_t direction) {
        carFloor = floor;
        carZone = zone;
        carDirection = direction;
        toEc(evCarPositionChanged_create());
    }

    // The model events ElevatorControl consumed since the last call, oldest first.
    std::vector<std::string> received() {
        std::vector<std::string> texts;
        texts.swap(consumed);
        return texts;
    }
    // Only those named `name`.
    std::vector<std::string> received(const std::string& name) {
        std::vector<std::string> texts;
        for (const std::string& text : received()) {
            if (text.rfind(name, 0) == 0) texts.push_back(text);
        }
        return texts;
    }
    // Whether a trace line `text` was written since the last ClearRecords.
    bool traced(const std::string& text) {
        for (const std::string& line : host.DebugLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    ElevatorControl* ec = nullptr;

private:
    static int recordAndDispatch(void* owner, int16_t id) {
        auto* me = static_cast<ElevatorControl*>(owner);
        if (recorded && id > 0) recorded->push_back(eventText(me->ric_reactive.currentEvent));
        return ElevatorControl_ops.dispatchEvent(owner, id);
    }

    static inline std::vector<std::string>* recorded = nullptr;
    RiCReactiveOps spyOps{};
    std::vector<std::string> consumed;
};
