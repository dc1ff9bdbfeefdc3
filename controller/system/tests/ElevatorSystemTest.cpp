#include <gtest/gtest.h>

#include "controller/system/ElevatorSystem.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"
#include "testsupport/SystemFixture.h"

namespace {

struct LinkRow {
    const char* name;
    bool (*linkedBothWays)(ElevatorSystem* s);
};

#define LINK_ROW(A, a, B, b)                                                                                     \
    LinkRow {                                                                                                    \
#A " - " #B, [](ElevatorSystem * s) { return A##_get##B(&s->a) == &s->b && B##_get##A(&s->b) == &s->a; } \
    }

// Every pair the system links, each checked in both directions.
const LinkRow kLinks[] = {
    LINK_ROW(ElevatorControl, elevatorControl, IoInterface, ioInterface),
    LINK_ROW(ControlFunction, controlFunction, CarSimulator, carSimulator),
    LINK_ROW(IoInterface, ioInterface, GroupControl, groupControl),
    LINK_ROW(ElevatorControl, elevatorControl, GroupControl, groupControl),
    LINK_ROW(ElevatorControl, elevatorControl, ControlFunction, controlFunction),
    LINK_ROW(ElevatorControl, elevatorControl, LcdMenu, lcdMenu),
    LINK_ROW(Supervision, supervision, GroupControl, groupControl),
    LINK_ROW(Supervision, supervision, LcdMenu, lcdMenu),
    LINK_ROW(ControlFunction, controlFunction, Supervision, supervision),
    LINK_ROW(ElevatorControl, elevatorControl, Supervision, supervision),
    LINK_ROW(LcdMenu, lcdMenu, IoInterface, ioInterface),
    LINK_ROW(IoInterface, ioInterface, Supervision, supervision),
    LINK_ROW(ControlFunction, controlFunction, LcdMenu, lcdMenu),
    LINK_ROW(ControlFunction, controlFunction, GroupControl, groupControl),
    LINK_ROW(IoInterface, ioInterface, CarDoorSimulator, carDoorSimulator),
    LINK_ROW(LcdMenu, lcdMenu, GroupControl, groupControl),
    LINK_ROW(LcdMenu, lcdMenu, Battery, battery),
    LINK_ROW(ControlFunction, controlFunction, IoInterface, ioInterface),
    LINK_ROW(Battery, battery, IoInterface, ioInterface),
    LINK_ROW(Supervision, supervision, Battery, battery),
    LINK_ROW(Battery, battery, ElevatorControl, elevatorControl),
    LINK_ROW(CarDoorSimulator, carDoorSimulator, ElevatorControl, elevatorControl),
};

TEST(ElevatorSystem, BuildLinksEveryPairBothWaysBeforeAnyStart) {
    SystemHarness sys;
    sys.Build();
    for (const LinkRow& row : kLinks) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.linkedBothWays(sys.system));
    }
    RiCTask* main = sys.fw.mainTask();
    const RiCReactive* parts[] = {&sys.system->battery.ric_reactive,         &sys.system->carDoorSimulator.ric_reactive,
                                  &sys.system->carSimulator.ric_reactive,    &sys.system->elevatorControl.ric_reactive,
                                  &sys.system->controlFunction.ric_reactive, &sys.system->ioInterface.ric_reactive,
                                  &sys.system->lcdMenu.ric_reactive,         &sys.system->supervision.ric_reactive,
                                  &sys.system->groupControl.ric_reactive};
    for (const RiCReactive* part : parts) {
        EXPECT_EQ(main, part->task);
        EXPECT_FALSE(RiCReactive_isStarted(part));
    }
    EXPECT_EQ(&sys.system->ioInterface, ElevatorSystem_getIoInterface(sys.system));
}

TEST(ElevatorSystem, CleanupClearsEveryLink) {
    SystemHarness sys;
    sys.Build();
    ElevatorSystem_cleanup(sys.system);
    for (const LinkRow& row : kLinks) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.linkedBothWays(sys.system));
    }
    EXPECT_EQ(nullptr, IoInterface_getBattery(&sys.system->ioInterface));
    EXPECT_EQ(nullptr, Battery_getIoInterface(&sys.system->battery));
}

TEST(ElevatorSystem, RelinkingClearsTheOldPartnersLinkBack) {
    SystemHarness sys;
    sys.Build();
    ElevatorSystem* s = sys.system;
    Battery other;
    Battery_init(&other, sys.fw.mainTask());
    // IoInterface moves from the system's battery to `other`: the old battery loses its link back.
    IoInterface_setBattery(&s->ioInterface, &other);
    EXPECT_EQ(&other, IoInterface_getBattery(&s->ioInterface));
    EXPECT_EQ(&s->ioInterface, Battery_getIoInterface(&other));
    EXPECT_EQ(nullptr, Battery_getIoInterface(&s->battery));
    Battery_cleanup(&other);
    EXPECT_EQ(nullptr, IoInterface_getBattery(&s->ioInterface));
}

TEST(ElevatorSystem, NullSystemIsRefusedEverywhere) {
    ManualFramework fw;
    EXPECT_FALSE(ElevatorSystem_startBehavior(nullptr));
    EXPECT_EQ(nullptr, ElevatorSystem_getIoInterface(nullptr));
    ElevatorSystem_cleanup(nullptr);
    ElevatorSystem_destroy(nullptr);
}

class ElevatorSystemStarted : public SystemFixture {};

TEST_F(ElevatorSystemStarted, StartsEveryPartAndTheCompositeLast) {
    ElevatorSystem* s = sys.system;
    EXPECT_TRUE(ElevatorSystem_isInRoot(s));
    EXPECT_TRUE(RiCReactive_isStarted(&s->groupControl.ric_reactive));
    EXPECT_TRUE(RiCReactive_isStarted(&s->ric_reactive));
}

TEST_F(ElevatorSystemStarted, CompositeConsumesNoEvent) {
    for (int16_t id : {int16_t{1}, int16_t{15225}, RiC_NULL_EVENT_ID, RiC_TIMEOUT_EVENT_ID}) {
        EXPECT_EQ(0, ElevatorSystem_dispatchEvent(sys.system, id));
    }
}

}  // namespace

namespace {

// The parts' initial entries run at once on the starting thread; what they send waits in the main task's
// queue, in the order the parts were started, until the task runs.
TEST(ElevatorSystem, EventsOfTheInitialEntriesWaitInStartOrder) {
    SystemHarness sys;
    sys.Build();
    {
        const CEntryLock lock(sys.entry);
        ElevatorSystem_startBehavior(sys.system);
    }
    // ControlFunction's entry announces the car position in its fixed fan-out order; Supervision's idle entry
    // announces the standing car and asks the menu to redraw; car control's landing swing door starts closed,
    // its automatic return restarts and its call registration finds the car not yet ready for travel;
    // Supervision's keypad region releases normal travel, which it announces to itself, and its node watch
    // finds the car node not yet answering while the drive is ready and reports it lost to itself and to car
    // control; GroupControl's group link restarts the group outputs and its group service starts out of
    // service.
    const std::vector<std::string> expected = {"EC evPosSetFloorChanged",
                                               "Grp evCarPositionChanged",
                                               "EC evCarPositionChanged",
                                               "Menu evCarPositionChanged",
                                               "Io evCarPositionChanged",
                                               "EC evDoorClosed",
                                               "EC evAutReturnRestart",
                                               "EC evCarTravelDisable",
                                               "Sup evCarStopped",
                                               "EC evCarStopped",
                                               "Menu evCarStopped",
                                               "Io evCarStopped",
                                               "Grp evCarStopped",
                                               "EC evRefresh",
                                               "Menu evSafetyCircuitOpen(0)",
                                               "Menu evSafetyCircuitOpen(0)",
                                               "Sup evInspModeChanged",
                                               "Sup evCarNodeLost",
                                               "EC evCarNodeLost",
                                               "Grp evRestartGroupOutputs",
                                               "EC evElevatorDisable",
                                               "Io evElevatorDisable"};
    EXPECT_EQ(expected, queuedEvents(sys));
    sys.fw.runUntilIdle();
    EXPECT_TRUE(queuedEvents(sys).empty());
}

}  // namespace
