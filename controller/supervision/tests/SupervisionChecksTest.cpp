// The start and travel condition checks by travel mode and phase, with their weights, and the safety-circuit
// scans: the chain, the landing doors and locks of the floor nodes, chain cuts, node communication and the
// conditions shown at standstill.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionChecks.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

using Input = std::pair<uint32_t, int32_t>;

// Every check passes for an up travel in the start and the travel phase: the relay feedback as the phase
// has it (off at the start check, on at the travel check).
class Checks : public ReadySupervisionFixture {
protected:
    // Puts every input and car value the checks read into its passing state, so a later failure
    // comes from the one thing a test changes. Floor 2 matters: the final limit block refuses
    // travel at floor 1 in the floor zone.
    void SetUp() override {
        ReadySupervisionFixture::SetUp();
        carNodeActive = 1;
        carFloor = 2;
        carZone = CAR_ZONE_INFLOOR;
        // The passing value differs by point: 98 (inspection), 245 (recall) and 17 (car door) pass
        // at 1, the others listed here at 0.
        const Input inputs[] = {{98, 1},  {245, 1}, {17, 1},  {81, 0},  {243, 0}, {261, 0}, {262, 0}, {263, 0},
                                {265, 0}, {267, 0}, {269, 0}, {270, 0}, {105, 0}, {233, 0}, {254, 0}};
        for (const auto& [point, value] : inputs) host.SetInput(point, value);
    }

    // The relay feedback of the phase (231, 232).
    void relayAsIn(CheckPhase phase) {
        // The idle phase takes the same value as the start phase, since relays that are on there
        // count as error 15.
        const int32_t on = phase == CHECK_PHASE_TRAVEL ? 1 : 0;
        host.SetInput(231, on);
        host.SetInput(232, on);
    }

    // Runs one check and returns its error number, 0 for a pass. The check leaves its weight in
    // phaseCount, which is therefore zeroed first and read afterwards. It also overwrites points
    // 231 and 232, so a test of wrong relay feedback has to call Supervision_checkTravelConditions
    // itself.
    ErrorNumber check(uint32_t mode, CheckPhase phase, uint32_t* weight = nullptr) {
        relayAsIn(phase);
        sup->travelMode = mode;
        sup->phaseCount = 0;
        const ErrorNumber e = Supervision_checkTravelConditions(sup, phase);
        if (weight) *weight = sup->phaseCount;
        return e;
    }
};

constexpr CheckPhase S = CHECK_PHASE_START;
constexpr CheckPhase T = CHECK_PHASE_TRAVEL;
constexpr CheckPhase I = CHECK_PHASE_IDLE;

}  // namespace

// Proves the baseline for the tables below: eight modes in three phases, 24 checks, all without an
// error.
TEST_F(Checks, EveryModePassesWithNothingWrong) {
    for (uint32_t mode : {0u, 4u, 6u, 7u, 10u, 12u, 16u, 18u}) {
        for (CheckPhase phase : {S, T, I}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " phase " << phase);
            EXPECT_EQ(check(mode, phase), 0u);
        }
    }
}

TEST_F(Checks, EachConditionByModeAndPhaseWithItsWeight) {
    // One deviation from the baseline: inputs go to the host, state changes globals or the
    // supervision object, and weight is the value expected in phaseCount afterwards. Weight 0 does
    // not mean a pass: an open car door at the start gives error 50 with weight 0.
    struct Row {
        const char* name;
        uint32_t mode;
        CheckPhase phase;
        std::vector<Input> inputs;
        std::function<void(Supervision*)> state;
        ErrorNumber expected;
        uint32_t weight;
    };
    const auto none = [](Supervision*) {};
    const Row rows[] = {
        {"blocking error at the start", 16, S, {}, [](Supervision*) { actualError = 61; }, 61, 4},
        {"blocking error at standstill", 16, I, {}, [](Supervision*) { actualError = 61; }, 0, 0},
        {"final limit at floor 1",
         16,
         S,
         {},
         [](Supervision*) {
             // The block needs both floor 1 and the floor zone: this row gives 66 with weight 4,
             // while floor 2, or floor 1 with the car over the level, gives 0.
             finalLimitBlockError = 66;
             carFloor = 1;
         },
         66,
         4},
        {"final limit elsewhere", 16, S, {}, [](Supervision*) { finalLimitBlockError = 66; }, 0, 0},
        {"final limit at floor 1 outside the zone",
         16,
         T,
         {},
         [](Supervision*) {
             finalLimitBlockError = 66;
             carFloor = 1;
             carZone = CAR_ZONE_OVER;
         },
         0,
         0},
        {"service PC", 16, T, {}, [](Supervision* s) { s->pcConnected = 1; }, 209, 4},
        {"relays K204/206 still on", 16, S, {{231, 1}}, none, 15, 0},
        {"relays K201/203 on", 16, S, {{233, 1}}, none, 14, 4},
        {"relays K201/203 on, pre-activated",
         16,
         S,
         {{233, 1}},
         [](Supervision* s) { s->travelRelayPreActivated = 1; },
         0,
         0},
        {"overbridge relay at the start", 16, S, {{81, 1}}, none, 169, 4},
        {"up block in service up", 12, S, {}, [](Supervision*) { upTravelBlockError = 33; }, 33, 4},
        {"runtime block spares mode 11", 11, S, {}, [](Supervision*) { upTravelBlockError = 33; }, 0, 0},
        {"up block spares down", 6, S, {}, [](Supervision*) { upTravelBlockError = 7; }, 0, 0},
        {"minimum load up", 14, T, {{244, 1}}, none, 4, 2},
        {"minimum load spares mode 15", 15, T, {{244, 1}}, none, 0, 0},
        {"minimum load down", 6, T, {{244, 1}}, none, 4, 2},
        {"top of ramp with SW201", 16, S, {{267, 1}, {269, 1}}, none, 116, 2},
        {"top of ramp", 16, S, {{267, 1}}, none, 6, 2},
        {"thyristor only at the travel check", 16, S, {{265, 1}}, none, 0, 0},
        {"thyristor", 16, T, {{265, 1}}, none, 2, 2},
        {"oil temperature", 11, S, {{273, 1}}, none, 3, 2},
        {"car door open, down", 6, S, {{17, 0}}, none, 50, 0},
        {"car door open, up", 16, S, {{17, 0}}, none, 50, 0},
        {"car door open cuts the chain at the travel check", 16, T, {{17, 0}}, none, 19, 0},
        {"no car node, service down", 0, S, {}, [](Supervision*) { carNodeActive = 0; }, 69, 2},
        {"inspection, service down", 0, S, {{98, 0}}, none, 72, 2},
        {"recall, service up", 12, T, {{245, 0}}, none, 40, 2},
        {"buffers, down", 6, T, {{105, 1}, {270, 1}}, none, 73, 2},
        {"pawl 1 not extended, service up", 12, S, {{102, 0}}, [](Supervision*) { storeParam.acd = 12; }, 78, 2},
        {"pawl 1 extended at the travel check", 12, T, {{102, 1}}, [](Supervision*) { storeParam.acd = 12; }, 79, 1},
        {"pawl 2 not extended", 12, I, {{102, 1}, {104, 0}}, [](Supervision*) { storeParam.acd = 22; }, 75, 2},
        {"pawl retracted before a down start", 6, S, {{101, 1}}, [](Supervision*) { storeParam.acd = 13; }, 159, 1},
        {"pawl 1 not retracted at the travel check",
         6,
         T,
         {{101, 0}},
         [](Supervision*) { storeParam.acd = 11; },
         81,
         1},
        {"pawl 2 not retracted", 6, T, {{101, 1}, {103, 0}}, [](Supervision*) { storeParam.acd = 21; }, 80, 1},
        {"open-door relevel, inspection handle",
         7,
         S,
         {{15, 0}},
         [](Supervision* s) { s->openDoorRelevel = 1; },
         48,
         0},
        {"open-door relevel without overbridge", 7, T, {}, [](Supervision* s) { s->openDoorRelevel = 1; }, 223, 0},
        {"open-door relevel after the pre-travel",
         7,
         T,
         {},
         [](Supervision* s) {
             // Point 81, the overbridge relay, is 0 in the baseline, which alone gives 223 at the
             // travel check; with preMode at RESTORE the same input passes.
             s->openDoorRelevel = 1;
             s->preMode = PRE_MODE_RESTORE;
         },
         0,
         0},
        {"up relevel, oil hot with the door closed", 18, S, {{273, 1}}, none, 3, 2},
        {"up relevel, up block", 18, T, {}, [](Supervision*) { upTravelBlockError = 86; }, 86, 4},
        {"mode 10, overload", 10, S, {{243, 1}}, none, 12, 2},
        {"mode 10 without car node", 10, S, {{17, 0}}, [](Supervision*) { carNodeActive = 0; }, 0, 0},
        {"mode above 18", 20, S, {{244, 1}}, none, 0, 0},
        {"relay feedback off at the travel check on battery",
         16,
         T,
         {{232, 0}, {233, 1}},
         [](Supervision* s) { s->batteryTravelMode = 1; },
         0,
         0},
        {"relay feedback off at the travel check", 16, T, {{232, 0}}, none, 19, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to come before the row's own inputs, because some rows override the feedback: the
        // K204/206 row switches 231 on at the start, and the last row takes 232 away at the travel
        // check.
        relayAsIn(row.phase);
        for (const auto& [point, value] : row.inputs) host.SetInput(point, value);
        row.state(sup);
        sup->travelMode = row.mode;
        sup->phaseCount = 0;
        EXPECT_EQ(Supervision_checkTravelConditions(sup, row.phase), row.expected);
        // Compared for passing rows too: a check that finds nothing must leave phaseCount at the 0
        // set above.
        EXPECT_EQ(sup->phaseCount, row.weight);
        // Back to the baseline.
        for (const auto& [point, value] : row.inputs) host.SetInput(point, 0);
        // The loop above has put each input of the row to 0, which is wrong for points that pass
        // at 1, so these are raised again here. A new row that touches another such point needs it
        // in this list, or the rows after it fail.
        const Input baseline[] = {{98, 1}, {245, 1}, {17, 1}, {15, 1}, {102, 0}, {104, 0}};
        for (const auto& [point, value] : baseline) host.SetInput(point, value);
        // The state functions write these globals directly, and nothing else in the loop takes
        // them back.
        actualError = upTravelBlockError = finalLimitBlockError = ERR_NONE;
        carNodeActive = 1;
        carFloor = 2;
        carZone = CAR_ZONE_INFLOOR;
        storeParam.acd = 0;
        *sup = [&] {
            // Copies the whole object, clears just the fields that the rows set and assigns it
            // back, so all other state survives. A row that changes a further field needs it
            // cleared here as well; travelMode and phaseCount are set anew for each row.
            Supervision copy = *sup;
            copy.pcConnected = 0;
            copy.travelRelayPreActivated = 0;
            copy.openDoorRelevel = 0;
            copy.batteryTravelMode = 0;
            copy.preMode = PRE_MODE_NONE;
            return copy;
        }();
    }
}

// The photocell rows follow the menu's user level: the functions are never active at level 3 (the start
// level; the simulated installation has no photocell), and refuse the travel check at levels 1 and 2.
TEST_F(Checks, PhotocellRefusesTheTravelCheckOutsideTheSuperuserLevel) {
    storeParam.EXINCtrl[1] = 55;  // control extra input 1 (point 238) carries PHCELL Norm
    host.SetInput(238, 0);
    const struct {
        uint32_t level;
        ErrorNumber expected;
    } rows[] = {{1, 70}, {2, 70}, {3, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        LcdMenu_setUserLevel(menu, row.level);
        EXPECT_EQ(check(6, T), row.expected);
        // The same blocked input passes the start check at all three levels, so only the travel
        // check refuses.
        EXPECT_EQ(check(6, S), 0u);
    }
}

namespace {

// Node inputs of the simulated installation: nodes 9, 10, 2, 3, 12, 13 in chain order.
class Scans : public Checks {
protected:
    // Each node owns three inputs at fixed offsets from its number: 17 + node for the landing
    // door, 36 + node for the lock, 181 + node for communication. Node 12 thus uses 29, 48 and
    // 193. All are set to 1, which means closed or answering.
    void SetUp() override {
        Checks::SetUp();
        for (uint32_t node : {9u, 10u, 2u, 3u, 12u, 13u}) {
            host.SetInput(17 + node, 1);
            host.SetInput(36 + node, 1);
            host.SetInput(181 + node, 1);
        }
        // Point 34 is the swing door contact and 53 the end of the chain; both have to be closed
        // for the scans to pass.
        host.SetInput(34, 1);
        host.SetInput(53, 1);
    }
    // Mode 0 scans the doors and mode 1 the locks. The scan returns true when it finds nothing,
    // and the number in e counts only when it returns false.
    ErrorNumber landing(uint32_t mode) {
        ErrorNumber e = 0;
        return Supervision_scanLandingDoors(sup, mode, &e) ? 0 : e;
    }
};

}  // namespace

// When several contacts are open, the earliest in the chain gives the number: points 2 and 3
// together give 10. An open fuse gives 16, but 119 when points 263 and 241 show a power failure as
// well. At standstill, open handles are passed over while their own mode, inspection or recall, is
// on.
TEST_F(Scans, SafetyChainFirstOpenContact) {
    const struct {
        const char* name;
        std::vector<Input> inputs;
        CheckPhase phase;
        ErrorNumber expected;
    } rows[] = {
        {"all closed", {}, S, 0},
        {"fuse", {{1, 0}}, S, 16},
        {"power failure", {{1, 0}, {263, 1}, {241, 0}}, S, 119},
        {"machine room stop before pit stop", {{2, 0}, {3, 0}}, S, 10},
        {"recall handle", {{5, 0}}, S, 41},
        {"recall handle in recall at standstill", {{5, 0}, {245, 0}}, I, 0},
        {"safety gear", {{8, 0}}, T, 67},
        {"inspection handle", {{15, 0}}, T, 48},
        {"inspection handle at standstill in inspection", {{15, 0}, {98, 0}}, I, 0},
        {"car stop in recall at standstill", {{11, 0}, {245, 0}}, I, 0},
        {"swing door contact", {{34, 0}}, T, 142},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& [point, value] : row.inputs) host.SetInput(point, value);
        EXPECT_EQ(Supervision_scanSafetyCircuit(sup, row.phase), row.expected);
        // Point 263 signals a fault at 1, so it goes back to 0, while the other points used here
        // are closed at 1.
        for (const auto& [point, value] : row.inputs) host.SetInput(point, point == 263 ? 0 : 1);
        host.SetInput(98, 1);
        host.SetInput(245, 1);
    }
}

// Number families count up by floor and side: main-side doors start at 90, so floor 4 gives 93,
// and its lock is 99 + 3 = 102. Floors 0, 9, 10 and 11 get the general numbers, 142 for a door and
// 47 for a lock.
TEST_F(Scans, LandingDoorsAndLocksGiveTheirFloorOrTheGeneralNumber) {
    // Node 3 serves floor 3 on the second side, node 12 floor 4 on the main side.
    const struct {
        const char* name;
        uint32_t node;
        int8_t floor;
        ErrorNumber door;
        ErrorNumber lock;
    } rows[] = {
        {"floor 4, main side", 12, 4, 93, 102},
        {"floor 3, second side", 3, 3, 182, 191},
        {"floor 9", 12, 9, 142, 47},
        {"floor 10", 12, 10, 142, 47},
        {"floor 0", 12, 0, 142, 47},
        {"floor 11", 12, 11, 142, 47},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // NOTE: an input change re-imposes the simulated node table, so the floor is set after it.
        host.SetInput(17 + row.node, 0);
        storeParam.floorNodeTable[row.node].flrNo = row.floor;
        EXPECT_EQ(landing(0), row.door);
        host.SetInput(17 + row.node, 1);
        host.SetInput(36 + row.node, 0);
        // The car doors locked and the end of the chain open, as the image holds them (no chain model).
        host.Image().SetInput(1, 35, 1);
        // Written to the image directly, since host.SetInput would let the chain model change the
        // contacts behind this one.
        host.Image().SetInput(1, 36, 1);
        host.Image().SetInput(1, 53, 0);
        // Set a second time because the two input changes above have put the simulated node table
        // back.
        storeParam.floorNodeTable[row.node].flrNo = row.floor;
        EXPECT_EQ(landing(1), row.lock);
        // The safety scan with the relay on never passes an open lock.
        sup->travelState = TRAVEL_STATE_RELAY_ON;
        EXPECT_EQ(Supervision_scanSafetyCircuit(sup, T), row.lock);
        host.SetInput(53, 1);
        host.SetInput(36 + row.node, 1);
    }
    storeParam.floorNodeTable[12].flrNo = 4;
    // A node that does not answer reports no open door; its lock is passed over.
    host.SetInput(181 + 12, 0);
    // Door and lock are both open here, so the two zeros below come from the missing answer at
    // point 193 and not from closed contacts.
    host.SetInput(17 + 12, 0);
    host.SetInput(36 + 12, 0);
    EXPECT_EQ(landing(0), 0u);
    EXPECT_EQ(landing(1), 0u);
}

// A cut is counted by position in the chain, not by node number: 17 + position for doors, 36 +
// position for locks. Cut 20 is position 3, node 2, and gives 181; cut 39 is the lock of the same
// node and gives 190. Positions 5 and 6 carry floors 9 and 0 here, so cuts 22 and 23 give the
// general 142. Cut 0 and cut 54, past the last contact, give no error.
TEST_F(Scans, ChainCutsMapToTheirContactOrFloor) {
    storeParam.floorNodeTable[12].flrNo = 9;  // chain position 5
    storeParam.floorNodeTable[13].flrNo = 0;  // chain position 6
    const struct {
        uint8_t order;
        ErrorNumber expected;
    } rows[] = {
        {0, 0},   {1, 16},  {5, 41},  {17, 50},  {18, 90}, {20, 181}, {22, 142}, {23, 142}, {24, 142}, {34, 142},
        {35, 52}, {36, 53}, {37, 99}, {39, 190}, {41, 47}, {42, 47},  {43, 47},  {53, 47},  {54, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.order));
        sup->safetyChainCut = row.order;
        EXPECT_EQ(Supervision_safetyChainCutError(sup), row.expected);
    }
    // With this parameter at 1 the first position loses its floor number: cut 18 gives 142 instead
    // of 90, and cut 37 gives 143 instead of 99.
    storeParam.noFlNdsMR = 1;
    sup->safetyChainCut = 18;
    EXPECT_EQ(Supervision_safetyChainCutError(sup), 142u);
    sup->safetyChainCut = 37;
    EXPECT_EQ(Supervision_safetyChainCutError(sup), 143u);
}

TEST_F(Scans, FloorNodeCommunicationKeepsTheFirstFailure) {
    EXPECT_EQ(Supervision_scanFloorNodes(sup), 0u);
    host.SetInput(181 + 10, 0);  // floor 2, main side
    EXPECT_EQ(Supervision_scanFloorNodes(sup), 109u);
    host.SetInput(181 + 13, 0);  // a later node outside the families
    storeParam.floorNodeTable[13].flrNo = 9;
    // Node 13 alone would give 206, but node 10 comes earlier in the chain and its 109 is kept.
    EXPECT_EQ(Supervision_scanFloorNodes(sup), 109u);
    host.SetInput(181 + 10, 1);
    // Repeated because the input change just above puts the simulated node table back, and with it
    // the floor of node 13.
    storeParam.floorNodeTable[13].flrNo = 9;
    EXPECT_EQ(Supervision_scanFloorNodes(sup), 206u);  // the general node error for floor 9
    for (uint32_t node : {9u, 10u, 2u, 3u, 12u}) host.SetInput(181 + node, 0);
    // Node 9 is now silent too and comes first, yet the result is the general number: when all six
    // are missing, no single floor is named.
    EXPECT_EQ(Supervision_scanFloorNodes(sup), 206u);  // no node answers

    const struct {
        int32_t first, second;
        ErrorNumber expected;
    } machineRoom[] = {{1, 1, 0}, {0, 1, 108}, {1, 0, 109}, {0, 0, 206}};
    // At 2 only points 182 and 183 count: the other floor nodes are still silent from the step
    // above, yet 1 and 1 give 0. One missing answer gives its own number, 108 or 109, and two give
    // 206.
    storeParam.noFlNdsMR = 2;
    for (const auto& row : machineRoom) {
        host.SetInput(182, row.first);
        host.SetInput(183, row.second);
        EXPECT_EQ(Supervision_scanFloorNodes(sup), row.expected);
    }
}

TEST_F(Scans, IdleErrorsForTheMenu) {
    // The idle scan takes no phase argument, so the phase is set in the object beforehand.
    sup->checkPhase = CHECK_PHASE_IDLE;
    const struct {
        const char* name;
        std::vector<Input> inputs;
        ErrorNumber expected;
    } rows[] = {
        {"nothing", {}, 0},
        {"relays K204/206", {{232, 1}}, 15},
        {"top of ramp", {{267, 1}}, 6},
        {"phase error", {{263, 1}}, 5},
        {"oil temperature", {{273, 1}}, 3},
        {"minimum load", {{244, 1}}, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& [point, value] : row.inputs) host.SetInput(point, value);
        EXPECT_EQ(Supervision_scanIdleErrors(sup), row.expected);
        // Every point used in this table is at rest at 0, so no separate baseline list is needed.
        for (const auto& [point, value] : row.inputs) host.SetInput(point, 0);
    }
    // With blckDist at 1, point 98 at 0, which is inspection, gives 210 at standstill.
    storeParam.blckDist = 1;
    host.SetInput(98, 0);
    EXPECT_EQ(Supervision_scanIdleErrors(sup), 210u);
}
