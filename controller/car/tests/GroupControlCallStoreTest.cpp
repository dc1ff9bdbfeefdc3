// The landing-call store of GroupControl: cancelling, taking and handing back calls, the queries and the
// searches of target choice, and the range checks on every floor and side.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "controller/car/GroupControl.h"
#include "controller/car/GroupControlStore.h"
#include "controller/car/tests/GroupControlFixture.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"

namespace {

// Works the call store directly: a test writes call states, group requests, queue slots and
// parameters by hand, calls one store function and then compares the arrays and the lamp outputs.
// A request of 1 is open to the group, and a call state tells whether the call was registered
// here, given by the group, or both; taking turns a request into a given state, handing back does
// the reverse. The parameter ctrlstm chooses the storage: per-floor arrays for the positive models
// tested, a packed queue for 0, nothing for a negative value. Tests change globals such as
// carFloor and ctrlstm midway, so the order of their steps matters.
constexpr int32_t UP = GROUPCONTROL_DIR_UP;
// Two codes mean down, and a function given the one it does not know answers "none" instead of
// failing: the searches and getGroupRequest know this one, hasNoGroupRequest knows GROUP_DOWN.
// Swapping them in a call gives a quiet wrong answer.
constexpr int32_t DOWN = GROUPCONTROL_DIR_OWN_DOWN;
constexpr int32_t GROUP_DOWN = GROUPCONTROL_DIR_DOWN;
constexpr int32_t MAIN = DOOR_SIDE_MAIN;
constexpr int32_t SECONDARY = DOOR_SIDE_SECONDARY;

// Common start for the tests: an idle car in the collective model 1, not fully loaded, with an
// installation small enough to trace by hand.
class GroupControlCallStoreTest : public GroupControlFixture {
protected:
    // The base SetUp goes first because markInService writes into the GroupControl of the started
    // system.
    void SetUp() override {
        GroupControlFixture::SetUp();
        // Main nodes get the numbers 1 to 6, equal to their floors; the secondary sides of floors
        // 2 and 4 follow as nodes 7 and 8. The other floors have no secondary node.
        installFloors(6, {2, 4});
        storeParam.ctrlstm = 1;
        fullLoad = 0;
        carDirection = CAR_DIRECTION_STANDING;
        // Sets the state word without sending an event, so no enabling step runs before a test
        // fills the store.
        markInService();
    }
    // Lights a lamp without storing a call, which lets a test set lamp and call apart and see
    // which of the two a clear follows.
    void lamp(int floor, int side, int kind, int value) {
        IoInterface_setFloorLamp(sys.io, static_cast<int8_t>(floor), side, kind, value);
    }
};

// The plain searches start at the given floor, that floor included, and run in the travel
// direction. The reverse searches look at calls of the opposite direction from the far end of the
// travel: with down calls at 1 and 5, going up yields 5, the farthest floor at which to turn.
TEST_F(GroupControlCallStoreTest, SearchesFindTheNearestFloorInTheirDirection) {
    GroupControl* g = gc();
    // The four calls cover both sides and the three non-empty states, because a search must accept
    // each of them: up from 3 finds the given secondary call at 4, down from 4 the secondary one
    // at 1.
    g->callStateUpMain[2] = GROUPCONTROL_CALL_HERE;
    g->callStateUpSecondary[4] = GROUPCONTROL_CALL_GIVEN;
    g->callStateDownMain[5] = GROUPCONTROL_CALL_BOTH;
    g->callStateDownSecondary[1] = GROUPCONTROL_CALL_HERE;
    g->groupRequestUpMain[3] = 1;
    g->groupRequestDownSecondary[6] = 1;
    // Proved by the row "request down from 5": it expects 0 although this entry lies on the way.
    g->groupRequestDownMain[2] = 2;  // only the value 1 is an open request
    using Search = int8_t (*)(const GroupControl*, int32_t, int8_t);
    struct Row {
        const char* name;
        // The four searches share one signature, so a single table can run them all, and run them
        // again under full load.
        Search search;
        int32_t dir;
        // Start floor of a plain search; for a reverse search it is the nearest floor that still
        // counts, so "up to 6" ignores the down call at 5.
        int8_t from;
        int8_t expected;
    };
    // Start floors outside the installation are legal: 40 begins at the top and finds 5, 0 begins
    // at the bottom and finds 2.
    const Row rows[] = {
        {"call up from 1", GroupControl_findCallFloor, UP, 1, 2},
        {"call up from 2", GroupControl_findCallFloor, UP, 2, 2},
        {"call up from 3", GroupControl_findCallFloor, UP, 3, 4},
        {"call up from 5", GroupControl_findCallFloor, UP, 5, 0},
        {"call up from 0", GroupControl_findCallFloor, UP, 0, 2},
        {"call down from 6", GroupControl_findCallFloor, DOWN, 6, 5},
        {"call down from 4", GroupControl_findCallFloor, DOWN, 4, 1},
        {"call down from 40", GroupControl_findCallFloor, DOWN, 40, 5},
        {"call with group down code", GroupControl_findCallFloor, GROUP_DOWN, 6, 0},
        {"request up from 1", GroupControl_findGroupRequestFloor, UP, 1, 3},
        {"request up from 4", GroupControl_findGroupRequestFloor, UP, 4, 0},
        {"request down from 6", GroupControl_findGroupRequestFloor, DOWN, 6, 6},
        {"request down from 5", GroupControl_findGroupRequestFloor, DOWN, 5, 0},
        {"reverse call up to 1", GroupControl_findReverseCall, UP, 1, 5},
        {"reverse call up to 6", GroupControl_findReverseCall, UP, 6, 0},
        {"reverse call down to 6", GroupControl_findReverseCall, DOWN, 6, 2},
        {"reverse call down to 1", GroupControl_findReverseCall, DOWN, 1, 0},
        {"reverse request up to 1", GroupControl_findReverseGroupRequest, UP, 1, 6},
        {"reverse request down to 6", GroupControl_findReverseGroupRequest, DOWN, 6, 3},
        {"reverse request down to 2", GroupControl_findReverseGroupRequest, DOWN, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.search(g, row.dir, row.from), row.expected);
    }
    // Suspended while the car is fully loaded.
    fullLoad = 1;
    // The store is unchanged since the first pass, so the zeros here come from the load alone,
    // also in rows that found a floor before.
    for (const Row& row : rows) EXPECT_EQ(row.search(g, row.dir, row.from), 0) << row.name;
}

TEST_F(GroupControlCallStoreTest, StoreBeyondTopFloorIsNeverSearchedNorWritten) {
    GroupControl* g = gc();
    g->callStateUpMain[7] = GROUPCONTROL_CALL_HERE;  // above topFloor 6
    // The array has an entry for floor 7, but the search ends at topFloor, so a leftover there
    // cannot become a target.
    EXPECT_EQ(GroupControl_findCallFloor(g, UP, 1), 0);
    // An installation beyond the store's size uses its entries only.
    installFloors(16);
    g->callStateDownMain[14] = GROUPCONTROL_CALL_HERE;
    // Starting at 16, the search skips the two floors the store has no usable entry for and finds
    // 14, the last floor it serves.
    EXPECT_EQ(GroupControl_findCallFloor(g, DOWN, 16), 14);
    // Copy of the whole object: comparing it afterwards also shows a write that landed in a
    // neighbouring field, which checks of single entries would miss.
    const GroupControl before = *g;
    // 0 lies below the first floor, 15 and 16 are real floors of this installation beyond the
    // store, and -1 and 127 test the signed range. Each must be refused before it is used as an
    // index.
    for (const int8_t floor : {int8_t{0}, int8_t{15}, int8_t{16}, int8_t{-1}, int8_t{127}}) {
        GroupControl_registerDownCall(g, floor, MAIN);
        GroupControl_takeCall(g, floor, UP);
        GroupControl_releaseOppositeCalls(g, floor, UP);
        EXPECT_TRUE(GroupControl_hasNoGroupRequest(g, floor, UP));
        EXPECT_EQ(GroupControl_getGroupRequest(g, floor, UP, MAIN), 0);
    }
    // Floor 3 is valid, so this call is stopped by the side check alone.
    GroupControl_registerDownCall(g, 3, 2);  // no such side
    EXPECT_EQ(std::memcmp(&before, g, sizeof before), 0);
}

TEST_F(GroupControlCallStoreTest, QueriesAnswerNoneForOtherCodes) {
    GroupControl* g = gc();
    // The two requests lie on opposite sides of the same floor: hasNoGroupRequest looks at both
    // sides together, while getGroupRequest answers for one side.
    g->groupRequestUpMain[3] = 1;
    g->groupRequestDownSecondary[3] = 1;
    EXPECT_FALSE(GroupControl_hasNoGroupRequest(g, 3, UP));
    EXPECT_FALSE(GroupControl_hasNoGroupRequest(g, 3, GROUP_DOWN));
    EXPECT_TRUE(GroupControl_hasNoGroupRequest(g, 3, DOWN));  // 1 is no code of this query
    EXPECT_TRUE(GroupControl_hasNoGroupRequest(g, 4, UP));
    EXPECT_EQ(GroupControl_getGroupRequest(g, 3, UP, MAIN), 1);
    EXPECT_EQ(GroupControl_getGroupRequest(g, 3, DOWN, SECONDARY), 1);
    EXPECT_EQ(GroupControl_getGroupRequest(g, 3, DOWN, MAIN), 0);
    // The same request that DOWN found two lines above is not seen under the other down code.
    EXPECT_EQ(GroupControl_getGroupRequest(g, 3, GROUP_DOWN, SECONDARY), 0);
    EXPECT_EQ(GroupControl_getGroupRequest(g, 3, UP, 2), 0);
}

// The answer is a side code: 1 main, 0 secondary, 2 both, 3 none. Since 0 names a side, a caller
// must compare with 3 and not test for zero.
TEST_F(GroupControlCallStoreTest, CallSidesHereByModel) {
    GroupControl* g = gc();
    carFloor = 2;
    g->callStateUpMain[2] = GROUPCONTROL_CALL_GIVEN;
    g->callStateDownSecondary[2] = GROUPCONTROL_CALL_HERE;
    struct Row {
        int32_t dir;
        int32_t sides;
    };
    // At floor 2 the up call is on the main side and the down call on the secondary, hence 1 and
    // 0, and 2 for either direction. The last two codes are no directions here and give 3 despite
    // the calls.
    const Row rows[] = {{UP, 1}, {DOWN, 0}, {GROUPCONTROL_DIR_EITHER, 2}, {GROUP_DOWN, 3}, {9, 3}};
    for (const Row& row : rows) EXPECT_EQ(GroupControl_getCallSidesHere(g, row.dir), row.sides) << row.dir;
    EXPECT_TRUE(GroupControl_hasCallAtCurrentFloor(g, true));
    EXPECT_TRUE(GroupControl_hasCallAtCurrentFloor(g, false));
    carFloor = 3;
    EXPECT_EQ(GroupControl_getCallSidesHere(g, GROUPCONTROL_DIR_EITHER), 3);
    EXPECT_FALSE(GroupControl_hasCallAtCurrentFloor(g, true));
    // The queue decides whatever the direction.
    storeParam.ctrlstm = 0;
    g->queueFloor[0] = 3;
    g->queueSide[0] = SECONDARY;
    // Asked for up, it still reports the secondary side of slot 0, for a queue slot holds a floor
    // and a side but no direction.
    EXPECT_EQ(GroupControl_getCallSidesHere(g, UP), 0);
    g->queueFloor[1] = 3;
    g->queueSide[1] = MAIN;
    EXPECT_EQ(GroupControl_getCallSidesHere(g, DOWN), 2);
    storeParam.ctrlstm = -1;
    // The queue still holds both sides of floor 3; the negative model alone turns the answer into
    // none.
    EXPECT_EQ(GroupControl_getCallSidesHere(g, DOWN), 3);
}

TEST_F(GroupControlCallStoreTest, NextQueuedFloorAndFreeLandingButton) {
    GroupControl* g = gc();
    storeParam.ctrlstm = 3;
    g->callStateDownMain[2] = GROUPCONTROL_CALL_HERE;
    g->callStateDownSecondary[4] = GROUPCONTROL_CALL_HERE;
    g->callStateDownMain[5] = GROUPCONTROL_CALL_GIVEN;  // only state 1 is a direct order
    // Floors 2 and 4 both hold a direct order and the higher one is returned; floor 5 is higher
    // still but was only given by the group.
    EXPECT_EQ(GroupControl_getNextQueuedFloor(g), 4);
    storeParam.ctrlstm = 0;
    g->queueFloor[0] = 6;
    EXPECT_EQ(GroupControl_getNextQueuedFloor(g), 6);
    // A priority state hides the queue without emptying it. It is set back below so that it does
    // not affect the button checks.
    IoInterface_setPriorityState(sys.io, 1);
    EXPECT_EQ(GroupControl_getNextQueuedFloor(g), 0);
    IoInterface_setPriorityState(sys.io, 0);

    storeParam.ctrlstm = 1;
    carFloor = 4;
    // The result is the input number of a button that may be pressed, or 0 if its call is already
    // stored or the side has no node. Button inputs advance by one per node, whereas the lamp
    // outputs advance by two.
    EXPECT_EQ(GroupControl_getFreeLandingCallButton(g, MAIN, UP), IN_CALL_UP_NODE + 4);
    EXPECT_EQ(GroupControl_getFreeLandingCallButton(g, SECONDARY, GROUP_DOWN), 0);  // a down call is stored
    EXPECT_EQ(GroupControl_getFreeLandingCallButton(g, SECONDARY, UP), IN_CALL_UP_NODE + nodeOf(4, SECONDARY));
    EXPECT_EQ(GroupControl_getFreeLandingCallButton(g, MAIN, DOWN), IN_CALL_DOWN_NODE + 4);
    carFloor = 3;
    EXPECT_EQ(GroupControl_getFreeLandingCallButton(g, SECONDARY, UP), 0);  // no secondary node at floor 3
}

TEST_F(GroupControlCallStoreTest, ClearingAtTheCarFloorBySideAndDirection) {
    GroupControl* g = gc();
    carFloor = 4;
    // Run before each row, since the previous row has cleared part of the floor. The secondary
    // side also gets group requests, to show that a clear removes them together with the call
    // state.
    const auto fill = [&] {
        for (const int side : {MAIN, SECONDARY}) {
            lamp(4, side, IO_LAMP_ACK_UP, 1);
            lamp(4, side, IO_LAMP_ACK_DOWN, 1);
        }
        g->callStateUpMain[4] = g->callStateDownMain[4] = GROUPCONTROL_CALL_HERE;
        g->callStateUpSecondary[4] = g->callStateDownSecondary[4] = GROUPCONTROL_CALL_BOTH;
        g->groupRequestUpSecondary[4] = 1;
        g->groupRequestDownSecondary[4] = 1;
    };
    struct Row {
        int32_t which;
        int32_t dir;
        // Checked both ways: true demands that state and lamp are gone, false that they are still
        // there, so a clear that reaches too far fails as well.
        bool upMain, downMain, upSecondary, downSecondary;  // cleared
    };
    // The first two rows touch one side and one direction each. The last two pair a valid value
    // with an unknown one, GROUP_DOWN as direction or 3 as side, and must leave the floor as it
    // was.
    const Row rows[] = {
        {MAIN, UP, true, false, false, false},
        {SECONDARY, DOWN, false, false, false, true},
        {GROUPCONTROL_CLEAR_BOTH_SIDES, GROUPCONTROL_DIR_EITHER, true, true, true, true},
        {GROUPCONTROL_CLEAR_BOTH_SIDES, GROUP_DOWN, false, false, false, false},
        {3, UP, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("which " + std::to_string(row.which) + " dir " + std::to_string(row.dir));
        fill();
        GroupControl_clearCalls(g, row.which, row.dir);
        EXPECT_EQ(g->callStateUpMain[4] == 0, row.upMain);
        EXPECT_EQ(ackUpLamp(4, MAIN) == 0, row.upMain);
        EXPECT_EQ(g->callStateDownMain[4] == 0, row.downMain);
        EXPECT_EQ(ackDownLamp(4, MAIN) == 0, row.downMain);
        EXPECT_EQ(g->callStateUpSecondary[4] == 0, row.upSecondary);
        EXPECT_EQ(g->groupRequestUpSecondary[4] == 0, row.upSecondary);
        EXPECT_EQ(ackUpLamp(4, SECONDARY) == 0, row.upSecondary);
        EXPECT_EQ(g->callStateDownSecondary[4] == 0, row.downSecondary);
        EXPECT_EQ(g->groupRequestDownSecondary[4] == 0, row.downSecondary);
        EXPECT_EQ(ackDownLamp(4, SECONDARY) == 0, row.downSecondary);
    }
}

TEST_F(GroupControlCallStoreTest, EntranceFloorModelClearsTheLampOfTheOtherButton) {
    GroupControl* g = gc();
    storeParam.ctrlstm = 2;
    storeParam.EntrFlr = 3;
    // Above the entrance floor an up press was registered as a down call.
    carFloor = 5;
    lamp(5, MAIN, IO_LAMP_ACK_UP, 1);
    g->callStateDownMain[5] = GROUPCONTROL_CALL_HERE;
    // The call sits in the down array but the lit lamp belongs to the up button. Clearing just the
    // lamp of the stored direction would leave the pressed button lit after the call is gone.
    GroupControl_clearCalls(g, MAIN, DOWN);
    EXPECT_EQ(ackUpLamp(5, MAIN), 0);
    // Below it a down press was registered as an up call.
    carFloor = 2;
    lamp(2, MAIN, IO_LAMP_ACK_DOWN, 1);
    g->callStateUpMain[2] = GROUPCONTROL_CALL_HERE;
    GroupControl_clearCalls(g, MAIN, UP);
    EXPECT_EQ(ackDownLamp(2, MAIN), 0);
}

TEST_F(GroupControlCallStoreTest, ClearingEveryFloor) {
    GroupControl* g = gc();
    g->callStateUpMain[2] = GROUPCONTROL_CALL_HERE;
    g->callStateDownSecondary[4] = GROUPCONTROL_CALL_GIVEN;
    // A request without a call state at its floor; clearing the whole store has to remove it too.
    g->groupRequestUpMain[6] = 1;
    lamp(2, MAIN, IO_LAMP_ACK_UP, 1);
    lamp(4, SECONDARY, IO_LAMP_ACK_DOWN, 1);
    lamp(5, MAIN, IO_LAMP_ACK_UP, 1);  // no call stored there
    // This clear follows the stored calls: the lamps at floors 2 and 4 go out with theirs, the one
    // at floor 5 stays because no call leads to it. The lamp-only code below puts it out.
    GroupControl_clearCalls(g, GROUPCONTROL_CLEAR_ALL, 0);
    EXPECT_EQ(ackUpLamp(2, MAIN), 0);
    EXPECT_EQ(ackDownLamp(4, SECONDARY), 0);
    EXPECT_EQ(ackUpLamp(5, MAIN), 1);
    EXPECT_EQ(g->callStateUpMain[2], 0);
    EXPECT_EQ(g->callStateDownSecondary[4], 0);
    EXPECT_EQ(g->groupRequestUpMain[6], 0);
    GroupControl_clearCalls(g, GROUPCONTROL_CLEAR_ALL_LAMPS, 0);
    EXPECT_EQ(ackUpLamp(5, MAIN), 0);
    // A negative model stores nothing and clears nothing.
    storeParam.ctrlstm = -1;
    g->callStateUpMain[2] = GROUPCONTROL_CALL_HERE;
    GroupControl_clearCalls(g, GROUPCONTROL_CLEAR_ALL, 0);
    EXPECT_EQ(g->callStateUpMain[2], GROUPCONTROL_CALL_HERE);
}

TEST_F(GroupControlCallStoreTest, QueueClearsAtTheCarFloorAndStaysPacked) {
    GroupControl* g = gc();
    storeParam.ctrlstm = 0;
    // With the car at floor 4, slots 1 and 2 match and go; the later entries move up in order, so
    // 3, 4, 4, 5, 2 becomes 3, 5, 2.
    const uint8_t floors[] = {3, 4, 4, 5, 2};
    const int32_t sides[] = {MAIN, SECONDARY, MAIN, MAIN, MAIN};
    for (int slot = 0; slot < 5; ++slot) {
        g->queueFloor[slot] = floors[slot];
        g->queueSide[slot] = sides[slot];
    }
    lamp(4, MAIN, IO_LAMP_ACK_DOWN, 1);
    lamp(4, SECONDARY, IO_LAMP_ACK_DOWN, 1);
    carFloor = 4;
    GroupControl_clearCalls(g, GROUPCONTROL_CLEAR_BOTH_SIDES, 0);
    const uint8_t expectedFloors[GROUPCONTROL_QUEUE_SLOTS] = {3, 5, 2};
    // Free slots carry side 3, not 0, because 0 is the secondary side. The free floors above are
    // left to zero initialisation, but the sides must be written out.
    const int32_t expectedSides[GROUPCONTROL_QUEUE_SLOTS] = {MAIN, MAIN, MAIN, 3, 3, 3, 3, 3, 3, 3};
    for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) {
        EXPECT_EQ(g->queueFloor[slot], expectedFloors[slot]) << slot;
        EXPECT_EQ(g->queueSide[slot], expectedSides[slot]) << slot;
    }
    EXPECT_EQ(ackDownLamp(4, MAIN), 0);
    EXPECT_EQ(ackDownLamp(4, SECONDARY), 0);
    // One side only.
    carFloor = 5;
    // Slot 3 is the first free one, so the queue stays packed. It now reads 3, 5 main, 2, 5
    // secondary, and clearing the main side at floor 5 must leave 3, 2, 5 secondary.
    g->queueFloor[3] = 5;
    g->queueSide[3] = SECONDARY;
    GroupControl_clearCalls(g, MAIN, 0);
    EXPECT_EQ(g->queueFloor[0], 3);
    EXPECT_EQ(g->queueFloor[1], 2);
    EXPECT_EQ(g->queueFloor[2], 5);
    EXPECT_EQ(g->queueSide[2], SECONDARY);
    GroupControl_clearCalls(g, GROUPCONTROL_CLEAR_ALL, 0);
    EXPECT_EQ(g->queueFloor[0], 0);
    EXPECT_EQ(g->queueSide[0], 3);
}

TEST_F(GroupControlCallStoreTest, TakingACallHandsTheOtherGivenCallsBack) {
    GroupControl* g = gc();
    g->groupRequestUpMain[3] = 1;
    g->groupRequestUpSecondary[3] = 1;
    g->callStateUpSecondary[3] = GROUPCONTROL_CALL_HERE;
    g->callStateDownMain[5] = GROUPCONTROL_CALL_BOTH;  // pressed here and given: stays registered here
    g->callStateUpMain[2] = GROUPCONTROL_CALL_GIVEN;
    g->callStateDownSecondary[3] = GROUPCONTROL_CALL_GIVEN;  // the taken floor keeps its calls
    // Three effects are checked: both up requests of floor 3 become given, the secondary one
    // joining the press already there; given calls at other floors become open requests again;
    // floor 3 keeps its given down call, although it heads the other way.
    GroupControl_takeCall(g, 3, UP);
    EXPECT_EQ(g->callStateUpMain[3], GROUPCONTROL_CALL_GIVEN);
    EXPECT_EQ(g->callStateUpSecondary[3], GROUPCONTROL_CALL_BOTH);
    EXPECT_EQ(g->groupRequestUpMain[3], 0);
    EXPECT_EQ(g->groupRequestUpSecondary[3], 0);
    EXPECT_EQ(g->callStateDownSecondary[3], GROUPCONTROL_CALL_GIVEN);
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->groupRequestDownMain[5], 1);
    EXPECT_EQ(g->callStateUpMain[2], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupRequestUpMain[2], 1);
}

// A car that clears its floor for both directions puts out that floor's group lamps, though a peer may
// still hold one of those calls as a request; the call comes back as the request this car takes or opens
// from the peer's record: its lamp is lit again, as it is lit exactly while the call stands.
TEST_F(GroupControlCallStoreTest, ACallTakenOrOpenedFromAPeerRecordLightsItsGroupLamp) {
    GroupControl* g = gc();
    const uint8_t upMain = GROUPCONTROL_TAKEN_UP_MAIN;
    const uint8_t downSecondary = GROUPCONTROL_TAKEN_DOWN_SECONDARY;
    g->groupRequestUpMain[3] = 1;
    // Starts dark, so the bit checked below can come only from taking the call.
    g->groupLampsLit[3] = 0;
    GroupControl_takeCall(g, 3, UP);
    EXPECT_EQ(g->callStateUpMain[3], GROUPCONTROL_CALL_GIVEN);
    EXPECT_EQ(g->groupLampsLit[3] & upMain, upMain);

    const uint8_t saved = groupMode;
    groupMode = 1;
    // Looks up the bit of floor 4 instead of assuming floor minus one, since a solitary floor is
    // no group floor and shifts the numbering of those above it.
    int bit = 0;
    while (bit < GROUPCONTROL_MASK_FLOORS && group_store::floorOfMaskBit(bit) != 4) ++bit;
    ASSERT_LT(bit, GROUPCONTROL_MASK_FLOORS);
    const auto mask = static_cast<uint8_t>(1u << bit);
    // The fourth mask carries the down requests of the secondary side, as the two checks below
    // show.
    GroupControl_applyPeerRequests(g, 0, 0, 0, mask, 0, 0, 0);
    groupMode = saved;
    EXPECT_EQ(g->groupRequestDownSecondary[4], 1);
    EXPECT_EQ(g->groupLampsLit[4] & downSecondary, downSecondary);
}

// The taken request becomes a given call; a call registered here stays registered, whatever the group
// gave before (a press here while the call was given and open again, say).
TEST_F(GroupControlCallStoreTest, TakingARequestKeepsTheRegistrationHere) {
    GroupControl* g = gc();
    // Taking adds "given" and never removes "here": an empty state becomes given, a registered one
    // becomes both, and the other two stay as they are.
    const std::pair<int8_t, int8_t> rows[] = {{GROUPCONTROL_CALL_NONE, GROUPCONTROL_CALL_GIVEN},
                                              {GROUPCONTROL_CALL_HERE, GROUPCONTROL_CALL_BOTH},
                                              {GROUPCONTROL_CALL_GIVEN, GROUPCONTROL_CALL_GIVEN},
                                              {GROUPCONTROL_CALL_BOTH, GROUPCONTROL_CALL_BOTH}};
    for (const auto& [before, after] : rows) {
        g->callStateUpMain[3] = before;
        // Opened anew for each row because the take of the row before has consumed the request.
        g->groupRequestUpMain[3] = 1;
        GroupControl_takeCall(g, 3, UP);
        EXPECT_EQ(g->callStateUpMain[3], after) << "before " << int(before);
        EXPECT_EQ(g->groupRequestUpMain[3], 0);
    }
}

TEST_F(GroupControlCallStoreTest, TakingKeepsTheCommittedTarget) {
    GroupControl* g = gc();
    // Makes floor 5 the car's target, so that its given call is the one the car is already driving
    // to.
    ec()->setFloor = 5;
    g->callStateDownMain[5] = GROUPCONTROL_CALL_GIVEN;
    noNextFloor = 1;
    // Code 4 takes nothing at floor 3, which leaves the handing back of other given calls as the
    // one effect to observe. While noNextFloor is 1 the call at the target is spared.
    GroupControl_takeCall(g, 3, 4);  // 4 takes nothing
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_GIVEN);
    noNextFloor = 0;
    // Same call with noNextFloor at 0: the target's call now goes back to the group like any
    // other, from given to none with its request open.
    GroupControl_takeCall(g, 3, 4);
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupRequestDownMain[5], 1);
}

TEST_F(GroupControlCallStoreTest, PublishingAndReleasingOppositeCalls) {
    GroupControl* g = gc();
    g->callStateUpMain[2] = GROUPCONTROL_CALL_GIVEN;
    g->callStateDownSecondary[4] = GROUPCONTROL_CALL_BOTH;
    g->callStateDownMain[4] = GROUPCONTROL_CALL_HERE;
    // Published, the calls given to this elevator go back to the group: the car out of service serves none
    // of them. A call pressed here stays here.
    GroupControl_publishAllocatedCalls(g);
    EXPECT_EQ(g->groupRequestUpMain[2], 1);
    EXPECT_EQ(g->groupRequestDownSecondary[4], 1);
    EXPECT_EQ(g->groupRequestDownMain[4], 0);
    EXPECT_EQ(g->callStateUpMain[2], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->callStateDownSecondary[4], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->callStateDownMain[4], GROUPCONTROL_CALL_HERE);

    // Both directions given at a floor: the opposite one goes back; a call pressed here stays here.
    g->groupRequestDownSecondary[4] = 0;
    g->callStateDownSecondary[4] = GROUPCONTROL_CALL_BOTH;
    g->callStateUpSecondary[4] = GROUPCONTROL_CALL_GIVEN;
    g->callStateUpMain[4] = GROUPCONTROL_CALL_GIVEN;  // main down is only 1: nothing to release there
    GroupControl_releaseOppositeCalls(g, 4, UP);
    EXPECT_EQ(g->callStateDownSecondary[4], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->groupRequestDownSecondary[4], 1);
    EXPECT_EQ(g->callStateUpSecondary[4], GROUPCONTROL_CALL_GIVEN);
    EXPECT_EQ(g->callStateDownMain[4], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->groupRequestDownMain[4], 0);
    // Gives the down call again so that the secondary side holds both directions; now down is kept
    // and the up call goes back.
    g->callStateDownSecondary[4] = GROUPCONTROL_CALL_GIVEN;
    GroupControl_releaseOppositeCalls(g, 4, DOWN);
    EXPECT_EQ(g->callStateUpSecondary[4], GROUPCONTROL_CALL_NONE);
    EXPECT_EQ(g->groupRequestUpSecondary[4], 1);
    // Other codes release nothing.
    g->callStateUpSecondary[4] = GROUPCONTROL_CALL_GIVEN;
    GroupControl_releaseOppositeCalls(g, 4, GROUP_DOWN);
    EXPECT_EQ(g->callStateUpSecondary[4], GROUPCONTROL_CALL_GIVEN);
}

// Reads the object before any test step writes to it. Each queue slot must start with side 3, for
// a zeroed slot would name the secondary side, and the own number starts as the elevator number,
// apart from the 2 and 3 assumed for the peers when this is elevator 1.
TEST_F(GroupControlCallStoreTest, StartValues) {
    const GroupControl* g = gc();
    EXPECT_EQ(g->elevator2PrioNo, 2);
    EXPECT_EQ(g->elevator3PrioNo, 3);
    for (const int32_t side : g->queueSide) EXPECT_EQ(side, 3);
    EXPECT_EQ(g->ownPrioNo, storeParam.elevid);
}

}  // namespace
