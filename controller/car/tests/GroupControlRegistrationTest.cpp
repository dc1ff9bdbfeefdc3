// Call registration and the call-acknowledge flash: what a registered call stores and lights under each call
// model, and the pulses that acknowledge it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller/car/GroupControlStates.h"
#include "controller/car/tests/GroupControlFixture.h"
#include "controller/system/events/Events.h"

namespace {

// Drives the group control of one car through its event queue and checks what a landing call
// leaves behind. The tests send a registration event, let the framework run until idle, then read
// the control's fields, lamps and debug lines directly. Calls made at this car go to the call
// states or the queue, while group calls go to separate request arrays. The setting ctrlstm picks
// the call model, so a test that changes it must do so before its first press. The flash test also
// steps time tick by tick.
constexpr int32_t MAIN = DOOR_SIDE_MAIN;
constexpr int32_t SECONDARY = DOOR_SIDE_SECONDARY;

class GroupControlRegistrationTest : public GroupControlFixture {
protected:
    void SetUp() override {
        GroupControlFixture::SetUp();
        installFloors(6, {3});
        // The starting model is 1, which keeps up and down calls apart. Tests overwrite it with 0
        // for the queue or 2 for calls turned towards the entrance floor.
        storeParam.ctrlstm = 1;
        storeParam.EntrFlr = 0;
        carFloor = 1;
        carDirection = CAR_DIRECTION_STANDING;
    }
    void press(int floor, int side, int dir) {
        // The floor is narrowed to eight bits, so only 0 to 255 arrive unchanged. That is wide
        // enough for the out-of-range 200 used below.
        controller::send(gc(), evRegisterCall_create(static_cast<uint8_t>(floor), side, dir));
        fw.runUntilIdle();
    }
    void pressGroup(int floor, int side, int dir) {
        controller::send(gc(), evRegisterGroupCall_create(static_cast<uint8_t>(floor), side, dir));
        fw.runUntilIdle();
    }
    bool traced(const std::string& text) {
        // Held in a local so that both iterators of the search come from the same vector.
        const std::vector<std::string> lines = host.DebugLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(GroupControlRegistrationTest, CollectiveCallsByDirection) {
    GroupControl* g = gc();
    press(4, MAIN, GROUPCONTROL_DIR_OWN_UP);
    EXPECT_EQ(g->callStateUpMain[4], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(ackUpLamp(4, MAIN), 1);
    press(3, SECONDARY, GROUPCONTROL_DIR_DOWN);  // a group code registered here: down
    EXPECT_EQ(g->callStateDownSecondary[3], GROUPCONTROL_CALL_HERE);
    // A call the group gave this elevator that is pressed again here is both.
    g->callStateDownMain[5] = GROUPCONTROL_CALL_GIVEN;
    press(5, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_BOTH);
    // The registration has run to its end and is ready for another call, yet callFloor keeps the
    // last floor handled.
    EXPECT_EQ(g->callRegistration_active, GroupControl_RegistrationIdle);
    EXPECT_EQ(g->callFloor, 5);
}

TEST_F(GroupControlRegistrationTest, EntranceFloorTurnsCallsTowardsIt) {
    GroupControl* g = gc();
    storeParam.ctrlstm = 2;
    storeParam.EntrFlr = 3;
    press(5, MAIN, GROUPCONTROL_DIR_OWN_UP);
    // The lamp follows the button pressed, not the stored direction: up at floor 5 lights the up
    // lamp, but the call is stored as down because floor 5 lies above entrance floor 3.
    EXPECT_EQ(ackUpLamp(5, MAIN), 1);
    EXPECT_EQ(g->callStateDownMain[5], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->callStateUpMain[5], GROUPCONTROL_CALL_NONE);
    press(1, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    EXPECT_EQ(g->callStateUpMain[1], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->callStateDownMain[1], GROUPCONTROL_CALL_NONE);
    // At the entrance floor itself neither direction leads towards it, so one press stores both.
    press(3, MAIN, GROUPCONTROL_DIR_OWN_UP);
    EXPECT_EQ(g->callStateUpMain[3], GROUPCONTROL_CALL_HERE);
    EXPECT_EQ(g->callStateDownMain[3], GROUPCONTROL_CALL_HERE);
    // Cancelling the down calls at floor 5 puts the up lamp out.
    carFloor = 5;
    GroupControl_clearCalls(g, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    EXPECT_EQ(ackUpLamp(5, MAIN), 0);
    // Group calls follow the same rule.
    pressGroup(6, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->groupRequestDownMain[6], 1);
    EXPECT_EQ(g->groupRequestUpMain[6], 0);
}

TEST_F(GroupControlRegistrationTest, QueueStoresEachFloorAndSideOnce) {
    GroupControl* g = gc();
    storeParam.ctrlstm = 0;
    press(4, MAIN, GROUPCONTROL_DIR_OWN_UP);
    // Same floor and side as the press before, only the direction differs, so it takes no second
    // slot. Floor 3 therefore lands in slot 1 and slot 2 stays 0, meaning empty.
    press(4, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    press(3, SECONDARY, GROUPCONTROL_DIR_OWN_UP);
    EXPECT_EQ(g->queueFloor[0], 4);
    EXPECT_EQ(g->queueFloor[1], 3);
    EXPECT_EQ(g->queueSide[1], SECONDARY);
    EXPECT_EQ(g->queueFloor[2], 0);
    EXPECT_EQ(ackDownLamp(4, MAIN), 1);
    // A full queue drops the call.
    for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) g->queueFloor[slot] = 6;
    // Floor 2 is not among the queued floors, so it is the lack of a free slot that rejects it,
    // not the duplicate check.
    press(2, MAIN, GROUPCONTROL_DIR_OWN_UP);
    EXPECT_EQ(std::count(std::begin(g->queueFloor), std::end(g->queueFloor), 2), 0);
    EXPECT_TRUE(traced("Call queue full"));
    // Group calls are not stored in the queue model.
    pressGroup(5, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->groupRequestUpMain[5], 0);
}

TEST_F(GroupControlRegistrationTest, GroupCallsBecomeOpenRequestsUnlessAPeerDrivesThere) {
    GroupControl* g = gc();
    pressGroup(4, MAIN, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->groupRequestUpMain[4], 1);
    EXPECT_EQ(g->callStateUpMain[4], 0);
    g->peerTargetCode = 50;  // a peer heads for the down call at floor 5
    pressGroup(5, SECONDARY, GROUPCONTROL_DIR_DOWN);
    EXPECT_EQ(g->groupRequestDownSecondary[5], 0);
    // Same floor and side as the dropped call, but upwards: the peer's target only covers its own
    // direction, so this one becomes a request.
    pressGroup(5, SECONDARY, GROUPCONTROL_DIR_UP);
    EXPECT_EQ(g->groupRequestUpSecondary[5], 1);
}

TEST_F(GroupControlRegistrationTest, FloorsAndSidesOutsideTheStoreAreDropped) {
    GroupControl* g = gc();
    // A full copy taken before the presses, so the later comparisons show that dropped calls
    // changed none of the compared fields.
    const GroupControl before = *g;
    struct Row {
        int floor;
        int side;
    };
    // Installed floors run from 1 to 6, so 0 and 7 are the nearest misses; the last two rows pair
    // a valid floor with an invalid side.
    for (const Row row : {Row{0, MAIN}, Row{7, MAIN}, Row{15, MAIN}, Row{200, SECONDARY}, Row{3, 2}, Row{3, -1}}) {
        press(row.floor, row.side, GROUPCONTROL_DIR_OWN_DOWN);
        pressGroup(row.floor, row.side, GROUPCONTROL_DIR_DOWN);
    }
    EXPECT_TRUE(
        std::equal(std::begin(before.callStateDownMain), std::end(before.callStateDownMain), g->callStateDownMain));
    EXPECT_TRUE(std::equal(std::begin(before.groupRequestDownMain), std::end(before.groupRequestDownMain),
                           g->groupRequestDownMain));
    EXPECT_EQ(g->callFloor, before.callFloor);
    EXPECT_TRUE(traced("Landing call dropped: floor 15 side 1"));
    EXPECT_TRUE(traced("Landing call dropped: floor 3 side 2"));
}

// The flash region's state after each 100 ms tick, from the flash request on.
std::vector<int32_t> flashStates(GroupControl* g, ManualFramework& fw, int ticks) {
    std::vector<int32_t> states;
    for (int i = 0; i < ticks; ++i) {
        // The state is read after the tick, so the first entry is 100 ms after the request, not
        // the moment of the press.
        fw.tick();
        states.push_back(g->callFlash_active);
    }
    return states;
}

TEST_F(GroupControlRegistrationTest, DownCallsFlashTwiceInTheCollectiveModel) {
    GroupControl* g = gc();
    const int32_t ON = GroupControl_FlashFirstPulse;
    const int32_t PAUSE = GroupControl_FlashPause;
    const int32_t SECOND = GroupControl_FlashSecondPulse;
    const int32_t IDLE = GroupControl_FlashIdle;
    press(4, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    EXPECT_EQ(g->callFlash_active, ON);
    EXPECT_EQ(g->flashFloor, 4);
    // The first pulse ends on tick 4, the pause on tick 9 and the second pulse on tick 13, giving
    // 400, 500 and 400 ms.
    const std::vector<int32_t> twice = {ON,    ON,     ON,     PAUSE,  PAUSE,  PAUSE, PAUSE,
                                        PAUSE, SECOND, SECOND, SECOND, SECOND, IDLE};
    EXPECT_EQ(flashStates(g, fw, 13), twice);
    press(4, MAIN, GROUPCONTROL_DIR_OWN_UP);
    const std::vector<int32_t> once = {ON, ON, ON, IDLE, IDLE};
    EXPECT_EQ(flashStates(g, fw, 5), once);
    // A stop outside the pause is ignored; a new flash waits until the running one ends.
    controller::send(g, evStopCallAckFlash_create());
    fw.runUntilIdle();
    EXPECT_EQ(g->callFlash_active, IDLE);
    storeParam.ctrlstm = 2;
    press(4, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    press(5, MAIN, GROUPCONTROL_DIR_OWN_DOWN);
    // The press at floor 5 arrives during the first pulse and does not take over the running
    // flash.
    EXPECT_EQ(g->flashFloor, 4);
    EXPECT_EQ(flashStates(g, fw, 5), once);
}

}  // namespace
