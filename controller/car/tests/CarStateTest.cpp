/*
 * Drives ControlFunction's car-state operations on a complete simulated system and checks what
 * they queue, in which order, and which car state they leave behind. The queue tests go through
 * queuedBy, which empties the main task's queue, runs one operation under the entry lock and reads
 * the waiting events without dispatching them, so an expected list fixes both receivers and order.
 * The other tests call the operation under the lock and then read the car-state globals, the panel
 * or the debug lines. A row that starts a travel ends with settle, because the drive order would
 * otherwise run into the next row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarSimulator.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"
#include "framework/RiCPackedQueue.h"
#include "testsupport/SystemFixture.h"

namespace {

constexpr int32_t NOT_READY_TRAVEL = 14;

// The events ControlFunction sends.
constexpr int16_t WATCHED[] = {evSimStartTravel_id,     evSimStop_id,        evCarPositionChanged_id, evCarStopped_id,
                               evPosSetFloorChanged_id, evElevatorDisable_id};

// One event waiting in the main task's queue: the part it goes to and its identifier.
struct Queued {
    // The name partName gives the receiver; a receiver outside its table appears as "other".
    std::string to;
    int16_t id;
    // Compares both members, so comparing two vectors of Queued also checks the order and the
    // number of events.
    bool operator==(const Queued&) const = default;
};

// GoogleTest picks this up to print a failed comparison as names and identifiers instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Queued& queued) {
    return out << "{" << queued.to << ", " << queued.id << "}";
}

class CarStateTest : public SystemFixture {
protected:
    ControlFunction* cf() { return ElevatorSystem_getControlFunction(sys.system); }
    ElevatorControl* ec() { return ElevatorSystem_getElevatorControl(sys.system); }

    // Runs an operation of ControlFunction with the queue empty and lists the car-state and drive events
    // it queued, without dispatching them; what the parts it calls send of their own is left out.
    std::vector<Queued> queuedBy(const std::function<void()>& operation) {
        // Events still waiting from the fixture or an earlier step are dispatched first, otherwise
        // they would be listed as if this operation had sent them.
        fw.runUntilIdle();
        {
            const CEntryLock lock(sys.entry);
            operation();
        }
        std::vector<Queued> queued;
        // The pointers refer to events that are still in the queue, so they may be read only until
        // the queue runs again; nothing in this method runs it after the operation.
        std::vector<const RiCEvent*> events;
        // The visitor has no captures, so the list it fills travels through the untyped context
        // argument and is cast back inside.
        RiCPackedQueue_forEach(
            &fw.mainTask()->queue.queue,
            [](void* item, void* list) {
                static_cast<std::vector<const RiCEvent*>*>(list)->push_back(static_cast<const RiCEvent*>(item));
            },
            &events);
        for (const RiCEvent* event : events) {
            // Drops identifiers outside WATCHED; an event a called part sends for its own purposes
            // does not disturb the expected lists.
            if (std::find(std::begin(WATCHED), std::end(WATCHED), event->id) == std::end(WATCHED)) continue;
            queued.push_back({partName(event->dest), event->id});
        }
        return queued;
    }

    // Brings the drive back to rest after an order.
    void settle() {
        {
            const CEntryLock lock(sys.entry);
            // The stop only takes full effect once the queue has run, which is why runUntilIdle
            // follows after the lock is released.
            ControlFunction_emergencyStop(cf(), 1);
        }
        fw.runUntilIdle();
    }

    // Identifies a receiver by address: an event's dest points at the ric_reactive member of the
    // part, so it is compared with that member's address in each of the six known parts.
    std::string partName(const RiCReactive* dest) {
        ElevatorSystem* s = sys.system;
        const std::pair<const RiCReactive*, const char*> parts[] = {
            {&ElevatorSystem_getGroupControl(s)->ric_reactive, "GroupControl"},
            {&ElevatorSystem_getElevatorControl(s)->ric_reactive, "ElevatorControl"},
            {&ElevatorSystem_getLcdMenu(s)->ric_reactive, "LcdMenu"},
            {&ElevatorSystem_getIoInterface(s)->ric_reactive, "IoInterface"},
            {&ElevatorSystem_getSupervision(s)->ric_reactive, "Supervision"},
            {&ElevatorSystem_getCarSimulator(s)->ric_reactive, "CarSimulator"},
        };
        for (const auto& part : parts) {
            if (part.first == dest) return part.second;
        }
        // No expected list contains this name, so a watched event sent to an unforeseen receiver
        // fails the comparison instead of disappearing.
        return "other";
    }
};

// GROUP, CAR, MENU and IO are the four receivers of one state change, in the order they are told.
// They share one identifier and differ only in the receiver.
const Queued GROUP = {"GroupControl", evCarPositionChanged_id};
const Queued CAR = {"ElevatorControl", evCarPositionChanged_id};
const Queued MENU = {"LcdMenu", evCarPositionChanged_id};
const Queued IO = {"IoInterface", evCarPositionChanged_id};
const Queued STOPPED = {"Supervision", evCarStopped_id};

TEST_F(CarStateTest, StartTravelAcceptsOneToTopFloorOrTheFinalLimitTravel) {
    struct Row {
        uint8_t floor;
        bool valid;
    };
    // With topFloor 5 the edges are 0 and 1, 5 and 6, and 99 to 101 around the one accepted value
    // above the top floor. From 128 on the floor would be negative in a signed byte and must still
    // be refused.
    const Row rows[] = {
        {0, false},   {1, true},    {5, true},    {6, false},   {99, false},  {100, true},
        {101, false}, {127, false}, {128, false}, {200, false}, {255, false},
    };
    topFloor = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE("floor " + std::to_string(row.floor));
        const std::vector<Queued> queued =
            queuedBy([&] { ControlFunction_startTravel(cf(), row.floor, TRAVEL_UP, 0); });
        if (row.valid) {
            // The drive gets its order before the four parts hear of the change. The direction is
            // already up although nothing has been dispatched yet.
            const std::vector<Queued> expected = {{"CarSimulator", evSimStartTravel_id}, GROUP, CAR, MENU, IO};
            EXPECT_EQ(queued, expected);
            EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
        } else {
            // Reported as a stop of the car, then the order's own fan-out.
            const std::vector<Queued> expected = {STOPPED, GROUP, CAR, MENU, IO, GROUP, CAR, MENU, IO};
            // The list holds nine events and no evSimStartTravel_id, so a refused floor never
            // becomes an order to the drive.
            EXPECT_EQ(queued, expected);
            EXPECT_EQ(carDirection, CAR_DIRECTION_STANDING);
        }
        // Without this the start order still in the queue would be dispatched at the next row's
        // first runUntilIdle, and the car would be travelling there.
        settle();
    }
}

TEST_F(CarStateTest, TravelTypeSetsTheDirection) {
    struct Row {
        int32_t type;
        uint32_t direction;
        int32_t lastTravelDir;  // what ElevatorControl keeps, 0 when it is not told
    };
    // The rows fix the borders of the type ranges: 9 still means down, 10 and 18 mean up, 19 no
    // direction. Only TRAVEL_DOWN and TRAVEL_UP reach ElevatorControl, which keeps 1 and 2;
    // relevelling and the other types in the table leave its value alone.
    const Row rows[] = {
        {0, CAR_DIRECTION_DOWN, 0},
        {TRAVEL_DOWN, CAR_DIRECTION_DOWN, 1},
        {TRAVEL_DOWN_RELEVEL, CAR_DIRECTION_DOWN, 0},
        {9, CAR_DIRECTION_DOWN, 0},
        {10, CAR_DIRECTION_UP, 0},
        {TRAVEL_UP, CAR_DIRECTION_UP, 2},
        {18, CAR_DIRECTION_UP, 0},
        {19, CAR_DIRECTION_STANDING, 0},
        {40, CAR_DIRECTION_STANDING, 0},
    };
    topFloor = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        // A value left by the previous row would look as if ElevatorControl had been told again,
        // so 0 has to mean "not told" at the start of each row.
        ec()->lastTravelDir = 0;
        {
            const CEntryLock lock(sys.entry);
            // Floor 1 is valid throughout, so the resulting direction depends on the type alone.
            ControlFunction_startTravel(cf(), 1, row.type, 0);
        }
        EXPECT_EQ(carDirection, row.direction);
        EXPECT_EQ(ec()->lastTravelDir, row.lastTravelDir);
        settle();
    }
}

TEST_F(CarStateTest, EveryChangeIsToldToTheFourPartsInOrder) {
    struct Row {
        const char* name;
        std::function<void(ControlFunction*)> operation;
        std::vector<Queued> expected;
    };
    // A stop floor of 2 is told to ElevatorControl before the general fan-out; stop floor 0, the
    // final approach, sends the fan-out only.
    const Queued positionFloorChanged = {"ElevatorControl", evPosSetFloorChanged_id};
    const Row rows[] = {
        {"car position",
         [](ControlFunction* me) { ControlFunction_setCarPosition(me, 2, CAR_ZONE_INUNDER); },
         {GROUP, CAR, MENU, IO}},
        {"position floor",
         [](ControlFunction* me) { ControlFunction_setPositionFloor(me, 2); },
         {positionFloorChanged, GROUP, CAR, MENU, IO}},
        {"final approach",
         [](ControlFunction* me) { ControlFunction_setPositionFloor(me, 0); },
         {GROUP, CAR, MENU, IO}},
        {"car stopped",
         [](ControlFunction* me) { ControlFunction_setCarStopped(me); },
         {STOPPED, GROUP, CAR, MENU, IO}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(queuedBy([&] { row.operation(cf()); }), row.expected);
    }
    // A part that is not linked is skipped; the others keep their order.
    LcdMenu* menu = ControlFunction_getLcdMenu(cf());
    // Unlinks the menu to show that a null link is tolerated; the saved pointer is put back below
    // so that the system ends the test complete.
    ControlFunction_storeLcdMenu(cf(), nullptr);
    const std::vector<Queued> withoutMenu = {GROUP, CAR, IO};
    EXPECT_EQ(queuedBy([&] { ControlFunction_setCarPosition(cf(), 3, CAR_ZONE_INFLOOR); }), withoutMenu);
    ControlFunction_storeLcdMenu(cf(), menu);
}

TEST_F(CarStateTest, CarStateReachesTheStatusBar) {
    {
        const CEntryLock lock(sys.entry);
        ControlFunction_setCarPosition(cf(), 3, CAR_ZONE_INOVER);
    }
    EXPECT_EQ(carFloor, 3);
    EXPECT_EQ(carZone, CAR_ZONE_INOVER);
    EXPECT_EQ(host.Panel().FloorText(), "3");
    EXPECT_EQ(host.Panel().ZoneText(), "INOVER");
    EXPECT_EQ(host.Panel().DirectionText(), "STATIC");
    // The stopping floor is not shown.
    {
        const CEntryLock lock(sys.entry);
        // Stop floor 0 raises noNextFloor and becomes ElevatorControl's set floor, while the panel
        // keeps showing floor 3, where the car is.
        ControlFunction_setPositionFloor(cf(), 0);
    }
    EXPECT_EQ(noNextFloor, 1);
    EXPECT_EQ(ElevatorControl_getPosSetFloor(ec()), 0);
    EXPECT_EQ(host.Panel().FloorText(), "3");
    {
        const CEntryLock lock(sys.entry);
        // The stop report clears noNextFloor again and sets the direction to standing.
        ControlFunction_setCarStopped(cf());
    }
    EXPECT_EQ(noNextFloor, 0);
    EXPECT_EQ(carDirection, CAR_DIRECTION_STANDING);
}

TEST_F(CarStateTest, DriveReportsOutsideTheFloorArraysAreRefused) {
    fw.runUntilIdle();
    host.ClearRecords();
    {
        const CEntryLock lock(sys.entry);
        // Valid values come first, so that every refused report below has something to overwrite
        // if it got through.
        ControlFunction_setCarPosition(cf(), 4, CAR_ZONE_INFLOOR);
        ControlFunction_setPositionFloor(cf(), 4);
        // Both arguments are out of range, and each is reported: this one call yields the line for
        // floor 11 and the line for zone 7.
        ControlFunction_setCarPosition(cf(), FLOOR_SLOTS, 7);
        ControlFunction_setCarPosition(cf(), 0, CAR_ZONE_INFLOOR);
        // The stop floor's range starts at 0, not at 1 as for the car floor, because 0 stands for
        // the final approach; -1 is the first value below it.
        ControlFunction_setPositionFloor(cf(), -1);
        ControlFunction_setPositionFloor(cf(), FLOOR_SLOTS);
    }
    EXPECT_EQ(carFloor, 4);
    EXPECT_EQ(carZone, CAR_ZONE_INFLOOR);
    EXPECT_EQ(ElevatorControl_getPosSetFloor(ec()), 4);
    const std::vector<std::string> lines = host.DebugLines();
    for (const char* refusal :
         {"Drive reports floor 11 outside 1..10: ignored", "Drive reports floor 0 outside 1..10: ignored",
          "Drive reports zone 7 outside 0..4: ignored", "Drive reports stop floor -1 outside 0..10: ignored",
          "Drive reports stop floor 11 outside 0..10: ignored"}) {
        SCOPED_TRACE(refusal);
        EXPECT_NE(std::find(lines.begin(), lines.end(), refusal), lines.end());
    }
}

// The readiness query is pure; the drive's first report after the loss of readiness takes the elevator out of
// group service, once, and a new loss after a recovery does so again.
TEST_F(CarStateTest, DriveNotReadyIsToldToTheGroupOnceOnItsLoss) {
    topFloor = 5;
    CarSimulator* drive = ElevatorSystem_getCarSimulator(sys.system);
    const Queued disable = {"GroupControl", evElevatorDisable_id};
    const auto report = [&] { ControlFunction_setCarPosition(cf(), 1, CAR_ZONE_INFLOOR); };
    // Counts the disable events one operation queues. As queuedBy empties the queue first, an
    // event from an earlier step is not counted twice.
    const auto disables = [&](const std::function<void()>& operation) {
        const std::vector<Queued> queued = queuedBy(operation);
        return std::count(queued.begin(), queued.end(), disable);
    };
    EXPECT_EQ(disables(report), 0);
    for (int loss = 1; loss <= 2; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss));
        drive->ready = 0;
        bool ready = true;
        // Asking finds the drive not ready but sends nothing; the loss is told only with the
        // position report that follows.
        EXPECT_EQ(disables([&] { ready = ControlFunction_isDriveReady(cf()); }), 0);
        EXPECT_FALSE(ready);
        EXPECT_EQ(disables(report), 1);
        EXPECT_EQ(disables(report), 0);
        // A stop-floor report during the same loss does not repeat the message either.
        EXPECT_EQ(disables([&] { ControlFunction_setPositionFloor(cf(), 1); }), 0);
        drive->ready = 1;
        // The report with the drive ready again sends nothing; the second round then shows that a
        // new loss is told once more.
        EXPECT_EQ(disables(report), 0);
    }
}

TEST_F(CarStateTest, EmergencyStopLeavesTheDirectionToTheDrive) {
    topFloor = 5;
    fw.tick(20);  // past the start of the hand-travel regions, which stop a moving car once
    {
        const CEntryLock lock(sys.entry);
        ControlFunction_startTravel(cf(), 3, TRAVEL_UP, 0);
    }
    fw.tick(10);
    {
        const CEntryLock lock(sys.entry);
        ControlFunction_emergencyStop(cf(), 98);
        // Checked while the lock is still held: the stop flag is set at once, but the direction
        // stays up until the drive itself has come to rest.
        EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
        EXPECT_EQ(ControlFunction_getEmergencyStopFlag(cf()), 1u);
    }
    // Lets the queued stop reach the drive, after which direction and speed show a standing car.
    fw.runUntilIdle();
    EXPECT_EQ(carDirection, CAR_DIRECTION_STANDING);
    EXPECT_FLOAT_EQ(carSpeed, 0.0f);
}

TEST_F(CarStateTest, TraceTextIsWrittenAsItStands) {
    ElevatorSystem_getLcdMenu(sys.system)->debugLevel = 2;
    host.ClearRecords();
    {
        const CEntryLock lock(sys.entry);
        // The percent signs would be taken as conversions with no arguments behind them if the
        // text were used as a format string; it must come out character for character.
        ControlFunction_traceText(cf(), "100% %s %d done");
    }
    const std::vector<std::string> lines = host.DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "100% %s %d done"), lines.end());
}

}  // namespace
