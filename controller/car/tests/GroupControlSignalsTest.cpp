// Position indicators and landing signals: the floor codes on the car and landing indicators, the landing
// direction arrows and the arrival signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controller/car/GroupControlStates.h"
#include "controller/car/tests/GroupControlFixture.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int32_t MAIN = DOOR_SIDE_MAIN;
constexpr int32_t SECONDARY = DOOR_SIDE_SECONDARY;

class GroupControlSignalsTest : public GroupControlFixture {
protected:
    void SetUp() override {
        GroupControlFixture::SetUp();
        installFloors(6, {3});
        carFloor = 1;
        carZone = CAR_ZONE_INFLOOR;
        carDirection = CAR_DIRECTION_STANDING;
        lastCarIndicatorCode = 0;
        lastLandingIndicatorCode = 0;
    }
    void sendToGroup(void* event) {
        controller::send(gc(), event);
        fw.runUntilIdle();
    }
    int32_t carIndicator() {
        int32_t code = 0;
        for (int segment = 1; segment <= 7; ++segment)
            code |= host.Output(OUT_CAR_FLOOR_IND + segment) << (segment - 1);
        return code;
    }
    // The segments of landing node 1 that were written, as a code, and how many were written.
    std::pair<int32_t, int> landingIndicator() {
        int32_t code = 0;
        int written = 0;
        for (const CHeadlessHost::COutputWrite& w : host.OutputWrites()) {
            const int32_t segment = static_cast<int32_t>(w.point) - (OUT_IND_NODE + 7);
            if (segment < 1 || segment > 7) continue;
            ++written;
            code = (code & ~(1 << (segment - 1))) | (w.value << (segment - 1));
        }
        return {code, written};
    }
    int32_t arrowUp(int floor, int side) { return host.Output(OUT_ARROW_UP_NODE + 2 * nodeOf(floor, side)); }
    int32_t arrowDown(int floor, int side) { return host.Output(OUT_ARROW_DOWN_NODE + 2 * nodeOf(floor, side)); }
    int32_t arrival(int floor, int side) { return host.Output(OUT_ARRIVAL_NODE + nodeOf(floor, side)); }
};

TEST_F(GroupControlSignalsTest, FloorCodesOnTheIndicators) {
    struct Row {
        uint32_t car, landing;
        int32_t floor;
        int32_t carCode;      // -1: not written
        int32_t landingCode;  // the segments written on a landing node
        int landingSegments;
    };
    const Row rows[] = {
        {2, 1, 4, 6, 249 & 0x0F, 4},  // Gray plain in the car, inverted at the landings
        {4, 4, 5, 5, 5, 4},           // binary
        {6, 6, 6, 32, 32, 7},         // one of n
        {6, 0, 8, 8, -1, 0},          // one of n has no code for floor 8: it passes unchanged
        {7, 7, 3, 5, 5, 7},           // odd code: all seven landing segments
        {3, 3, 2, 253 & 0x7F, 253 & 0x0F, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("floor " + std::to_string(row.floor) + " car " + std::to_string(row.car));
        installFloors(row.floor == 8 ? 8 : 6, {3});
        storeParam.FlrInd = row.car;
        storeParam.FlrIndFlr = row.landing;
        lastCarIndicatorCode = 0xAA;
        lastLandingIndicatorCode = 0xAA;
        host.ClearRecords();
        carFloor = static_cast<int8_t>(row.floor);
        sendToGroup(evCarPositionChanged_create());
        EXPECT_EQ(carIndicator(), row.carCode);
        const auto [code, written] = landingIndicator();
        EXPECT_EQ(written, row.landingSegments);
        if (row.landingSegments > 0) {
            EXPECT_EQ(code, row.landingCode);
        }
    }
    // A floor above topFloor shows 0; an unchanged code is not written again.
    installFloors(6, {3});
    storeParam.FlrInd = 4;
    storeParam.FlrIndFlr = 0;
    carFloor = 9;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(carIndicator(), 0);
    host.ClearRecords();
    fw.tick(31);  // the 3000 ms repetition
    const std::vector<CHeadlessHost::COutputWrite> writes = host.OutputWrites();
    EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [](const CHeadlessHost::COutputWrite& w) {
        return w.point > OUT_CAR_FLOOR_IND && w.point <= OUT_CAR_FLOOR_IND + 7;
    }));
}

// A restart of the group outputs shows floor 15 on an inverted-binary indicator; above topFloor that is code 0,
// so every segment lights, in the car too. The lamp test leaves it lit until the next position indication: the
// 3000 ms repetition while the car stands, or the next position change.
TEST_F(GroupControlSignalsTest, RestartOfTheGroupOutputsLightsEverySegmentUntilTheNextIndication) {
    constexpr int32_t ALL_SEGMENTS = 0x7F;
    storeParam.FlrInd = 3;
    storeParam.FlrIndFlr = 3;
    sendToGroup(evElevatorEnable_create());
    carFloor = 2;
    const int32_t floor2 = ~2 & ALL_SEGMENTS;
    sendToGroup(evCarPositionChanged_create());
    ASSERT_EQ(carIndicator(), floor2);
    host.ClearRecords();
    sendToGroup(evRestartGroupOutputs_create());
    EXPECT_EQ(carIndicator(), ALL_SEGMENTS);
    EXPECT_EQ(landingIndicator().first & 0x0F, 0x0F);  // the four segments of the binary code
    EXPECT_EQ(gc()->lampTest_active, GroupControl_OutputsNormal);
    fw.tick(29);
    EXPECT_EQ(carIndicator(), ALL_SEGMENTS);
    fw.tick(2);
    EXPECT_EQ(carIndicator(), floor2);
    // A moving car's next position change ends it at once.
    sendToGroup(evRestartGroupOutputs_create());
    carFloor = 3;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(carIndicator(), ~3 & ALL_SEGMENTS);
    // Another landing code leaves the indicators alone.
    storeParam.FlrIndFlr = 4;
    sendToGroup(evRestartGroupOutputs_create());
    EXPECT_EQ(carIndicator(), ~3 & ALL_SEGMENTS);
}

TEST_F(GroupControlSignalsTest, CarArrowsFollowTheDirection) {
    carDirection = CAR_DIRECTION_UP;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(host.Output(OUT_ARROW_UP), 1);
    carDirection = CAR_DIRECTION_STANDING;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(host.Output(OUT_ARROW_UP), 0);
    EXPECT_EQ(host.Output(OUT_ARROW_DOWN), 0);
}

// On the final approach to the target "ArrivalFloor" and, in the collective models, "Lift comming" of the
// floor are lit; otherwise they are off. The queue model lights "Lift comming" of the queued target side
// while the car moves and puts it out where the car stands.
TEST_F(GroupControlSignalsTest, ArrivalFloorAndLiftCommingOnTheFinalApproach) {
    storeParam.EXOUTCtr[1] = OUTFN_ARRIVALFLOOR;
    for (int node = 1; node <= IO_NODE_COUNT; ++node) storeParam.EXOUTFlr[2 * node - 1] = OUTFN_LIFT_COMMING;
    const auto arrivalFloor = [&] { return host.Output(OUT_CTRL_EXTRA_BASE + 1); };
    const auto liftComming = [&](int floor, int side) {
        int32_t value = 0;
        for (int node = 1; node <= IO_NODE_COUNT; ++node) {
            const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
            if (entry.flrNo == floor && entry.flrSi == side) value |= host.Output(OUT_FLOOR_EXTRA_BASE + 2 * node - 1);
        }
        return value;
    };
    storeParam.ctrlstm = 1;
    ec()->setFloor = 4;
    carFloor = 4;
    carDirection = CAR_DIRECTION_UP;
    noNextFloor = 1;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(arrivalFloor(), 1);
    EXPECT_EQ(liftComming(4, MAIN), 1);
    noNextFloor = 0;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(arrivalFloor(), 0);
    EXPECT_EQ(liftComming(4, MAIN), 0);
    // Queue model: the queued side of the target.
    storeParam.ctrlstm = 0;
    gc()->queueFloor[0] = 4;
    gc()->queueSide[0] = MAIN;
    carFloor = 3;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(liftComming(4, MAIN), 1);
    carFloor = 4;
    carDirection = CAR_DIRECTION_STANDING;
    sendToGroup(evCarPositionChanged_create());
    EXPECT_EQ(liftComming(4, MAIN), 0);
    storeParam.EXOUTCtr[1] = 0;
    for (int node = 1; node <= IO_NODE_COUNT; ++node) storeParam.EXOUTFlr[2 * node - 1] = 0;
    noNextFloor = 0;
}

// "Lift comming" follows its assignment as it stands at each indication: unassigned it writes no floor
// output, assigned later (with no event in between) it is lit at once, and unassigned again it drives none.
TEST_F(GroupControlSignalsTest, LiftCommingFollowsItsAssignmentAtEachIndication) {
    const auto assign = [](int32_t code) {
        for (int node = 1; node <= IO_NODE_COUNT; ++node) storeParam.EXOUTFlr[2 * node - 1] = code;
    };
    const auto floorOutputWrites = [&] {
        const std::vector<CHeadlessHost::COutputWrite> writes = host.OutputWrites();
        return std::count_if(writes.begin(), writes.end(), [](const CHeadlessHost::COutputWrite& w) {
            return w.point > OUT_FLOOR_EXTRA_BASE && w.point <= OUT_FLOOR_EXTRA_BASE + IO_FLOOR_EXTRA_COUNT;
        });
    };
    const int32_t target4Main = OUT_FLOOR_EXTRA_BASE + 2 * nodeOf(4, MAIN) - 1;
    struct Row {
        int8_t model;
        int32_t carFloor;
    };
    const Row rows[] = {{1, 4}, {0, 3}};  // collective on the final approach; queue moving towards floor 4
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        storeParam.ctrlstm = row.model;
        gc()->queueFloor[0] = 4;
        gc()->queueSide[0] = MAIN;
        ec()->setFloor = 4;
        carFloor = row.carFloor;
        carDirection = CAR_DIRECTION_UP;
        noNextFloor = 1;
        host.ClearRecords();
        sendToGroup(evCarPositionChanged_create());
        EXPECT_EQ(floorOutputWrites(), 0);
        assign(OUTFN_LIFT_COMMING);
        sendToGroup(evCarPositionChanged_create());
        EXPECT_EQ(host.Output(target4Main), 1);
        assign(0);
        host.ClearRecords();
        carDirection = CAR_DIRECTION_STANDING;
        carFloor = 4;
        sendToGroup(evCarPositionChanged_create());
        EXPECT_EQ(floorOutputWrites(), 0);
        EXPECT_EQ(host.Output(target4Main), 1);
        assign(OUTFN_LIFT_COMMING);  // standing where the car is, it goes out
        sendToGroup(evCarPositionChanged_create());
        EXPECT_EQ(host.Output(target4Main), 0);
        assign(0);
    }
    gc()->queueFloor[0] = 0;
    noNextFloor = 0;
}

TEST_F(GroupControlSignalsTest, LandingArrowsShowTheNextDirection) {
    sendToGroup(evElevatorEnable_create());
    struct Row {
        int8_t floor;
        int32_t next;
        int32_t up, down;
    };
    const Row rows[] = {
        {6, ELEVATORCONTROL_DIR_UP, 0, 1},  // at the top an up direction shows down
        {6, ELEVATORCONTROL_DIR_NONE, 0, 1}, {1, ELEVATORCONTROL_DIR_NONE, 1, 0}, {4, ELEVATORCONTROL_DIR_NONE, 1, 1},
        {4, ELEVATORCONTROL_DIR_DOWN, 0, 1}, {1, ELEVATORCONTROL_DIR_DOWN, 1, 0},  // at floor 1 every direction is up
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("floor " + std::to_string(row.floor) + " next " + std::to_string(row.next));
        carFloor = row.floor;
        ec()->nextD = row.next;
        sendToGroup(evClearDirectionArrows_create());
        EXPECT_EQ(arrowUp(row.floor, MAIN), 0);
        EXPECT_EQ(arrowDown(row.floor, MAIN), 0);
        sendToGroup(evShowNextDirection_create());
        EXPECT_EQ(arrowUp(row.floor, MAIN), row.up);
        EXPECT_EQ(arrowDown(row.floor, MAIN), row.down);
    }
    // Outside the door zone nothing is shown.
    carZone = CAR_ZONE_OVER;
    sendToGroup(evClearDirectionArrows_create());
    sendToGroup(evShowNextDirection_create());
    EXPECT_EQ(arrowUp(1, MAIN), 0);
}

TEST_F(GroupControlSignalsTest, ArrivalSignalPulses) {
    sendToGroup(evElevatorEnable_create());
    GroupControl* g = gc();
    carFloor = 2;
    const auto lampOverTime = [&](int ticks) {
        std::vector<int32_t> lamp;
        for (int i = 0; i < ticks; ++i) {
            fw.tick();
            lamp.push_back(arrival(2, MAIN));
        }
        return lamp;
    };
    // "Gong": on 500, off 500, three times, then idle.
    storeParam.ArrvlSgnl = 1;
    sendToGroup(evArrivalSignalRight_create());
    EXPECT_EQ(arrival(2, MAIN), 1);
    const std::vector<int32_t> gong = {1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0,
                                       0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(lampOverTime(30), gong);
    EXPECT_EQ(g->arrivalMain_subState, GroupControl_ArrivalSignalMainIdle);
    // A stop ends it at once.
    sendToGroup(evArrivalSignalRight_create());
    sendToGroup(evArrivalSignalRightOff_create());
    EXPECT_EQ(arrival(2, MAIN), 0);
    EXPECT_EQ(g->arrivalMain_subState, GroupControl_ArrivalSignalMainIdle);
    // "CarHere": lit for three cycles.
    storeParam.ArrvlSgnl = 2;
    sendToGroup(evArrivalSignalRight_create());
    const std::vector<int32_t> lit = lampOverTime(31);
    EXPECT_EQ(std::count(lit.begin(), lit.end(), 1), 29);
    EXPECT_EQ(lit.back(), 0);
    EXPECT_EQ(g->arrivalMain_subState, GroupControl_ArrivalSignalMainIdle);
    // "Gong U/D" is not given on the secondary side: it ends at once.
    storeParam.ArrvlSgnl = 3;
    sendToGroup(evArrivalSignalLeft_create());
    EXPECT_EQ(g->arrivalSecondary_subState, GroupControl_ArrivalSignalSecondaryIdle);
    EXPECT_EQ(arrival(2, SECONDARY), 0);
    // Leaving service stops the signals with their timers.
    storeParam.ArrvlSgnl = 0;
    sendToGroup(evArrivalSignalRight_create());
    holdOutOfService();
    sendToGroup(evElevatorDisable_create());
    EXPECT_EQ(g->arrivalMain_subState, 0);
    EXPECT_EQ(arrival(2, MAIN), 0);
}

// "Gong U/D" on the main side: lit for two cycles, then it ends when the next direction is up; dark for one
// cycle and lit for three more when it is down; lit for six cycles when there is none.
TEST_F(GroupControlSignalsTest, GongUpDownStrikesByTheNextDirection) {
    sendToGroup(evElevatorEnable_create());
    storeParam.ArrvlSgnl = 3;
    carFloor = 4;
    struct Row {
        int32_t next;
        int litUntil;  // the tick from which the lamp is dark for good
        bool stroke;   // dark from tick 20 to 29
    };
    const Row rows[] = {{ELEVATORCONTROL_DIR_UP, 20, false},
                        {ELEVATORCONTROL_DIR_DOWN, 60, true},
                        {ELEVATORCONTROL_DIR_NONE, 60, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.next);
        ec()->nextD = row.next;
        sendToGroup(evArrivalSignalRight_create());
        for (int t = 1; t <= 70; ++t) {
            ec()->nextD = row.next;
            fw.tick();
            const bool dark = t >= row.litUntil || (row.stroke && t >= 20 && t < 30);
            ASSERT_EQ(arrival(4, MAIN), dark ? 0 : 1) << "tick " << t;
        }
        EXPECT_EQ(gc()->arrivalMain_subState, GroupControl_ArrivalSignalMainIdle);
    }
}

// "CarHere" also rings the gong of the floor and side where the car stands; each side rings its own and
// puts it out when the signal ends.
TEST_F(GroupControlSignalsTest, CarHereRingsTheFloorGongOfItsOwnSide) {
    for (int node = 1; node <= IO_NODE_COUNT; ++node) storeParam.EXOUTFlr[2 * node - 1] = OUTFN_GONG;
    sendToGroup(evElevatorEnable_create());
    storeParam.ArrvlSgnl = 2;
    carFloor = 2;  // the simulated installation has both sides there
    const auto floorGong = [&](int side) {
        int32_t value = 0;
        for (int node = 1; node <= IO_NODE_COUNT; ++node) {
            const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
            if (entry.flrNo == 2 && entry.flrSi == side) value |= host.Output(OUT_FLOOR_EXTRA_BASE + 2 * node - 1);
        }
        return value;
    };
    sendToGroup(evArrivalSignalLeft_create());
    EXPECT_EQ(floorGong(SECONDARY), 1);
    EXPECT_EQ(floorGong(MAIN), 0);
    fw.tick(31);
    EXPECT_EQ(gc()->arrivalSecondary_subState, GroupControl_ArrivalSignalSecondaryIdle);
    EXPECT_EQ(floorGong(SECONDARY), 0);
    EXPECT_EQ(floorGong(MAIN), 0);
    sendToGroup(evArrivalSignalRight_create());
    EXPECT_EQ(floorGong(MAIN), 1);
    EXPECT_EQ(floorGong(SECONDARY), 0);
    sendToGroup(evArrivalSignalRightOff_create());
    EXPECT_EQ(floorGong(MAIN), 0);
    // Cut short by the end of group service, the signal puts its gongs out: the floor's and "Gong" itself.
    storeParam.EXOUTCtr[1] = OUTFN_GONG;
    sendToGroup(evArrivalSignalRight_create());
    ASSERT_EQ(floorGong(MAIN), 1);
    ASSERT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    holdOutOfService();
    sendToGroup(evElevatorDisable_create());
    EXPECT_EQ(floorGong(MAIN), 0);
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
    storeParam.EXOUTCtr[1] = 0;
    for (int node = 1; node <= IO_NODE_COUNT; ++node) storeParam.EXOUTFlr[2 * node - 1] = 0;
}

}  // namespace
