#include <algorithm>
#include <initializer_list>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/car/tests/ElevatorControlFixture.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int MAIN = DOOR_SIDE_MAIN;

class TargetChoice : public ElevatorControlFixture {
protected:
    void SetUp() override {
        ElevatorControlFixture::SetUp();
        fw.tick(40);
        ASSERT_EQ(ec->targetChoice_subState, ElevatorControl_TargetChosen);
        host.ClearRecords();
    }
    void TearDown() override {
        carFloor = 1;
        ElevatorControlFixture::TearDown();
    }
};

// The idle choice for each call model: a set of car calls, the car's floor, nextD, the last travel's
// direction and whether a call was accepted give the target and the next direction.
TEST_F(TargetChoice, IdleChoiceForEachCallModel) {
    struct Row {
        const char* name;
        int8_t ctrlstm;
        std::initializer_list<int> calls;
        int8_t floor;
        int nextD;
        int lastTravelDir;
        uint8_t accepted;
        int target;
        int expectedNextD;
    } rows[] = {
        {"collective, up last", 2, {2, 5}, 3, 0, 2, 0, 5, 0},
        {"collective, down last", 2, {2, 5}, 3, 0, 1, 0, 2, 0},
        {"accepted, up last", 2, {2, 5}, 3, 0, 2, 1, 5, 2},
        {"accepted, down last", 2, {2, 5}, 3, 0, 1, 1, 2, 1},
        {"accepted, up last, only below", 2, {2}, 3, 0, 2, 1, 2, 1},
        {"accepted, down last, only above", 2, {5}, 3, 0, 1, 1, 5, 2},
        {"accepted, up last, no call", 2, {}, 3, 0, 2, 1, 0, 1},
        {"accepted, down last, no call", 2, {}, 3, 0, 1, 1, 0, 2},
        {"going down, only above", 1, {5}, 3, 1, 2, 0, 5, 1},
        {"going up, both", 1, {2, 4}, 3, 2, 1, 0, 4, 2},
        {"direct: the highest", 3, {2, 5}, 3, 0, 2, 0, 5, 2},
        {"direct: highest below", 3, {1, 2}, 4, 0, 2, 0, 2, 1},
        {"queue: the highest", 0, {4}, 2, 0, 1, 0, 4, 2},
        {"no call", 2, {}, 3, 0, 2, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam.ctrlstm = row.ctrlstm;
        clearOrder();
        for (int floor : row.calls) ElevatorControl_setCarCall(ec, static_cast<int8_t>(floor), MAIN);
        carFloor = row.floor;
        ec->nextD = row.nextD;
        ec->lastTravelDir = row.lastTravelDir;
        ec->carCallAccepted = row.accepted;
        // A service travel type keeps the wait for the doors, which follows the choice at once, from
        // deriving nextD from the target: what is read is the choice's own nextD.
        ec->travelMode = 4;
        consume(evDestB_create());
        EXPECT_EQ(ec->setFloor, row.target);
        EXPECT_EQ(ec->nextD, row.expectedNextD);
        clearOrder();
        carFloor = 1;
        fw.runUntilIdle();
    }
}

// Without any call or request the choice keeps the target and only asks both parts to refresh.
TEST_F(TargetChoice, NothingToChooseOnlyRefreshes) {
    storeParam.ctrlstm = 2;
    clearOrder();
    ec->groupCallState = 1;
    const std::vector<std::string> sent = consume(evDestB_create());
    EXPECT_EQ(ec->setFloor, 0);
    EXPECT_EQ(sent, (std::vector<std::string>{"EC evRefresh", "Grp evRefresh"}));
    fw.runUntilIdle();
}

// A new stop floor makes the sub-region confirm a group request; with none open it settles at once.
TEST_F(TargetChoice, GroupCallCheckSettlesWithoutRequests) {
    storeParam.ctrlstm = 1;
    deliver(evPosSetFloorChanged_create());
    EXPECT_EQ(ec->groupCallState, 1);
    EXPECT_EQ(ec->targetChoice_subState, ElevatorControl_TargetChosen);
    EXPECT_EQ(ec->groupCallFloor, 0);
}

// Without a next direction the confirmation looks for a group request in the last travel's direction first,
// then in the other one; a request found and allocated here is taken from the group.
TEST_F(TargetChoice, GroupCallCheckSearchesBothDirections) {
    struct Row {
        const char* name;
        int lastTravelDir;
        bool requestUp;  // the open request at floor 3 is an up request (else a down request)
    } rows[] = {
        {"up last, request down", ELEVATORCONTROL_DIR_UP, false},
        {"up last, request up", ELEVATORCONTROL_DIR_UP, true},
        {"down last, request up", ELEVATORCONTROL_DIR_DOWN, true},
        {"down last, request down", ELEVATORCONTROL_DIR_DOWN, false},
    };
    storeParam.ctrlstm = 1;
    GroupControl* group = ec->itsGroupControl;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearOrder();
        carFloor = row.requestUp ? 1 : 5;
        ec->nextD = ELEVATORCONTROL_DIR_NONE;
        ec->lastTravelDir = row.lastTravelDir;
        uint8_t* requests = row.requestUp ? group->groupRequestUpMain : group->groupRequestDownMain;
        requests[3] = 1;
        consume(evPosSetFloorChanged_create());
        EXPECT_EQ(requests[3], 0);
        requests[3] = 0;
        group->callStateUpMain[3] = group->callStateDownMain[3] = 0;
        clearOrder();
        carFloor = 1;
        fw.runUntilIdle();
    }
}

}  // namespace
