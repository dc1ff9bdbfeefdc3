// The group message and the group link: level codes, the record of a known state, the decoding of the peers'
// records with their checks, and the link's timing and loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/car/tests/GroupControlFixture.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/events/Events.h"
#include "host/core/WireRecord.h"

namespace {

using Record = std::array<uint8_t, GROUPCONTROL_MESSAGE_BYTES>;

class GroupControlGroupLinkTest : public GroupControlFixture {
protected:
    void SetUp() override {
        GroupControlFixture::SetUp();
        installFloors(6, {2});
        storeParam.ctrlstm = 1;
        storeParam.locFlr = 0;
        fullLoad = 0;
        carFloor = 2;
        carZone = CAR_ZONE_INFLOOR;
        carDirection = CAR_DIRECTION_STANDING;
    }
    void enable() {
        controller::send(gc(), evElevatorEnable_create());
        fw.runUntilIdle();
        ASSERT_TRUE(GroupControl_isInElevatorEnable(gc()));
    }
    Record build() {
        Record r{};
        GroupControl_buildGroupMessage(gc(), r.data());
        return r;
    }
    // A record of `sender` as the host delivers it.
    void inject(uint8_t sender, Record r) {
        r[0] = sender;
        host.InjectGroupMessage(CGroupMessage(r));
        fw.runUntilIdle();
    }
    // Links elevator 2: its first record establishes the link, the following ones are applied.
    void link(Record r) {
        inject(2, r);
        ASSERT_EQ(groupMode, 1);
    }
    // Elevators 2 and 3 idle at floor 1 with their doors closed; returns their record.
    Record linkIdlePeers() {
        Record idle{};
        idle[1] = GROUP_STATUS_IDLE_CLOSED;
        idle[2] = 10;
        inject(2, idle);
        inject(3, idle);
        fw.tick(2);
        return idle;
    }
    // This car's call of `floor` (up or down) stands open in the group on both sides, its group lamps lit.
    void openLitOnBothSides(int floor, bool up) {
        for (const int32_t side : {DOOR_SIDE_MAIN, DOOR_SIDE_SECONDARY}) {
            group_store::groupRequests(gc(), up, side)[floor] = 1;
            group_store::setLamp(gc(), floor, side, up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN, 1);
        }
    }
    // `record` announcing the call of `floor` heading `up` (or down) taken: its status heading that way, and
    // that floor's bit alone in SQup or SQdw.
    static Record announcesTaken(Record record, bool up, int floor) {
        record[1] = up ? GROUP_STATUS_UP : GROUP_STATUS_DOWN;
        record[up ? 13 : 14] = static_cast<uint8_t>(1u << (floor - 1));
        return record;
    }
    // This car's open down request of `floor` goes to elevator 2, which announces it taken with `status`.
    // Returns that record.
    Record peerTookDownCall(int floor, uint8_t status) {
        const Record idle = linkIdlePeers();
        gc()->groupRequestDownMain[floor] = 1;
        Record took = idle;
        took[1] = status;
        took[14] = static_cast<uint8_t>(1u << (floor - 1));  // SQdw
        fw.tick(2);
        inject(2, took);
        return took;
    }
    // This car stands at `floor` with its main door open (door states are reported only while the car node
    // answers), or with it closed and no direction.
    void standOpenAt(int floor) {
        carFloor = static_cast<int8_t>(floor);
        carNodeActive = 1;
        ec()->doorStatusR = DOOR_STATUS_OPEN;
        ec()->doorClosed = 0;
    }
    void standClosedAt(int floor) {
        carFloor = static_cast<int8_t>(floor);
        ec()->nextD = ELEVATORCONTROL_DIR_NONE;
        ec()->doorStatusR = DOOR_STATUS_CLOSED;
        ec()->doorClosed = 1;
    }
    // Elevator 2 answers every 150 ms with `second`; elevator 3 stays silent until its link is lost.
    void loseElevator3(const Record& second) {
        for (int tick = 0; tick < 70 && gc()->elevator3Status != 0; ++tick) {
            fw.tick();
            if (tick % 2 == 1) inject(2, second);
        }
        ASSERT_EQ(gc()->elevator3Status, 0u);
    }
    // The call of `floor` stands in the group again on the main side only: the secondary side, which nobody
    // pressed, gets no request, no call and no lamp.
    void expectOpenOnMainOnly(int floor, bool up) {
        GroupControl* g = gc();
        EXPECT_TRUE(group_store::groupRequests(g, up, DOOR_SIDE_MAIN)[floor] == 1 ||
                    group_store::callStates(g, up, DOOR_SIDE_MAIN)[floor] >= GROUPCONTROL_CALL_GIVEN);
        EXPECT_EQ(group_store::groupRequests(g, up, DOOR_SIDE_SECONDARY)[floor], 0);
        EXPECT_EQ(group_store::callStates(g, up, DOOR_SIDE_SECONDARY)[floor], GROUPCONTROL_CALL_NONE);
        EXPECT_EQ(g->groupLampsLit[floor] & group_store::callBit(up, DOOR_SIDE_SECONDARY), 0);
    }
    bool traced(const std::string& text) {
        const std::vector<std::string> lines = host.DebugLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(GroupControlGroupLinkTest, LevelCodesAroundTheSolitaryFloor) {
    struct Row {
        int8_t solitary;
        int32_t floor;
        uint8_t code;
    };
    const Row rows[] = {{0, 0, 0}, {0, 4, 40}, {3, 2, 20}, {3, 3, 25}, {3, 4, 30}, {-1, 5, 50}};
    for (const Row& row : rows) {
        storeParam.locFlr = row.solitary;
        EXPECT_EQ(GroupControl_toLevelCode(row.floor), row.code) << int(row.solitary) << "/" << row.floor;
    }
}

TEST_F(GroupControlGroupLinkTest, RecordOfAKnownState) {
    enable();
    GroupControl* g = gc();
    ElevatorControl* car = ec();
    car->nextD = ELEVATORCONTROL_DIR_DOWN;
    car->setFloor = 5;
    carNodeActive = 1;     // door states are reported only while the car node answers
    car->doorStatusR = 2;  // main door not closed
    car->travelling = 1;   // the secondary door reports the travel
    g->ownPrioNo = 7;
    storeParam.aRtFlr = 4;
    storeParam.kpRDrOp = 1;
    storeParam.locFlr = 3;  // floors 4.. are group floors 3..
    g->groupRequestUpMain[2] = 1;
    g->groupRequestDownMain[4] = 1;
    g->groupRequestUpSecondary[6] = 1;
    g->groupRequestDownSecondary[3] = 1;  // the solitary floor is no group floor
    g->callStateUpMain[5] = GROUPCONTROL_CALL_GIVEN;
    g->callStateDownSecondary[5] = GROUPCONTROL_CALL_BOTH;
    const Record expected = {1, 3, 20, 40, 2, 3, 7, 113, 0, 0b10, 0b100, 0b10000, 0, 0b1000, 0b1000, 41, 0};
    EXPECT_EQ(build(), expected);
    // Out of group service: no status, no doors, no given calls; they go back to the group.
    car->nextD = ELEVATORCONTROL_DIR_NONE;
    holdOutOfService();
    controller::send(g, evElevatorDisable_create());
    fw.runUntilIdle();
    g->callStateUpMain[5] = GROUPCONTROL_CALL_GIVEN;
    const Record r = build();
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[4], 0);
    EXPECT_EQ(r[5], 0);
    EXPECT_EQ(r[13], 0);
    EXPECT_EQ(r[14], 0);
    EXPECT_EQ(g->groupRequestUpMain[5], 1);
}

TEST_F(GroupControlGroupLinkTest, ReturnFloorsOfTenOrMoreAreNotSent) {
    storeParam.aRtFlr = 9;
    EXPECT_EQ(build()[7], 19);
    storeParam.aRtFlr = 10;
    EXPECT_EQ(build()[7], 0);
    storeParam.locFlr = 3;  // floor 10 is group floor 9
    EXPECT_EQ(build()[7], 19);
}

// Its own system and framework: a second framework must not run beside a fixture's.
TEST(GroupControlGroupLinkStart, NoRecordBeforeTheElevatorNumberIsKnown) {
    SystemHarness other(2);
    other.Build();
    {
        const CEntryLock lock(other.entry);
        ElevatorSystem_startBehavior(other.system);
    }
    other.fw.runUntilIdle();
    EXPECT_TRUE(other.host.GroupMessages().empty());
    other.entry.SetElevatorNumber(2);
    other.fw.runUntilIdle();
    const std::vector<CGroupMessage> sent = other.host.GroupMessages();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0][0], 2);
    EXPECT_EQ(sent[0][6], 2);  // PrioNo
    storeParam.elevid = 1;
}

TEST_F(GroupControlGroupLinkTest, SilentPeersGetTheRecordAtFourAndFiveSeconds) {
    host.ClearRecords();
    // Each link sends for itself; the first records went out when the number was passed.
    const auto sentBy = [&](int ms) {
        fw.tick(ms / 100);
        return host.GroupMessages().size();
    };
    EXPECT_EQ(sentBy(3900), 0u);
    EXPECT_EQ(sentBy(100), 2u);   // 4000 ms
    EXPECT_EQ(sentBy(1000), 4u);  // 5000 ms: the wait ends, the wait starts again and sends
    EXPECT_EQ(sentBy(4000), 6u);  // 9000 ms
    EXPECT_EQ(groupMode, 0);
    EXPECT_FALSE(GroupControl_isInGroupFailure(gc()));
}

TEST_F(GroupControlGroupLinkTest, PeerRecordsAreStoredOnceTheLinkRuns) {
    enable();
    GroupControl* g = gc();
    Record r{};
    r[1] = 2;      // heading up
    r[2] = 30;     // floor
    r[3] = 50;     // set floor
    r[4] = 1;      // doorStR
    r[5] = 3;      // doorStL
    r[6] = 9;      // PrioNo
    r[9] = 0b100;  // RQup: floor 3
    inject(2, r);
    // The record came before the link ran: not applied, but the link is up.
    EXPECT_EQ(g->elevator2Status, 0u);
    EXPECT_EQ(g->groupRequestUpMain[3], 0);
    EXPECT_EQ(g->elevator2Link, 3);
    EXPECT_EQ(groupMode, 1);
    host.ClearRecords();
    fw.tick(2);  // 150 ms after the exchange the record goes out again and the link waits for the next
    EXPECT_EQ(host.GroupMessages().size(), 1u);
    inject(2, r);
    EXPECT_EQ(g->groupRequestUpMain[3], 1);
    EXPECT_EQ(g->elevator2Status, 2u);
    EXPECT_EQ(g->elevator2Floor, 30);
    EXPECT_EQ(g->elevator2SetFloor, 50);
    EXPECT_EQ(g->elevator2DoorStR, 1u);
    EXPECT_EQ(g->elevator2DoorStL, 3u);
    EXPECT_EQ(g->elevator2PrioNo, 9);
    // The peer took the call: its SQ bit closes the request and makes a given call a local one.
    g->callStateUpSecondary[3] = GROUPCONTROL_CALL_GIVEN;
    r[9] = 0;
    r[13] = 0b100;
    fw.tick(2);
    inject(2, r);
    EXPECT_EQ(g->groupRequestUpMain[3], 0);
    EXPECT_EQ(g->callStateUpSecondary[3], GROUPCONTROL_CALL_HERE);
}

// Elevator 2 announced the up call of floor 3 taken; a record of elevator 3 sent before it saw that still
// carries the call as open: it does not open it again here. Once elevator 2 no longer holds it (served, or
// handed back), a request of elevator 3 opens it as before.
TEST_F(GroupControlGroupLinkTest, ARequestAPeerAnnouncedTakenIsNotOpenedAgainByAnotherPeer) {
    enable();
    GroupControl* g = gc();
    Record idle{};
    idle[1] = 1;
    inject(2, idle);
    inject(3, idle);
    fw.tick(2);
    Record taken = idle;
    taken[13] = 0b100;  // SQup: floor 3
    Record open = idle;
    open[9] = 0b100;  // RQup: floor 3
    inject(2, taken);
    inject(3, open);
    EXPECT_EQ(g->groupRequestUpMain[3], 0);
    fw.tick(2);
    inject(2, idle);
    inject(3, open);
    EXPECT_EQ(g->groupRequestUpMain[3], 1);
}

// Elevator 2 announced the up call of floor 3 taken while this car had nothing of it (a press this car kept
// as its own while stopped, say); the call came to this car's store only after that, handed to the group.
// Elevator 2 then stands at floor 3 with its main door open: the request goes here too, so that no car comes
// to serve the call again.
TEST_F(GroupControlGroupLinkTest, ACallHandedToTheGroupAfterAPeerTookItGoesWhereThePeerOpens) {
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    Record taken = idle;
    taken[1] = 2;       // heading up
    taken[13] = 0b100;  // SQup: floor 3
    inject(2, taken);
    g->groupRequestUpMain[3] = 1;
    fw.tick(2);
    inject(2, taken);
    EXPECT_EQ(g->groupRequestUpMain[3], 1) << "taken, not yet served";
    Record serving = idle;
    serving[1] = 2;
    serving[2] = 30;  // floor 3
    serving[4] = 2;   // main door not closed
    fw.tick(2);
    inject(2, serving);
    EXPECT_EQ(g->groupRequestUpMain[3], 0);
}

// Elevator 2 announced the up call of floor 2 taken while the group had given it to this car on both sides
// (they stay this car's own); elevator 2 then stands at floor 2 with its main door open and the secondary
// door closed, though it could open: it serves the main side only, and this car still serves the other. Its
// record before, standing there with both doors closed and openable, says nothing yet of the side it opens.
TEST_F(GroupControlGroupLinkTest, APeerOpeningOneSideReleasesOnlyThatSide) {
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    g->callStateUpMain[2] = GROUPCONTROL_CALL_GIVEN;
    g->callStateUpSecondary[2] = GROUPCONTROL_CALL_GIVEN;
    Record taken = idle;
    taken[1] = 2;      // heading up
    taken[13] = 0b10;  // SQup: floor 2
    inject(2, taken);
    Record arrived = idle;
    arrived[1] = 2;
    arrived[2] = 20;  // floor 2
    arrived[4] = 1;   // both doors closed, may open
    arrived[5] = 1;
    fw.tick(2);
    inject(2, arrived);
    EXPECT_EQ(g->callStateUpMain[2], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->callStateUpSecondary[2], GROUPCONTROL_CALL_HERE);
    Record serving = arrived;
    serving[4] = 2;  // main door not closed
    fw.tick(2);
    inject(2, serving);
    EXPECT_EQ(g->callStateUpMain[2], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->callStateUpSecondary[2], GROUPCONTROL_CALL_HERE);
}

// Elevator 2 stands at floor 4 with its main door open and its next direction up, and still the up call
// there went to the group (its car is held by the emergency stop in the car, say): the call this car took
// then is not served by that open door. Once elevator 2's door was seen closed there, its opening serves
// the call as any peer's would; so does a door that opens there after this car took the call.
struct OpenPeerRow {
    const char* what;
    bool openWhenTaken;  // elevator 2 stood at floor 4 door open heading up when this car took the call
    bool closesFirst;    // elevator 2's door then closes and opens again there
    bool released;       // this car lets the call go as served
    bool handedBack;     // this car hands the call back to the group before elevator 2's records below
};

class GroupControlOpenPeerTest : public GroupControlGroupLinkTest, public ::testing::WithParamInterface<OpenPeerRow> {};

TEST_P(GroupControlOpenPeerTest, ACallTakenPastAPeersOpenDoorIsServedOnlyByADoorOpenedAfter) {
    const OpenPeerRow& row = GetParam();
    enable();
    GroupControl* g = gc();
    constexpr int kFloor = 4;
    Record far{};  // idle closed at floor 1
    far[1] = GROUP_STATUS_IDLE_CLOSED;
    far[2] = 10;
    Record open{};  // standing at floor 4, main door not closed, next direction up towards floor 5
    open[1] = GROUP_STATUS_UP;
    open[2] = 40;
    open[3] = 50;
    open[4] = GROUP_DOOR_NOT_CLOSED;
    Record closed = open;
    closed[4] = GROUP_DOOR_MAY_OPEN;
    for (int i = 0; i < 2; ++i) {
        inject(2, row.openWhenTaken ? open : far);
        inject(3, far);
        fw.tick(2);
    }
    ASSERT_EQ(groupMode, 1);
    g->groupRequestUpMain[kFloor] = 1;
    GroupControl_takeCall(g, kFloor, GROUPCONTROL_DIR_UP);
    ASSERT_EQ(g->callStateUpMain[kFloor], GROUPCONTROL_CALL_GIVEN);
    if (row.handedBack) {
        GroupControl_publishAllocatedCalls(g);
        ASSERT_EQ(g->groupRequestUpMain[kFloor], 1);
    }
    if (row.closesFirst) {
        inject(2, closed);
        fw.tick(2);
    }
    for (int i = 0; i < 3; ++i) {
        inject(2, open);
        inject(3, far);
        fw.tick(2);
    }
    const bool stillGiven = !row.released && !row.handedBack;
    EXPECT_EQ(g->callStateUpMain[kFloor], stillGiven ? GROUPCONTROL_CALL_GIVEN : GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupRequestUpMain[kFloor], row.handedBack && !row.released ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupControlOpenPeerTest,
                         ::testing::Values(OpenPeerRow{"openAlready", true, false, false, false},
                                           OpenPeerRow{"openAlreadyThenClosedAndOpenedAgain", true, true, true, false},
                                           OpenPeerRow{"openedAfter", false, false, true, false},
                                           OpenPeerRow{"openAlreadyHandedBack", true, false, false, true},
                                           OpenPeerRow{"openAlreadyHandedBackThenClosedAndOpenedAgain", true, true,
                                                       true, true}),
                         [](const ::testing::TestParamInfo<OpenPeerRow>& row) { return std::string(row.param.what); });

// This car lit the group lamp of the down call of floor 4 (main side) it had as an open request; elevator 2
// took the call and announced it. This car's own car then stands at floor 4 and elevator 2 lets the call go:
// where this car's main door stands open heading down, it served the call, and the lamp it lit goes out; so
// too where that door stands open with no direction, which elevator 2 counts as serving the call (the
// switch-off of its own lamp may reach a panel before this elevator's switch-on did). Heading up, with that
// door closed, or with the call still requested by elevator 2, the lamp stays.
TEST_F(GroupControlGroupLinkTest, AGroupLampLitHereGoesOutWhereThisCarServesTheCallAPeerLetGo) {
    constexpr int kFloor = 4;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    struct Row {
        const char* what;
        int32_t nextD;
        int32_t doorStatus;
        bool stillRequested;
        bool out;
    };
    const Row rows[] = {{"door open", ELEVATORCONTROL_DIR_DOWN, 2, false, true},
                        {"door open with no direction", ELEVATORCONTROL_DIR_NONE, 2, false, true},
                        {"door open heading up", ELEVATORCONTROL_DIR_UP, 2, false, false},
                        {"door closed", ELEVATORCONTROL_DIR_DOWN, 0, false, false},
                        {"door closed with no direction", ELEVATORCONTROL_DIR_NONE, 0, false, false},
                        {"requested again", ELEVATORCONTROL_DIR_DOWN, 2, true, false}};
    enable();
    GroupControl* g = gc();
    ElevatorControl* car = ec();
    carNodeActive = 1;  // door states are reported only while the car node answers
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 1);
        Record letGo = peerTookDownCall(kFloor, GROUP_STATUS_IDLE_CLOSED);
        ASSERT_EQ(g->groupRequestDownMain[kFloor], 0);
        carFloor = kFloor;
        car->nextD = row.nextD;
        car->doorStatusR = row.doorStatus;
        letGo[14] = 0;
        if (row.stillRequested) letGo[10] = kFloorBit;  // RQdw
        fw.tick(2);
        inject(2, letGo);
        EXPECT_EQ((g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_MAIN) == 0, row.out);
        carFloor = 2;
        car->nextD = ELEVATORCONTROL_DIR_NONE;
        car->doorStatusR = 0;
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 0);
        g->groupRequestDownMain[kFloor] = 0;
    }
}

// Elevator 2 took the down call of floor 4 on the main side; this car had lit the group lamp of the
// secondary side's down call, which it holds nothing of. Elevator 2 stands at floor 4 heading down with its
// secondary door open, still announcing the call it took: that opening answers the other side too, and the
// lamp goes out.
TEST_F(GroupControlGroupLinkTest, APeerStillAnnouncingOneSideOpensTheOtherAndItsLampGoesOut) {
    constexpr int kFloor = 4;
    enable();
    GroupControl* g = gc();
    group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_GROUP_ACK_DOWN, 1);
    const Record took = peerTookDownCall(kFloor, GROUP_STATUS_DOWN);
    ASSERT_EQ(g->groupRequestDownMain[kFloor], 0);
    ASSERT_NE(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_SECONDARY, 0);
    Record there = took;
    there[2] = 40;                     // floor 4
    there[5] = GROUP_DOOR_NOT_CLOSED;  // secondary door
    fw.tick(2);
    inject(2, there);
    EXPECT_EQ(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_SECONDARY, 0);
}

// This car lit the group lamp of the down call of floor 4 on the main side, which another car took and holds;
// elevator 2 announces the down call of floor 4 taken while this car has no side of it (elevator 2 took the
// secondary side's call). Elevator 2 stops at floor 4, both doors closed and openable, then opens one side
// and closes it again: the main lamp goes out only if that side was the main one.
TEST_F(GroupControlGroupLinkTest, APeerStoppingForACallThisCarKnowsNoSideOfPutsOutOnlyTheSideItOpens) {
    constexpr int kFloor = 4;
    constexpr size_t kDoorMain = 4;
    constexpr size_t kDoorSecondary = 5;
    for (const size_t opened : {kDoorSecondary, kDoorMain}) {
        const bool mainOpens = opened == kDoorMain;
        SCOPED_TRACE(mainOpens ? "elevator 2 opens the main side" : "elevator 2 opens the secondary side");
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 1);
        const auto mainLit = [&] { return (g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_MAIN) != 0; };
        Record took = announcesTaken(idle, false, kFloor);
        inject(2, took);
        Record arrived = took;
        arrived[2] = 40;  // floor 4
        arrived[14] = 0;  // the call cleared as the car stops
        arrived[kDoorMain] = GROUP_DOOR_MAY_OPEN;
        arrived[kDoorSecondary] = GROUP_DOOR_MAY_OPEN;
        fw.tick(2);
        inject(2, arrived);
        EXPECT_TRUE(mainLit()) << "no door open yet";
        Record open = arrived;
        open[opened] = GROUP_DOOR_NOT_CLOSED;
        fw.tick(2);
        inject(2, open);
        EXPECT_EQ(mainLit(), !mainOpens) << "a door open";
        fw.tick(2);
        inject(2, arrived);
        EXPECT_EQ(mainLit(), !mainOpens) << "the door closed again";
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 0);
    }
}

// A press of this car's own button at floor 2 on the secondary side, handed to the group, which elevator 2
// took. Elevator 2 stands at floor 2 heading up with its secondary door open and still announces the up
// call there (it took the main side's too meanwhile): that opening serves the secondary side, and its lamp
// goes out; with the secondary door closed it stays lit.
TEST_F(GroupControlGroupLinkTest, APeerStillAnnouncingACallOpensASideItTookAndItsLampGoesOut) {
    constexpr int kFloor = 2;
    for (const uint8_t door : {GROUP_DOOR_NOT_CLOSED, GROUP_DOOR_MAY_OPEN}) {
        SCOPED_TRACE(door == GROUP_DOOR_NOT_CLOSED ? "secondary door open" : "secondary door closed");
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        ASSERT_TRUE(group_control::handPressToGroup(g, kFloor, DOOR_SIDE_SECONDARY, GROUPCONTROL_DIR_OWN_UP));
        fw.runUntilIdle();
        ASSERT_EQ(ackUpLamp(kFloor, DOOR_SIDE_SECONDARY), 1);
        Record took = announcesTaken(idle, true, kFloor);
        fw.tick(2);
        inject(2, took);
        Record there = took;
        there[2] = 20;  // floor 2
        there[4] = GROUP_DOOR_MAY_OPEN;
        there[5] = door;  // secondary door
        fw.tick(2);
        inject(2, there);
        const bool served = door == GROUP_DOOR_NOT_CLOSED;
        EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_SECONDARY), served ? 0 : 1);
        if (served) {
            EXPECT_EQ(g->groupRequestUpSecondary[kFloor], 0);
        }
        group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_ACK_UP, 0);
        g->handedOwnLamps[kFloor] = 0;
        g->groupRequestUpSecondary[kFloor] = 0;
        fw.tick(2);
        inject(2, idle);
    }
}

// A press of this car's own button handed to the group (its car held) keeps its lamp lit while a peer has
// the call; when this car opens at that floor for the call's direction, the lamp goes out with it, unless
// the call still stands here as an open request. A peer that announces the call taken may not know this
// side (no peer hears this panel): it stays open here until that peer's door of the side opens there.
TEST_F(GroupControlGroupLinkTest, AHandedPressesLampGoesOutWhereThisCarOpensForIt) {
    constexpr int kFloor = 4;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    for (const bool peerTook : {true, false}) {
        SCOPED_TRACE(peerTook ? "a peer took the call" : "the call is still open here");
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        ASSERT_TRUE(group_control::handPressToGroup(g, kFloor, DOOR_SIDE_MAIN, GROUPCONTROL_DIR_OWN_UP));
        fw.runUntilIdle();
        ASSERT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), 1);
        ASSERT_EQ(g->groupRequestUpMain[kFloor], 1);
        if (peerTook) {
            Record took = idle;
            took[13] = kFloorBit;  // SQup
            inject(2, took);
            ASSERT_EQ(g->groupRequestUpMain[kFloor], 1);
            Record serving = idle;
            serving[1] = GROUP_STATUS_UP;
            serving[2] = 40;  // floor 4
            serving[4] = GROUP_DOOR_NOT_CLOSED;
            fw.tick(2);
            inject(2, serving);
            ASSERT_EQ(g->groupRequestUpMain[kFloor], 0);
        }
        EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), peerTook ? 0 : 1) << "lit while the call stands";
        carFloor = kFloor;
        GroupControl_clearCalls(g, DOOR_SIDE_MAIN, GROUPCONTROL_DIR_UP);
        fw.runUntilIdle();
        EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), peerTook ? 0 : 1);
        carFloor = 2;
        g->groupRequestUpMain[kFloor] = 0;
        g->handedOwnLamps[kFloor] = 0;
    }
}

// This car holds the down call of floor 4 on the main side for itself (two cars took it and each kept it as
// its own, or this car, which the group cannot use, registered the press itself), its lamp lit. Elevator 2
// stands at floor 4 heading down with its main door open, having announced the call taken (on no side this
// car knew, for this car held it only as its own) or not: that opening serves the call, and this car lets
// it go with its lamp, so that no car serves it again. Heading up, elevator 2 does not serve it, announced
// or not (it served the call it took there and turned).
TEST_F(GroupControlGroupLinkTest, ACallHeldHereForItselfGoesWhereAPeerServesIt) {
    constexpr int kFloor = 4;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    struct Row {
        const char* what;
        bool announced;  // elevator 2 announced the call taken before it opened there
        uint8_t status;
        bool released;
    };
    const Row rows[] = {{"announced, heading down", true, GROUP_STATUS_DOWN, true},
                        {"not announced, heading down", false, GROUP_STATUS_DOWN, true},
                        {"not announced, heading up", false, GROUP_STATUS_UP, false},
                        {"announced, heading up", true, GROUP_STATUS_UP, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        g->callStateDownMain[kFloor] = GROUPCONTROL_CALL_HERE;
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_ACK_DOWN, 1);
        Record record = idle;
        record[1] = row.status;
        if (row.announced) {
            record[14] = kFloorBit;  // SQdw
            fw.tick(2);
            inject(2, record);
            ASSERT_EQ(g->callStateDownMain[kFloor], GROUPCONTROL_CALL_HERE);
            record[14] = 0;
        }
        record[2] = 40;                     // floor 4
        record[4] = GROUP_DOOR_NOT_CLOSED;  // main door
        fw.tick(2);
        inject(2, record);
        EXPECT_EQ(g->callStateDownMain[kFloor], row.released ? GROUPCONTROL_CALL_NONE : GROUPCONTROL_CALL_HERE);
        EXPECT_EQ(ackDownLamp(kFloor, DOOR_SIDE_MAIN), row.released ? 0 : 1);
        g->callStateDownMain[kFloor] = GROUPCONTROL_CALL_NONE;
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_ACK_DOWN, 0);
        fw.tick(2);
        inject(2, idle);
    }
}

// This car lit the group lamp of floor 4's down call on the main side and holds nothing of the call.
// Elevator 2 stands at floor 4 with its main door open, with no next direction or heading down. Where
// elevator 3 announces the call taken, the call stands and its lamp stays lit until elevator 3 lets it go
// (it took it past that open door, say: elevator 2 left the call to the group, held by its safety chain);
// where nobody has it, elevator 2's open door answered the press and the lamp goes out.
TEST_F(GroupControlGroupLinkTest, APeerOpeningThereLeavesTheLampOfACallAnotherPeerTook) {
    constexpr int kFloor = 4;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    const std::pair<uint8_t, bool> rows[] = {{GROUP_STATUS_IDLE_OPEN, true},
                                             {GROUP_STATUS_IDLE_OPEN, false},
                                             {GROUP_STATUS_DOWN, true},
                                             {GROUP_STATUS_DOWN, false}};
    for (const auto& [status, elevator3Took] : rows) {
        SCOPED_TRACE(elevator3Took ? "elevator 3 took the call" : "nobody has the call");
        SCOPED_TRACE(status == GROUP_STATUS_DOWN ? "elevator 2 heading down" : "elevator 2 with no direction");
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 1);
        Record took = idle;
        if (elevator3Took) took[14] = kFloorBit;  // SQdw
        inject(3, took);
        Record open = idle;
        open[1] = status;
        open[2] = 40;                     // floor 4
        open[4] = GROUP_DOOR_NOT_CLOSED;  // main door
        fw.tick(2);
        inject(2, open);
        EXPECT_EQ((g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_MAIN) != 0, elevator3Took);
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 0);
        fw.tick(2);
        inject(2, idle);
        inject(3, idle);
    }
}

// This car, out of group service, has floor 4's down call handed to the group (its request, the group lamp
// lit). Elevator 2 stands at floor 4 with its main door open and no next direction: it may leave upwards
// without the call, which it opened again from this car's record. The call stands and its lamp stays lit;
// elevator 2's door heading down serves it.
TEST_F(GroupControlGroupLinkTest, APeerWithNoDirectionOpeningLeavesTheCallOfACarOutOfService) {
    constexpr int kFloor = 4;
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    holdOutOfService();
    controller::send(g, evElevatorDisable_create());
    fw.runUntilIdle();
    ASSERT_FALSE(GroupControl_isInElevatorEnable(g));
    g->groupRequestDownMain[kFloor] = 1;
    group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 1);
    Record open = idle;
    open[1] = GROUP_STATUS_IDLE_OPEN;
    open[2] = 40;                     // floor 4
    open[4] = GROUP_DOOR_NOT_CLOSED;  // main door
    fw.tick(2);
    inject(2, open);
    EXPECT_EQ(g->groupRequestDownMain[kFloor], 1);
    EXPECT_NE(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_MAIN, 0);
    open[1] = GROUP_STATUS_DOWN;
    fw.tick(2);
    inject(2, open);
    EXPECT_EQ(g->groupRequestDownMain[kFloor], 0);
    EXPECT_EQ(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_MAIN, 0);
}

// This car's down call of floor 2 stands open in the group on both sides. Elevator 2 announces it taken: in
// group service already, it took it on both sides, and the requests here close. Out of group service in its
// record before (held by the stop in the car, say), it heard none of this car's requests: it took the call on
// the side it knew itself, and the sides stay open here until it announces the call again, having had this
// car's record since. So too with its link lost before (its copy held, a press of this car's panel read there
// from the stall's backlog and left to the running copies): its first record back announces a call it took
// before, on another side perhaps.
TEST_F(GroupControlGroupLinkTest, APeerBackInGroupServiceTakesOnItsFirstAnnouncementNoSideItDidNotHear) {
    constexpr int kFloor = 2;
    constexpr int kSilentTicks = 70;
    carFloor = 5;
    enum class Before { inService, outOfService, linkLost };
    for (const Before before : {Before::inService, Before::outOfService, Before::linkLost}) {
        SCOPED_TRACE(before == Before::inService      ? "in group service before"
                     : before == Before::outOfService ? "out of group service before"
                                                      : "its link lost before");
        const bool heard = before == Before::inService;
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        if (before == Before::linkLost) {
            for (int tick = 0; tick < kSilentTicks && g->elevator2Status != 0; ++tick) {
                fw.tick();
                if (tick % 2 == 1) inject(3, idle);
            }
            ASSERT_EQ(g->elevator2Status, 0u) << "the link to elevator 2 lost";
            openLitOnBothSides(kFloor, false);
        } else {
            openLitOnBothSides(kFloor, false);
            Record earlier = idle;
            if (before == Before::outOfService) earlier[1] = GROUP_STATUS_OUT_OF_GROUP;
            fw.tick(2);
            inject(2, earlier);
        }
        Record took = announcesTaken(idle, false, kFloor);
        fw.tick(2);
        inject(2, took);
        EXPECT_EQ(g->groupRequestDownMain[kFloor], heard ? 0 : 1);
        EXPECT_EQ(g->groupRequestDownSecondary[kFloor], heard ? 0 : 1);
        fw.tick(2);
        inject(2, took);
        EXPECT_EQ(g->groupRequestDownMain[kFloor], 0);
        EXPECT_EQ(g->groupRequestDownSecondary[kFloor], 0);
        g->elevator2Taken[kFloor] = 0;
    }
}

// This car lit the group lamp of its open up request of floor 3 (main side); elevator 2 took the call and
// announced it, then announces nothing of it any more, standing at floor 5 heading up: it served the call in
// records this car never took (its copy was held meanwhile). With no third car in group service the lamp
// lit here goes out; with elevator 3 in service it stays, for elevator 3 may have taken the call too, and a
// car that keeps a call another car took announces it no more. So it stays where elevator 2 still drives to
// floor 3 (on its way, or arriving there outside the door zone): it keeps the call as its own (this car took
// it too, and elevator 2 saw that announced). Standing at floor 3 with its doors closed, bound for it still,
// it may have served the call unseen: the lamp goes out. This car (owning the landing buttons) only forgets
// it: elevator 2 put the lamps out on every panel as it served the call, and a dark lamp posted now, from a
// record older than a new press of that button at elevator 2's panel, would darken the new call's lamp there.
TEST_F(GroupControlGroupLinkTest, APeerLettingATakenCallGoUnseenPutsOutTheLampLitHere) {
    constexpr int kFloor = 3;
    storeParam.locCB = 1;
    const uint32_t lamp = OUT_ACK_UP_NODE + 2 * static_cast<uint32_t>(nodeOf(kFloor, DOOR_SIDE_MAIN));
    struct Row {
        const char* what;
        bool thirdInService;
        uint8_t floor, setFloor, doors;  // elevator 2's, as level codes, and its door bytes
        bool putOut;
    };
    const Row rows[] = {{"no third car", false, 50, 0, GROUP_DOOR_MAY_NOT_OPEN, true},
                        {"elevator 3 in service", true, 50, 0, GROUP_DOOR_MAY_NOT_OPEN, false},
                        {"still driving there", false, 20, 30, GROUP_DOOR_MAY_NOT_OPEN, false},
                        {"arriving there", false, 30, 30, GROUP_DOOR_AWAY, false},
                        {"standing there bound for it", false, 30, 30, GROUP_DOOR_MAY_NOT_OPEN, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        if (!row.thirdInService) GroupControl_setElevator3Status(g, GROUP_STATUS_OUT_OF_GROUP);
        g->groupRequestUpMain[kFloor] = 1;
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_UP, 1);
        Record took = announcesTaken(idle, true, kFloor);
        inject(2, took);
        ASSERT_EQ(g->groupRequestUpMain[kFloor], 0);
        ASSERT_NE(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_MAIN, 0) << "lit while the peer has the call";
        Record beyond = idle;
        beyond[1] = GROUP_STATUS_UP;
        beyond[2] = row.floor;
        beyond[3] = row.setFloor;
        beyond[4] = row.doors;
        beyond[5] = row.doors;
        fw.tick(2);
        installFloors(6, {2});  // the simulated installation may have rewritten floor 3's node
        host.ClearRecords();
        inject(2, beyond);
        EXPECT_EQ((g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_MAIN) == 0, row.putOut);
        const std::vector<CHeadlessHost::CSentRecord> sent = host.SentRecords();
        EXPECT_FALSE(std::any_of(sent.begin(), sent.end(), [&](const CHeadlessHost::CSentRecord& s) {
            return s.record.message == HostWire::WM_PEER_SET_OUTPUT && s.record.wParam == lamp;
        })) << "a lamp posted to the peers";
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_UP, 0);
    }
}

// This car lit the group lamp of its open down request of floor 4 (main side); elevator 2 took the call and
// announced it. This car then stops at floor 4 for a car call and stands there with its main door open, and
// elevator 2, seeing that door answer the call, announces it no more (no third car in service). With no
// direction, or heading down, this car's opening answered the call: its lamp goes out with a switch-off of
// this copy's own, for a copy held meanwhile may take elevator 2's switch-off before this copy's switch-on
// (it reads one link after the other). Heading up, this car only forgets the lamp, as where elevator 2
// served the call unseen.
TEST_F(GroupControlGroupLinkTest, ALampThisCarLitGoesOutWithItsOwnSwitchOffWhereItsOpenDoorAnsweredTheCall) {
    constexpr int kFloor = 4;
    ElevatorControl* car = ec();
    const uint32_t lamp = OUT_ACK_DOWN_NODE + 2 * static_cast<uint32_t>(nodeOf(kFloor, DOOR_SIDE_MAIN));
    struct Row {
        const char* what;
        int32_t nextD;
        bool posted;
    };
    const Row rows[] = {{"no direction", ELEVATORCONTROL_DIR_NONE, true},
                        {"heading down", ELEVATORCONTROL_DIR_DOWN, true},
                        {"heading up", ELEVATORCONTROL_DIR_UP, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        enable();
        GroupControl* g = gc();
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 1);
        const Record took = peerTookDownCall(kFloor, GROUP_STATUS_DOWN);
        ASSERT_EQ(g->groupRequestDownMain[kFloor], 0);
        GroupControl_setElevator3Status(g, GROUP_STATUS_OUT_OF_GROUP);
        standOpenAt(kFloor);
        car->nextD = row.nextD;
        Record letGo = took;
        letGo[1] = GROUP_STATUS_UP;
        letGo[14] = 0;
        fw.tick(2);
        host.ClearRecords();
        inject(2, letGo);
        EXPECT_EQ(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_DOWN_MAIN, 0);
        const std::vector<CHeadlessHost::CSentRecord> sent = host.SentRecords();
        EXPECT_EQ(std::any_of(sent.begin(), sent.end(),
                              [&](const CHeadlessHost::CSentRecord& s) {
                                  return s.record.message == HostWire::WM_PEER_SET_OUTPUT && s.record.wParam == lamp &&
                                         s.record.lParam == 0;
                              }),
                  row.posted);
        standClosedAt(2);
    }
}

// Elevator 2 took the up call of floor 2 on the secondary side, which this car had open (its group lamp lit).
// A press of the main side came here and this car took that side: its record announces the call taken while
// elevator 2 announces it, and elevator 2, seeing that, keeps its side as a call of its own and announces
// it no more. Out of group service meanwhile, this car hands the main side back to the group. Elevator 2
// still serves the secondary side: its lamp stays lit (no third car in service). A call this car never
// announced while elevator 2 did is taken as served unseen, as above.
TEST_F(GroupControlGroupLinkTest, APeerKeepingACallThisCarTookTooKeepsItsLampLitAfterTheHandBack) {
    constexpr int kFloor = 2;
    for (const bool tookToo : {true, false}) {
        SCOPED_TRACE(tookToo ? "this car took the main side" : "this car took nothing");
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        GroupControl_setElevator3Status(g, GROUP_STATUS_OUT_OF_GROUP);
        g->groupRequestUpSecondary[kFloor] = 1;
        group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_GROUP_ACK_UP, 1);
        Record took = announcesTaken(idle, true, kFloor);
        took[2] = 50;  // floor 5
        inject(2, took);
        ASSERT_EQ(g->groupRequestUpSecondary[kFloor], 0);
        if (tookToo) {
            g->groupRequestUpMain[kFloor] = 1;
            GroupControl_takeCall(g, kFloor, GROUPCONTROL_DIR_UP);
            ASSERT_EQ(g->callStateUpMain[kFloor], GROUPCONTROL_CALL_GIVEN);
            GroupControl_sendGroupMessage(g);
        }
        markInService(false);
        GroupControl_sendGroupMessage(g);
        ASSERT_EQ(g->groupRequestUpMain[kFloor], tookToo ? 1 : 0) << "the main side handed back";
        Record keeps = took;
        keeps[13] = 0;
        fw.tick(2);
        inject(2, keeps);
        EXPECT_EQ((g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_SECONDARY) != 0, tookToo);
        markInService();
        g->groupRequestUpMain[kFloor] = 0;
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_UP, 0);
        group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_GROUP_ACK_UP, 0);
        fw.tick(2);
        inject(2, idle);
        GroupControl_sendGroupMessage(g);
    }
}

// This car holds the up call of floor 2's main side, given to it, and a press of the secondary side came here:
// its records announce the call taken, so elevator 2 takes no request of it from them and never hears that
// press. Elevator 2 then takes the call too (from its own request of the main side) and announces it: the
// main side is elevator 2's as well, but the secondary side stays open here, for no car took it.
// Without the given call here, elevator 2 heard the request and takes both sides. Pressed after this car's
// last record went out, with the given call here, no record carried the press yet and the next carries it only
// with the announcement: it stays open too.
TEST_F(GroupControlGroupLinkTest, APressThePeerCouldNotHearStaysOpenAsThePeerTakesTheCall) {
    constexpr int kFloor = 2;
    for (const auto& [givenHere, sentBefore] :
         {std::pair{true, true}, std::pair{false, true}, std::pair{true, false}}) {
        SCOPED_TRACE(std::string(givenHere ? "the main side given here" : "nothing given here") +
                     (sentBefore ? ", a record sent since the press" : ", no record sent since the press"));
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        GroupControl_setElevator3Status(g, GROUP_STATUS_OUT_OF_GROUP);
        if (givenHere) {
            g->groupRequestUpMain[kFloor] = 1;
            GroupControl_takeCall(g, kFloor, GROUPCONTROL_DIR_UP);
            ASSERT_EQ(g->callStateUpMain[kFloor], GROUPCONTROL_CALL_GIVEN);
        }
        g->groupRequestUpSecondary[kFloor] = 1;
        group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_GROUP_ACK_UP, 1);
        if (sentBefore) GroupControl_sendGroupMessage(g);
        Record took = announcesTaken(idle, true, kFloor);
        took[2] = 50;  // floor 5
        inject(2, took);
        EXPECT_EQ(g->groupRequestUpSecondary[kFloor], givenHere ? 1 : 0);
        EXPECT_EQ(g->callStateUpMain[kFloor], givenHere ? GROUPCONTROL_CALL_HERE : GROUPCONTROL_CALL_NONE)
            << "the main side kept as this car's own";
        g->groupRequestUpSecondary[kFloor] = 0;
        g->callStateUpMain[kFloor] = GROUPCONTROL_CALL_NONE;
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_UP, 0);
        group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_GROUP_ACK_UP, 0);
        fw.tick(2);
        inject(2, idle);
        GroupControl_sendGroupMessage(g);
    }
}

// A call of floor 2 (up on the main side, down on the secondary) is pressed here while the links are lost (the
// peers' copies stalled, say), its group request open and its lamp lit: a stalled copy reads the records sent
// meanwhile as a backlog that opens no request. Elevator 2 runs again and, before it read a record of this
// car's from group operation, announces the call taken (it holds the other side): it never heard this side,
// which stays open here. Pressed with the links up, the request was heard and goes to elevator 2.
TEST_F(GroupControlGroupLinkTest, ARequestSentOnlyWhileTheLinksWereLostStaysOpenAsTheReturningPeerAnnouncesTheCall) {
    constexpr int kFloor = 2;
    constexpr int kLostWithin = 100;  // ticks: past the link's wait
    for (const bool pressedWhileLost : {true, false}) {
        for (const bool up : {true, false}) {
            SCOPED_TRACE(std::string(pressedWhileLost ? "pressed while the links were lost" : "links up") +
                         (up ? ", up main" : ", down secondary"));
            const int32_t side = up ? DOOR_SIDE_MAIN : DOOR_SIDE_SECONDARY;
            const int32_t lampKind = up ? IO_LAMP_GROUP_ACK_UP : IO_LAMP_GROUP_ACK_DOWN;
            enable();
            GroupControl* g = gc();
            const Record idle = linkIdlePeers();
            if (pressedWhileLost) {
                ASSERT_GE(fw.ticksUntil([] { return groupMode == 0; }, kLostWithin), 0);
            }
            group_store::groupRequests(g, up, side)[kFloor] = 1;
            group_store::setLamp(g, kFloor, side, lampKind, 1);
            GroupControl_sendGroupMessage(g);
            fw.tick(2);
            Record took = announcesTaken(idle, up, kFloor);
            took[2] = up ? 10 : 50;  // driving to floor 2
            took[3] = 20;
            took[4] = GROUP_DOOR_AWAY;
            took[5] = GROUP_DOOR_AWAY;
            inject(2, took);
            EXPECT_EQ(group_store::groupRequests(g, up, side)[kFloor], pressedWhileLost ? 1 : 0);
            group_store::groupRequests(g, up, side)[kFloor] = 0;
            group_store::setLamp(g, kFloor, side, lampKind, 0);
            fw.tick(2);
            inject(2, idle);
            GroupControl_sendGroupMessage(g);
        }
    }
}

// Elevator 2 lit the down lamp of floor 4's main side on this car's panel (elevator 2 owns the landing buttons
// here) for a press it registered, and fell silent before its record with the request went out (killed and
// started anew within the link's wait, say). Once its silence outlasts an exchange, the call stands here, its
// lamp lit, so that a car serves it; not while a third car in group service may hold it, nor with no lamp lit.
// Standing there with its main door open heading down, this car serves the call by that opening: the lamp
// goes out (elevator 2 would have put it out on seeing that door) and no call stands.
TEST_F(GroupControlGroupLinkTest, ALampAPeerLitBeforeFallingSilentOpensItsCallHere) {
    constexpr int kFloor = 4;
    constexpr int kSilentTicks = 45;  // past the 4 s a record takes at most while the peer answers
    storeParam.locCB = 2;
    struct Row {
        bool lit;
        bool thirdInService;
        bool carOpenThere;
        bool stands;
    };
    // The row that opens the call runs last: this car then drives there for it.
    const Row rows[] = {{false, false, false, false},
                        {true, true, false, false},
                        {true, false, true, false},
                        {true, false, false, true}};
    enable();
    GroupControl* g = gc();
    ElevatorControl* car = ec();
    const uint32_t lamp = OUT_ACK_DOWN_NODE + 2 * static_cast<uint32_t>(nodeOf(kFloor, DOOR_SIDE_MAIN));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.lit ? "lit" : "dark") + (row.thirdInService ? ", elevator 3 in service" : "") +
                     (row.carOpenThere ? ", open there heading down" : ""));
        const Record idle = linkIdlePeers();
        Record third = idle;
        if (!row.thirdInService) third[1] = GROUP_STATUS_OUT_OF_GROUP;
        inject(3, third);
        if (row.carOpenThere) standOpenAt(kFloor);
        if (row.lit) host.InjectRecord({HostWire::WM_PEER_SET_OUTPUT, lamp, 1, {}});
        for (int tick = 0; tick < kSilentTicks; ++tick) {
            if (row.carOpenThere) car->nextD = ELEVATORCONTROL_DIR_DOWN;  // the car idle knows no call of its own
            fw.tick();
            if (tick % 2 == 0) inject(3, third);
        }
        const bool stands = g->groupRequestDownMain[kFloor] == 1 || g->callStateDownMain[kFloor] != 0;
        EXPECT_EQ(stands, row.stands);
        host.DeliverLoopback();  // what this car posts to its own panel
        EXPECT_EQ(host.Output(lamp), row.lit && !row.carOpenThere ? 1 : 0);
        host.InjectRecord({HostWire::WM_PEER_SET_OUTPUT, lamp, 0, {}});
        standClosedAt(2);
    }
}

// Elevator 2 announced the down call of floor 2 taken on the secondary side, where this car had it, then took
// the main side too from a press it heard itself and lit that side's lamp on this car's panel (elevator 2 owns
// the landing buttons here); it was killed before a record named that side. Started anew, out of group
// service, it holds no call: both sides stand here, their lamps lit, so that a car serves them; the main side
// not while elevator 3 in group service may hold it.
TEST_F(GroupControlGroupLinkTest, ALampAPeerLitAfterItsLastRecordOpensItsCallAsThePeerStartsAnew) {
    constexpr int kFloor = 2;
    storeParam.locCB = 2;
    enable();
    GroupControl* g = gc();
    const uint32_t lamp = OUT_ACK_DOWN_NODE + 2 * static_cast<uint32_t>(nodeOf(kFloor, DOOR_SIDE_MAIN));
    carFloor = 5;
    for (const bool thirdInService : {true, false}) {
        SCOPED_TRACE(thirdInService ? "elevator 3 in group service" : "elevator 3 out of group service");
        const Record idle = linkIdlePeers();
        GroupControl_sendGroupMessage(g);  // elevator 2 back in service has heard this car's record
        Record third = idle;
        if (!thirdInService) third[1] = GROUP_STATUS_OUT_OF_GROUP;
        inject(3, third);
        g->groupRequestDownSecondary[kFloor] = 1;
        group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_GROUP_ACK_DOWN, 1);
        Record took = announcesTaken(idle, false, kFloor);
        took[2] = 50;  // floor 5
        fw.tick(2);
        inject(2, took);
        ASSERT_EQ(g->groupRequestDownSecondary[kFloor], 0);
        host.InjectRecord({HostWire::WM_PEER_SET_OUTPUT, lamp, 1, {}});
        Record startedAnew = idle;
        startedAnew[1] = GROUP_STATUS_OUT_OF_GROUP;
        fw.tick(2);
        inject(2, startedAnew);
        // With no peer in group service this car takes what stands at once.
        const auto stands = [&](int32_t side) {
            return group_store::groupRequests(g, false, side)[kFloor] == 1 ||
                   group_store::callStates(g, false, side)[kFloor] != GROUPCONTROL_CALL_NONE;
        };
        EXPECT_TRUE(stands(DOOR_SIDE_SECONDARY));
        EXPECT_EQ(stands(DOOR_SIDE_MAIN), !thirdInService);
        host.DeliverLoopback();  // what this car posts to its own panel
        EXPECT_EQ(host.Output(lamp), 1);
        g->groupRequestDownMain[kFloor] = 0;
        g->groupRequestDownSecondary[kFloor] = 0;
        g->callStateDownMain[kFloor] = GROUPCONTROL_CALL_NONE;
        g->callStateDownSecondary[kFloor] = GROUPCONTROL_CALL_NONE;
        group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_DOWN, 0);
        group_store::setLamp(g, kFloor, DOOR_SIDE_SECONDARY, IO_LAMP_GROUP_ACK_DOWN, 0);
        host.InjectRecord({HostWire::WM_PEER_SET_OUTPUT, lamp, 0, {}});
        fw.tick(2);
    }
}

// This car had the up call of floor 2 open on both sides, its group lamps lit, when elevator 2 announced it
// taken; elevator 2 had it on the main side only. It opens its main door there and leaves again: the
// secondary side's call, which no car served, stands in the group again, its lamp still lit.
TEST_F(GroupControlGroupLinkTest, ASideAPeerDidNotOpenAtItsStopStandsInTheGroupAgain) {
    constexpr int kFloor = 2;
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    openLitOnBothSides(kFloor, true);
    Record took = announcesTaken(idle, true, kFloor);
    inject(2, took);
    ASSERT_EQ(g->groupRequestUpSecondary[kFloor], 0);
    Record serving = idle;
    serving[1] = GROUP_STATUS_UP;
    serving[2] = 20;  // floor 2
    serving[4] = GROUP_DOOR_NOT_CLOSED;
    serving[5] = GROUP_DOOR_MAY_OPEN;
    fw.tick(2);
    inject(2, serving);
    EXPECT_EQ(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_MAIN, 0) << "served";
    Record left = serving;
    left[4] = GROUP_DOOR_MAY_OPEN;
    fw.tick(2);
    inject(2, left);
    EXPECT_EQ(g->groupRequestUpMain[kFloor], 0);
    EXPECT_EQ(g->groupRequestUpSecondary[kFloor], 1);
    EXPECT_NE(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_SECONDARY, 0);
}

// Elevator 2 took the down call of floor 2, which this car had open on both sides with its group lamps lit.
// Before it gets there this car opens its secondary door at floor 2 (for a car call) and leaves. Heading down,
// that opening served the secondary side: when elevator 2 then serves the main side and lets the call go, or
// its link is lost before it gets there, that side does not stand in the group again, and the main side
// stands again only when elevator 2 never served it. Heading up, it served no side of the down call.
struct ServedSideRow {
    const char* what;
    int32_t nextD;  // this car's next direction as its secondary door opens
    bool linkLost;  // elevator 2 falls silent instead of serving the main side
    uint8_t mainAgain, secondaryAgain;
};

void PrintTo(const ServedSideRow& row, std::ostream* os) { *os << row.what; }

class GroupControlServedSideTest : public GroupControlGroupLinkTest,
                                   public ::testing::WithParamInterface<ServedSideRow> {};

TEST_P(GroupControlServedSideTest, ASideThisCarOpenedHeadingTheCallsWayIsNoCallOfThePeersAnyMore) {
    const ServedSideRow& row = GetParam();
    constexpr int kFloor = 2;
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    openLitOnBothSides(kFloor, false);
    Record took = announcesTaken(idle, false, kFloor);
    took[2] = 50;  // floor 5
    inject(2, took);
    ASSERT_EQ(g->groupRequestDownSecondary[kFloor], 0);
    ec()->nextD = row.nextD;
    GroupControl_noteDoorOpened(g, DOOR_SIDE_SECONDARY);
    carFloor = 1;
    if (row.linkLost) {
        for (int tick = 0; tick < 70 && g->elevator2Status != 0; ++tick) {
            fw.tick();
            if (tick % 2 == 1) inject(3, idle);
        }
        ASSERT_EQ(g->elevator2Status, 0u);
    } else {
        Record serving = idle;
        serving[1] = GROUP_STATUS_DOWN;
        serving[2] = 20;  // floor 2
        serving[4] = GROUP_DOOR_NOT_CLOSED;
        serving[5] = GROUP_DOOR_MAY_OPEN;
        fw.tick(2);
        inject(2, serving);
        Record left = serving;
        left[4] = GROUP_DOOR_MAY_OPEN;
        fw.tick(2);
        inject(2, left);
    }
    EXPECT_EQ(g->groupRequestDownMain[kFloor], row.mainAgain);
    EXPECT_EQ(g->groupRequestDownSecondary[kFloor], row.secondaryAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GroupControlServedSideTest,
    ::testing::Values(ServedSideRow{"headingDownThenThePeerServesTheMainSide", ELEVATORCONTROL_DIR_DOWN, false, 0, 0},
                      ServedSideRow{"headingDownThenThePeersLinkIsLost", ELEVATORCONTROL_DIR_DOWN, true, 1, 0},
                      ServedSideRow{"headingUpThenThePeersLinkIsLost", ELEVATORCONTROL_DIR_UP, true, 1, 1}),
    [](const ::testing::TestParamInfo<ServedSideRow>& row) { return std::string(row.param.what); });

// This car stands at floor 2 with its main door open heading up and knows no side of the up call there (it left
// a press of the secondary side to the others, say) as elevator 2 announces that call taken: a press of the
// main side is answered by this opening, so elevator 2 holds the other side. Elevator 2's link lost once this
// car has left, the call stands again on the secondary side only. Standing there closed with no way set as
// elevator 2 announces, this car serves no side: the call stands again on both.
TEST_F(GroupControlGroupLinkTest, ACallKnownOnNoSideThatThisCarServesAsAPeerTakesItStandsAgainOnlyOnTheOtherSide) {
    constexpr int kFloor = 2;
    for (const bool servedHere : {true, false}) {
        SCOPED_TRACE(servedHere ? "open there heading up" : "closed there");
        enable();
        GroupControl* g = gc();
        const Record idle = linkIdlePeers();
        Record took = announcesTaken(idle, true, kFloor);
        took[2] = 50;  // floor 5
        fw.tick(2);
        if (servedHere) {
            standOpenAt(kFloor);
            ec()->nextD = ELEVATORCONTROL_DIR_UP;
        }
        inject(2, took);
        ASSERT_EQ(g->groupRequestUpMain[kFloor] + g->groupRequestUpSecondary[kFloor], 0);
        standClosedAt(4);
        for (int tick = 0; tick < 70 && g->elevator2Status != 0; ++tick) {
            fw.tick();
            if (tick % 2 == 1) inject(3, idle);
        }
        ASSERT_EQ(g->elevator2Status, 0u);
        EXPECT_EQ(g->groupRequestUpMain[kFloor], servedHere ? 0 : 1);
        EXPECT_EQ(g->groupRequestUpSecondary[kFloor], 1);
        for (const int32_t side : {DOOR_SIDE_MAIN, DOOR_SIDE_SECONDARY}) {
            group_store::groupRequests(g, true, side)[kFloor] = 0;
            group_store::setLamp(g, kFloor, side, IO_LAMP_GROUP_ACK_UP, 0);
        }
        standClosedAt(2);
    }
}

// Elevator 2 took the up call of floor 4 main, which this car had open with its group lamp lit; elevator 2's copy
// then falls silent before it sees this car serve the call with its own opening at floor 4 heading up: its door
// opening there (a car call), or its door standing open there as the link is lost (it opened with no direction
// and took up as the calls opened again). Nothing of the call is left here, nor does it stand again: the group
// lamp this elevator lit for it goes out with that opening (no peer puts it out).
class GroupControlServedHereLampTest : public GroupControlGroupLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GroupControlServedHereLampTest, TheGroupLampLitForAPeersCallGoesOutWithThisCarsOpening) {
    const bool openAsLost = GetParam();
    constexpr int kFloor = 4;
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    g->groupRequestUpMain[kFloor] = 1;
    group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_UP, 1);
    Record took = announcesTaken(idle, true, kFloor);
    inject(2, took);
    ASSERT_EQ(g->groupRequestUpMain[kFloor], 0);
    ASSERT_NE(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_MAIN, 0) << "the call stands with elevator 2";
    carFloor = kFloor;
    const auto standOpen = [&] {
        ec()->nextD = ELEVATORCONTROL_DIR_UP;
        ec()->doorStatusR = 2;  // main door not closed
    };
    standOpen();
    if (!openAsLost) {
        GroupControl_noteDoorOpened(g, DOOR_SIDE_MAIN);
        EXPECT_EQ(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_MAIN, 0) << "out as this door opens";
    }
    for (int tick = 0; tick < 70 && g->elevator2Status != 0; ++tick) {
        standOpen();
        fw.tick();
        if (tick % 2 == 1) inject(3, idle);
    }
    ASSERT_EQ(g->elevator2Status, 0u);
    EXPECT_EQ(g->groupRequestUpMain[kFloor], 0);
    EXPECT_EQ(g->callStateUpMain[kFloor], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_MAIN, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupControlServedHereLampTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "doorOpenAsTheLinkIsLost" : "doorOpensBeforeTheLoss");
                         });

// Elevator 2 took the up call of floor 2 from this car's request and stands there heading up with its main door
// not closed: the call is served, its lamp out. A press of that call as its door closes again makes it register
// a request and light the group's lamp on this panel; the host sets that output as it comes, and elevator 2's
// record sent just before the press, still showing its door open, is read after it: it does not answer the
// press, and the lamp stays lit, also as elevator 2 leaves with the request. A lamp another copy lit here
// before a record of that open door came (that copy killed since, say) goes out with the record.
class GroupControlLampBeforeRecordTest : public GroupControlGroupLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GroupControlLampBeforeRecordTest, APeersOpenDoorAnswersOnlyALampLitBeforeItsRecord) {
    const bool litBeforeRecord = GetParam();
    constexpr int kFloor = 2;
    storeParam.locCB = 2;  // not this car: its panel shows the group's lamps
    enable();
    GroupControl* g = gc();
    carFloor = 5;
    const Record idle = linkIdlePeers();
    g->groupRequestUpMain[kFloor] = 1;
    group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, IO_LAMP_GROUP_ACK_UP, 1);
    const Record took = announcesTaken(idle, true, kFloor);
    fw.tick(2);
    inject(2, took);
    Record open = took;
    open[2] = 20;  // floor 2
    open[4] = GROUP_DOOR_NOT_CLOSED;
    open[13] = 0;  // SQup: served
    fw.tick(2);
    inject(2, open);
    host.DeliverLoopback();  // what this car posts to its own panel
    ASSERT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), 0) << "served by that opening";
    const uint32_t lamp = OUT_ACK_UP_NODE + 2 * static_cast<uint32_t>(nodeOf(kFloor, DOOR_SIDE_MAIN));
    host.InjectRecord({HostWire::WM_PEER_SET_OUTPUT, lamp, 1, {}});
    fw.tick(2);
    inject(2, open);
    host.DeliverLoopback();
    if (litBeforeRecord) {
        fw.tick(2);
        inject(2, open);
        host.DeliverLoopback();
        EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), 0) << "answered by the door standing open heading up";
        return;
    }
    EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), 1) << "not answered by a record older than the press";
    Record leaving = idle;
    leaving[1] = GROUP_STATUS_UP;
    leaving[2] = 30;  // on its way to floor 3
    leaving[4] = GROUP_DOOR_AWAY;
    leaving[5] = GROUP_DOOR_AWAY;
    leaving[9] = 1u << (kFloor - 1);  // RQup: its request
    fw.tick(2);
    inject(2, leaving);
    host.DeliverLoopback();
    EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupControlLampBeforeRecordTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "litBeforeTheRecord" : "litWithTheRecord");
                         });

// Elevator 2 took the up call of floor 2, which this car had open on both sides with its group lamps lit.
// It hands the secondary side back (it took the down call there) and stands at floor 2 heading down with
// its main door open: that opening served the main side, whose lamp lit here goes out; the secondary side
// stands in the group, lit (opened here once elevator 2's door closed again).
TEST_F(GroupControlGroupLinkTest, APeerHandingBackOneSideServesTheOtherAtItsStop) {
    constexpr int kFloor = 2;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    openLitOnBothSides(kFloor, true);
    Record took = announcesTaken(idle, true, kFloor);
    inject(2, took);
    ASSERT_EQ(g->groupRequestUpMain[kFloor], 0);
    Record there = idle;
    there[1] = GROUP_STATUS_DOWN;
    there[2] = 20;  // floor 2
    there[4] = GROUP_DOOR_NOT_CLOSED;
    there[11] = kFloorBit;  // LQup: the secondary side handed back
    there[14] = kFloorBit;  // SQdw
    fw.tick(2);
    inject(2, there);
    EXPECT_EQ(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_MAIN, 0);
    EXPECT_NE(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_SECONDARY, 0);
    there[4] = GROUP_DOOR_MAY_OPEN;
    fw.tick(2);
    inject(2, there);
    EXPECT_EQ(g->groupRequestUpMain[kFloor], 0);
    EXPECT_EQ(g->groupRequestUpSecondary[kFloor], 1);
    EXPECT_NE(g->groupLampsLit[kFloor] & GROUPCONTROL_TAKEN_UP_SECONDARY, 0);
}

// A held car hands a press of its own secondary up button of floor 2 to the group just as elevator 2, which
// took the main side's call from this car's request, announces the call taken: its record of the secondary
// side may not have reached elevator 2. That side stays open here, lit, until elevator 2's door of that side
// opens there; its main-side opening serves the main side only.
TEST_F(GroupControlGroupLinkTest, AHandedPressBesideTheSideAPeerTookStaysOpenUntilThatSideOpens) {
    constexpr int kFloor = 2;
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    g->groupRequestUpMain[kFloor] = 1;
    ASSERT_TRUE(group_control::handPressToGroup(g, kFloor, DOOR_SIDE_SECONDARY, GROUPCONTROL_DIR_OWN_UP));
    fw.runUntilIdle();
    Record took = announcesTaken(idle, true, kFloor);
    inject(2, took);
    EXPECT_EQ(g->groupRequestUpMain[kFloor], 0);
    EXPECT_EQ(g->groupRequestUpSecondary[kFloor], 1);
    Record serving = took;
    serving[2] = 20;  // floor 2
    serving[4] = GROUP_DOOR_NOT_CLOSED;
    serving[5] = GROUP_DOOR_MAY_OPEN;
    serving[13] = 0;
    fw.tick(2);
    inject(2, serving);
    EXPECT_EQ(g->groupRequestUpSecondary[kFloor], 1);
    EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_SECONDARY), 1);
    serving[5] = GROUP_DOOR_NOT_CLOSED;
    fw.tick(2);
    inject(2, serving);
    EXPECT_EQ(g->groupRequestUpSecondary[kFloor], 0);
    EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_SECONDARY), 0);
}

// Elevator 3 announces the down call of floor 2 taken and drives there for it; a press of the main down button
// there, heard from another panel, is left to it. Elevator 3 falls silent before it serves the call: the call
// opens again on the main side, which was pressed, and not on the secondary side, which nobody pressed.
TEST_F(GroupControlGroupLinkTest, APressLeftToThePeerDrivingThereOpensAgainOnlyOnItsSideWhenTheLinkIsLost) {
    constexpr int kFloor = 2;
    enable();
    GroupControl* g = gc();
    carFloor = 5;
    const Record idle = linkIdlePeers();
    Record driving = announcesTaken(idle, false, kFloor);
    driving[3] = 20;   // set floor 2
    driving[15] = 20;  // the down call of floor 2 given to it
    inject(3, driving);
    controller::send(g, evRegisterGroupCall_create(kFloor, DOOR_SIDE_MAIN, GROUPCONTROL_DIR_DOWN));
    fw.runUntilIdle();
    ASSERT_EQ(g->groupRequestDownMain[kFloor], 0) << "left to elevator 3";
    loseElevator3(idle);
    expectOpenOnMainOnly(kFloor, /*up=*/false);
}

// This car hands a press of its own main up button of floor 2 to the group; elevator 3 announces the call
// taken (noted on no side: the press stays open here until a door of that side opens) and falls silent.
// The call opens again on the main side only: the secondary side of floor 2, which nobody pressed, gets no
// request and no lamp.
TEST_F(GroupControlGroupLinkTest, AHandedPressAPeerTookOpensAgainOnlyOnItsSideWhenTheLinkIsLost) {
    constexpr int kFloor = 2;
    enable();
    GroupControl* g = gc();
    carFloor = 5;
    const Record idle = linkIdlePeers();
    ASSERT_TRUE(group_control::handPressToGroup(g, kFloor, DOOR_SIDE_MAIN, GROUPCONTROL_DIR_OWN_UP));
    fw.runUntilIdle();
    Record took = announcesTaken(idle, true, kFloor);
    inject(3, took);
    ASSERT_NE(g->elevator3Taken[kFloor] & GROUPCONTROL_TAKEN_UP, 0);
    loseElevator3(idle);
    expectOpenOnMainOnly(kFloor, /*up=*/true);
}

TEST_F(GroupControlGroupLinkTest, PrioNoArbitration) {
    GroupControl* g = gc();
    groupMode = 1;
    struct Row {
        uint8_t own;
        uint8_t peer;
        uint8_t after;
    };
    storeParam.elevid = 2;
    const Row rows[] = {{2, 2, 0}, {2, 250, 0}, {5, 255, 0}, {250, 3, 4}, {251, 4, 251}, {3, 2, 3}, {1, 1, 3}};
    for (const Row& row : rows) {
        g->ownPrioNo = row.own;
        const group_control::RecordHalf half = {3, {1, 0, 0, 0, 0, row.peer, 0, 0}};
        group_control::applyFirstHalf(
            g,
            group_control::PeerData{&GroupControl::elevator3Status, &GroupControl::elevator3Floor,
                                    &GroupControl::elevator3SetFloor, &GroupControl::elevator3DoorStR,
                                    &GroupControl::elevator3DoorStL, &GroupControl::elevator3PrioNo},
            half);
        EXPECT_EQ(g->ownPrioNo, row.after) << int(row.own) << " vs " << int(row.peer);
    }
    storeParam.elevid = 1;
    g->ownPrioNo = 253;
    EXPECT_EQ(GroupControl_advancePrioNo(g), 3);
    EXPECT_EQ(GroupControl_advancePrioNo(g), 4);
}

// Three cars whose PrioNos met in the high region (one at 255, the two others set to 0 by it) part and keep
// three different PrioNos. Each car in turn weighs the others' last records, and its own next record carries
// the number it has then (the soak's cars went round 255/0/253, 0/254/0 for good).
TEST_F(GroupControlGroupLinkTest, ThePrioNosOfThreeCarsSettleApart) {
    GroupControl* g = gc();
    groupMode = 1;
    const group_control::PeerData peer = {&GroupControl::elevator2Status,   &GroupControl::elevator2Floor,
                                          &GroupControl::elevator2SetFloor, &GroupControl::elevator2DoorStR,
                                          &GroupControl::elevator2DoorStL,  &GroupControl::elevator2PrioNo};
    constexpr int kRounds = 20;
    constexpr int kSettled = 10;  // rounds after which no number changes any more
    std::array<uint8_t, 3> prio = {255, 0, 0};
    for (int round = 0; round < kRounds; ++round) {
        const std::array<uint8_t, 3> before = prio;
        for (size_t car = 0; car < prio.size(); ++car) {
            storeParam.elevid = static_cast<int8_t>(car + 1);
            g->ownPrioNo = prio[car];
            for (const size_t other : {(car + 1) % 3, (car + 2) % 3}) {
                const group_control::RecordHalf half = {static_cast<uint8_t>(other + 1),
                                                        {1, 0, 0, 0, 0, prio[other], 0, 0}};
                group_control::applyFirstHalf(g, peer, half);
            }
            prio[car] = g->ownPrioNo;
        }
        if (round >= kSettled) {
            SCOPED_TRACE("round " + std::to_string(round));
            EXPECT_EQ(prio, before);
            EXPECT_TRUE(prio[0] != prio[1] && prio[1] != prio[2] && prio[0] != prio[2]);
        }
    }
    storeParam.elevid = 1;
}

TEST_F(GroupControlGroupLinkTest, ReturnFloorCodesOfThePeers) {
    GroupControl* g = gc();
    groupMode = 1;
    installFloors(9);
    const group_control::PeerData peer = {&GroupControl::elevator2Status,   &GroupControl::elevator2Floor,
                                          &GroupControl::elevator2SetFloor, &GroupControl::elevator2DoorStR,
                                          &GroupControl::elevator2DoorStL,  &GroupControl::elevator2PrioNo};
    struct Row {
        int8_t own;
        uint8_t code;
        int8_t solitary;
        uint8_t floorB, openB, floorC, openC;
    };
    const Row rows[] = {
        {3, 125, 0, 0, 0, 5, 1}, {2, 125, 0, 0, 0, 0, 0}, {1, 23, 0, 3, 0, 0, 0}, {2, 37, 0, 0, 0, 7, 0},
        {3, 114, 0, 4, 1, 0, 0}, {1, 34, 3, 0, 0, 5, 0},  {1, 32, 3, 0, 0, 2, 0}, {1, 45, 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("own " + std::to_string(row.own) + " code " + std::to_string(row.code));
        storeParam.elevid = row.own;
        storeParam.locFlr = row.solitary;
        storeParam.aRtFlrB = storeParam.kpElvBDOp = storeParam.aRtFlrC = storeParam.kpElvCDOp = 0;
        const group_control::RecordHalf half = {2, {1, 0, 0, 0, 0, 9, row.code, 0}};
        ASSERT_TRUE(group_control::isValidFirstHalf(g, half));
        group_control::applyFirstHalf(g, peer, half);
        EXPECT_EQ(storeParam.aRtFlrB, row.floorB);
        EXPECT_EQ(storeParam.kpElvBDOp, row.openB);
        EXPECT_EQ(storeParam.aRtFlrC, row.floorC);
        EXPECT_EQ(storeParam.kpElvCDOp, row.openC);
    }
    storeParam.elevid = 1;
    storeParam.locFlr = 0;
}

TEST_F(GroupControlGroupLinkTest, BadRecordsAreDroppedAndTraced) {
    GroupControl* g = gc();
    struct Row {
        int byte;  // 1..8 first half, 9..16 second half
        uint8_t value;
        bool valid;
    };
    // topFloor 6: level codes up to 60, 65 for a peer's solitary floor above them, a target up call 66.
    const Row rows[] = {{1, 4, true},   {1, 5, false},   {2, 61, true},  {2, 65, true},   {2, 200, false},
                        {3, 66, true},  {3, 67, false},  {4, 3, true},   {4, 4, false},   {5, 9, false},
                        {6, 255, true}, {7, 16, true},   {7, 17, false}, {7, 117, false}, {7, 45, true},
                        {15, 66, true}, {15, 67, false}, {9, 255, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE("byte " + std::to_string(row.byte) + " value " + std::to_string(row.value));
        group_control::RecordHalf half = {3, {}};
        half.bytes[(row.byte - 1) % 8] = row.value;
        const bool valid =
            row.byte <= 8 ? group_control::isValidFirstHalf(g, half) : group_control::isValidSecondHalf(g, half);
        EXPECT_EQ(valid, row.valid);
    }
    // With its own solitary floor at the top (floor 6, code 55) this elevator has five group floors: a peer's
    // solitary floor above them is 55 too.
    storeParam.locFlr = 6;
    for (const auto& [floor, valid] : {std::pair{55, true}, {56, true}, {57, false}}) {
        group_control::RecordHalf half = {3, {}};
        half.bytes[1] = static_cast<uint8_t>(floor);
        EXPECT_EQ(group_control::isValidFirstHalf(g, half), valid) << floor;
    }
    storeParam.locFlr = 0;
    // A record with a bad first half never completes the link.
    Record r{};
    r[2] = 200;
    inject(3, r);
    EXPECT_EQ(g->elevator3Link, 2);
    EXPECT_EQ(groupMode, 0);
    EXPECT_TRUE(traced("Group record of elevator 3 dropped: floor=200"));
}

TEST_F(GroupControlGroupLinkTest, ALostLinkClearsOnlyItsPeerAndEndsGroupOperation) {
    enable();
    GroupControl* g = gc();
    Record r{};
    r[1] = 1;
    link(r);
    fw.tick(2);
    inject(2, r);
    ASSERT_EQ(g->elevator2Status, 1u);
    g->elevator3Status = 1;
    g->elevator3Link = 0;
    // Elevator 2 answers every 150 ms; elevator 3 stays silent, its wait ends at 5000 ms.
    for (int i = 0; i < 60; ++i) {
        fw.tick();
        if (i % 2 == 1) inject(2, r);
    }
    EXPECT_EQ(g->elevator2Status, 1u);
    EXPECT_EQ(g->elevator3Status, 0u);
    EXPECT_EQ(groupMode, 1);
    // Elevator 2 falls silent after a complete exchange: its wait of 5000 ms ends group operation and the
    // group fails with its error.
    const int ticks = fw.ticksUntil([] { return groupMode == 0; }, 100);
    EXPECT_GE(ticks, 51);
    EXPECT_LE(ticks, 53);
    EXPECT_EQ(g->elevator2Status, 0u);
    EXPECT_TRUE(GroupControl_isInGroupFailure(g));
    EXPECT_EQ(g->elevator2Link, 0);
    EXPECT_TRUE(traced("Group failure"));
    EXPECT_EQ(GroupControl_getLinkState(g), 0);
    // It answers again: the link status is OK once more.
    inject(2, r);
    EXPECT_EQ(groupMode, 1);
    EXPECT_FALSE(GroupControl_isInGroupFailure(g));
}

// Elevator 3 took a down call of floor 5 (its SQ mask) while this car stands at floor 2 and elevator 2 at
// floor 1. Then elevator 3 falls silent (its link is lost after 5 s) or a new copy takes its number and
// sends a record out of group service that carries the call nowhere: the call is an open group request
// again and this car, the nearer one, takes it; the lamp stays lit. Nothing opens again when elevator 2
// announces the call too, when elevator 3 had served it before it fell silent, or when this car has the
// call for itself, or when this car stands at floor 5 heading down with its main door open (its opening serves
// the call; the two cars took it both). A call this car never had (it was out of service when the call came)
// opens on the floor's sides with landing buttons.
struct LostPeerRow {
    const char* what;
    bool knownHere;        // the call was registered here before elevator 3 took it
    bool restarts;         // a record out of group service instead of silence
    bool secondAnnounces;  // elevator 2's records announce the call as well
    bool servedBefore;     // elevator 3's last record no longer announces it
    bool registeredHere;   // this car has the call for itself (state 1)
    bool reopened;
    bool servesHere = false;  // this car stands at the call's floor heading down, its main door open
};

void PrintTo(const LostPeerRow& row, std::ostream* os) { *os << row.what; }

class GroupControlLostPeerTest : public GroupControlGroupLinkTest, public ::testing::WithParamInterface<LostPeerRow> {};

TEST_P(GroupControlLostPeerTest, TheCallsItTookAreAllocatedAgain) {
    const LostPeerRow& row = GetParam();
    enable();
    GroupControl* g = gc();
    constexpr int kFloor = 5;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    Record second{};  // idle at floor 1: farther from the call than this car
    second[1] = 1;
    second[2] = 10;
    second[6] = 2;
    Record third{};  // idle at the call's floor
    third[1] = 1;
    third[2] = 50;
    third[6] = 3;
    for (int i = 0; i < 2; ++i) {
        inject(2, second);
        inject(3, third);
        fw.tick(2);
    }
    ASSERT_EQ(groupMode, 1);
    if (row.knownHere) {
        controller::send(g, evGroupLandingCall_create(kFloor, DOOR_SIDE_MAIN, GROUPCONTROL_DIR_DOWN, 1));
        fw.runUntilIdle();
        ASSERT_EQ(g->groupRequestDownMain[kFloor], 1);
    }
    if (row.registeredHere) g->callStateDownMain[kFloor] = GROUPCONTROL_CALL_HERE;
    third[14] = kFloorBit;  // SQdw: elevator 3 took the call
    inject(3, third);
    ASSERT_EQ(g->groupRequestDownMain[kFloor], 0);
    fw.tick(2);
    if (row.servedBefore) {
        third[14] = 0;
        inject(3, third);
    }
    if (row.secondAnnounces) second[14] = kFloorBit;
    host.ClearRecords();
    if (row.restarts) {
        inject(2, second);
        third = Record{};
        inject(3, third);
    }
    if (row.servesHere) {
        carNodeActive = 1;  // door states are reported only while the car node answers
        carFloor = kFloor;
        ec()->nextD = ELEVATORCONTROL_DIR_DOWN;
        ec()->doorStatusR = 2;  // main door not closed
    }
    loseElevator3(second);
    for (int tick = 0; tick < 10; ++tick) {
        fw.tick();
        if (tick % 2 == 1) inject(2, second);
    }
    EXPECT_EQ(g->callStateDownMain[kFloor] >= GROUPCONTROL_CALL_GIVEN, row.reopened);
    EXPECT_EQ(traced("Calls of elevator 3 open again"), row.reopened);
    if (!row.reopened) {
        if (!row.registeredHere) {
            EXPECT_EQ(g->groupRequestDownMain[kFloor], 0);
        }
        return;
    }
    // The car announces the call as its own; the lamp was not switched off on the way, and it is lit again
    // (the lost car may have put it out at its stop).
    const std::vector<CGroupMessage> sent = host.GroupMessages();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[14], kFloorBit);
    const auto lampPoint = static_cast<uint32_t>(OUT_ACK_DOWN_NODE + 2 * nodeOf(kFloor, DOOR_SIDE_MAIN));
    bool relit = false;
    for (const CHeadlessHost::CSentRecord& r : host.SentRecords()) {
        const bool lamp = r.record.message == HostWire::WM_PEER_SET_OUTPUT && r.record.wParam == lampPoint;
        EXPECT_FALSE(lamp && r.record.lParam == 0);
        relit = relit || (lamp && r.record.lParam == 1);
    }
    EXPECT_TRUE(relit);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupControlLostPeerTest,
                         ::testing::Values(LostPeerRow{"silent", true, false, false, false, false, true},
                                           LostPeerRow{"restarted", true, true, false, false, false, true},
                                           LostPeerRow{"neverKnownHere", false, false, false, false, false, true},
                                           LostPeerRow{"announcedByTheOther", true, false, true, false, false, false},
                                           LostPeerRow{"servedBefore", true, false, false, true, false, false},
                                           LostPeerRow{"restartedAfterServing", true, true, false, true, false, false},
                                           LostPeerRow{"registeredHere", true, false, false, false, true, false},
                                           LostPeerRow{"servedHereNow", true, false, false, false, false, false, true}),
                         [](const ::testing::TestParamInfo<LostPeerRow>& row) { return std::string(row.param.what); });

// Elevator 3 took the down call of floor 5 (main side) from this car's open request, then elevator 2
// announces the down call of floor 5 too (it took the secondary side's call, say): elevator 3 lets it go on
// its way there, as a call of its own, and both cars serve it. Elevator 3 then falls silent: the call opens
// again here, unless elevator 3 had opened its main door at floor 5 before. So too where elevator 3, as it
// lets the call go, requests the secondary side's down call there: that side it hands back, the main side it
// keeps.
struct KeptCallRow {
    const char* what;
    bool servedBefore;
    bool requestsSecondary;
};
class GroupControlKeptCallTest : public GroupControlGroupLinkTest, public ::testing::WithParamInterface<KeptCallRow> {};

TEST_P(GroupControlKeptCallTest, ACallAPeerKeptForItselfOpensAgainWhenItsLinkIsLost) {
    const bool servedBefore = GetParam().servedBefore;
    enable();
    GroupControl* g = gc();
    constexpr int kFloor = 5;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    Record second{};  // idle at floor 1: farther from the call than this car
    second[1] = GROUP_STATUS_IDLE_CLOSED;
    second[2] = 10;
    Record third{};  // travelling up at floor 3
    third[1] = GROUP_STATUS_UP;
    third[2] = 30;
    third[4] = GROUP_DOOR_AWAY;
    third[5] = GROUP_DOOR_AWAY;
    for (int i = 0; i < 2; ++i) {
        inject(2, second);
        inject(3, third);
        fw.tick(2);
    }
    ASSERT_EQ(groupMode, 1);
    controller::send(g, evGroupLandingCall_create(kFloor, DOOR_SIDE_MAIN, GROUPCONTROL_DIR_DOWN, 1));
    fw.runUntilIdle();
    ASSERT_EQ(g->groupRequestDownMain[kFloor], 1);
    third[14] = kFloorBit;  // SQdw: elevator 3 took the call
    inject(3, third);
    ASSERT_EQ(g->groupRequestDownMain[kFloor], 0);
    fw.tick(2);
    second[14] = kFloorBit;  // elevator 2 announces the call too
    inject(2, second);
    fw.tick(2);
    third[2] = 50;  // the floor it stops at next, still on its way
    third[14] = 0;  // elevator 3 keeps it as a call of its own
    if (GetParam().requestsSecondary) third[12] = kFloorBit;  // LQdw
    inject(3, third);
    fw.tick(2);
    if (servedBefore) {
        third[4] = GROUP_DOOR_NOT_CLOSED;
        third[5] = GROUP_DOOR_MAY_NOT_OPEN;
        inject(3, third);
        fw.tick(2);
    }
    host.ClearRecords();
    // Elevator 2 answers every 150 ms, still announcing the call; elevator 3 stays silent.
    for (int tick = 0; tick < 70 && g->elevator3Status != 0; ++tick) {
        fw.tick();
        if (tick % 2 == 1) inject(2, second);
    }
    ASSERT_EQ(g->elevator3Status, 0u);
    EXPECT_EQ(traced("Calls of elevator 3 open again"), !servedBefore);
    EXPECT_EQ(g->groupRequestDownMain[kFloor] == 1 || g->callStateDownMain[kFloor] >= GROUPCONTROL_CALL_GIVEN,
              !servedBefore);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupControlKeptCallTest,
                         ::testing::Values(KeptCallRow{"keptUnserved", false, false},
                                           KeptCallRow{"servedBefore", true, false},
                                           KeptCallRow{"keptWithTheOtherSideRequested", false, true}),
                         [](const ::testing::TestParamInfo<KeptCallRow>& row) { return std::string(row.param.what); });

// A peer that sends one half and falls silent for 3000 ms ends group operation; the group failure logs the
// error of the link's progress: 251 while only a first half had come.
TEST_F(GroupControlGroupLinkTest, AHalfRecordThenSilenceLogsTheErrorOfTheLinkProgress) {
    enable();
    GroupControl* g = gc();
    Record r{};
    r[1] = 1;
    link(r);
    fw.tick(2);  // 150 ms: the link waits for the next record
    const uint32_t before = errorCounters[ERR_Z11].total;
    controller::send(g, evSetElevator2Mess1_create(2, 1, 20, 0, 1, 1, 5, 0, 0));
    fw.runUntilIdle();
    ASSERT_EQ(g->elevator2Link, 1);
    EXPECT_EQ(fw.ticksUntil([] { return groupMode == 0; }, 40), 30);
    EXPECT_TRUE(GroupControl_isInGroupFailure(g));
    EXPECT_EQ(errorCounters[ERR_Z11].total, before + 1);
    EXPECT_EQ(g->elevator2Link, 0);
}

// Elevator 3 stands at floor 4 heading up with its main door open; elevator 2's record still carries the up
// request of floor 4 (main side), sent before elevator 2 saw that door open. The request does not open here:
// taken, this car would serve the call once more, its lamp put out by elevator 3's stop. It opens from
// elevator 3's own record (it cannot serve the call), with elevator 3's door closed or heading down, in both
// collective models.
struct StaleRequestRow {
    const char* what;
    int8_t model;    // storeParam.ctrlstm: 1 collective, 2 with an entrance floor (0: none)
    uint8_t status;  // elevator 3's status byte
    uint8_t door;    // elevator 3's main-door byte
    uint8_t sender;  // the elevator whose record carries the request
    bool opened;
};

void PrintTo(const StaleRequestRow& row, std::ostream* os) { *os << row.what; }

class GroupControlStaleRequestTest : public GroupControlGroupLinkTest,
                                     public ::testing::WithParamInterface<StaleRequestRow> {};

TEST_P(GroupControlStaleRequestTest, ARequestSentBeforeItsSenderSawTheStopThatServesItDoesNotOpen) {
    const StaleRequestRow& row = GetParam();
    storeParam.ctrlstm = row.model;
    enable();
    GroupControl* g = gc();
    constexpr int kFloor = 4;
    constexpr uint8_t kFloorBit = 1u << (kFloor - 1);
    Record second{};  // idle at floor 1
    second[1] = GROUP_STATUS_IDLE_CLOSED;
    second[2] = 10;
    Record third{};  // standing at floor 4
    third[1] = row.status;
    third[2] = 40;
    third[4] = row.door;
    for (int i = 0; i < 2; ++i) {
        inject(2, second);
        inject(3, third);
        fw.tick(2);
    }
    ASSERT_EQ(groupMode, 1);
    Record& sender = row.sender == 2 ? second : third;
    sender[9] = kFloorBit;  // RQup
    inject(row.sender, sender);
    EXPECT_EQ(g->groupRequestUpMain[kFloor], row.opened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GroupControlStaleRequestTest,
    ::testing::Values(
        StaleRequestRow{"servedHeadingUp", 1, GROUP_STATUS_UP, GROUP_DOOR_NOT_CLOSED, 2, false},
        StaleRequestRow{"entranceModelServedHeadingUp", 2, GROUP_STATUS_UP, GROUP_DOOR_NOT_CLOSED, 2, false},
        StaleRequestRow{"requestedByTheCarStandingThere", 1, GROUP_STATUS_UP, GROUP_DOOR_NOT_CLOSED, 3, true},
        StaleRequestRow{"doorClosed", 1, GROUP_STATUS_UP, GROUP_DOOR_MAY_OPEN, 2, true},
        StaleRequestRow{"headingDown", 1, GROUP_STATUS_DOWN, GROUP_DOOR_NOT_CLOSED, 2, true},
        StaleRequestRow{"entranceModelHeadingDown", 2, GROUP_STATUS_DOWN, GROUP_DOOR_NOT_CLOSED, 2, true}),
    [](const ::testing::TestParamInfo<StaleRequestRow>& row) { return std::string(row.param.what); });

// This car has the down call of floor 4 (main side), given to it, when elevator 2 stops there with its main
// door open and requests nothing: with no direction, or heading up in the entrance model, its stop cleared the
// calls of both directions it had there and put out the group's lamps of the floor. The call stands here, so
// its lamp is lit again at the other panels; heading up in the plain collective model (its stop clears only
// its own direction) or heading down (it serves the call) nothing is lit here. The same holds where elevator 2's
// record requests the down call of the floor's secondary side: that side stands, its main-door opening counts.
struct KeptLampRow {
    const char* what;
    int8_t model;
    uint8_t status;  // elevator 2's status byte
    bool relit;
    bool otherSideRequested = false;
};

void PrintTo(const KeptLampRow& row, std::ostream* os) { *os << row.what; }

class GroupControlKeptLampTest : public GroupControlGroupLinkTest, public ::testing::WithParamInterface<KeptLampRow> {};

TEST_P(GroupControlKeptLampTest, AStopThatClearedBothDirectionsLeavesTheLampOfACallKeptHereLit) {
    const KeptLampRow& row = GetParam();
    constexpr int kFloor = 4;
    installFloors(6, {2, kFloor});
    storeParam.ctrlstm = row.model;
    enable();
    GroupControl* g = gc();
    const Record idle = linkIdlePeers();
    g->groupRequestDownMain[kFloor] = 1;
    GroupControl_takeCall(g, kFloor, GROUPCONTROL_DIR_DOWN);
    ASSERT_EQ(g->callStateDownMain[kFloor], GROUPCONTROL_CALL_GIVEN);
    host.ClearRecords();
    Record stop = idle;  // standing at floor 4 with its main door open
    stop[1] = row.status;
    stop[2] = 40;
    stop[4] = GROUP_DOOR_NOT_CLOSED;
    if (row.otherSideRequested) stop[12] = 1u << (kFloor - 1);  // LQdw
    inject(2, stop);
    inject(3, idle);
    const auto lampPoint = static_cast<uint32_t>(OUT_ACK_DOWN_NODE + 2 * nodeOf(kFloor, DOOR_SIDE_MAIN));
    bool relit = false;
    for (const CHeadlessHost::CSentRecord& r : host.SentRecords()) {
        relit = relit || (r.record.message == HostWire::WM_PEER_SET_OUTPUT && r.record.wParam == lampPoint &&
                          r.record.lParam == 1);
    }
    EXPECT_EQ(relit, row.relit);
    EXPECT_EQ(g->callStateDownMain[kFloor],
              row.status == GROUP_STATUS_DOWN ? GROUPCONTROL_CALL_NONE : GROUPCONTROL_CALL_GIVEN);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GroupControlKeptLampTest,
    ::testing::Values(KeptLampRow{"noDirection", 1, GROUP_STATUS_IDLE_OPEN, true},
                      KeptLampRow{"entranceModelHeadingUp", 2, GROUP_STATUS_UP, true},
                      KeptLampRow{"headingUp", 1, GROUP_STATUS_UP, false},
                      KeptLampRow{"headingDown", 1, GROUP_STATUS_DOWN, false},
                      KeptLampRow{"entranceModelHeadingUpTheOtherSideRequested", 2, GROUP_STATUS_UP, true, true},
                      KeptLampRow{"headingDownTheOtherSideRequested", 1, GROUP_STATUS_DOWN, false, true}),
    [](const ::testing::TestParamInfo<KeptLampRow>& row) { return std::string(row.param.what); });

// Elevator 2 announces the up call of floor 4 (main side) taken while this car, in group service, has it given
// too: this car keeps it as a call of its own (both cars serve it), and its own lamp is lit on its panel as a
// call registered here is.
TEST_F(GroupControlGroupLinkTest, AGivenCallKeptAsOwnWhenAPeerTakesItTooIsLitOnThisPanel) {
    enable();
    GroupControl* g = gc();
    constexpr int kFloor = 4;
    Record idle = linkIdlePeers();
    g->groupRequestUpMain[kFloor] = 1;
    GroupControl_takeCall(g, kFloor, GROUPCONTROL_DIR_UP);
    ASSERT_EQ(g->callStateUpMain[kFloor], GROUPCONTROL_CALL_GIVEN);
    ASSERT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), 0);
    idle[13] = 1u << (kFloor - 1);  // SQup
    inject(2, idle);
    EXPECT_EQ(g->callStateUpMain[kFloor], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(ackUpLamp(kFloor, DOOR_SIDE_MAIN), 1);
}

// This car held the call of floor 2 (up or down) on both sides, the main one pressed here, and elevator 2
// announced it taken as well (both cars serve it; elevator 2 may have taken one side only). This car then
// hands its calls to the group (held by the safety chain, say): the call stands here on both sides, lit, also
// as elevator 2 goes on announcing it, until that peer's door of each side opens there heading the call's way.
class GroupControlHandedWithPeerTest : public GroupControlGroupLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GroupControlHandedWithPeerTest, ACallHandedAfterAPeerTookItTooStandsUntilEachSideOpens) {
    constexpr int kFloor = 2;
    const bool up = GetParam();
    enable();
    GroupControl* g = gc();
    carFloor = 5;
    const Record idle = linkIdlePeers();
    int8_t& main = group_store::callStates(g, up, DOOR_SIDE_MAIN)[kFloor];
    int8_t& secondary = group_store::callStates(g, up, DOOR_SIDE_SECONDARY)[kFloor];
    main = GROUPCONTROL_CALL_BOTH;
    secondary = GROUPCONTROL_CALL_GIVEN;
    group_store::setLamp(g, kFloor, DOOR_SIDE_MAIN, up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 1);
    const auto lamp = [&](int side) { return up ? ackUpLamp(kFloor, side) : ackDownLamp(kFloor, side); };
    const auto request = [&](int side) { return int{group_store::groupRequests(g, up, side)[kFloor]}; };
    Record took = announcesTaken(idle, up, kFloor);
    took[2] = up ? 10 : 50;  // floor 1 or 5
    inject(2, took);
    ASSERT_EQ(main, GROUPCONTROL_CALL_HERE);
    ASSERT_EQ(secondary, GROUPCONTROL_CALL_HERE);
    ASSERT_TRUE(GroupControl_handCallsToGroup(g, true));
    fw.runUntilIdle();
    fw.tick(2);
    inject(2, took);
    for (const int side : {DOOR_SIDE_MAIN, DOOR_SIDE_SECONDARY}) {
        EXPECT_EQ(request(side), 1) << "side " << side << " stands as the peer goes on announcing the call";
        EXPECT_EQ(lamp(side), 1) << "side " << side;
    }
    Record serving = took;
    serving[2] = 20;  // floor 2
    serving[4] = GROUP_DOOR_MAY_OPEN;
    serving[5] = GROUP_DOOR_NOT_CLOSED;
    serving[up ? 13 : 14] = 0;
    fw.tick(2);
    inject(2, serving);
    EXPECT_EQ(request(DOOR_SIDE_SECONDARY), 0);
    EXPECT_EQ(lamp(DOOR_SIDE_SECONDARY), 0);
    EXPECT_EQ(request(DOOR_SIDE_MAIN), 1) << "the main door has not opened";
    EXPECT_EQ(lamp(DOOR_SIDE_MAIN), 1);
    serving[4] = GROUP_DOOR_NOT_CLOSED;
    fw.tick(2);
    inject(2, serving);
    EXPECT_EQ(request(DOOR_SIDE_MAIN), 0);
    EXPECT_EQ(lamp(DOOR_SIDE_MAIN), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupControlHandedWithPeerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) { return std::string(row.param ? "up" : "down"); });

}  // namespace
