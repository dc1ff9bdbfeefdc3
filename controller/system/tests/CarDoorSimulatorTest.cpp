/*
 * Moves the two simulated car doors and checks, tick by tick, how far the leaves stand open and
 * which contacts report it. A test sends an open or close event, lets the framework run until
 * idle, and then advances the clock. The leaf position runs from 0, closed, to 18, open: the event
 * itself makes the first step and each tick one more, so a full run ends 17 ticks after the event.
 * The last test takes the longer way, switching the door relays through IoInterface instead of
 * sending events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controller/car/CarState.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/tests/CarSimulatorChanges.h"
#include "testsupport/SystemFixture.h"

namespace {

// The contacts and the event makers of one door. The locked contacts are left out: they are elements of the
// safety chain, whose values the host's chain model decides.
struct Door {
    const char* name;
    uint8_t side;  // the host's leaf picture
    // Makes a new event on each call. The event types differ from door to door, so the makers
    // return untyped pointers and one test body can serve both doors.
    void* (*open)();
    void* (*close)();
    int32_t openContact;
    int32_t closedContact;
    int32_t carDoorClosed;
};

// The main door goes with the Right events and side 1, the secondary door with the Left events and
// side 0. Events, side and contacts must belong to the same door, or a test would move one door
// and watch the other.
const Door MAIN_DOOR = {"main door",
                        1,
                        [] { return static_cast<void*>(evSimOpenDoorRight_create()); },
                        [] { return static_cast<void*>(evSimCloseDoorRight_create()); },
                        IN_DOOR_MAIN_OPEN,
                        IN_DOOR_MAIN_CLOSED,
                        IN_CAR_DOOR_MAIN_CLOSED};
const Door SECONDARY_DOOR = {"secondary door",
                             0,
                             [] { return static_cast<void*>(evSimOpenDoorLeft_create()); },
                             [] { return static_cast<void*>(evSimCloseDoorLeft_create()); },
                             IN_DOOR_SEC_OPEN,
                             IN_DOOR_SEC_CLOSED,
                             IN_CAR_DOOR_SEC_CLOSED};

class CarDoorSimulatorTest : public SystemFixture {
protected:
    // The car node stays silent, so node supervision never brings car control's travel control into
    // operation: only the events and relays the tests send move the doors.
    void SetUp() override {
        SystemFixture::SetUp();
        host.SetInput(IN_CAR_NODE_ACTIVE, 0);
    }
    // Runs after every test, so a block left set by one test cannot hold the doors still in the
    // next.
    void TearDown() override { doorMoveBlocked = 0; }

    // What IoInterface sends when it switches the door's open or close relay.
    void send(void* (*event)()) {
        {
            // The inner block ends the lock before the framework runs; it covers only making and
            // sending the event.
            const CEntryLock lock(sys.entry);
            // The namespace is needed because this member function has the same name and would
            // hide the one meant here.
            controller::send(ElevatorSystem_getCarDoorSimulator(sys.system), event());
        }
        fw.runUntilIdle();
    }

    int32_t opening(const Door& door) { return host.Panel().DoorOpening(door.side); }

    // Make the recorder before sending the event, so that the changes the event causes at once are
    // listed under tick 0. Changes within one tick are expected in the order of these readers. The
    // readers keep a reference to the door, which must outlive the recorder; the constants above
    // do.
    ChangeRecorder doorReports(const Door& door) {
        return ChangeRecorder({
            {"opening", [this, &door] { return opening(door); }},
            {"open", [this, &door] { return host.Input(door.openContact); }},
            {"closed", [this, &door] { return host.Input(door.closedContact); }},
            {"carDoorClosed", [this, &door] { return host.Input(door.carDoorClosed); }},
        });
    }
};

TEST_F(CarDoorSimulatorTest, DoorsOpenAndCloseWithTheirContacts) {
    for (const Door* door : {&MAIN_DOOR, &SECONDARY_DOOR}) {
        SCOPED_TRACE(door->name);
        EXPECT_EQ(host.Input(door->closedContact), 1);
        EXPECT_EQ(host.Input(door->carDoorClosed), 1);

        ChangeRecorder opens = doorReports(*door);
        send(door->open);
        // The closed contacts drop with the first step, while the open contact comes only with
        // step 18. Between the two the door reports neither open nor closed.
        const std::vector<ValueChange> expectedOpening = {
            {0, "opening", 1},   {0, "closed", 0},    {0, "carDoorClosed", 0}, {1, "opening", 2},   {2, "opening", 3},
            {3, "opening", 4},   {4, "opening", 5},   {5, "opening", 6},       {6, "opening", 7},   {7, "opening", 8},
            {8, "opening", 9},   {9, "opening", 10},  {10, "opening", 11},     {11, "opening", 12}, {12, "opening", 13},
            {13, "opening", 14}, {14, "opening", 15}, {15, "opening", 16},     {16, "opening", 17}, {17, "opening", 18},
            {17, "open", 1},
        };
        // Runs 25 ticks although the door needs 17, so a change after the end position would show
        // up as an extra entry.
        EXPECT_EQ(opens.run(fw, 25), expectedOpening);

        ChangeRecorder closes = doorReports(*door);
        send(door->close);
        std::vector<ValueChange> expectedClosing = {{0, "opening", 17}, {0, "open", 0}};
        // Tick 1 gives 16 and tick 16 gives 1. The step to 0 is added separately because the
        // closed contacts change with it.
        for (int tick = 1; tick <= 16; ++tick) expectedClosing.push_back({tick, "opening", 17 - tick});
        expectedClosing.insert(expectedClosing.end(), {
                                                          {17, "opening", 0},
                                                          {17, "closed", 1},
                                                          {17, "carDoorClosed", 1},
                                                      });
        EXPECT_EQ(closes.run(fw, 25), expectedClosing);
    }
}

TEST_F(CarDoorSimulatorTest, OpenEventReversesAClosingDoorAtOnce) {
    send(MAIN_DOOR.open);
    fw.tick(17);
    send(MAIN_DOOR.close);
    fw.tick(10);
    // 18 when fully open, 17 on the close event, and ten ticks later 7. The open event then lifts
    // it to 8 at once, which leaves 18 - 8 = 10 ticks until the open contact.
    ASSERT_EQ(opening(MAIN_DOOR), 7);
    send(MAIN_DOOR.open);
    EXPECT_EQ(opening(MAIN_DOOR), 8);
    EXPECT_EQ(fw.ticksUntil([this] { return host.Input(MAIN_DOOR.openContact) == 1; }, 20), 10);
    // The leaf turned round at 7 and never reached 0, so the closed contact must not have come
    // back.
    EXPECT_EQ(host.Input(MAIN_DOOR.closedContact), 0);
}

TEST_F(CarDoorSimulatorTest, BlockedDoorStopsOpeningUntilTheNextEvent) {
    send(MAIN_DOOR.open);
    fw.tick(4);
    ASSERT_EQ(opening(MAIN_DOOR), 5);
    // The block is set while the door is moving, with the leaf at 5, and must hold it there
    // without a contact being reported.
    doorMoveBlocked = 1;
    fw.tick(20);
    EXPECT_EQ(opening(MAIN_DOOR), 5);
    EXPECT_EQ(host.Input(MAIN_DOOR.openContact), 0);
    // No tick is left: the leaf stands even after the block ends, until the next open event.
    doorMoveBlocked = 0;
    fw.tick(5);
    EXPECT_EQ(opening(MAIN_DOOR), 5);
    send(MAIN_DOOR.open);
    EXPECT_EQ(opening(MAIN_DOOR), 6);
    // The new event makes step 6 itself, so 18 - 6 = 12 ticks remain.
    EXPECT_EQ(fw.ticksUntil([this] { return host.Input(MAIN_DOOR.openContact) == 1; }, 20), 12);
}

// The road a car door takes in the running system: the door relays written through IoInterface reach the
// simulated door, whose contacts come back as inputs and whose leaves reach the host's picture.
TEST_F(CarDoorSimulatorTest, DoorRelaysDriveTheSimulatedDoors) {
    struct Row {
        const Door* door;
        int32_t openRelay;
        int32_t closeRelay;
    };
    const Row rows[] = {{&MAIN_DOOR, OUT_DOOR_OPEN_RELAY_MAIN, OUT_DOOR_CLOSE_RELAY_MAIN},
                        {&SECONDARY_DOOR, OUT_DOOR_OPEN_RELAY_SEC, OUT_DOOR_CLOSE_RELAY_SEC}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.door->name);
        // Writes a relay as a controller part would, under the entry lock, and then lets the
        // resulting events run, so the checks that follow need no tick for the first step.
        const auto write = [this](int32_t relay, int32_t value) {
            {
                const CEntryLock lock(sys.entry);
                IoInterface_writeOutput(sys.io, relay, value);
            }
            fw.runUntilIdle();
        };
        write(row.openRelay, 1);
        EXPECT_EQ(host.Output(static_cast<uint32_t>(row.openRelay)), 1);
        EXPECT_EQ(host.Input(row.door->closedContact), 0);
        // The same 17 ticks as with a direct event, so the way through IoInterface adds no delay.
        // The limit of 30 only ends the wait if the contact never comes.
        EXPECT_EQ(fw.ticksUntil([&] { return host.Input(row.door->openContact) == 1; }, 30), 17);
        EXPECT_EQ(opening(*row.door), 18);
        // The open relay is released before the close relay is switched on, so the two are never
        // on together.
        write(row.openRelay, 0);
        write(row.closeRelay, 1);
        EXPECT_EQ(host.Input(row.door->openContact), 0);
        EXPECT_EQ(fw.ticksUntil([&] { return host.Input(row.door->closedContact) == 1; }, 30), 17);
        EXPECT_EQ(host.Input(row.door->carDoorClosed), 1);
        EXPECT_EQ(opening(*row.door), 0);
        // Leaves both relays of this door off before the next row moves the other one.
        write(row.closeRelay, 0);
    }
}

}  // namespace
