// Group service and landing-call acceptance: in and out of service, what leaving service does with the calls,
// and how each landing-call press is accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller/car/ElevatorControlStates.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/tests/GroupControlFixture.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "host/core/WireRecord.h"
#include "host/core/WireRecord.h"

namespace {

constexpr int32_t MAIN = DOOR_SIDE_MAIN;
constexpr int32_t SECONDARY = DOOR_SIDE_SECONDARY;

class GroupControlServiceTest : public GroupControlFixture {
protected:
    void SetUp() override {
        GroupControlFixture::SetUp();
        installFloors(6, {3});
        storeParam.ctrlstm = 1;
        storeParam.locFlr = 0;
        storeParam.EntrFlr = 0;
        fullLoad = 0;
        groupMode = 0;
        carFloor = 1;
        carZone = CAR_ZONE_INFLOOR;
        carDirection = CAR_DIRECTION_STANDING;
    }
    void sendToGroup(void* event) {
        controller::send(gc(), event);
        fw.runUntilIdle();
    }
    void enable() { sendToGroup(evElevatorEnable_create()); }
    void landing(int floor, int side, int dir, int value = 1) {
        sendToGroup(evLandingCall_create(static_cast<uint8_t>(floor), side, dir, value));
    }
    void groupLanding(int floor, int side, int dir, int value = 1) {
        sendToGroup(evGroupLandingCall_create(static_cast<uint8_t>(floor), side, dir, value));
    }
};

TEST_F(GroupControlServiceTest, StartsOutOfServiceAndStoresNoCallsThere) {
    GroupControl* g = gc();
    EXPECT_TRUE(GroupControl_isInElevatorDisable(g));
    EXPECT_EQ(g->groupService_active, GroupControl_DisabledWaiting);
    landing(4, MAIN, GROUPCONTROL_DIR_OWN_UP);
    groupLanding(5, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->callStateUpMain[4], 0);
    EXPECT_EQ(g->groupRequestUpMain[5], 0);
    EXPECT_EQ(g->callFloor, 5);  // the fire-floor check sees the last call
    enable();
    EXPECT_TRUE(GroupControl_isInElevatorEnable(g));
    EXPECT_EQ(g->landingCalls_active, GroupControl_LandingCallIdle);
    EXPECT_EQ(g->lampTest_active, GroupControl_OutputsNormal);
    EXPECT_EQ(g->landingArrows_active, GroupControl_ArrowsShown);
    sendToGroup(evElevatorEnable_create());  // ignored while in service
    EXPECT_TRUE(GroupControl_isInElevatorEnable(g));
}

TEST_F(GroupControlServiceTest, LeavingServiceHandsTheGivenCallsBackToTheGroup) {
    GroupControl* g = gc();
    enable();
    g->elevator2Status = 1;  // a peer is in the group
    g->callStateUpMain[4] = GROUPCONTROL_CALL_GIVEN;
    g->callStateDownMain[5] = GROUPCONTROL_CALL_HERE;
    host.ClearRecords();
    holdOutOfService();
    sendToGroup(evElevatorDisable_create());
    EXPECT_TRUE(GroupControl_isInElevatorDisable(g));
    ASSERT_FALSE(host.GroupMessages().empty());
    const CGroupMessage record = host.GroupMessages().front();
    EXPECT_EQ(record[1], 0);        // out of group service
    EXPECT_EQ(record[9], 1u << 3);  // floor 4 is an open request again
    EXPECT_EQ(record[13], 0);       // and no longer given to this elevator
    EXPECT_EQ(g->callStateUpMain[4], 0);
    EXPECT_EQ(g->callStateDownMain[5], 0);
    EXPECT_EQ(g->groupRequestUpMain[4], 0);
}

TEST_F(GroupControlServiceTest, WithoutPeersLeavingServicePutsEveryCallLampOut) {
    enable();
    IoInterface_setFloorLamp(sys.io, 6, MAIN, IO_LAMP_ACK_UP, 1);  // no call stored there
    holdOutOfService();
    sendToGroup(evElevatorDisable_create());
    EXPECT_EQ(ackUpLamp(6, MAIN), 0);
    // Every stop out of service clears again.
    gc()->callStateUpMain[2] = GROUPCONTROL_CALL_HERE;
    sendToGroup(evCarStopped_create());
    EXPECT_EQ(gc()->callStateUpMain[2], 0);
    EXPECT_TRUE(GroupControl_isInElevatorDisable(gc()));
}

// Without peers in service, the lamps the other elevators show go out only for the calls stored here: a copy
// that starts while the group serves a call it does not know must not put that call's lamp out.
TEST_F(GroupControlServiceTest, WithoutPeersLeavingServicePutsOutOnlyTheGroupLampsOfCallsStoredHere) {
    enable();
    GroupControl* g = gc();
    g->groupRequestDownMain[4] = 1;
    g->callStateUpMain[2] = GROUPCONTROL_CALL_GIVEN;
    host.ClearRecords();
    holdOutOfService();
    sendToGroup(evElevatorDisable_create());
    std::vector<uint32_t> postedOff;
    for (const CHeadlessHost::CSentRecord& r : host.SentRecords()) {
        if (r.record.message == HostWire::WM_PEER_SET_OUTPUT && r.record.lParam == 0)
            postedOff.push_back(r.record.wParam);
    }
    const auto posted = [&](uint32_t point) { return std::count(postedOff.begin(), postedOff.end(), point) > 0; };
    EXPECT_TRUE(posted(OUT_ACK_DOWN_NODE + 2 * nodeOf(4, MAIN)));
    EXPECT_TRUE(posted(OUT_ACK_UP_NODE + 2 * nodeOf(2, MAIN)));
    EXPECT_FALSE(posted(OUT_ACK_DOWN_NODE + 2 * nodeOf(5, MAIN)));
    EXPECT_FALSE(posted(OUT_ACK_UP_NODE + 2 * nodeOf(3, SECONDARY)));
}

// Out of service a landing call opens the door only where the car stands in the door zone at the floor of
// the special service; every stop repeats the whole entry, telling car control and IoInterface again.
TEST_F(GroupControlServiceTest, OutOfServiceACallOpensTheDoorOnlyAtTheFireServiceFloor) {
    ASSERT_TRUE(GroupControl_isInElevatorDisable(gc()));
    sys.io->firemanState = FIREMAN_ON_THE_WAY;
    sys.io->firemanFloor = 3;
    storeParam.kpRDrOpFi = 2;
    storeParam.kpLDrOpFi = 2;
    carFloor = 3;
    struct Row {
        const char* what;
        int floor, side;
        uint32_t zone;
        const char* opens;  // nullptr: nothing is sent
    };
    const Row rows[] = {
        {"main side at the floor", 3, MAIN, CAR_ZONE_INFLOOR, "EC evOpenDoor(1,2)"},
        {"secondary side at the floor", 3, SECONDARY, CAR_ZONE_INUNDER, "EC evOpenDoor(0,2)"},
        {"another floor", 4, MAIN, CAR_ZONE_INFLOOR, nullptr},
        {"outside the door zone", 3, MAIN, CAR_ZONE_OVER, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        carZone = row.zone;
        const std::vector<std::string> sent =
            consume(evLandingCall_create(static_cast<uint8_t>(row.floor), row.side, GROUPCONTROL_DIR_OWN_UP, 1));
        EXPECT_EQ(sent, row.opens ? std::vector<std::string>{row.opens} : std::vector<std::string>{});
        EXPECT_EQ(gc()->callStateUpMain[row.floor], 0);
    }
    storeParam.kpLDrOpFi = 0;
    carZone = CAR_ZONE_INFLOOR;
    EXPECT_TRUE(consume(evLandingCall_create(3, SECONDARY, GROUPCONTROL_DIR_OWN_UP, 1)).empty());
    sys.io->firemanState = FIREMAN_NONE;
    const std::vector<std::string> stopped = consume(evCarStopped_create());
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), "EC evElevatorDisable"), stopped.end());
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), "Io evElevatorDisable"), stopped.end());
}

// During the emergency-stop call block leaving service keeps the calls and their lamps.
TEST_F(GroupControlServiceTest, LeavingServiceInTheEmergencyStopCallBlockKeepsTheCalls) {
    enable();
    sendToGroup(evRegisterCall_create(5, MAIN, GROUPCONTROL_DIR_OWN_UP));
    ASSERT_EQ(ackUpLamp(5, MAIN), 1);
    const int32_t registration = ec()->callRegistration_subState;
    ec()->callRegistration_subState = ElevatorControl_EmStopBlockCall;
    consume(evElevatorDisable_create());
    ec()->callRegistration_subState = registration;
    EXPECT_TRUE(GroupControl_isInElevatorDisable(gc()));
    EXPECT_EQ(gc()->callStateUpMain[5], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(ackUpLamp(5, MAIN), 1);
}

TEST_F(GroupControlServiceTest, LocalCallsAreRegisteredUnlessTheCarStandsThere) {
    GroupControl* g = gc();
    enable();
    landing(4, MAIN, GROUPCONTROL_DIR_OWN_UP);
    EXPECT_EQ(g->callStateUpMain[4], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->landingCalls_active, GroupControl_LandingCallIdle);
    landing(5, MAIN, GROUPCONTROL_DIR_KEY_SWITCH);  // a key-switch call is a down call
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_HERE);
    landing(0, MAIN, GROUPCONTROL_DIR_OWN_UP);  // no floor: not taken
    EXPECT_EQ(g->callFloor, 5);
    landing(4, MAIN, GROUPCONTROL_DIR_OWN_UP, 0);  // released
    EXPECT_EQ(g->landingCalls_active, GroupControl_LandingCallIdle);
    // The car stands at the floor but car control does not let the door open (selective doors, the main
    // door is not closed): the call is registered.
    const int8_t selective = storeParam.DrSelctv;
    storeParam.DrSelctv = 1;
    ec()->doorRightClosed = 0;
    carFloor = 3;
    landing(3, SECONDARY, GROUPCONTROL_DIR_OWN_UP);
    storeParam.DrSelctv = selective;
    EXPECT_EQ(g->callStateUpSecondary[3], GROUPCONTROL_CALL_HERE);
}

// "Disable Flr n" exists for floors 1..8 only: at floors 9 and 10 the input functions with those codes are
// other functions and refuse no call. A key-switch call passes the disable inputs as a down call.
TEST_F(GroupControlServiceTest, DisableFloorInputsCoverFloorsOneToEight) {
    GroupControl* g = gc();
    installFloors(10);
    enable();
    storeParam.EXINCtrl[1] = INFN_DISABLE_FLR_3;
    host.Image().SetInput(1, IO_CTRL_EXTRA_INPUT_TERMINALS[0], 1);
    landing(3, MAIN, GROUPCONTROL_DIR_OWN_UP);
    EXPECT_EQ(g->callStateUpMain[3], GROUPCONTROL_CALL_NONE);
    landing(3, MAIN, GROUPCONTROL_DIR_KEY_SWITCH);
    EXPECT_EQ(g->callStateDownMain[3], GROUPCONTROL_CALL_HERE);
    storeParam.EXINCtrl[1] = INFN_DISABLE_CALL_FL;  // active, but at no floor node
    landing(9, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    EXPECT_EQ(g->callStateDownMain[9], GROUPCONTROL_CALL_HERE);
    storeParam.EXINCtrl[1] = INFN_NONE;
    host.Image().SetInput(1, IO_CTRL_EXTRA_INPUT_TERMINALS[0], 0);
}

// A lamp left lit with no call behind it (a peer's lamp record came in after the call's release) does not
// swallow the next press of its button: the press registers the call again, here and in the group.
TEST_F(GroupControlServiceTest, APressOfALitButtonRegistersTheCallOrLeavesItsLampToThePeerAtTheFloor) {
    GroupControl* g = gc();
    enable();
    IoInterface_setFloorLamp(sys.io, 4, MAIN, IO_LAMP_GROUP_ACK_UP, 1);
    IoInterface_setFloorLamp(sys.io, 5, MAIN, IO_LAMP_ACK_DOWN, 1);
    groupLanding(4, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->groupRequestUpMain[4], 1);
    landing(5, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(ackDownLamp(5, MAIN), 1);
    // A peer standing at the floor with its door open answers the press itself (it opens there, or registers
    // the call when it is leaving after all): the lamps stay as they are, here and at the other elevators,
    // for the peer's record may be older than its leaving and the call it registers must stay lit.
    g->elevator2Status = 1;
    g->elevator2Floor = 60;
    g->elevator2DoorStR = 2;
    IoInterface_setFloorLamp(sys.io, 6, MAIN, IO_LAMP_ACK_DOWN, 1);
    host.ClearRecords();
    groupLanding(6, MAIN, GROUPCONTROL_DIR_DOWN);
    EXPECT_EQ(g->groupRequestDownMain[6], 0);
    EXPECT_EQ(ackDownLamp(6, MAIN), 1);
    const auto groupLamp = static_cast<uint32_t>(OUT_ACK_DOWN_NODE + 2 * nodeOf(6, MAIN));
    bool postedOff = false;
    for (const CHeadlessHost::CSentRecord& r : host.SentRecords()) {
        postedOff = postedOff || (r.record.message == HostWire::WM_PEER_SET_OUTPUT && r.record.wParam == groupLamp &&
                                  r.record.lParam == 0);
    }
    EXPECT_FALSE(postedOff);
}

TEST_F(GroupControlServiceTest, GroupCallsGoToTheGroupOrAreTakenHere) {
    GroupControl* g = gc();
    enable();
    groupLanding(4, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->groupRequestUpMain[4], 1);
    EXPECT_EQ(g->callStateUpMain[4], 0);
    // A down call at floor 1 of the collective model is ignored.
    groupLanding(1, MAIN, GROUPCONTROL_DIR_DOWN);
    EXPECT_EQ(g->groupRequestDownMain[1], 0);
    // The solitary floor is served here alone.
    storeParam.locFlr = 5;
    groupLanding(5, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->callStateUpMain[5], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->groupRequestUpMain[5], 0);
    storeParam.locFlr = 1;  // a down call at floor 2 has only the solitary floor below
    groupLanding(2, MAIN, GROUPCONTROL_DIR_DOWN);
    EXPECT_EQ(g->callStateDownMain[2], GROUPCONTROL_CALL_HERE);
    storeParam.locFlr = 0;
    // A peer with PrioNo 0 standing at the floor with its door open takes the call.
    g->elevator2Status = 1;
    g->elevator2Floor = 60;
    g->elevator2DoorStR = 2;
    g->elevator2PrioNo = 0;
    groupLanding(6, MAIN, GROUPCONTROL_DIR_DOWN);
    EXPECT_EQ(g->groupRequestDownMain[6], 0);
    // Queue model without a running group: taken here.
    storeParam.ctrlstm = 0;
    groupLanding(3, SECONDARY, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->queueFloor[0], 3);
    groupLanding(6, MAIN, GROUPCONTROL_DIR_UP, 0);  // releases of group calls are not taken
    EXPECT_EQ(g->callFloor, 3);
}

// A group call accepted here while a door stands open lights "Gate Open"; its release puts it out.
TEST_F(GroupControlServiceTest, TheReleaseOfAGroupCallTakenHerePutsGateOpenOut) {
    enable();
    storeParam.ctrlstm = 0;  // no running group: the call is taken here
    storeParam.EXOUTCtr[1] = OUTFN_GATE_OPEN;
    carFloor = 1;
    ec()->doorClosed = 0;
    groupLanding(3, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    groupLanding(3, MAIN, GROUPCONTROL_DIR_UP, 0);
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
    storeParam.EXOUTCtr[1] = 0;
    ec()->doorClosed = 1;
}

// A press at the floor where the car stands in the door zone: the door opens, the call is registered here,
// it goes to the group, or nothing happens. Of two cars there the one with the smaller PrioNo opens; equal
// PrioNos let this car open on the secondary side only.
TEST_F(GroupControlServiceTest, PressWhereTheCarStandsOpensTheDoorOrRegisters) {
    enum Answer { OPENS, REGISTERS, TO_GROUP, NOTHING };
    constexpr int DOWN = GROUPCONTROL_DIR_DOWN;
    constexpr int UP = GROUPCONTROL_DIR_UP;
    struct Row {
        const char* what;
        bool group;
        int side, dir, next;
        uint32_t zone;
        int8_t doorType;
        uint32_t peerStatus, peerDoor;  // a peer at the floor: status 0 none; door byte of that side
        uint8_t peerPrio, ownPrio, grOpExt;
        Answer answer;
    };
    constexpr int NONE_D = ELEVATORCONTROL_DIR_NONE;
    constexpr int UP_D = ELEVATORCONTROL_DIR_UP;
    constexpr int DOWN_D = ELEVATORCONTROL_DIR_DOWN;
    const Row rows[] = {
        {"own call, no next direction", false, MAIN, GROUPCONTROL_DIR_OWN_UP, NONE_D, CAR_ZONE_INFLOOR, 1, 0, 0, 0, 1,
         0, OPENS},
        {"own down call, next up", false, MAIN, GROUPCONTROL_DIR_OWN_DOWN, UP_D, CAR_ZONE_INFLOOR, 1, 0, 0, 0, 1, 0,
         REGISTERS},
        {"own up call, next down", false, MAIN, GROUPCONTROL_DIR_OWN_UP, DOWN_D, CAR_ZONE_INFLOOR, 1, 0, 0, 0, 1, 0,
         REGISTERS},
        {"own call, swing door, level", false, MAIN, GROUPCONTROL_DIR_OWN_UP, NONE_D, CAR_ZONE_INFLOOR, 2, 0, 0, 0, 1,
         0, NOTHING},
        {"own call, swing door, below level", false, MAIN, GROUPCONTROL_DIR_OWN_UP, NONE_D, CAR_ZONE_INUNDER, 2, 0, 0,
         0, 1, 0, REGISTERS},
        {"group call, no peer", true, MAIN, UP, NONE_D, CAR_ZONE_INFLOOR, 1, 0, 0, 0, 1, 0, OPENS},
        {"peer with a higher PrioNo", true, MAIN, UP, NONE_D, CAR_ZONE_INFLOOR, 1, 1, 1, 3, 2, 0, OPENS},
        {"equal PrioNo, main side (elevator 1 below 2)", true, MAIN, UP, NONE_D, CAR_ZONE_INFLOOR, 1, 1, 1, 2, 2, 0,
         OPENS},
        {"equal PrioNo, secondary side", true, SECONDARY, UP, NONE_D, CAR_ZONE_INFLOOR, 1, 1, 1, 2, 2, 0, OPENS},
        {"peer PrioNo 0 with its door open", true, MAIN, UP, NONE_D, CAR_ZONE_INFLOOR, 1, 1, 2, 0, 1, 0, NOTHING},
        {"the same with group opening", true, MAIN, UP, NONE_D, CAR_ZONE_INFLOOR, 1, 1, 2, 0, 1, 1, OPENS},
        {"down call, next up, no peer", true, MAIN, DOWN, UP_D, CAR_ZONE_INFLOOR, 1, 0, 0, 0, 1, 0, TO_GROUP},
        {"down call, next up, peer there", true, MAIN, DOWN, UP_D, CAR_ZONE_INFLOOR, 1, 1, 1, 3, 1, 0, NOTHING},
        {"group call, swing door, level", true, MAIN, UP, NONE_D, CAR_ZONE_INFLOOR, 2, 0, 0, 0, 1, 0, NOTHING},
        {"group call, swing door, above level", true, MAIN, UP, NONE_D, CAR_ZONE_INOVER, 2, 0, 0, 0, 1, 0, TO_GROUP},
    };
    enable();
    GroupControl* g = gc();
    ElevatorControl* car = ec();
    carFloor = 4;
    simulatedInstallationImposed = false;  // the door types stay as the rows set them
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        groupMode = 1;
        storeParam.DrR = row.doorType;
        storeParam.DrL = row.doorType;
        storeParam.SwgDrOpCls = 0;
        storeParam.grOpExt = row.grOpExt;
        carZone = row.zone;
        ElevatorControl_setTravelling(car, 0);
        car->nextD = row.next;
        car->doorClosed = car->doorRightClosed = car->doorLeftClosed = 1;
        car->doorStatusR = car->doorStatusL = 0;
        g->elevator2Status = row.peerStatus;
        g->elevator2Floor = 40;
        g->elevator2DoorStR = g->elevator2DoorStL = row.peerDoor;
        g->elevator2PrioNo = row.peerPrio;
        g->elevator3Status = 0;
        g->ownPrioNo = g->sentPrioNo = row.ownPrio;
        void* press = row.group ? static_cast<void*>(evGroupLandingCall_create(4, row.side, row.dir, 1))
                                : static_cast<void*>(evLandingCall_create(4, row.side, row.dir, 1));
        const std::vector<std::string> sent = consume(press);
        const auto has = [&](const std::string& event) {
            return std::find(sent.begin(), sent.end(), event) != sent.end();
        };
        const std::string side = std::to_string(row.side);
        EXPECT_EQ(has("EC evOpenDoor(" + side + ",2)"), row.answer == OPENS);
        EXPECT_EQ(has("EC evOpenSwingDoor(" + side + ",2)"), row.answer == OPENS);
        EXPECT_EQ(has("Grp evRegisterCall"), row.answer == REGISTERS);
        EXPECT_EQ(has("Grp evRegisterGroupCall"), row.answer == TO_GROUP);
        GroupControl_clearCalls(g, GROUPCONTROL_CLEAR_ALL, GROUPCONTROL_DIR_EITHER);
    }
    simulatedInstallationImposed = true;
}

// Two cars at the floor with equal PrioNos (the arbitration leaves them, all 0 once one passed 250): on the
// main side exactly one opens for a group call there, the one with the smaller elevator number.
TEST_F(GroupControlServiceTest, OfCarsWithEqualPrioNosAtTheFloorTheSmallerNumberOpensOnTheMainSide) {
    struct Row {
        int32_t elevid;
        bool peerIsElevator2;  // the peer standing there: Elevator2 (the next number) or Elevator3
        bool opens;
    };
    const Row rows[] = {{1, true, true},   {1, false, true}, {2, true, true},
                        {2, false, false}, {3, true, false}, {3, false, false}};
    enable();
    GroupControl* g = gc();
    ElevatorControl* car = ec();
    carFloor = 4;
    groupMode = 1;
    ElevatorControl_setTravelling(car, 0);
    car->nextD = ELEVATORCONTROL_DIR_NONE;
    car->doorClosed = car->doorRightClosed = car->doorLeftClosed = 1;
    car->doorStatusR = car->doorStatusL = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("elevator " + std::to_string(row.elevid) +
                     (row.peerIsElevator2 ? ", its Elevator2" : ", its Elevator3"));
        storeParam.elevid = static_cast<int8_t>(row.elevid);
        for (const bool second : {true, false}) {
            const bool there = second == row.peerIsElevator2;
            (second ? g->elevator2Status : g->elevator3Status) = there ? GROUP_STATUS_IDLE_CLOSED : 0;
            (second ? g->elevator2Floor : g->elevator3Floor) = 40;
            (second ? g->elevator2DoorStR : g->elevator3DoorStR) = GROUP_DOOR_MAY_OPEN;
            (second ? g->elevator2PrioNo : g->elevator3PrioNo) = 0;
        }
        g->ownPrioNo = g->sentPrioNo = 0;
        const std::vector<std::string> sent = consume(evGroupLandingCall_create(4, MAIN, GROUPCONTROL_DIR_UP, 1));
        EXPECT_EQ(std::find(sent.begin(), sent.end(), "EC evOpenDoor(1,2)") != sent.end(), row.opens);
        GroupControl_clearCalls(g, GROUPCONTROL_CLEAR_ALL, GROUPCONTROL_DIR_EITHER);
    }
    storeParam.elevid = 1;
}

TEST_F(GroupControlServiceTest, ElevatorFourTakesNoGroupCalls) {
    GroupControl* g = gc();
    enable();
    storeParam.elevid = 4;
    groupLanding(4, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->groupRequestUpMain[4], 0);
    EXPECT_EQ(g->callStateUpMain[4], 0);
    landing(4, MAIN, GROUPCONTROL_DIR_OWN_UP);
    EXPECT_EQ(g->callStateUpMain[4], GROUPCONTROL_CALL_HERE);
    // The presses of another elevator's landing buttons do not reach it.
    const int node = nodeOf(5, MAIN);
    host.InjectPeerInput(2, static_cast<uint32_t>(IN_CALL_UP_NODE + node), 1);
    fw.runUntilIdle();
    EXPECT_EQ(g->callStateUpMain[5], 0);
    EXPECT_EQ(g->groupRequestUpMain[5], 0);
    storeParam.elevid = 1;
}

}  // namespace
