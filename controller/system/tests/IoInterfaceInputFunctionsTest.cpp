// Input types, the impulse latch, programmable slots and the input-function tests of IoInterface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceScan.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"

using Events = std::vector<std::string>;

namespace {

constexpr int32_t SLOT_TERMINAL = 260;    // no standard meaning of its own
constexpr int32_t NODE_FLOOR_1_MAIN = 9;  // of the simulated installation
// Each node owns two consecutive extra inputs, numbered 2n-1 and 2n behind the base. Node 9
// therefore has 17 and 18, which is why the tests below assign codes to this terminal through
// EXINFlr[17].
constexpr int32_t EXTRA_1_NODE_9 = IN_FLOOR_EXTRA_BASE + 2 * NODE_FLOOR_1_MAIN - 1;

// carNodeActive is a global that outlives the fixture, and several tests here overwrite it to
// switch the cabin inputs on or off. The fixture puts the old value back, so no test depends on
// which one ran before it.
class IoInterfaceInputFunctionsTest : public IoInterfaceFixture {
protected:
    void TearDown() override {
        carNodeActive = savedCarNodeActive;
        IoInterfaceFixture::TearDown();
    }

    // The initializer runs when the fixture object is constructed, before SetUp and the test body,
    // so it holds the value from before the test's own writes.
    uint32_t savedCarNodeActive = carNodeActive;
};

// Runs the same type and raw table through five kinds of terminal, because each kind keeps its
// type in a different parameter field but must read it by the same rules.
TEST_F(IoInterfaceInputFunctionsTest, TerminalTypesGiveTheLevel) {
    // Each terminal kind whose type the row's type is written into.
    struct Terminal {
        const char* name;
        int32_t point;
        // A plain function pointer is enough because the lambdas capture nothing and write
        // straight into the global parameter records.
        void (*setType)(uint8_t type);
    };
    const Terminal terminals[] = {
        {"programmable slot", SLOT_TERMINAL, [](uint8_t t) { storeParam3.ExInpSt[4] = t; }},
        {"cabin extra input 1", IN_CAB_EXTRA_BASE + 1, [](uint8_t t) { storeParam.SgnCb[0] = t; }},
        {"control extra input 3", IN_CTRL_EXTRA_3, [](uint8_t t) { storeParam.SgnCtrl3 = t; }},
        {"floor extra input 1 of a node", EXTRA_1_NODE_9, [](uint8_t t) { storeParam.Sgn1Fl = t; }},
        {"floor extra input 2 of a node", EXTRA_1_NODE_9 + 1, [](uint8_t t) { storeParam.Sgn2Fl = t; }},
    };
    struct Row {
        uint8_t type;
        int32_t raw;
        int32_t level;
    };
    // Type 0 inverts the raw value and type 1 passes it on. Types 2 and 3 ignore it: they are the
    // latch off and on, so raw 1 under type 2 still gives 0 and raw 0 under type 3 gives 1. An
    // unknown type such as 7 leaves the raw value as it is, so 5 stays 5.
    const Row rows[] = {{0, 0, 1}, {0, 1, 0}, {1, 1, 1}, {1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {7, 5, 5}};
    // Slot 4 must hold the terminal before the loop, otherwise the type written to ExInpSt[4]
    // would not apply to it.
    storeParam3.StdInp[4] = SLOT_TERMINAL;
    for (const Terminal& terminal : terminals) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(terminal.name) + ", type " + std::to_string(row.type) + ", raw " +
                         std::to_string(row.raw));
            terminal.setType(row.type);
            EXPECT_EQ(IoInterface_inputLevel(sys.io, terminal.point, row.raw), row.level);
        }
    }
    // The alarm button has no type field, so its raw value comes back untouched, even one other
    // than 0 or 1.
    EXPECT_EQ(IoInterface_inputLevel(sys.io, IN_CAR_ALARM_BUTTON, 7), 7);
}

// Checks that the type is looked up again after each edit made directly in the parameter fields,
// with no call that announces the change. A remembered slot for the terminal would give the old
// level in one of the rows.
TEST_F(IoInterfaceInputFunctionsTest, TypeOfATerminalFollowsEveryEditOfTheSlots) {
    // Normally closed (type 0) reads raw 1 as level 0; the floor extra input's own type is normally open.
    storeParam.Sgn1Fl = 1;
    // The two slots get opposite types, so the level of raw 1 tells which slot was used: 0 for
    // slot 2 and 1 for slot 7.
    storeParam3.ExInpSt[2] = 0;
    storeParam3.ExInpSt[7] = 1;
    struct Row {
        const char* name;
        void (*edit)();
        int32_t level;  // of raw 1 on EXTRA_1_NODE_9
    };
    // The edits add up, so the order of the rows matters. In the fourth row slot 2 lets go of the
    // terminal and slot 7, still set by the second row, decides again. In the last row terminal
    // 400 is outside the image, so the input falls back to Sgn1Fl, which is 1.
    const Row rows[] = {
        {"no slot: the terminal's own type", [] {}, 1},
        {"a later slot takes the terminal", [] { storeParam3.StdInp[7] = EXTRA_1_NODE_9; }, 1},
        {"an earlier slot takes it too: the first slot counts", [] { storeParam3.StdInp[2] = EXTRA_1_NODE_9; }, 0},
        {"the earlier slot moves away", [] { storeParam3.StdInp[2] = SLOT_TERMINAL; }, 1},
        {"the later slot's type changes", [] { storeParam3.ExInpSt[7] = 0; }, 0},
        {"the later slot moves outside the image", [] { storeParam3.StdInp[7] = 400; }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.edit();
        EXPECT_EQ(IoInterface_inputLevel(sys.io, EXTRA_1_NODE_9, 1), row.level);
    }
    // A scan looks at the slots once; the next scan looks again.
    const auto scannedLevel = [&] {
        // The scan object has to live until the level has been read. It ends with the lambda, so
        // each call to scannedLevel is a scan of its own.
        const controller::io::InputFunctionScan scan;
        return IoInterface_inputLevel(sys.io, EXTRA_1_NODE_9, 1);
    };
    EXPECT_EQ(scannedLevel(), 1);
    // This edit falls between two scans. Slot 2 with type 0 now comes before the terminal's own
    // type, so raw 1 turns from level 1 to 0 in the next scan.
    storeParam3.StdInp[2] = EXTRA_1_NODE_9;
    EXPECT_EQ(scannedLevel(), 0);
}

// Follows an impulse input through the whole change path. Only a press flips the latch, while a
// release reports the level that the latch already holds, so the events carry the latch and not
// the raw contact.
TEST_F(IoInterfaceInputFunctionsTest, ImpulseButtonLatchesOnEachPress) {
    storeParam.EXINCtrl[1] = 52;
    storeParam.SgnCtrl1 = 2;
    // Pairs of raw value and reported level. The first press turns type 2 into 3 and reports 1,
    // and its release still reports 1. The second press turns the type back to 2 and reports 0, as
    // does its release.
    const std::vector<std::pair<int32_t, int32_t>> presses = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& [raw, level] : presses) {
        SCOPED_TRACE("raw " + std::to_string(raw));
        IoInterface_inputChanged(sys.io, IN_CTRL_EXTRA_1, raw);
        // The last two arguments are the floor and side for a floor input. A control input has
        // neither and reports 0 and 3.
        const std::string function = "evInputFunction(52," + std::to_string(level) + ",0,3)";
        EXPECT_EQ(sent(), (Events{"Io " + function, "Sup " + function}));
    }
    // The latch is stored in the type field itself, so after two presses the field is back at its
    // starting value.
    EXPECT_EQ(storeParam.SgnCtrl1, 2);
}

TEST_F(IoInterfaceInputFunctionsTest, FloorImpulseLatchIsOneSettingForAllNodes) {
    storeParam.Sgn1Fl = 2;
    // The call returns the new level and also writes the type, so calling it twice for one press
    // would undo the press.
    EXPECT_EQ(IoInterface_latchImpulseInput(sys.io, EXTRA_1_NODE_9, 1), 1);
    EXPECT_EQ(storeParam.Sgn1Fl, 3);
    // Extra input 1 of another node sees the latch on and flips it off.
    EXPECT_EQ(IoInterface_inputLevel(sys.io, IN_FLOOR_EXTRA_BASE + 1, 0), 1);
    // A press at node 1 clears the latch that node 9 set, because both use Sgn1Fl: the type goes
    // from 3 back to 2.
    EXPECT_EQ(IoInterface_latchImpulseInput(sys.io, IN_FLOOR_EXTRA_BASE + 1, 1), 0);
    EXPECT_EQ(storeParam.Sgn1Fl, 2);
    // A release and a terminal without impulse type pass unchanged.
    EXPECT_EQ(IoInterface_latchImpulseInput(sys.io, EXTRA_1_NODE_9, 0), 0);
    EXPECT_EQ(IoInterface_latchImpulseInput(sys.io, IN_CAR_ALARM_BUTTON, 1), 1);
    EXPECT_EQ(storeParam.Sgn1Fl, 2);
}

// A read of a standard point can be answered by another terminal that a slot names as its carrier.
// Slot 0 is the gate: unless it holds a terminal inside the image, the other slots are left out
// and the point is read directly.
TEST_F(IoInterfaceInputFunctionsTest, ReadInputFollowsTheSlots) {
    storeParam3.StdInp[3] = SLOT_TERMINAL;
    // In the slots, a code of 78 plus a point number means that the terminal carries that standard
    // point. Smaller codes are input functions.
    storeParam3.ExInp[3] = 78 + IN_SWING_DOOR;
    storeParam3.ExInpSt[3] = 0;  // normally closed
    // Both raw values are 1, so the level 0 expected for the swing door can only come from the
    // carrying terminal, whose type 0 inverts it. Had the point itself been read, the result would
    // be 1.
    storeInput(IN_SWING_DOOR, 1);
    storeInput(SLOT_TERMINAL, 1);
    struct Row {
        const char* name;
        uint32_t slot0Terminal;
        int32_t point;
        int32_t expected;
    };
    const Row rows[] = {
        {"slot 0 free: the point itself", 0, IN_SWING_DOOR, 1},
        {"slot 0 free: the slot terminal itself", 0, SLOT_TERMINAL, 1},
        {"slot 0 in use: the level of the carrying terminal", 261, IN_SWING_DOOR, 0},
        {"slot 0 in use: the slot terminal is taken over", 261, SLOT_TERMINAL, IO_INPUT_BLOCKED},
        {"slot 0 outside the image counts as free", 400, SLOT_TERMINAL, 1},
        {"a point outside the image reads 0", 261, 400, 0},
    };
    // Slot 0 gets a function code and not a point, so it opens the other slots without moving any
    // input that the rows read.
    storeParam3.ExInp[0] = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam3.StdInp[0] = row.slot0Terminal;
        EXPECT_EQ(IoInterface_readInput(sys.io, row.point), row.expected);
    }
}

// Takes one function through each place where it can be assigned. IO_LEVEL_ANY asks only whether
// it is assigned, while 0 or 1 also asks whether its terminal is at that level.
TEST_F(IoInterfaceInputFunctionsTest, InputFunctionIsActiveWhereItIsAssigned) {
    constexpr int32_t FUNCTION = 20;  // "Fire Recall 1"
    struct Row {
        const char* name;
        void (*assign)();
        int32_t terminal;
    };
    const Row rows[] = {
        {"programmable slot",
         [] {
             storeParam3.StdInp[6] = SLOT_TERMINAL;
             storeParam3.ExInp[6] = FUNCTION;
         },
         SLOT_TERMINAL},
        {"control extra input", [] { storeParam.EXINCtrl[4] = FUNCTION; }, IN_CTRL_EXTRA_4},
        {"cabin extra input", [] { storeParam.EXINCab[8] = FUNCTION; }, IN_CAB_EXTRA_BASE + 8},
        {"floor extra input of an online node", [] { storeParam.EXINFlr[17] = FUNCTION; }, EXTRA_1_NODE_9},
    };
    // The cabin and floor rows need their nodes online, otherwise their functions would not be
    // found at a level.
    carNodeActive = 1;
    storeInput(IN_NODE_ACTIVE + NODE_FLOOR_1_MAIN, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Asked before the assignment to prove that the row starts without the function, so that a
        // true answer below comes from this row's own field.
        EXPECT_FALSE(IoInterface_isInputFunction(sys.io, FUNCTION, IO_LEVEL_ANY));
        row.assign();
        storeInput(row.terminal, 0);
        EXPECT_TRUE(IoInterface_isInputFunction(sys.io, FUNCTION, IO_LEVEL_ANY));
        EXPECT_TRUE(IoInterface_isInputFunction(sys.io, FUNCTION, 0));
        EXPECT_FALSE(IoInterface_isInputFunction(sys.io, FUNCTION, 1));
        storeInput(row.terminal, 1);
        EXPECT_TRUE(IoInterface_isInputFunction(sys.io, FUNCTION, 1));
        // Undo the assignment for the next row.
        ParameterRecords_setDefaults();
        // ParameterRecords_setDefaults clears the whole record, including settings the simulated
        // installation relies on, so that installation is applied again before the next row.
        IoInterface_applySimulatedIo(sys.io, 0, 0, 0);
    }
}

// The two kinds differ when their node is missing. A floor function still counts as assigned but
// is at no level, whereas a cabin function without the car node is not even assigned.
TEST_F(IoInterfaceInputFunctionsTest, FloorAndCabinFunctionsNeedTheirNode) {
    storeParam.EXINFlr[17] = 20;
    storeParam.EXINCab[1] = 21;
    storeInput(EXTRA_1_NODE_9, 1);
    storeInput(IN_CAB_EXTRA_BASE + 1, 1);
    storeInput(IN_NODE_ACTIVE + NODE_FLOOR_1_MAIN, 0);
    carNodeActive = 0;
    EXPECT_TRUE(IoInterface_isInputFunction(sys.io, 20, IO_LEVEL_ANY)) << "an offline node still assigns it";
    EXPECT_FALSE(IoInterface_isInputFunction(sys.io, 20, 1));
    EXPECT_FALSE(IoInterface_isInputFunction(sys.io, 21, IO_LEVEL_ANY)) << "no car node";

    // With shared floor inputs the same test is made with the other elevators' inputs.
    storeParam.grpEXIN1 = 1;
    // Elevator 2's copy of node 9 is online with its input at 1, while this elevator's own node
    // stays offline. The function becomes active only through the sharing, and it drops again once
    // grpEXIN1 is cleared.
    host.Image().SetInput(2, IN_NODE_ACTIVE + NODE_FLOOR_1_MAIN, 1);
    host.Image().SetInput(2, EXTRA_1_NODE_9, 1);
    EXPECT_TRUE(IoInterface_isInputFunction(sys.io, 20, 1));
    storeParam.grpEXIN1 = 0;
    EXPECT_FALSE(IoInterface_isInputFunction(sys.io, 20, 1));
}

// The terminal stays at 1 throughout and only the menu's user level changes. At level 3 the
// photocell function reads as inactive, at level 2 it counts.
TEST_F(IoInterfaceInputFunctionsTest, PhotocellCountsOnlyBelowTheSuperuser) {
    LcdMenu* menu = ElevatorSystem_getLcdMenu(sys.system);
    storeParam.EXINCtrl[2] = INFN_PHCELL_SUPV;
    storeInput(IN_CTRL_EXTRA_2, 1);
    LcdMenu_setUserLevel(menu, 3);
    EXPECT_FALSE(IoInterface_isInputFunction(sys.io, INFN_PHCELL_SUPV, 1));
    LcdMenu_setUserLevel(menu, 2);
    EXPECT_TRUE(IoInterface_isInputFunction(sys.io, INFN_PHCELL_SUPV, 1));
}

TEST_F(IoInterfaceInputFunctionsTest, NoneIsNeverAFunction) {
    // Every unassigned terminal stores code 0.
    storeInput(IN_CTRL_EXTRA_1, 0);
    EXPECT_FALSE(IoInterface_isInputFunction(sys.io, INFN_NONE, IO_LEVEL_ANY));
    EXPECT_FALSE(IoInterface_isInputFunction(sys.io, INFN_NONE, 0));
    EXPECT_FALSE(IoInterface_isFloorInputFunction(sys.io, INFN_NONE, IO_LEVEL_ANY, 0, 2));
}

// The floor table stores this function under 78 and not under its own code, so the query
// translates the code for that table alone. The function's own code written there is not
// recognised.
TEST_F(IoInterfaceInputFunctionsTest, OpenDoorIsKeptInTheFloorTableAsCode78) {
    storeParam.EXINFlr[17] = 78;
    EXPECT_TRUE(IoInterface_isInputFunction(sys.io, INFN_OPEN_DOOR, IO_LEVEL_ANY));
    storeParam.EXINFlr[17] = INFN_OPEN_DOOR;
    EXPECT_FALSE(IoInterface_isInputFunction(sys.io, INFN_OPEN_DOOR, IO_LEVEL_ANY));
}

// Asks for a function at one floor and side. The node table gives the place of each node, so an
// input at node 9 answers for floor 1, main side.
TEST_F(IoInterfaceInputFunctionsTest, FloorInputFunctionOfOneNode) {
    storeParam.EXINFlr[17] = 31;  // node 9: floor 1, main side
    storeInput(IN_NODE_ACTIVE + NODE_FLOOR_1_MAIN, 1);
    storeInput(EXTRA_1_NODE_9, 0);
    struct Row {
        const char* name;
        int32_t level;
        int32_t floor;
        // 1 is the main side, 0 the secondary side, and 2 accepts either of them.
        int32_t side;
        bool expected;
    };
    const Row rows[] = {
        {"assigned at its node", IO_LEVEL_ANY, 1, 1, true},
        {"either side", IO_LEVEL_ANY, 1, 2, true},
        {"the other side", IO_LEVEL_ANY, 1, 0, false},
        {"another floor", IO_LEVEL_ANY, 2, 1, false},
        {"at its level", 0, 1, 1, true},
        {"not at the other level", 1, 1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IoInterface_isFloorInputFunction(sys.io, 31, row.level, row.floor, row.side), row.expected);
    }
    // The input still holds 0, the level asked for, so the false answer comes from the offline
    // node alone.
    storeInput(IN_NODE_ACTIVE + NODE_FLOOR_1_MAIN, 0);
    EXPECT_FALSE(IoInterface_isFloorInputFunction(sys.io, 31, 0, 1, 1)) << "node offline";
}

// The same terminal gives different answers depending on the purpose of the question. A read goes
// from the standard point to its carrier, a change goes from the carrier back to the standard
// point, and a write looks in the output slots.
TEST_F(IoInterfaceInputFunctionsTest, MapTerminalAnswersByKind) {
    constexpr int32_t STANDARD_TERMINAL = 261;
    // Slot 0 does two jobs here: it carries the alarm button and, being in use, it opens the other
    // slots.
    storeParam3.StdInp[0] = STANDARD_TERMINAL;  // carries the alarm button
    storeParam3.ExInp[0] = 78 + IN_CAR_ALARM_BUTTON;
    storeParam3.StdInp[7] = SLOT_TERMINAL;  // carries "Disable Flr 5"
    storeParam3.ExInp[7] = 5;
    storeParam3.stdOutp[2] = 290;
    // Output slots use their own offset: 87 plus a point, against 78 for inputs. Terminal 290 thus
    // stands in for the arrow output, and a direct write to 290 is refused as taken.
    storeParam3.ExOut[2] = 87 + OUT_ARROW_DOWN;
    struct Row {
        const char* name;
        int32_t point;
        int32_t kind;
        int32_t expected;
        int32_t redirectSlot;  // afterwards; 9 is left from before
    };
    const Row rows[] = {
        {"read: the carrying terminal", IN_CAR_ALARM_BUTTON, IO_MAP_READ_INPUT, STANDARD_TERMINAL, 9},
        {"read: a taken-over terminal", SLOT_TERMINAL, IO_MAP_READ_INPUT, IO_MAP_INPUT_TAKEN, 9},
        {"read: the point itself", IN_SWING_DOOR, IO_MAP_READ_INPUT, 0, 9},
        {"change: a function terminal", SLOT_TERMINAL, IO_MAP_INPUT_CHANGE, IO_MAP_INPUT_TAKEN, 7},
        {"change: a standard terminal", STANDARD_TERMINAL, IO_MAP_INPUT_CHANGE, IN_CAR_ALARM_BUTTON, 9},
        {"change: the moved point", IN_CAR_ALARM_BUTTON, IO_MAP_INPUT_CHANGE, IO_MAP_INPUT_TAKEN, 0},
        {"change: the point itself", IN_SWING_DOOR, IO_MAP_INPUT_CHANGE, 0, 9},
        {"write: a redirected output", OUT_ARROW_DOWN, IO_MAP_WRITE_OUTPUT, 290, 9},
        {"write: a programmable terminal", 290, IO_MAP_WRITE_OUTPUT, IO_MAP_OUTPUT_TAKEN, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No slot used here has the number 9, so a 9 afterwards shows that the call did not write
        // the field. Only a change that is taken over by a slot stores the slot: 7 for the
        // function terminal, 0 for the moved alarm button.
        sys.io->redirectSlot = 9;
        EXPECT_EQ(IoInterface_mapTerminal(sys.io, row.point, 1, row.kind), row.expected);
        EXPECT_EQ(sys.io->redirectSlot, row.redirectSlot);
    }
}

// An index kept over the assignment fields must notice an edit at the outermost fields too, as a
// comparison that misses the first or last element would answer from old data.
TEST_F(IoInterfaceInputFunctionsTest, AnswersFollowAnEditAtEitherEndOfTheAssignment) {
    // The first and the last field of each run of the assignment, edited behind the index, inside a scan
    // and outside one.
    constexpr int32_t FUNCTION = INFN_DISABLE_LIFT;
    struct Row {
        const char* name;
        void (*assign)(uint32_t code);
    };
    const Row rows[] = {
        {"terminal of slot 0", [](uint32_t code) { storeParam3.StdInp[0] = code == 0 ? 0 : SLOT_TERMINAL; }},
        {"code of slot 14", [](uint32_t code) { storeParam3.ExInp[14] = code; }},
        {"cabin extra input 1", [](uint32_t code) { storeParam.EXINCab[1] = code; }},
        {"control extra input 5", [](uint32_t code) { storeParam.EXINCtrl[5] = code; }},
        {"floor extra input 32", [](uint32_t code) { storeParam.EXINFlr[32] = static_cast<int32_t>(code); }},
    };
    const auto assigned = [&](bool inScan) {
        if (!inScan) return IoInterface_isInputFunction(sys.io, FUNCTION, IO_LEVEL_ANY);
        // The scan is opened after the edit and stays alive during the query, so the answer is the
        // one a fresh scan gives.
        const controller::io::InputFunctionScan scan;
        return IoInterface_isInputFunction(sys.io, FUNCTION, IO_LEVEL_ANY);
    };
    for (const bool inScan : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (inScan ? ", in a scan" : ""));
            // Slot 0's terminal counts with a code, slot 14's code with a terminal.
            storeParam3.ExInp[0] = FUNCTION;
            storeParam3.StdInp[14] = SLOT_TERMINAL + 1;
            EXPECT_FALSE(assigned(inScan));
            row.assign(FUNCTION);
            EXPECT_TRUE(assigned(inScan));
            // Taking the code away must be noticed as well as adding it, otherwise the function
            // would stay active after its last assignment is gone.
            row.assign(0);
            EXPECT_FALSE(assigned(inScan));
            ParameterRecords_setDefaults();
            IoInterface_applySimulatedIo(sys.io, 0, 0, 0);
        }
    }
}

// The result is a bit mask in which floor extra input n is bit n-1. Inputs 1, 7 and 32 therefore
// appear as bits 0, 6 and 31, the two ends of the 32-bit word included.
TEST_F(IoInterfaceInputFunctionsTest, FloorInputsOfAnyCodeAreTheUnion) {
    storeParam.EXINFlr[1] = INFN_FIRE_RECALL_1;
    storeParam.EXINFlr[32] = INFN_FIREMAN_V3;
    storeParam.EXINFlr[7] = INFN_DISABLE_LIFT;
    struct Row {
        const char* name;
        std::vector<int32_t> codes;
        uint32_t inputs;
    };
    const Row rows[] = {
        {"no code", {}, 0},
        {"one code", {INFN_FIRE_RECALL_1}, 1u},
        {"two codes", {INFN_FIREMAN_V3, INFN_FIRE_RECALL_1}, 1u | 1u << 31},
        {"a code assigned nowhere adds nothing", {INFN_FIRE_RECALL_2, INFN_DISABLE_LIFT}, 1u << 6},
        {"a code outside the index", {-1, 500}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IoInterface_floorInputsOfAny(row.codes), row.inputs);
    }
    // The same input gets another code, so bit 6 must now be found under the new code, which added
    // nothing in the table above.
    storeParam.EXINFlr[7] = INFN_FIRE_RECALL_2;
    EXPECT_EQ(IoInterface_floorInputsOfAny(std::vector<int32_t>{INFN_FIRE_RECALL_2}), 1u << 6) << "after an edit";
}

// While a synchronisation travel is due and the car is outside the floor zone, the minimum load
// input is withheld from readers. The maximum load input next to it stays readable.
TEST_F(IoInterfaceInputFunctionsTest, SynchronisationTravelTakesOverOnlyTheMinimumLoad) {
    // The floor and zone are globals shared by the tests, so they are kept here and put back at
    // the end. The expectations in between do not abort the test, so the restoring lines are
    // reached even after one fails.
    const int8_t savedFloor = carFloor;
    const uint32_t savedZone = carZone;
    ElevatorControl* ec = sys.io->itsElevatorControl;
    ASSERT_NE(ec, nullptr);
    storeInput(IN_MIN_LOAD, 1);
    storeInput(IN_MAX_LOAD, 1);
    carFloor = 1;
    carZone = CAR_ZONE_INUNDER;
    EXPECT_EQ(IoInterface_readInput(sys.io, IN_MIN_LOAD), 1) << "no travel due";
    const int32_t savedState = ec->syncTravelTimer_active;
    ec->syncTravelTimer_active = ElevatorControl_SyncTravelDue;
    EXPECT_EQ(IoInterface_readInput(sys.io, IN_MIN_LOAD), IO_INPUT_BLOCKED);
    // The mapping must agree with the read: IO_MAP_INPUT_TAKEN is what the blocked result
    // corresponds to.
    EXPECT_EQ(IoInterface_mapTerminal(sys.io, IN_MIN_LOAD, 0, IO_MAP_READ_INPUT), IO_MAP_INPUT_TAKEN);
    EXPECT_EQ(IoInterface_readInput(sys.io, IN_MAX_LOAD), 1);
    // The travel is still marked as due here. The zone alone lifts the block.
    carZone = CAR_ZONE_INFLOOR;
    EXPECT_EQ(IoInterface_readInput(sys.io, IN_MIN_LOAD), 1) << "in the floor zone";
    ec->syncTravelTimer_active = savedState;
    carFloor = savedFloor;
    carZone = savedZone;
}

// The set is a quick filter in front of the full query. It may say yes for a function that is not
// active, but it must never say no for one that is, since a caller would then skip the query.
TEST_F(IoInterfaceInputFunctionsTest, AssignedFunctionsHoldEveryFunctionThatCanBeAtALevel) {
    // Codes in every kind of field, "Open Door" by code 78 in the floor table, and stored codes outside the
    // function range.
    storeParam3.StdInp[2] = SLOT_TERMINAL;
    storeParam3.ExInp[2] = INFN_DISABLE_LIFT;
    storeParam3.StdInp[3] = SLOT_TERMINAL + 1;
    storeParam3.ExInp[3] = 78;
    storeParam3.ExInp[4] = INFN_PRIORITY;  // a slot without a terminal assigns nothing
    storeParam.EXINCtrl[2] = INFN_FIRE_RECALL_2;
    storeParam.EXINCab[3] = INFN_OVERLOAD_EXT;
    storeParam.EXINFlr[9] = 78;
    storeParam.EXINFlr[10] = 100;
    storeParam.EXINFlr[11] = INFN_NONE;
    struct Row {
        const char* name;
        void (*edit)();
    };
    // The edits add up and each changes the assignment after the set was last built, so a set that
    // is not refreshed would miss the new code or keep the old one.
    const Row rows[] = {
        {"as stored", [] {}},
        {"a code moved behind the set", [] { storeParam.EXINCab[3] = INFN_MINLOAD_EXT; }},
        {"the floor table's code 78 gone", [] { storeParam.EXINFlr[9] = INFN_NONE; }},
        {"the slot gets a terminal", [] { storeParam3.StdInp[4] = SLOT_TERMINAL + 2; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.edit();
        const controller::io::InputFunctionScan scan;
        const AssignedInputFunctions assigned = IoInterface_assignedInputFunctions(sys.io);
        // The range runs past both ends of the function codes, so negative codes and stored values
        // such as 100 are compared with the full query too.
        for (int32_t code = -2; code <= 140; ++code) {
            SCOPED_TRACE(code);
            // A function outside the set is at no level.
            EXPECT_TRUE(assigned.mayBeAssigned(code) || !IoInterface_isInputFunction(sys.io, code, IO_LEVEL_ANY));
        }
        EXPECT_FALSE(assigned.mayBeAssigned(INFN_NONE));
        EXPECT_FALSE(assigned.mayBeAssigned(INFN_FIREMAN_V1));
        // The set keeps no entry for codes beyond its index. It answers yes for them, which sends
        // the caller on to the full query.
        EXPECT_TRUE(assigned.mayBeAssigned(100)) << "outside the index: asked";
        EXPECT_TRUE(assigned.mayBeAssigned(AssignedInputFunctions::KEPT_CODES));
    }
    // The door type is spoiled on purpose. Building the set outside a scan has to apply the
    // simulated installation first, and the restored door type shows that it did.
    storeParam.DrR = 0;
    const AssignedInputFunctions assigned = IoInterface_assignedInputFunctions(sys.io);
    EXPECT_EQ(storeParam.DrR, DOOR_TYPE_AUTOMATIC) << "the simulated installation is imposed";
    // State after all four edits: cabin input 3 has changed from the overload to the minimum load
    // function, and slot 4 has gained the terminal that its priority code was waiting for.
    EXPECT_TRUE(assigned.mayBeAssigned(INFN_MINLOAD_EXT));
    EXPECT_FALSE(assigned.mayBeAssigned(INFN_OVERLOAD_EXT));
    EXPECT_TRUE(assigned.mayBeAssigned(INFN_PRIORITY));
    EXPECT_TRUE(assigned.mayBeAssigned(INFN_STANDARD_INPUT)) << "slot 3 carries code 78";
    EXPECT_FALSE(assigned.mayBeAssigned(INFN_OPEN_DOOR)) << "only the floor table's code 78 is \"Open Door\"";
}

}  // namespace
