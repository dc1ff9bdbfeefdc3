// Call allocation: which elevator serves an open group request, and which car at a floor opens for a group call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller/car/GroupRecordCodes.h"
#include "controller/car/tests/GroupControlFixture.h"

namespace {

constexpr int32_t UP = GROUPCONTROL_DIR_UP;
constexpr int32_t DOWN = GROUPCONTROL_DIR_DOWN;

struct PeerState {
    uint32_t status;
    uint8_t floor;
    uint8_t setFloor;
    uint8_t prioNo;
};

struct OwnState {
    uint32_t direction;  // carDirection
    int32_t next;        // nextD
    int8_t floor;        // carFloor
    int8_t stop;         // posSetFloor
    int8_t target;       // setFloor
    int32_t doorR;       // door status
    uint8_t prioNo;
};

constexpr uint32_t S = CAR_DIRECTION_STANDING;
constexpr uint32_t MOVING_UP = CAR_DIRECTION_UP;
constexpr uint32_t MOVING_DOWN = CAR_DIRECTION_DOWN;
constexpr int32_t NONE = ELEVATORCONTROL_DIR_NONE;
constexpr int32_t NEXT_UP = ELEVATORCONTROL_DIR_UP;
constexpr int32_t NEXT_DOWN = ELEVATORCONTROL_DIR_DOWN;

class GroupControlAllocationTest : public GroupControlFixture {
protected:
    void SetUp() override {
        GroupControlFixture::SetUp();
        installFloors(8);
        storeParam.locFlr = 0;
        markInService();
        host.ClearRecords();
    }
    void set(const PeerState& p2, const PeerState& p3, const OwnState& own) {
        GroupControl* g = gc();
        g->elevator2Status = p2.status;
        g->elevator2Floor = p2.floor;
        g->elevator2SetFloor = p2.setFloor;
        g->elevator2PrioNo = p2.prioNo;
        g->elevator3Status = p3.status;
        g->elevator3Floor = p3.floor;
        g->elevator3SetFloor = p3.setFloor;
        g->elevator3PrioNo = p3.prioNo;
        g->ownPrioNo = own.prioNo;
        carDirection = own.direction;
        carFloor = own.floor;
        ElevatorControl* car = ec();
        car->nextD = own.next;
        car->posSetFloor = own.stop;
        car->setFloor = own.target;
        car->doorStatusR = own.doorR;
        car->doorStatusL = 0;
        // Car control tells the doors closed by these flags, not by the door states.
        car->doorRightClosed = own.doorR == 0 ? 1 : 0;
        car->doorClosed = car->doorRightClosed;
    }
    std::string lastTrace() {
        const std::vector<std::string> lines = host.DebugLines();
        return lines.empty() ? "" : lines.back();
    }
};

TEST_F(GroupControlAllocationTest, TheNearestEligibleCarWins) {
    constexpr PeerState OUT = {0, 0, 0, 2};
    struct Row {
        const char* name;
        PeerState p2, p3;
        OwnState own;
        int8_t floor;
        int32_t dir;
        int32_t result;
        const char* trace;
    };
    const Row rows[] = {
        {"peer heading up with the call as target",
         {1, 20, 0, 2},
         {2, 30, 40, 3},
         {S, NONE, 1, 0, 0, 0, 1},
         4,
         UP,
         0,
         "CHR  Loc > Oth"},
        {"equal distance, smaller PrioNo here",
         {1, 20, 0, 2},
         {2, 30, 40, 3},
         {S, NONE, 4, 0, 0, 0, 2},
         4,
         UP,
         1,
         "OK  LocPrio < Oth Prio"},
        {"equal distance, equal PrioNo",
         {1, 20, 0, 2},
         {2, 30, 40, 3},
         {S, NONE, 4, 0, 0, 0, 3},
         4,
         UP,
         0,
         "CHR Loc > Oth Prio"},
        {"peer above heading up is no candidate",
         {2, 50, 0, 2},
         OUT,
         {S, NONE, 1, 0, 0, 0, 1},
         4,
         UP,
         1,
         "Elev2==NOT,Elev3==NOT"},
        {"peer above heading down, 10 away",
         {3, 50, 0, 2},
         OUT,
         {S, NONE, 1, 0, 0, 0, 1},
         4,
         DOWN,
         0,
         "CHR  Loc > Oth"},
        {"nearer here than the peer", {1, 80, 0, 2}, OUT, {S, NONE, 3, 0, 0, 0, 5}, 4, DOWN, 1, "OK Loc< Oth"},
        {"moving down without a stop floor",
         OUT,
         OUT,
         {MOVING_DOWN, NEXT_DOWN, 6, 0, 0, 0, 1},
         7,
         DOWN,
         1,
         "Elev2==NOT,Elev3==NOT"},
        {"moving down past the call", OUT, OUT, {MOVING_DOWN, NEXT_DOWN, 6, 5, 0, 0, 1}, 7, DOWN, 2, "LocElev==NOT"},
        {"moving up towards the call",
         {1, 50, 0, 2},
         OUT,
         {MOVING_UP, NEXT_UP, 2, 3, 0, 0, 1},
         6,
         UP,
         0,
         "CHR  Loc > Oth"},
        {"moving up with the call as target",
         {1, 50, 0, 2},
         OUT,
         {MOVING_UP, NEXT_UP, 2, 3, 6, 0, 1},
         6,
         UP,
         1,
         "OK Loc< Oth"},
        {"next up, standing below", OUT, OUT, {S, NEXT_UP, 2, 0, 0, 0, 1}, 5, UP, 1, "Elev2==NOT,Elev3==NOT"},
        {"next up, standing above", OUT, OUT, {S, NEXT_UP, 6, 0, 0, 0, 1}, 5, UP, 2, "LocElev==NOT"},
        {"next down for an up call", OUT, OUT, {S, NEXT_DOWN, 2, 0, 0, 0, 1}, 5, UP, 2, "LocElev==NOT"},
        {"idle with a door open", OUT, OUT, {S, NONE, 2, 0, 0, 2, 1}, 5, UP, 2, "LocElev==NOT"},
        // A peer standing with a door not closed claims nothing, as this car does not.
        {"peer idle with a door not closed",
         {GROUP_STATUS_IDLE_OPEN, 40, 0, 2},
         OUT,
         {S, NONE, 1, 0, 0, 0, 1},
         4,
         UP,
         1,
         "Elev2==NOT,Elev3==NOT"},
        {"two peers at one distance: the smaller PrioNo is compared",
         {1, 30, 0, 2},
         {1, 50, 0, 5},
         {S, NONE, 3, 0, 0, 0, 3},
         4,
         UP,
         0,
         "CHR Loc > Oth Prio"},
        {"no direction code", OUT, OUT, {S, NONE, 2, 0, 0, 0, 1}, 5, 1, 2, "LocElev==NOT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set(row.p2, row.p3, row.own);
        EXPECT_EQ(GroupControl_allocateCall(gc(), row.floor, row.dir), row.result);
        EXPECT_EQ(lastTrace(), row.trace);
    }
}

TEST_F(GroupControlAllocationTest, DistancesAreTraced) {
    set({1, 20, 0, 2}, {2, 30, 40, 3}, {S, NONE, 1, 0, 0, 0, 1});
    GroupControl_allocateCall(gc(), 4, UP);
    const std::vector<std::string> lines = host.DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Elev2=20  Elev3=0  Loc=30"), lines.end());
}

// A car out of group service serves no group call, not even with every peer out: it takes nothing either,
// while it still hands back the calls given to it.
TEST_F(GroupControlAllocationTest, ACarOutOfServiceClaimsAndTakesNoGroupCall) {
    constexpr PeerState OUT = {0, 0, 0, 2};
    set(OUT, OUT, {S, NONE, 4, 0, 0, 0, 1});
    markInService(false);
    EXPECT_EQ(GroupControl_allocateCall(gc(), 4, UP), GROUPCONTROL_ALLOCATE_CANNOT);
    EXPECT_EQ(lastTrace(), "LocElev==NOT");
    GroupControl* g = gc();
    g->groupRequestUpMain[4] = 1;
    g->callStateDownMain[6] = GROUPCONTROL_CALL_GIVEN;
    GroupControl_takeCall(g, 4, UP);
    EXPECT_EQ(g->groupRequestUpMain[4], 1);
    EXPECT_EQ(g->callStateUpMain[4], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->callStateDownMain[6], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupRequestDownMain[6], 1);
}

TEST_F(GroupControlAllocationTest, PeerDoorsAtTheFloorTellNoPeerFromPrioNoZero) {
    GroupControl* g = gc();
    const auto peers = [&](uint32_t s2, uint32_t door2, uint8_t p2, uint32_t s3, uint32_t door3, uint8_t p3) {
        set({s2, 40, 0, p2}, {s3, 40, 0, p3}, {S, NONE, 1, 0, 0, 0, 1});
        g->elevator2DoorStR = door2;
        g->elevator3DoorStR = door3;
        g->elevator2DoorStL = 0;
        g->elevator3DoorStL = 0;
    };
    struct Row {
        uint32_t s2, door2;
        uint8_t p2;
        uint32_t s3, door3;
        uint8_t p3;
        int32_t dir;
        int32_t prio;  // checkOnly false
        int32_t open;  // checkOnly true
    };
    const Row rows[] = {
        {0, 2, 1, 0, 2, 1, UP, GROUPCONTROL_NO_PEER, 0},  // out of group
        {1, 1, 0, 0, 0, 5, UP, 0, 0},                     // a peer with PrioNo 0 is a peer
        {1, 2, 7, 1, 1, 5, UP, 5, 500},
        {1, 1, 4, 1, 1, 4, UP, 4, 0},
        {3, 2, 1, 1, 0, 5, UP, GROUPCONTROL_NO_PEER, 0},  // heading the other way; door may not open
        {2, 2, 1, 3, 1, 5, DOWN, 5, 0},
    };
    for (const Row& row : rows) {
        peers(row.s2, row.door2, row.p2, row.s3, row.door3, row.p3);
        EXPECT_EQ(GroupControl_checkPeerDoorsAtFloor(g, 4, row.dir, DOOR_SIDE_MAIN, false), row.prio);
        EXPECT_EQ(GroupControl_checkPeerDoorsAtFloor(g, 4, row.dir, DOOR_SIDE_MAIN, true), row.open);
    }
    // The secondary side reads the other door byte.
    peers(1, 2, 3, 0, 0, 0);
    EXPECT_EQ(GroupControl_checkPeerDoorsAtFloor(g, 4, UP, DOOR_SIDE_SECONDARY, false), GROUPCONTROL_NO_PEER);
    EXPECT_EQ(GroupControl_checkPeerDoorsAtFloor(g, 5, UP, DOOR_SIDE_MAIN, false), GROUPCONTROL_NO_PEER);
}

}  // namespace
