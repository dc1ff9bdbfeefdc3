#include <algorithm>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/tests/ElevatorControlFixture.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"
#include "framework/RiCList.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"

namespace {

constexpr int MAIN = DOOR_SIDE_MAIN;

class TravelCommands : public ElevatorControlFixture {
protected:
    void SetUp() override {
        ElevatorControlFixture::SetUp();
        storeParam.ctrlstm = 2;
        fw.tick(40);
        host.ClearRecords();
    }
    void TearDown() override {
        topFloor = 5;
        carFloor = 1;
        carZone = CAR_ZONE_INFLOOR;
        ElevatorControlFixture::TearDown();
    }
    // Takes a command in CommandIdle and answers the order it left, before anything else runs; the order
    // is then dropped again.
    struct Taken {
        int setFloor;
        int reason;
        int mode;
        int doorMoveAccept;
        bool started;
    };
    Taken take(int code) {
        const std::vector<std::string> sent = consume(evTravelCommand_create(code));
        const Taken taken{ec->setFloor, ec->travelReason, ec->travelMode, ec->doorMoveAccept,
                          std::find(sent.begin(), sent.end(), "EC evTravelStarted") != sent.end()};
        ec->setFloor = 0;
        ec->travelReason = TRAVEL_REASON_NONE;
        clearOrder();
        fw.runUntilIdle();
        return taken;
    }
};

// Every code's new order when none runs.
TEST_F(TravelCommands, NewOrderOfEachCommand) {
    struct Row {
        int code;
        Taken expected;
    } rows[] = {
        // The floor orders keep the travel type they find; the wait for the doors makes it a normal one.
        {3, {3, TRAVEL_REASON_SERVICE, TRAVEL_UP, 1, true}},
        {13, {3, TRAVEL_REASON_COMMAND, TRAVEL_UP, 2, true}},
        {TRAVEL_COMMAND_UP, {5, TRAVEL_REASON_COMMAND, TRAVEL_UP, 1, true}},
        {TRAVEL_COMMAND_DOWN, {1, TRAVEL_REASON_COMMAND, TRAVEL_NONE, 1, true}},
        {25, {1, TRAVEL_REASON_SERVICE, 4, 2, true}},
        {26, {1, TRAVEL_REASON_SERVICE, 8, 1, true}},
        {TRAVEL_COMMAND_LOWER_TO_LEVEL, {1, TRAVEL_REASON_SERVICE, TRAVEL_NONE, 1, true}},
        {28, {2, TRAVEL_REASON_SERVICE, 12, 1, true}},
        {29, {TARGET_FINAL_LIMIT, TRAVEL_REASON_SERVICE, 12, 1, true}},
        {30, {1, TRAVEL_REASON_SERVICE, 9, 1, true}},
        // No order: no target, the reason left alone and the arbitration not run again at once.
        {0, {0, 0, TRAVEL_NONE, 1, false}},
        {7, {0, 0, TRAVEL_NONE, 1, false}},  // floor 7 is beyond the top floor 5
        {9, {0, 0, TRAVEL_NONE, 1, false}},
        {10, {0, 0, TRAVEL_NONE, 1, false}},
        {TRAVEL_COMMAND_STOP_NEXT, {0, 0, TRAVEL_NONE, 1, false}},
        {31, {0, 0, TRAVEL_NONE, 1, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const Taken taken = take(row.code);
        EXPECT_EQ(taken.setFloor, row.expected.setFloor);
        EXPECT_EQ(taken.reason, row.expected.reason);
        EXPECT_EQ(taken.mode, row.expected.mode);
        EXPECT_EQ(taken.doorMoveAccept, row.expected.doorMoveAccept);
        EXPECT_EQ(taken.started, row.expected.started);
    }
}

TEST_F(TravelCommands, LearningTravelStartsFromFloorOne) {
    carFloor = 3;
    const Taken taken = take(24);
    EXPECT_EQ(carFloor, 1);
    EXPECT_EQ(taken.setFloor, topFloor);
    EXPECT_EQ(taken.mode, 14);
}

// Lowering the car to a floor level by its zone: below a level the floor under it, at a level its own floor
// (the wait for the doors makes the travel down to the car's own floor a down relevel).
TEST_F(TravelCommands, LowerToLevelByZone) {
    carFloor = 3;
    struct Row {
        uint32_t zone;
        int floor;
        int mode;
    } rows[] = {
        {CAR_ZONE_OVER, 3, TRAVEL_DOWN},    {CAR_ZONE_INOVER, 3, TRAVEL_DOWN_RELEVEL}, {CAR_ZONE_UNDER, 2, TRAVEL_DOWN},
        {CAR_ZONE_INUNDER, 2, TRAVEL_DOWN}, {CAR_ZONE_INFLOOR, 3, TRAVEL_NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        carZone = row.zone;
        const Taken taken = take(TRAVEL_COMMAND_LOWER_TO_LEVEL);
        EXPECT_EQ(taken.setFloor, row.floor);
        EXPECT_EQ(taken.mode, row.mode);
    }
    // At floor 1 below its level there is no floor to lower to: no order.
    carFloor = 1;
    carZone = CAR_ZONE_UNDER;
    EXPECT_EQ(take(TRAVEL_COMMAND_LOWER_TO_LEVEL).setFloor, 0);
}

// A floor command runs: the travel keys move its target.
TEST_F(TravelCommands, TravelKeysMoveARunningFloorCommand) {
    topFloor = 8;
    carFloor = 3;
    struct Row {
        int setFloor;
        int code;
        int expected;
        int reason;
    } rows[] = {
        {6, TRAVEL_COMMAND_UP, 7, TRAVEL_REASON_COMMAND},
        {8, TRAVEL_COMMAND_UP, 4, TRAVEL_REASON_COMMAND},
        {6, TRAVEL_COMMAND_DOWN, 5, TRAVEL_REASON_COMMAND},
        {1, TRAVEL_COMMAND_DOWN, 2, TRAVEL_REASON_COMMAND},
        {0, TRAVEL_COMMAND_UP, 1, TRAVEL_REASON_COMMAND},
        {0, TRAVEL_COMMAND_DOWN, 0, TRAVEL_REASON_NONE},
        {6, 5, 6, TRAVEL_REASON_COMMAND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.setFloor) + " " + std::to_string(row.code));
        ec->setFloor = static_cast<int8_t>(row.setFloor);
        ec->travelReason = TRAVEL_REASON_COMMAND;
        consume(evTravelCommand_create(row.code));
        EXPECT_EQ(ec->setFloor, row.expected);
        EXPECT_EQ(ec->travelReason, row.reason);
        ec->setFloor = 0;
        ec->travelReason = TRAVEL_REASON_NONE;
        fw.runUntilIdle();
    }
}

// With the collective model 2 an acknowledged call is no destination here, but it is accepted and announced.
TEST_F(TravelCommands, AcknowledgedCallInTheCollectiveModel) {
    const std::vector<std::string> sent = consume(evCarCallAck_create(4, MAIN));
    EXPECT_EQ(ec->travelReason, 0);
    EXPECT_EQ(ec->carCallR[4], 0);
    EXPECT_EQ(ec->carCallAccepted, 1);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "EC evDestB"), sent.end());
    fw.runUntilIdle();
}

// Whether an acknowledged call becomes the destination, by control model and the order the car has: in the
// queue model a landing call's order gives way to it.
TEST_F(TravelCommands, AcknowledgedCallByModelAndOrder) {
    struct Row {
        uint32_t model;
        TravelReason reason;
        bool registered;
    } rows[] = {
        {0, TRAVEL_REASON_LANDING_CALL, true},  {0, TRAVEL_REASON_NONE, true}, {0, TRAVEL_REASON_SERVICE, false},
        {3, TRAVEL_REASON_LANDING_CALL, false}, {3, TRAVEL_REASON_NONE, true}, {2, TRAVEL_REASON_LANDING_CALL, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("model " + std::to_string(row.model) + " reason " + std::to_string(row.reason));
        ASSERT_EQ(ec->command_active, ElevatorControl_CommandIdle);
        storeParam.ctrlstm = row.model;
        ec->setFloor = row.reason == TRAVEL_REASON_NONE ? 0 : 4;
        ec->travelReason = row.reason;
        consume(evCarCallAck_create(3, MAIN));
        EXPECT_EQ(ec->carCallR[3], row.registered ? 1 : 0);
        EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(3, MAIN)), row.registered ? 1 : 0);
        if (row.registered) {
            EXPECT_EQ(ec->travelReason, TRAVEL_REASON_CAR_CALL);
        }
        EXPECT_EQ(ec->carCallAccepted, 1);
        ElevatorControl_clearCalls(ec, 4);
        ec->setFloor = 0;
        ec->travelReason = TRAVEL_REASON_NONE;
        ec->carCallAccepted = 0;
        clearOrder();
        fw.runUntilIdle();
        host.ClearRecords();
    }
}

// Selective rule 2 marks the secondary side of a main-side call only at a floor with both door sides, even
// where a node serves the floor on side 0.
TEST_F(TravelCommands, SelectiveRuleTwoMarksTheSecondarySideOnlyWhereBothSidesAre) {
    simulatedInstallationImposed = false;
    storeParam.ctrlstm = 0;
    storeParam.DrSelctv = 2;
    const FloorNodeEntry node = storeParam.floorNodeTable[4];
    const uint8_t sides = floorDoorSides[4];
    storeParam.floorNodeTable[4] = {4, DOOR_SIDE_SECONDARY, node.flrOrdr};
    for (uint8_t floorSides : {uint8_t{DOOR_SIDE_MAIN}, uint8_t{DOOR_SIDE_BOTH}}) {
        SCOPED_TRACE(static_cast<int>(floorSides));
        floorDoorSides[4] = floorSides;
        consume(evCarCallAck_create(4, MAIN));
        EXPECT_EQ(ec->carCallR[4], 1);
        EXPECT_EQ(ec->carCallL[4], floorSides == DOOR_SIDE_BOTH ? 1 : 0);
        ElevatorControl_clearCalls(ec, 4);
        ec->setFloor = 0;
        ec->travelReason = TRAVEL_REASON_NONE;
        clearOrder();
        fw.runUntilIdle();
    }
    floorDoorSides[4] = sides;
    storeParam.floorNodeTable[4] = node;
    storeParam.DrSelctv = 0;
    simulatedInstallationImposed = true;
}

// In the direct and queue models a call acknowledged while the car travels is registered, whatever the target
// part waits for (a travel command for its stop floor, a group allocation), and served after the travel.
TEST_F(TravelCommands, CallAcknowledgedWhileTravellingIsRegisteredAndServed) {
    struct Row {
        const char* name;
        uint32_t model;
        void* event;  // puts the target part into its state; null: it stays idle
        int32_t state;
    };
    const Row rows[] = {
        {"idle", 3, nullptr, ElevatorControl_TravelIdle},
        {"command waits", 0, evTravelCommand_create(TRAVEL_COMMAND_STOP_NEXT), ElevatorControl_CommandRetarget},
        {"allocation", 0, evPosSetFloorChanged_create(), ElevatorControl_GroupSetFloor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam.ctrlstm = row.model;
        carCall(5, MAIN);
        ASSERT_GE(fw.ticksUntil([this] { return ec->travelControl_subState == ElevatorControl_StartTravel; }, 30), 0);
        if (row.event != nullptr) {
            ec->posSetFloor = 0;     // the stop floor is not known yet
            ec->groupCallState = 0;  // an allocation is still being checked
            consume(row.event);
        }
        ASSERT_EQ(ec->travelTarget_subState, row.state);
        consume(evCarCallAck_create(3, MAIN));
        EXPECT_EQ(ec->carCallR[3], 1);
        EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(3, MAIN)), 1);
        fw.runUntilIdle();
        EXPECT_GE(fw.ticksUntil([] { return carFloor == 3 && carDirection == CAR_DIRECTION_STANDING; }, 1500), 0);
        EXPECT_GE(fw.ticksUntil([this] { return ec->carCallR[3] == 0; }, 100), 0);
        ASSERT_GE(fw.ticksUntil([this] { return ec->travelControl_subState == ElevatorControl_Operating; }, 300), 0);
        fw.tick(50);
    }
}

// A command that orders nothing still makes both parts look again, as a new order does.
TEST_F(TravelCommands, ACommandWithoutOrderRefreshes) {
    const std::vector<std::string> sent = consume(evTravelCommand_create(TRAVEL_COMMAND_STOP_NEXT));
    EXPECT_EQ(ec->setFloor, 0);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "EC evRefresh"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Grp evRefresh"), sent.end());
    fw.runUntilIdle();
}

class TestTravels : public TravelCommands {
protected:
    // The car-call button a test travel presses when its wait ends, -1 for none. The timeout is handed to
    // ElevatorControl by the test so that what it sends can be read before anything consumes it.
    int pressedAfterWait(int8_t floor = 1) {
        for (int t = 0; t < 60; ++t) {
            RiCTimer_tick(RiCTimer_getManager());
            if (RiCEvent* timeout = waitTimeout()) {
                carFloor = floor;
                RiCReactive_consumeEvent(&ec->ric_reactive, timeout);
                int button = -1;
                for (const std::string& event : queuedEvents(sys)) {
                    if (event.rfind("EC evCarButton(", 0) == 0) button = std::stoi(event.substr(15));
                }
                fw.runUntilIdle();
                return button;
            }
            fw.runUntilIdle();
        }
        return -1;
    }
    RiCEvent* waitTimeout() {
        RiCList events;
        RiCList_init(&events);
        RiCOSNT_queueCopyToList(&fw.mainTask()->queue, &events);
        RiCEvent* found = nullptr;
        for (int i = 0; i < RiCList_getCount(&events); ++i) {
            auto* event = static_cast<RiCEvent*>(RiCList_getAt(&events, i));
            if (event->dest == &ec->ric_reactive && event->id == RiC_TIMEOUT_EVENT_ID &&
                RiCTimeout_getId(event) == ElevatorControl_AUTO_TRAVEL_WAIT_TIMEOUT)
                found = event;
        }
        RiCList_cleanup(&events);
        return found;
    }
    // The call a previous press made is served first: its travel leaves Operating, which ends the wait.
    void restartWait() {
        ASSERT_GE(fw.ticksUntil(
                      [this] {
                          return ec->travelControl_subState == ElevatorControl_Operating && ec->travelling == 0 &&
                                 ec->setFloor == 0 && ElevatorControl_getHighestCarCall(ec) == 0;
                      },
                      600),
                  0);
        ElevatorControl_autoTravelExit(ec);
        ElevatorControl_autoTravelEntry(ec);
    }
};

TEST_F(TestTravels, StopUpStopDownAndRandom) {
    struct Row {
        int mode;
        int8_t floor;
        uint8_t top;
        int button;
    } rows[] = {
        {1, 1, 5, 57}, {1, 4, 5, 60}, {1, 4, 4, 56}, {1, 5, 5, 56}, {1, 6, 8, -1}, {2, 1, 5, 60},
        {2, 3, 5, 57}, {2, 6, 8, -1}, {3, 1, 1, -1}, {3, 1, 0, -1}, {3, 1, 2, 57},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + " at " + std::to_string(row.floor) + " of " + std::to_string(row.top));
        ElevatorControl_setAutoTravelMode(ec, row.mode);
        topFloor = row.top;
        restartWait();
        EXPECT_EQ(pressedAfterWait(row.floor), row.button);
    }
    ElevatorControl_setAutoTravelMode(ec, 0);
}

TEST_F(TestTravels, NoTestTravelWithoutMode) {
    ElevatorControl_setAutoTravelMode(ec, 0);
    restartWait();
    EXPECT_EQ(pressedAfterWait(), -1);
    EXPECT_EQ(ec->autoTravel_subState, ElevatorControl_AutoTravelWait);
}

}  // namespace
