// The car doors of ElevatorControl on the hand tick: door sequences, faults, the open and close rules, the
// contact watch and the bridging test, the swing doors and the door buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/GroupControl.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/tests/CarSimulatorChanges.h"
#include "framework/RiCList.h"
#include "framework/RiCOSNT.h"
#include "framework/RiCTask.h"
#include "testsupport/CarDoorDriver.h"
#include "testsupport/SystemFixture.h"

namespace {

using car_doors::carControl;

constexpr int32_t LEFT = DOOR_SIDE_SECONDARY;
constexpr int32_t RIGHT = DOOR_SIDE_MAIN;

class DoorTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        ASSERT_GE(fw.ticksUntil([this] { return sys.io->startupSeconds >= 1; }, 50), 0);
        car_doors::bringIntoService(sys);
    }
    void TearDown() override {
        simulatedInstallationImposed = true;
        carNodeActive = 0;
        doorMoveBlocked = 0;
        fullLoad = 0;
        openSwgAt = 0;
        actualError = ERR_NONE;
    }

    ElevatorControl* ec() { return carControl(sys); }
    void send(void* event) { car_doors::sendToCarControl(sys, event); }
    void open(int32_t side, int32_t reason) { send(evOpenDoor_create(side, reason)); }
    // Another door installation than the simulator's: the types stay as the test sets them.
    void installDoors(int8_t right, int8_t left) {
        simulatedInstallationImposed = false;
        storeParam.DrR = right;
        storeParam.DrL = left;
    }
    // A contact forced to a value through the host, as a hand or a fault would set it.
    void setInput(uint32_t point, int32_t value) {
        {
            const CEntryLock lock(sys.entry);
            host.SetInput(point, value);
        }
        fw.runUntilIdle();
    }
    uint32_t errors(ErrorNumber number) { return errorCounters[number].total; }

    // Dispatches `event` to car control alone, with its triggerless steps, and answers what it sent (the
    // events then run as usual).
    std::vector<std::string> sentFor(void* event) {
        std::vector<std::string> sent;
        {
            const CEntryLock lock(sys.entry);
            dispatchNow(event);
            sent = queuedForCarControl();
        }
        fw.runUntilIdle();
        return sent;
    }
    // Dispatches `event` to car control alone, with its triggerless steps, ahead of everything queued; the
    // caller holds the entry lock.
    void dispatchNow(void* event) {
        RiCEvent* e = RiCReactive_asEvent(event);
        ec()->ric_reactive.currentEvent = e;
        ElevatorControl_dispatchEvent(ec(), e->id);
        ec()->ric_reactive.currentEvent = nullptr;
        RiCReactive_runNullSteps(&ec()->ric_reactive);
        RiCEvent_dispose(e);
    }
    std::vector<std::string> queuedForCarControl() {
        std::vector<std::string> queued;
        RiCList events;
        RiCList_init(&events);
        RiCOSNT_queueCopyToList(&fw.mainTask()->queue, &events);
        for (int i = 0; i < RiCList_getCount(&events); ++i) {
            const auto* e = static_cast<const RiCEvent*>(RiCList_getAt(&events, i));
            if (e->dest == &ec()->ric_reactive) queued.push_back(describe(e));
        }
        RiCList_cleanup(&events);
        return queued;
    }
    static std::string describe(const RiCEvent* e) {
        const auto pair = [](const char* name, int32_t a, int32_t b) {
            return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
        };
        switch (e->id) {
        case evCarCall_id: {
            const auto* c = reinterpret_cast<const evCarCall*>(e);
            return pair("evCarCall", c->floor, c->side);
        }
        case evOpenDoor_id: {
            const auto* o = reinterpret_cast<const evOpenDoor*>(e);
            return pair("evOpenDoor", o->side, o->reason);
        }
        case evOpenSwingDoor_id: {
            const auto* o = reinterpret_cast<const evOpenSwingDoor*>(e);
            return pair("evOpenSwingDoor", o->side, o->reason);
        }
        case evCloseSwingDoorSide1_id:
            return "evCloseSwingDoorSide1";
        case evCloseSwingDoorSide2_id:
            return "evCloseSwingDoorSide2";
        case evRestartDoorOpenTime_id:
            return "evRestartDoorOpenTime";
        case evCloseCarDoors_id:
            return "evCloseCarDoors";
        case evCarButton_id: {
            const auto* b = reinterpret_cast<const evCarButton*>(e);
            return pair("evCarButton", b->buttonId, b->value);
        }
        case evDoorButton_id: {
            const auto* b = reinterpret_cast<const evDoorButton*>(e);
            return pair("evDoorButton", b->buttonId, b->value);
        }
        default:
            return std::to_string(e->id);
        }
    }
    void writeOutput(int32_t point, int32_t value) {
        {
            const CEntryLock lock(sys.entry);
            IoInterface_writeOutput(sys.io, point, value);
        }
        fw.runUntilIdle();
    }
    bool waitFor(const std::function<bool()>& pred, int limit = 200) { return fw.ticksUntil(pred, limit) >= 0; }
    bool rightOpen() { return ElevatorControl_isInDoorOpenRight(ec()); }
    bool leftOpen() { return ElevatorControl_isInDoorOpenLeft(ec()); }
    bool rightClosed() { return ElevatorControl_isInDoorClosedRight(ec()); }
    bool leftClosed() { return ElevatorControl_isInDoorClosedLeft(ec()); }

    ChangeRecorder rightDoor() {
        return ChangeRecorder({
            {"open relay", [this] { return host.Output(OUT_DOOR_OPEN_RELAY_MAIN); }},
            {"close relay", [this] { return host.Output(OUT_DOOR_CLOSE_RELAY_MAIN); }},
            {"status", [this] { return ec()->doorStatusR; }},
            {"open limit", [this] { return host.Input(IN_DOOR_MAIN_OPEN); }},
            {"contact", [this] { return host.Input(IN_CAR_DOOR_MAIN_CLOSED); }},
        });
    }
};

// The whole road of an automatic opening: relay, leaf, Open limit, open time, close relay, contact.
TEST_F(DoorTest, AnAutomaticOpeningRunsOnTheRelaysAndContacts) {
    ASSERT_TRUE(ElevatorControl_isInDoorClosedRight(ec()));
    ASSERT_EQ(host.Output(OUT_DOOR_CLOSE_RELAY_MAIN), 1);
    ChangeRecorder door = rightDoor();
    open(RIGHT, 3);
    const std::vector<ValueChange> expected = {
        {0, "open relay", 1},
        {0, "close relay", 0},
        {0, "status", 1},
        {0, "contact", 0},
        {17, "status", 2},
        {17, "open limit", 1},
        // AutTmOpn 5 s, then the close attempt closes at once.
        {67, "open relay", 0},
        {67, "close relay", 1},
        {67, "status", 3},
        {67, "open limit", 0},
        {84, "status", 0},
        {84, "contact", 1},
    };
    EXPECT_EQ(door.run(fw, 90), expected);
    EXPECT_TRUE(ElevatorControl_isInDoorClosedRight(ec()));
    EXPECT_EQ(ec()->doorRightClosed, 1);
}

// The door types the car door machine drives, on the right door: relays and status over the ticks, the same
// for each. A swing door with car door has no simulated car-door contact, which reads closed:
// a door that was open still closes by its closing run, and counts as closed once its lock reports.
TEST_F(DoorTest, DoorSequencesByType) {
    const std::vector<ValueChange> expected = {
        {0, "open relay", 1},  {0, "close relay", 0},  {0, "status", 1},  {17, "status", 2},
        {67, "open relay", 0}, {67, "close relay", 1}, {67, "status", 3}, {84, "status", 0},
    };
    for (const DoorTypeRow& row : DOOR_TYPE_ROWS) {
        if (!DoorType_hasCarDoor(row.type)) continue;
        SCOPED_TRACE(static_cast<int>(row.type));
        installDoors(row.type, 1);
        ChangeRecorder door({
            {"open relay", [this] { return host.Output(OUT_DOOR_OPEN_RELAY_MAIN); }},
            {"close relay", [this] { return host.Output(OUT_DOOR_CLOSE_RELAY_MAIN); }},
            {"status", [this] { return ec()->doorStatusR; }},
        });
        open(RIGHT, 3);
        EXPECT_EQ(door.run(fw, 100), expected);
        EXPECT_TRUE(rightClosed());
        fw.tick(20);
    }
}

TEST_F(DoorTest, NoDoorAndLandingSwingDoorsAreNotDrivenByTheCarDoorMachine) {
    for (const DoorTypeRow& row : DOOR_TYPE_ROWS) {
        if (DoorType_hasCarDoor(row.type)) continue;
        installDoors(row.type, 1);
        open(RIGHT, 3);
        fw.tick(3);
        EXPECT_EQ(host.Output(OUT_DOOR_OPEN_RELAY_MAIN), 0) << static_cast<int>(row.type);
        EXPECT_FALSE(ElevatorControl_isInDoorOpenRelayRight(ec()));
    }
}

TEST_F(DoorTest, BothDoorsOpenTogetherAndCloseAfterTheirOpenTimes) {
    open(2, 1);  // side 2: both doors, a car-call arrival (drTmDst 5 s)
    ASSERT_TRUE(waitFor([this] { return rightOpen() && leftOpen(); }, 30));
    EXPECT_EQ(ec()->rightDoorOpenTime, 5000);
    EXPECT_EQ(ec()->leftDoorOpenReason, 1);
    EXPECT_FALSE(ElevatorControl_areAllDoorsClosed(ec()));
    EXPECT_TRUE(waitFor([this] { return rightClosed() && leftClosed(); }, 100));
    EXPECT_TRUE(ElevatorControl_areAllDoorsClosed(ec()));
    EXPECT_EQ(ec()->leftDoorOpenReason, 0);
}

TEST_F(DoorTest, OpenTimesByReason) {
    storeParam.drTmDst = 5;
    storeParam.drTmCll = 8;
    struct Row {
        int32_t reason;
        int32_t openTime;
    };
    const std::vector<Row> rows = {{1, 5000}, {2, 8000}, {3, 5000}, {7, 8000}, {6, 3000}, {11, 3000}};
    for (const Row& row : rows) {
        open(RIGHT, row.reason);
        ASSERT_TRUE(waitFor([this] { return rightOpen(); }, 30));
        EXPECT_EQ(ec()->rightDoorOpenTime, row.openTime) << row.reason;
        EXPECT_EQ(ec()->rightDoorOpenReason, row.reason);
        ASSERT_TRUE(waitFor([this] { return rightClosed(); }, 150));
    }
    fullLoad = 1;
    open(RIGHT, 1);
    EXPECT_EQ(ec()->rightDoorOpenTime, storeParam.AutTmOpn * 5000);
}

TEST_F(DoorTest, RequestsThatNeverOpen) {
    open(RIGHT, 12);          // refused: fire recall on its way
    open(RIGHT, 4);           // a reversal re-opens only a door that is not closed
    carZone = CAR_ZONE_OVER;  // outside the door zone
    open(RIGHT, 3);
    fw.tick(3);
    EXPECT_EQ(host.Output(OUT_DOOR_OPEN_RELAY_MAIN), 0);
    EXPECT_TRUE(rightClosed());
}

// A request for side 1 at a floor with only the left door opens the left door (not for reason 5).
TEST_F(DoorTest, ARequestForAMissingSideOpensTheOnlyDoorOfTheFloor) {
    carFloor = 3;
    open(RIGHT, 5);
    fw.tick(3);
    EXPECT_FALSE(ElevatorControl_isInDoorOpenRelayLeft(ec()));
    open(RIGHT, 3);
    fw.tick(1);
    EXPECT_TRUE(ElevatorControl_isInDoorOpenRelayLeft(ec()));
    EXPECT_FALSE(ElevatorControl_isInDoorOpenRelayRight(ec()));
}

// An open request while the door closes waits 200 ms with both relays off.
TEST_F(DoorTest, ReversalWhileClosingReopensAfterThePause) {
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 80));
    fw.tick(5);
    setInput(IN_DOOR_MAIN_REVERSE, 1);
    EXPECT_EQ(host.Output(OUT_DOOR_OPEN_RELAY_MAIN), 0);
    EXPECT_EQ(host.Output(OUT_DOOR_CLOSE_RELAY_MAIN), 0);
    fw.tick(1);
    EXPECT_EQ(host.Output(OUT_DOOR_OPEN_RELAY_MAIN), 0);
    fw.tick(1);
    EXPECT_EQ(host.Output(OUT_DOOR_OPEN_RELAY_MAIN), 1);
    EXPECT_EQ(ec()->reopenCountR, 1);
    EXPECT_EQ(ec()->rightDoorOpenReason, 4);
    EXPECT_EQ(ec()->rightDoorOpenTime, storeParam.drTmRtrn * 1000);
    // The held reversing device keeps the door open and blocks closing; it is nudged from drNdg seconds on.
    storeParam.drNdg = 3;
    storeParam.EXOUTCtr[1] = OUTFN_DOOR_NUDGE;
    ASSERT_TRUE(waitFor([this] { return rightOpen(); }, 30));
    fw.tick(80);
    EXPECT_TRUE(rightOpen());
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    setInput(IN_DOOR_MAIN_REVERSE, 0);
    ASSERT_TRUE(waitFor([this] { return rightClosed(); }, 60));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
    EXPECT_EQ(ec()->reopenCountR, 0);
}

// Ten reversals without a full close: error 188, the calls are cancelled and the door parks open until a
// travel order exists; then it closes with the nudge output on.
TEST_F(DoorTest, TenReversalsParkTheDoorOpen) {
    const uint32_t before = errors(ERR_X9);
    ElevatorControl_setCarCall(ec(), 4, RIGHT);
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 80)) << n;
        open(RIGHT, 4);
        ASSERT_TRUE(waitFor([this] { return rightOpen(); }, 30)) << n;
    }
    EXPECT_EQ(ec()->reopenCountR, 10);
    EXPECT_EQ(errors(ERR_X9), before + 1);
    EXPECT_EQ(ec()->carCallR[4], 0);
    EXPECT_EQ(ec()->openTimeRight_subState, ElevatorControl_ParkOpenDoorRight);
    fw.tick(100);
    EXPECT_TRUE(rightOpen());
    storeParam.EXOUTCtr[1] = OUTFN_DOOR_NUDGE;
    ec()->setFloor = 4;
    ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 15));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    ec()->setFloor = 0;
}

// The same reversals while another car of the group is in service: the landing calls this car held go back
// to the group as open requests, their lamps lit, instead of being cancelled unserved.
TEST_F(DoorTest, TenReversalsHandTheLandingCallsToTheGroupWhileAPeerServes) {
    GroupControl* g = ElevatorSystem_getGroupControl(sys.system);
    storeParam.ctrlstm = 1;
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 80)) << n;
        // Without a link the group runs down on the ticks; the peer's record is set just before the last one.
        groupMode = 1;
        g->elevator2Status = 1;  // a peer is in group service
        g->callStateUpMain[4] = GROUPCONTROL_CALL_GIVEN;
        g->callStateDownMain[5] = GROUPCONTROL_CALL_HERE;
        IoInterface_setFloorLamp(sys.io, 5, RIGHT, IO_LAMP_ACK_DOWN, 1);
        open(RIGHT, 4);
        ASSERT_TRUE(waitFor([this] { return rightOpen(); }, 30)) << n;
    }
    ASSERT_EQ(ec()->openTimeRight_subState, ElevatorControl_ParkOpenDoorRight);
    EXPECT_EQ(g->callStateUpMain[4], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupRequestUpMain[4], 1);
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupRequestDownMain[5], 1);
    int node = 1;
    while (node < FLOOR_NODE_ENTRIES - 1 &&
           !(storeParam.floorNodeTable[node].flrNo == 5 && storeParam.floorNodeTable[node].flrSi == RIGHT))
        ++node;
    EXPECT_EQ(host.Output(OUT_ACK_DOWN_NODE + 2 * node), 1) << "the own lamp of the handed call stays lit";
    groupMode = 0;
}

// A held door-open button blocks closing (flag 197) and is registered as error 197 once after 300 s.
TEST_F(DoorTest, AHeldOpenButtonRegistersError197Once) {
    const uint32_t before = errors(ERR_Y9);
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    setInput(IN_DOOR_OPEN_MAIN, 1);
    fw.tick(3200);
    EXPECT_TRUE(rightOpen());
    EXPECT_EQ(errors(ERR_Y9), before + 1);
    fw.tick(300);
    EXPECT_EQ(errors(ERR_Y9), before + 1);
    setInput(IN_DOOR_OPEN_MAIN, 0);
    EXPECT_TRUE(waitFor([this] { return rightClosed(); }, 60));
}

// The relay-release option: a closed door gives up its close relay at the first parking check.
TEST_F(DoorTest, RelayReleaseAfterTheParkingCheck) {
    EXPECT_EQ(host.Output(OUT_DOOR_CLOSE_RELAY_MAIN), 1);
    fw.tick(40);
    EXPECT_EQ(host.Output(OUT_DOOR_CLOSE_RELAY_MAIN), 1);
    storeParam.RelDrR = 1;
    EXPECT_TRUE(waitFor([this] { return ElevatorControl_isInIdleDoorClosedRight(ec()); }, 31));
    EXPECT_EQ(host.Output(OUT_DOOR_CLOSE_RELAY_MAIN), 0);
    EXPECT_EQ(ElevatorControl_getDoorStatusR(ec()), 0);
    // A car floor outside the floor range has no door: the check finds none and does not read past the table.
    carFloor = 100;
    storeParam.RelDrL = 1;
    EXPECT_TRUE(waitFor([this] { return ElevatorControl_isInIdleDoorClosedLeft(ec()); }, 31));
}

// --- faults ---

TEST_F(DoorTest, OpenLimitNeverReportedGivesError132AndAShortOpenTime) {
    const uint32_t before = errors(ERR_Q7);
    open(RIGHT, 3);
    fw.tick(2);
    doorMoveBlocked = 1;  // the leaf stands: the Open limit never comes
    fw.tick(149);
    EXPECT_EQ(errors(ERR_Q7), before + 1);
    EXPECT_TRUE(rightOpen());
    EXPECT_EQ(ec()->rightDoorOpenTime, 3000);
}

TEST_F(DoorTest, AContactThatStaysClosedGivesError153AndClosesAgain) {
    const uint32_t before = errors(ERR_T1);
    open(RIGHT, 3);
    // The leaf stands: set by hand after the safety-chain watch has looked at the changed contact, and with
    // Supervision's mains watch stopped, whose supply inputs would make the chain watch release the doors.
    controller::cancelTimeout(ElevatorSystem_getSupervision(sys.system), Supervision_MAINS_WATCH_TIMEOUT);
    fw.tick(1);
    setInput(IN_CAR_DOOR_MAIN_CLOSED, 1);
    fw.tick(2);
    doorMoveBlocked = 1;
    fw.tick(48);
    EXPECT_EQ(errors(ERR_T1), before + 1);
    EXPECT_EQ(ec()->doorRightClosed, 1);
    fw.tick(15);
    EXPECT_TRUE(ElevatorControl_isInDoorOpenRelayRight(ec()));  // door moves are blocked: no close yet
    // The closing waits for the next event after the block ends (the left door's idle check at the latest).
    doorMoveBlocked = 0;
    EXPECT_TRUE(waitFor([this] { return !ElevatorControl_isInDoorOpenRelayRight(ec()); }, 31));
    EXPECT_EQ(host.Output(OUT_DOOR_CLOSE_RELAY_MAIN), 1);
}

TEST_F(DoorTest, ClosedLimitWithAnOpenContactAtTheCloseStartGivesError156) {
    const uint32_t before = errors(ERR_T4);
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    setInput(IN_DOOR_MAIN_CLOSED, 1);
    ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 80));
    EXPECT_EQ(errors(ERR_T4), before + 1);
}

// While the overbridge relay is on the poll's closed event is ignored: the door closes by its run time.
// Error 133 then only for a contact that reads open; 155 for an open contact at the Open limit.
TEST_F(DoorTest, ClosingRunTimeExpiryAndItsErrors) {
    struct Row {
        const char* name;
        int32_t contact;
        int32_t openLimit;
        ErrorNumber error;
        uint32_t expected;
    };
    const std::vector<Row> rows = {
        {"contact closed", 1, 0, ERR_Q8, 0},
        {"contact open", 0, 0, ERR_Q8, 1},
        {"contact open at the Open limit", 0, 1, ERR_T3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const uint32_t before = errors(row.error);
        ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
        writeOutput(OUT_OVERBRIDGE_RELAY, 1);
        ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 80));
        fw.tick(20);
        setInput(IN_CAR_DOOR_MAIN_CLOSED, row.contact);
        setInput(IN_DOOR_MAIN_OPEN, row.openLimit);
        EXPECT_EQ(ec()->doorStatusR, 3);
        ASSERT_TRUE(waitFor([this] { return rightClosed(); }, 150));
        EXPECT_EQ(errors(row.error), before + row.expected);
        writeOutput(OUT_OVERBRIDGE_RELAY, 0);
        setInput(IN_DOOR_MAIN_OPEN, 0);
        setInput(IN_CAR_DOOR_MAIN_CLOSED, 1);
        fw.tick(20);
    }
}

// A car-door contact opened by hand re-opens that door (reason 5) while the landing door is closed.
TEST_F(DoorTest, TheContactWatchReopensADoorOpenedByHand) {
    setInput(IN_CAR_DOOR_SEC_CLOSED, 0);
    EXPECT_TRUE(waitFor([this] { return ElevatorControl_isInDoorOpenRelayLeft(ec()); }, 15));
    EXPECT_EQ(ec()->leftDoorOpenReason, 5);
}

// --- a shared indication, disabled floors, the bridging test ---

// With "DoorOpen s:2" not assigned both doors share "DoorOpen s:1": one door closing leaves it on.
TEST_F(DoorTest, ASharedIndicationIsTheOrOfBothDoors) {
    storeParam.EXOUTCtr[1] = OUTFN_DOOROPEN_S_1;
    storeParam.DrSelctv = 0;
    ASSERT_TRUE(car_doors::openDoor(sys, LEFT));
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    ASSERT_TRUE(waitFor([this] { return !ElevatorControl_isInDoorOpenRelayLeft(ec()); }, 80));
    EXPECT_TRUE(ElevatorControl_isInDoorOpenRelayRight(ec()));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    ASSERT_TRUE(waitFor([this] { return !ElevatorControl_isInDoorOpenRelayRight(ec()); }, 80));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
}

// "DoorCl. Fire" serves both doors in fire recall: one door reversing leaves it on while the other closes.
TEST_F(DoorTest, TheFireClosingIndicationIsTheOrOfBothDoors) {
    storeParam.EXOUTCtr[1] = OUTFN_DOORCL_FIRE;
    storeParam.DrSelctv = 0;
    ASSERT_TRUE(car_doors::openDoor(sys, LEFT));
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    {
        const CEntryLock lock(sys.entry);
        IoInterface_setFireRecallState(sys.io, FIRE_RECALL_AT_FLOOR);
    }
    send(evCloseCarDoors_create());
    ASSERT_TRUE(waitFor([this] { return ec()->doorStatusL == 3 && ec()->doorStatusR == 3; }, 10));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    open(LEFT, 4);  // the reversing device
    ASSERT_TRUE(waitFor([this] { return ElevatorControl_isInDoorOpenRelayLeft(ec()); }, 5));
    EXPECT_EQ(ec()->doorStatusR, 3);
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    ASSERT_TRUE(waitFor([this] { return rightClosed(); }, 80));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
    const CEntryLock lock(sys.entry);
    IoInterface_setFireRecallState(sys.io, FIRE_RECALL_NONE);
}

// "Disable Flr n" exists for floors 1..8: at floors 9 and 10 the codes 9 and 10 mean other functions.
TEST_F(DoorTest, DisableFloorHoldsOnlyAtFloorsOneToEight) {
    simulatedInstallationImposed = false;
    storeParam.floorNodeTable[14] = {9, 1, 7};
    storeParam.EXINCtrl[1] = 9;  // "Disable Call/Fl"
    setInput(IN_CTRL_EXTRA_1, 1);
    carFloor = 9;
    open(RIGHT, 3);
    EXPECT_TRUE(ElevatorControl_isInDoorOpenRelayRight(ec()));
    ASSERT_TRUE(waitFor([this] { return rightClosed(); }, 100));
    carFloor = 2;
    storeParam.EXINCtrl[1] = 2;  // "Disable Flr 2"
    open(RIGHT, 3);
    EXPECT_FALSE(ElevatorControl_isInDoorOpenRelayRight(ec()));
    storeParam.floorNodeTable[14] = {};
    storeParam.EXINCtrl[1] = 0;
}

// The bridging test on the 11th opening switches the overbridge relay on and forces the open door's contact
// closed; the relay's answer (contact 17 made) ends it, and exactly the forced contact gets its old value
// back, whatever the type of the other door.
TEST_F(DoorTest, TheBridgingTestRestoresExactlyTheContactsItForced) {
    for (int8_t rightType : {int8_t{1}, int8_t{4}}) {
        SCOPED_TRACE(static_cast<int>(rightType));
        installDoors(rightType, 1);
        storeParam.EXINCtrl[1] = INFN_UCM_RELAY_SUPV;
        ec()->doorOpenCount = 10;
        host.ClearRecords();
        ASSERT_TRUE(car_doors::openDoor(sys, LEFT));
        fw.runUntilIdle();
        const std::vector<CHeadlessHost::COutputWrite> writes = host.OutputWrites();
        const auto wrote = [&writes](int32_t value) {
            for (const auto& w : writes)
                if (w.point == OUT_OVERBRIDGE_RELAY && w.value == value) return true;
            return false;
        };
        EXPECT_TRUE(wrote(1));
        EXPECT_TRUE(wrote(0));
        EXPECT_EQ(host.Output(OUT_OVERBRIDGE_RELAY), 0);
        EXPECT_EQ(ec()->doorBridge_subState, ElevatorControl_BridgeIdle);
        EXPECT_EQ(ec()->doorBridgeActive, 0u);
        EXPECT_EQ(host.Input(IN_CAR_DOOR_SEC_CLOSED), 0);  // the left door is still open
        EXPECT_EQ(ec()->doorOpenCount, 1);
        ASSERT_TRUE(waitFor([this] { return leftClosed(); }, 100));
        EXPECT_EQ(host.Input(IN_CAR_DOOR_SEC_CLOSED), 1);
    }
}

// A door closed while the test runs: the contact the test forced is not put back under the closed door. A
// hand holds the left contact open, so the relay's answer does not come and the test ends on its timeout.
TEST_F(DoorTest, TheBridgingTestLeavesTheContactOfADoorThatClosedMeanwhile) {
    installDoors(1, 1);
    storeParam.EXINCtrl[1] = INFN_UCM_RELAY_SUPV;
    ec()->doorOpenCount = 10;
    setInput(IN_CAR_DOOR_SEC_CLOSED, 0);
    open(RIGHT, 3);
    ASSERT_TRUE(waitFor([this] { return ec()->doorBridge_subState == ElevatorControl_DoorBridging; }, 40));
    EXPECT_EQ(host.Input(IN_CAR_DOOR_MAIN_CLOSED), 1);  // forced
    send(evCloseCarDoors_create());
    ASSERT_TRUE(waitFor([this] { return ec()->doorBridge_subState == ElevatorControl_BridgeIdle; }, 60));
    EXPECT_EQ(host.Input(IN_CAR_DOOR_MAIN_CLOSED), 1);
    setInput(IN_CAR_DOOR_SEC_CLOSED, 1);
    // Nothing finds the right door open: it stays closed.
    EXPECT_FALSE(waitFor([this] { return !rightClosed() || host.Input(IN_CAR_DOOR_MAIN_CLOSED) != 1; }, 100));
    EXPECT_EQ(host.Input(IN_CAR_DOOR_SEC_CLOSED), 1);
}

// A close ordered while the bridging test holds the open door's contact closed: the door closes under its close
// relay (status 3, not counted closed, so no travel starts) and reaches closed only once its leaf has closed and
// the test has ended, also when its closing run is shorter than the test. A hand holding the left contact open
// keeps the relay's answer away, so the test lasts until its timeout; otherwise the test ends at once on the
// answer, and the closed reports the forced contact queued come after that.
TEST_F(DoorTest, ADoorClosedDuringTheBridgingTestCountsClosedOnlyByItsLeaf) {
    struct Row {
        const char* name;
        int32_t side;
        uint8_t runTime;  // s
        bool leftContactHeld;
    };
    const Row rows[] = {
        {"right door, test to its timeout", RIGHT, 15, true},
        {"right door, closing run shorter than the test", RIGHT, 2, true},
        {"right door, the relay answers", RIGHT, 15, false},
        {"left door, the relay answers", LEFT, 15, false},
    };
    const CarDoorSimulator* leaves = ElevatorSystem_getCarDoorSimulator(sys.system);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        installDoors(1, 1);
        storeParam.EXINCtrl[1] = INFN_UCM_RELAY_SUPV;
        storeParam.drRnTm = row.runTime;
        ec()->doorOpenCount = 0;
        ASSERT_TRUE(car_doors::openDoor(sys, row.side));
        fw.runUntilIdle();
        const bool right = row.side == RIGHT;
        if (row.leftContactHeld) setInput(IN_CAR_DOOR_SEC_CLOSED, 0);
        const auto status = [&] { return right ? ec()->doorStatusR : ec()->doorStatusL; };
        const auto countsClosed = [&] { return (right ? ec()->doorRightClosed : ec()->doorLeftClosed) == 1; };
        const auto closed = [&] { return right ? rightClosed() : leftClosed(); };
        {
            const CEntryLock lock(sys.entry);
            dispatchNow(evStartDoorBridging_create());

            ASSERT_EQ(ec()->doorBridgeActive, 1u);
            ASSERT_EQ(host.Input(right ? IN_CAR_DOOR_MAIN_CLOSED : IN_CAR_DOOR_SEC_CLOSED), 1);  // forced
            dispatchNow(evCloseCarDoors_create());
        }
        int ticks = 0;
        for (; !closed() && ticks < 150; ++ticks) {
            ASSERT_EQ(status(), DOOR_STATUS_CLOSE_RELAY) << "tick " << ticks;
            ASSERT_FALSE(countsClosed()) << "tick " << ticks;
            fw.tick();
        }
        ASSERT_TRUE(closed());
        EXPECT_EQ(CarDoorSimulator_carDoorContact(leaves, row.side), 1) << "closed at tick " << ticks;
        EXPECT_EQ(ec()->doorBridge_subState, ElevatorControl_BridgeIdle) << "closed at tick " << ticks;
        EXPECT_EQ(host.Output(OUT_OVERBRIDGE_RELAY), 0);
        EXPECT_EQ(status(), DOOR_STATUS_CLOSED);
        EXPECT_TRUE(countsClosed());
        if (row.leftContactHeld) setInput(IN_CAR_DOOR_SEC_CLOSED, 1);
    }
}

// --- turn door and door buttons ---

using Sent = std::vector<std::string>;

// The car call buttons: a call for another floor, the only door side of a floor, and the own floor.
TEST_F(DoorTest, CarCallButtonsBecomeCallsOrOpenings) {
    struct Row {
        const char* name;
        int32_t button;
        uint32_t zone;
        int8_t rule;
        Sent expected;
    };
    const std::vector<Row> rows = {
        {"main side, floor 4", ELEVATORCONTROL_CALL_BUTTON_MAIN + 3, CAR_ZONE_INFLOOR, 0, {"evCarCall(4,1)"}},
        {"main side, floor 3 has only the second side",
         ELEVATORCONTROL_CALL_BUTTON_MAIN + 2,
         CAR_ZONE_INFLOOR,
         0,
         {"evCarCall(3,0)"}},
        {"second side, floor 1 has only the main side",
         ELEVATORCONTROL_CALL_BUTTON_SEC,
         CAR_ZONE_INFLOOR,
         0,
         {"evCarCall(1,1)"}},
        {"own floor, level, rule 0",
         ELEVATORCONTROL_CALL_BUTTON_SEC + 1,
         CAR_ZONE_INFLOOR,
         0,
         {"evOpenDoor(0,1)", "evCloseSwingDoorSide2"}},
        {"own floor, level, rule 2",
         ELEVATORCONTROL_CALL_BUTTON_MAIN + 1,
         CAR_ZONE_INFLOOR,
         2,
         {"evOpenDoor(2,1)", "evCloseSwingDoorSide1"}},
        {"own floor, outside the door zone",
         ELEVATORCONTROL_CALL_BUTTON_MAIN + 1,
         CAR_ZONE_OVER,
         0,
         {"evCarCall(2,1)"}},
        {"own floor, off level, swing door closed",
         ELEVATORCONTROL_CALL_BUTTON_MAIN + 1,
         CAR_ZONE_INUNDER,
         0,
         {"evCarCall(2,1)", "evCloseSwingDoorSide1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        carZone = row.zone;
        storeParam.DrSelctv = row.rule;
        EXPECT_EQ(sentFor(evCarButton_create(row.button, 1)), row.expected);
        EXPECT_EQ(ec()->carButtonId, row.button);
        sentFor(evCarButton_create(row.button, 0));
        EXPECT_EQ(ec()->carButtonId, 0);
    }
    storeParam.DrSelctv = 0;
    // Off level with the landing door open: the door re-opens (reason 4) instead.
    carZone = CAR_ZONE_INUNDER;
    ec()->doorClosed = 0;
    EXPECT_EQ(sentFor(evCarButton_create(ELEVATORCONTROL_CALL_BUTTON_MAIN + 1, 1)),
              (Sent{"evOpenDoor(1,4)", "evCloseSwingDoorSide1"}));
    ec()->doorClosed = 1;
}

// A floor without a door takes no call: nothing is sent, so nothing is acknowledged or lit.
TEST_F(DoorTest, ACallForAFloorWithoutADoorIsRefused) {
    floorDoorSides[6] = DOOR_SIDE_NONE;
    EXPECT_EQ(sentFor(evCarButton_create(ELEVATORCONTROL_CALL_BUTTON_MAIN + 5, 1)), Sent{});
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(6, RIGHT)), 0);
}

// Selective rule 1 opens the own-floor door only while the other door is closed; a closed door whose relay
// was released counts as closed.
TEST_F(DoorTest, SelectiveRuleOneCountsAReleasedDoorAsClosed) {
    storeParam.DrSelctv = 1;
    storeParam.RelDrL = 1;
    ASSERT_TRUE(waitFor([this] { return ElevatorControl_isInIdleDoorClosedLeft(ec()); }, 31));
    EXPECT_EQ(sentFor(evCarButton_create(ELEVATORCONTROL_CALL_BUTTON_MAIN + 1, 1)),
              (Sent{"evOpenDoor(1,1)", "evCloseSwingDoorSide1"}));
    EXPECT_TRUE(waitFor([this] { return rightOpen(); }, 30));
    storeParam.DrSelctv = 0;
}

TEST_F(DoorTest, DoorButtons) {
    struct Row {
        const char* name;
        int32_t button;
        int32_t value;
        Sent expected;
    };
    const std::vector<Row> rows = {
        {"main open", IN_DOOR_OPEN_MAIN, 1, {"evOpenDoor(1,3)", "evOpenSwingDoor(1,3)"}},
        {"second open", IN_DOOR_OPEN_SEC, 1, {"evOpenDoor(0,3)", "evOpenSwingDoor(0,3)"}},
        {"main close, doors closed", IN_DOOR_CLOSE_MAIN, 1, {"evCloseSwingDoorSide1"}},
        {"second close, doors closed", IN_DOOR_CLOSE_SEC, 1, {"evCloseSwingDoorSide2"}},
        {"an unknown button", 76, 1, {}},
        {"a release", IN_DOOR_OPEN_MAIN, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sentFor(evDoorButton_create(row.button, row.value)), row.expected);
        EXPECT_EQ(ec()->doorButtonId, row.button);
        fw.tick(100);
    }
    // Nothing while the car moves.
    carDirection = CAR_DIRECTION_UP;
    EXPECT_EQ(sentFor(evDoorButton_create(IN_DOOR_OPEN_MAIN, 1)), Sent{});
    carDirection = CAR_DIRECTION_STANDING;
    // One cabin I/O board: the main-side buttons act on both sides.
    storeParam.CabIOPr = 1;
    EXPECT_EQ(sentFor(evDoorButton_create(IN_DOOR_OPEN_MAIN, 1)),
              (Sent{"evOpenDoor(1,3)", "evOpenSwingDoor(1,3)", "evDoorButton(74,1)"}));
    storeParam.CabIOPr = 2;
}

// The open-button option: on a two-sided floor the button closes only its own side's swing door, on any
// other floor both; then the open times restart.
TEST_F(DoorTest, TheOpenButtonShortensTheOpenTimeOfItsSideOrOfBoth) {
    storeParam.ClseDrOpn = 1;
    struct Row {
        const char* name;
        int8_t floor;
        int32_t button;
        Sent expected;
    };
    const std::vector<Row> rows = {
        {"main open, two-sided floor",
         2,
         IN_DOOR_OPEN_MAIN,
         {"evOpenDoor(1,3)", "evCloseSwingDoorSide1", "evRestartDoorOpenTime", "evOpenSwingDoor(1,3)"}},
        {"second open, two-sided floor",
         2,
         IN_DOOR_OPEN_SEC,
         {"evOpenDoor(0,3)", "evCloseSwingDoorSide2", "evRestartDoorOpenTime", "evOpenSwingDoor(0,3)"}},
        {"main open, one-sided floor",
         1,
         IN_DOOR_OPEN_MAIN,
         {"evOpenDoor(1,3)", "evCloseSwingDoorSide1", "evCloseSwingDoorSide2", "evRestartDoorOpenTime",
          "evOpenSwingDoor(1,3)"}},
        {"second open, one-sided floor",
         1,
         IN_DOOR_OPEN_SEC,
         {"evOpenDoor(0,3)", "evCloseSwingDoorSide1", "evCloseSwingDoorSide2", "evRestartDoorOpenTime",
          "evOpenSwingDoor(0,3)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        carFloor = row.floor;
        EXPECT_EQ(sentFor(evDoorButton_create(row.button, 1)), row.expected);
        fw.tick(100);
    }
    storeParam.ClseDrOpn = 0;
}

// In fireman service a released call button re-opens a door that is not closed yet and cancels the calls;
// with both doors closed the call stays.
TEST_F(DoorTest, AReleasedCallButtonInFiremanServiceCancelsOnlyWhileADoorIsOpen) {
    const int32_t button = ELEVATORCONTROL_CALL_BUTTON_MAIN + 3;
    const auto openings = [this](void* event) {
        Sent sent = sentFor(event);
        std::erase_if(sent, [](const std::string& e) { return e.rfind("evOpenDoor", 0) != 0; });
        return sent;
    };
    ElevatorControl_setCarCall(ec(), 4, RIGHT);
    sys.io->firemanState = FIREMAN_V1;
    EXPECT_EQ(openings(evCarButton_create(button, 0)), Sent{});
    EXPECT_EQ(ec()->carCallR[4], 1);
    sys.io->firemanState = FIREMAN_NONE;
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    sys.io->firemanState = FIREMAN_V1;
    EXPECT_EQ(openings(evCarButton_create(button, 0)), Sent{"evOpenDoor(1,8)"});
    EXPECT_EQ(ec()->carCallR[4], 0);
    sys.io->firemanState = FIREMAN_NONE;
}

// The right door's trace texts: its open state, and the close attempt that announces the close only in
// normal service.
TEST_F(DoorTest, TheRightDoorTracesItsOpenStateAndItsCloseAttempts) {
    const auto count = [this](const std::string& text) {
        const std::vector<std::string> lines = host.DebugLines();
        return std::count(lines.begin(), lines.end(), text);
    };
    host.ClearRecords();
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    EXPECT_EQ(count("\xD6ppend\xF6rrstateR"), 1);
    ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 80));
    EXPECT_EQ(count("Skickar evCloseDoorRight"), 1);
    EXPECT_EQ(count("F\xF6rs\xF6ker st\xE4nga sida 1"), 1);
    ASSERT_TRUE(waitFor([this] { return rightClosed(); }, 40));
    // Fire recall: the close attempt closes without the announcement.
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    sys.io->fireRecallState = FIRE_RECALL_RUNNING;
    host.ClearRecords();
    ASSERT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 80));
    EXPECT_EQ(count("Skickar evCloseDoorRight"), 0);
    EXPECT_EQ(count("F\xF6rs\xF6ker st\xE4nga sida 1"), 1);
    sys.io->fireRecallState = FIRE_RECALL_NONE;
}

// With drTmCls 0 a close button sets the open time of an open door to 0: it closes at once.
TEST_F(DoorTest, TheCloseButtonClosesAnOpenDoorAtOnce) {
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    send(evDoorButton_create(IN_DOOR_CLOSE_MAIN, 1));
    EXPECT_EQ(ec()->rightDoorOpenTime, 0);
    EXPECT_TRUE(waitFor([this] { return ec()->doorStatusR == 3; }, 2));
}

// In fire service the door buttons ask with reason 8; reason 12 (fire recall on its way) never opens.
TEST_F(DoorTest, DoorButtonsInFireService) {
    sys.io->firemanState = FIREMAN_ON_THE_WAY;
    EXPECT_EQ(sentFor(evDoorButton_create(IN_DOOR_OPEN_MAIN, 1)), (Sent{"evOpenDoor(1,8)", "evOpenSwingDoor(1,8)"}));
    // Released before the door is open: the doors close again.
    EXPECT_EQ(sentFor(evDoorButton_create(IN_DOOR_OPEN_MAIN, 0)), Sent{"evCloseCarDoors"});
    sys.io->firemanState = FIREMAN_NONE;
    open(RIGHT, 12);
    EXPECT_FALSE(ElevatorControl_isInDoorOpenRelayRight(ec()));
}

// --- swing landing doors ---

// A swing door (type 2) is released by "Swg door rel" and its floor relay for its open time.
TEST_F(DoorTest, TheSwingDoorOperatorReleasesForTheOpenTime) {
    installDoors(DOOR_TYPE_SWING, 1);
    storeParam.EXOUTCtr[1] = OUTFN_SWG_DOOR_REL;
    storeParam.EXOUTCtr[2] = OUTFN_SWG_RELAY1_1 + 1;  // "Swg.relay2:1", the car floor's relay
    storeParam.SwgDrTmOpn = 2;
    ChangeRecorder release({
        {"release", [this] { return host.Output(OUT_CTRL_EXTRA_BASE + 1); }},
        {"floor relay", [this] { return host.Output(OUT_CTRL_EXTRA_BASE + 2); }},
    });
    send(evOpenSwingDoor_create(RIGHT, 3));
    const std::vector<ValueChange> expected = {
        {0, "release", 1},
        {0, "floor relay", 1},
        // 500 ms opening, 2 s open, then the close attempt ends the release.
        {25, "release", 0},
        {25, "floor relay", 0},
    };
    EXPECT_EQ(release.run(fw, 40), expected);
    EXPECT_EQ(ec()->swingSide1_subState, ElevatorControl_SwingIdleSide1);
    // A close request ends the release before its time; a floor without the side refuses it.
    send(evOpenSwingDoor_create(RIGHT, 3));
    fw.tick(6);
    send(evCloseSwingDoorSide1_create());
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
    carFloor = 3;
    send(evOpenSwingDoor_create(RIGHT, 3));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
}

// Type 4: the swing door opens first and its opening opens the car door (reason 11, 3 s).
// Type 5: the car door opens first; the swing-door request waits in its latch until the car door is open.
TEST_F(DoorTest, SwingDoorsWithCarDoorsOpenInTheirOrder) {
    installDoors(DOOR_TYPE_SWING_CAR_DOOR, 1);
    storeParam.EXOUTCtr[1] = OUTFN_SWG_DOOR_REL;
    send(evOpenSwingDoor_create(RIGHT, 3));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    EXPECT_TRUE(ElevatorControl_isInDoorOpenRelayRight(ec()));
    EXPECT_EQ(ec()->rightDoorOpenReason, 11);
    EXPECT_EQ(ec()->rightDoorOpenTime, 3000);
    ASSERT_TRUE(
        waitFor([this] { return ec()->swingSide1_subState == ElevatorControl_SwingIdleSide1 && rightClosed(); }, 300));

    storeParam.DrR = DOOR_TYPE_SWING_CAR_DOOR_EXT;
    send(evOpenSwingDoor_create(RIGHT, 3));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
    open(RIGHT, 3);
    ASSERT_TRUE(waitFor([this] { return rightOpen(); }, 30));
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
}

// --- operations ---

TEST_F(DoorTest, DoorStatusAsOtherPartsSeeIt) {
    ASSERT_TRUE(car_doors::openDoor(sys, RIGHT));
    EXPECT_EQ(ElevatorControl_getDoorStatusR(ec()), 2);
    EXPECT_TRUE(ElevatorControl_isAnyDoorOpen(ec()));
    carNodeActive = 0;
    EXPECT_EQ(ElevatorControl_getDoorStatusR(ec()), 0);
    carNodeActive = 1;
    EXPECT_EQ(ElevatorControl_mayOpenDoor(ec(), LEFT), 1);
    storeParam.DrSelctv = 1;
    EXPECT_EQ(ElevatorControl_mayOpenDoor(ec(), LEFT), 0);  // the right door is not closed
    storeParam.DrSelctv = 0;
    carZone = CAR_ZONE_OVER;
    EXPECT_EQ(ElevatorControl_mayOpenDoor(ec(), RIGHT), 0);
    carZone = CAR_ZONE_INUNDER;
    EXPECT_EQ(ElevatorControl_mayOpenDoor(ec(), RIGHT), 1);  // this door is not closed
    EXPECT_EQ(ElevatorControl_mayOpenDoor(ec(), 2), 0);
    carZone = CAR_ZONE_INFLOOR;
    // The call button being handled is pressed again; none after its release.
    ec()->carButtonId = 58;
    {
        const CEntryLock lock(sys.entry);
        ElevatorControl_resendStoredCall(ec());
        EXPECT_EQ(queuedForCarControl(), Sent{"evCarButton(58,1)"});
    }
    fw.runUntilIdle();
    sentFor(evCarButton_create(58, 0));
    {
        const CEntryLock lock(sys.entry);
        ElevatorControl_resendStoredCall(ec());
        EXPECT_EQ(queuedForCarControl(), Sent{});
    }
}

}  // namespace
