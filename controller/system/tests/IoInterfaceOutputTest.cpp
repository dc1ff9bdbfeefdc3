// Output writing of IoInterface: polarity, drops, redirection to programmable terminals, output
// functions, landing lamps, outputs posted to the group and the door relays.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "controller/menu/LcdMenu.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceScan.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"
#include "host/core/WireRecord.h"

using Events = std::vector<std::string>;
using Writes = std::vector<CHeadlessHost::COutputWrite>;

namespace {

// Tests compare the complete list of writes, in order, so an extra write fails them just as a
// missing one does. Parameters are set directly in storeParam and storeParam3, and the code under
// test is expected to follow them at once.
class IoInterfaceOutputTest : public IoInterfaceFixture {
protected:
    // The outputs the host stored during `action`.
    template <class Action>
    Writes writesOf(Action action) {
        // Clearing first keeps writes from the setup and from earlier steps out of the result.
        host.ClearRecords();
        action();
        return host.OutputWrites();
    }
    Writes write(int32_t point, int32_t value) {
        return writesOf([&] { IoInterface_writeOutput(sys.io, point, value); });
    }
};

// Common 0 is minus and inverts the output, common 1 passes the value through. Inverting compares
// with 1 instead of flipping bits: 1 is stored as 0, while 0 and also 7 are stored as 1. With
// common 1 the 7 is stored unchanged.
TEST_F(IoInterfaceOutputTest, StandardOutputsFollowTheirCommon) {
    struct Row {
        const char* name;
        // The pointer to member lets each row name the parameter that governs its output. The rows
        // for points 17 and 81 name the common of the neighbouring range to show that it has no
        // effect just past the end of that range.
        uint8_t StoreParam::*common;
        int32_t point;
        int32_t value;
        int32_t stored;
    };
    const Row rows[] = {
        {"arrival, common minus", &StoreParam::ArrSgn, 5, 1, 0},
        {"arrival, common minus, other value", &StoreParam::ArrSgn, 5, 7, 1},
        {"last arrival", &StoreParam::ArrSgn, 16, 0, 1},
        {"first arrow", &StoreParam::DrSgn, 49, 1, 0},
        {"last arrow", &StoreParam::DrSgn, 80, 0, 1},
        {"travel direction down", &StoreParam::MvDir, OUT_ARROW_DOWN, 1, 0},
        {"first travel direction", &StoreParam::MvDir, 269, 0, 1},
        {"acknowledge lamp has no common", &StoreParam::ArrSgn, 17, 1, 1},
        {"floor extra output is not a standard output", &StoreParam::DrSgn, 81, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam.*row.common = 0;
        EXPECT_EQ(write(row.point, row.value), (Writes{{static_cast<uint32_t>(row.point), row.stored}}));
        storeParam.*row.common = 1;
        EXPECT_EQ(write(row.point, row.value), (Writes{{static_cast<uint32_t>(row.point), row.value}}));
    }
}

TEST_F(IoInterfaceOutputTest, DropsOutputsThatAreNone) {
    // 255, 258 and 261 lie among points that are written elsewhere, so a plain range check would
    // not be enough to drop them. The other values lie outside the output range.
    for (int32_t point : {255, 258, 261, 0, -1, 305, 400}) {
        SCOPED_TRACE(point);
        EXPECT_EQ(write(point, 1), Writes{});
    }
}

// The write is dropped with special parameter 5 at user level 4. One level lower, with the
// parameter unchanged, the relay is written again.
TEST_F(IoInterfaceOutputTest, OverbridgeRelayHookDropsTheWrite) {
    storeParam.spec1 = 5;
    LcdMenu_setUserLevel(ElevatorSystem_getLcdMenu(sys.system), 4);
    EXPECT_EQ(write(OUT_OVERBRIDGE_RELAY, 1), Writes{});
    LcdMenu_setUserLevel(ElevatorSystem_getLcdMenu(sys.system), 3);
    EXPECT_EQ(write(OUT_OVERBRIDGE_RELAY, 1), (Writes{{OUT_OVERBRIDGE_RELAY, 1}}));
}

TEST_F(IoInterfaceOutputTest, CabinFunctionTakesTheCarIndicatorSegment) {
    // Entry 9 of the cabin functions belongs to terminal 266. Once it holds a function, a direct
    // write to 266 is dropped and the terminal is reached through the function; 267, whose entry
    // is unset, still takes direct writes.
    storeParam.EXOUTCb[9] = OUTFN_DIRECTION_UP;
    EXPECT_EQ(write(266, 1), Writes{});
    EXPECT_EQ(write(267, 1), (Writes{{267, 1}}));
    const auto setDirectionUp = [&] { IoInterface_setOutputFunction(sys.io, OUTFN_DIRECTION_UP, 1); };
    EXPECT_EQ(writesOf(setDirectionUp), (Writes{{266, 1}}));
    // The commons are indexed from 0 and the functions from 1, so ExOCb[8] goes with EXOUTCb[9].
    // Minus here turns the function's 1 into a stored 0.
    storeParam.ExOCb[8] = 0;
    EXPECT_EQ(writesOf(setDirectionUp), (Writes{{266, 0}}));
}

TEST_F(IoInterfaceOutputTest, ProgrammableSlotsRedirectOrTakeOverAnOutput) {
    struct Row {
        const char* name;
        uint32_t terminal;
        uint32_t code;
        uint32_t common;
        Writes expected;
    };
    // A slot code of 87 plus an output number makes the slot carry that output: 87 + 271 copies
    // the down arrow to the slot's terminal. The copy follows the slot's own common, not that of
    // the output. If the output's own terminal is a slot, the direct write is dropped, since the
    // slot decides what appears there.
    const Row rows[] = {
        {"a slot also carries the output", 290, 87 + OUT_ARROW_DOWN, 1, {{271, 1}, {290, 1}}},
        {"the slot's common is minus", 290, 87 + OUT_ARROW_DOWN, 0, {{271, 1}, {290, 0}}},
        {"the output's own terminal is a slot", OUT_ARROW_DOWN, 87 + 40, 1, {}},
        {"a slot terminal outside the image is free", 400, 87 + OUT_ARROW_DOWN, 1, {{271, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row overwrites all three fields of slot 3, so nothing of the row before remains.
        storeParam3.stdOutp[3] = row.terminal;
        storeParam3.ExOut[3] = row.code;
        storeParam3.ExOutSt[3] = row.common;
        EXPECT_EQ(write(OUT_ARROW_DOWN, 1), row.expected);
    }
}

TEST_F(IoInterfaceOutputTest, WriteTerminalAppliesTheTerminalsCommon) {
    struct Row {
        const char* name;
        int32_t point;
        // The setup functions capture nothing, as the parameters are global, and so convert to
        // plain function pointers.
        void (*commonMinus)();
    };
    const Row rows[] = {
        {"odd floor extra output", 81, [] { storeParam.ExO1Fl = 0; }},
        {"even floor extra output", 112, [] { storeParam.ExO2Fl = 0; }},
        {"cabin extra output 1", 278, [] { storeParam.ExOCb[0] = 0; }},
        {"cabin extra output 8", 285, [] { storeParam.ExOCb[7] = 0; }},
        {"cabin extra output 11 with a function", 268,
         [] {
             // The common of cabin terminals 266 to 268 is tied to an assigned function, so this
             // row sets both. Without a function the terminal is an indicator segment, as the
             // check after the loop shows for 267.
             storeParam.ExOCb[10] = 0;
             storeParam.EXOUTCb[11] = OUTFN_GONG;
         }},
        {"programmable slot", 291,
         [] {
             storeParam3.stdOutp[14] = 291;
             storeParam3.ExOutSt[14] = 0;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto writeTerminal = [&] { IoInterface_writeTerminal(sys.io, row.point, 1); };
        // The first write, before the row's edit, proves that the later 0 comes from the changed
        // common and not from an earlier state.
        EXPECT_EQ(writesOf(writeTerminal), (Writes{{static_cast<uint32_t>(row.point), 1}}));
        row.commonMinus();
        EXPECT_EQ(writesOf(writeTerminal), (Writes{{static_cast<uint32_t>(row.point), 0}}));
    }
    // 267 without a cabin function is a car indicator segment: no common.
    storeParam.ExOCb[9] = 0;
    EXPECT_EQ(writesOf([&] { IoInterface_writeTerminal(sys.io, 267, 1); }), (Writes{{267, 1}}));
}

// The same function sits in each of the four tables, and the expected order is the order of the
// search: programmable slots, control, cabin, floor. The table index gives the terminal: control
// entry 2 is 300, cabin entry 3 is 280 and floor entry 5 is 85.
TEST_F(IoInterfaceOutputTest, OutputFunctionWritesEveryTerminalThatCarriesIt) {
    storeParam3.stdOutp[1] = 291;
    storeParam3.ExOut[1] = OUTFN_ALARM_IND;
    storeParam.EXOUTCtr[2] = OUTFN_ALARM_IND;
    storeParam.EXOUTCb[3] = OUTFN_ALARM_IND;
    storeParam.EXOUTFlr[5] = OUTFN_ALARM_IND;
    EXPECT_TRUE(IoInterface_isOutputFunctionAssigned(sys.io, OUTFN_ALARM_IND));
    EXPECT_FALSE(IoInterface_isOutputFunctionAssigned(sys.io, OUTFN_TIMER));
    EXPECT_EQ(writesOf([&] { IoInterface_setOutputFunction(sys.io, OUTFN_ALARM_IND, 1); }),
              (Writes{{291, 1}, {300, 1}, {280, 1}, {85, 1}}));
}

TEST_F(IoInterfaceOutputTest, NoneIsNeverAnOutputFunction) {
    // Every unassigned terminal stores code 0.
    EXPECT_FALSE(IoInterface_isOutputFunctionAssigned(sys.io, OUTFN_NONE));
    // Were code 0 treated as a function, this call would write to each terminal without an
    // assignment.
    EXPECT_EQ(writesOf([&] { IoInterface_setOutputFunction(sys.io, OUTFN_NONE, 1); }), Writes{});
}

TEST_F(IoInterfaceOutputTest, FloorTableKeepsSoundFunctionsAsCode87) {
    // In the floor table, code 87 answers to both the gong and the sound acknowledgement. Entry 2
    // holds the gong's own code and is not matched, so terminal 82 stays unwritten in both calls.
    storeParam.EXOUTFlr[1] = 87;
    storeParam.EXOUTFlr[2] = OUTFN_GONG;
    topFloor = 8;  // no sound-acknowledge outputs of their own
    EXPECT_EQ(writesOf([&] { IoInterface_setOutputFunction(sys.io, OUTFN_GONG, 1); }), (Writes{{81, 1}}));
    EXPECT_EQ(writesOf([&] { IoInterface_setOutputFunction(sys.io, OUTFN_SOUND_ACKNOW, 1); }), (Writes{{81, 1}}));
}

TEST_F(IoInterfaceOutputTest, FireAndOutOfServiceSegmentsOfEveryLandingIndicator) {
    // The simulated installation has floors at nodes 2, 3, 9, 10, 12 and 13.
    const auto segment = [](int32_t node, int32_t s) { return static_cast<uint32_t>(105 + 7 * node + s); };
    const Writes fire = {{segment(2, 7), 1},  {segment(3, 7), 1},  {segment(9, 7), 1},
                         {segment(10, 7), 1}, {segment(12, 7), 1}, {segment(13, 7), 1}};
    // FlrIndFlr decides whether and how the indicators are driven: with 2 the value is written as
    // given, with 3 it is inverted, so 1 arrives as 0, and with 5 nothing is written.
    storeParam.FlrIndFlr = 2;
    EXPECT_EQ(writesOf([&] { IoInterface_setOutputFunction(sys.io, OUTFN_FIRE_IND, 1); }), fire);
    storeParam.FlrIndFlr = 3;
    const Writes outOfService = writesOf([&] { IoInterface_setOutOfServiceIndicators(sys.io, 1); });
    // ASSERT ends the test on a wrong count, because front() on an empty vector would be
    // undefined.
    ASSERT_EQ(outOfService.size(), 6u);
    EXPECT_EQ(outOfService.front(), (CHeadlessHost::COutputWrite{segment(2, 6), 0}));
    storeParam.FlrIndFlr = 5;
    EXPECT_EQ(writesOf([&] { IoInterface_setFireIndicators(sys.io, 1); }), Writes{});
}

TEST_F(IoInterfaceOutputTest, FloorLampsOfTheNodesAtAPosition) {
    // Two nodes share floor 3, side 1, so a lamp of that position has to be written at both.
    storeParam.floorNodeTable[5] = {3, 1, 0};  // floor 3, main side
    storeParam.floorNodeTable[6] = {3, 1, 0};
    storeParam.EXOUTCtr[1] = OUTFN_CALLACK_3_1;
    struct Row {
        int32_t kind;
        Writes expected;
    };
    // The point follows from the node. For node 5 the up acknowledgement is 16 + 2 * 5 = 26 and
    // the down one 25, the arrows are 58 and 57, and the arrival lamp is the node number itself.
    // The acknowledgements also drive terminal 299, which carries the call-acknowledge function;
    // arrows and arrival do not. Kind 4 writes nothing.
    const Row rows[] = {
        {IO_LAMP_ACK_UP, {{26, 1}, {28, 1}, {299, 1}}},
        {IO_LAMP_ACK_DOWN, {{25, 1}, {27, 1}, {299, 1}}},
        {IO_LAMP_ARROW_UP, {{58, 1}, {60, 1}}},
        {IO_LAMP_ARROW_DOWN, {{57, 1}, {59, 1}}},
        {IO_LAMP_ARRIVAL, {{5, 1}, {6, 1}}},
        {4, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(writesOf([&] { IoInterface_setFloorLamp(sys.io, 3, 1, row.kind, 1); }), row.expected);
    }
}

TEST_F(IoInterfaceOutputTest, GroupLampIsPostedToTheOtherElevators) {
    storeParam.floorNodeTable[5] = {3, 1, 0};
    storeParam.EXOUTCtr[1] = OUTFN_CALLACK_3_1;
    host.ClearRecords();
    IoInterface_setFloorLamp(sys.io, 3, 1, IO_LAMP_GROUP_ACK_UP, 1);
    EXPECT_EQ(host.OutputWrites(), (Writes{{299, 1}})) << "only the call-acknowledge function locally";
    // The peers receive the output number of the lamp, 26 for node 5, and set it themselves. The
    // elevator's own instance is not among the receivers.
    std::vector<int> instances;
    for (const CHeadlessHost::CSentRecord& sent : host.SentRecords()) {
        EXPECT_EQ(sent.record.message, HostWire::WM_PEER_SET_OUTPUT);
        EXPECT_EQ(sent.record.wParam, 26u);
        instances.push_back(sent.instance);
    }
    EXPECT_EQ(instances, (std::vector<int>{2, 3}));
}

// Elevator 4 serves its own calls: the group's lamps of them are its own panel's, the group of three's stay
// as they are.
TEST_F(IoInterfaceOutputTest, ElevatorFourShowsTheGroupLampOnItsOwnPanelOnly) {
    storeParam.floorNodeTable[5] = {3, 1, 0};
    // As number 4 the elevator writes lamp 26 directly, where the test above posts it, and sends
    // no record to the others.
    storeParam.elevid = 4;
    host.ClearRecords();
    IoInterface_setFloorLamp(sys.io, 3, 1, IO_LAMP_GROUP_ACK_UP, 0);
    EXPECT_EQ(host.OutputWrites(), (Writes{{26, 0}}));
    EXPECT_TRUE(host.SentRecords().empty());
}

TEST_F(IoInterfaceOutputTest, PostsToTheElevatorsChosenByTheButtonOwner) {
    struct Row {
        int8_t locCB;
        std::vector<int> instances;
    };
    // Owner 0 posts to the three elevators, and 1 to 3 leave out the elevator of that number.
    // Values outside that range, 4 and -1, post to none.
    const Row rows[] = {{0, {1, 2, 3}}, {1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}, {4, {}}, {-1, {}}};
    for (const Row& row : rows) {
        // Without the cast an int8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(row.locCB));
        storeParam.locCB = row.locCB;
        host.ClearRecords();
        IoInterface_postOutputToGroup(sys.io, 40, 1);
        std::vector<int> instances;
        for (const CHeadlessHost::CSentRecord& sent : host.SentRecords()) instances.push_back(sent.instance);
        EXPECT_EQ(instances, row.instances);
    }
}

TEST_F(IoInterfaceOutputTest, SoundAcknowledgeOutputs) {
    // The two outputs exist with a top floor of 5 but not with 8, where the same call writes
    // nothing.
    topFloor = 5;
    EXPECT_EQ(writesOf([&] { IoInterface_writeSoundAckOutputs(sys.io, 1); }), (Writes{{244, 1}, {236, 1}}));
    topFloor = 8;
    EXPECT_EQ(writesOf([&] { IoInterface_writeSoundAckOutputs(sys.io, 1); }), Writes{});
    // The last argument selects one of two blocks, each with seven points per floor: 166 + 7 * 2 =
    // 180 for 1 and 110 + 7 * 2 = 124 for 0. Floor 9 is too high and writes nothing.
    EXPECT_EQ(writesOf([&] { IoInterface_writeFloorSoundAck(sys.io, 1, 2, 1); }), (Writes{{180, 1}}));
    EXPECT_EQ(writesOf([&] { IoInterface_writeFloorSoundAck(sys.io, 1, 2, 0); }), (Writes{{124, 1}}));
    EXPECT_EQ(writesOf([&] { IoInterface_writeFloorSoundAck(sys.io, 1, 9, 0); }), Writes{});
    // Floor 0 has no indicator: its point would be another node's extra output (110) or segment (166).
    EXPECT_EQ(writesOf([&] { IoInterface_writeFloorSoundAck(sys.io, 1, 0, 0); }), Writes{});
    EXPECT_EQ(writesOf([&] { IoInterface_writeFloorSoundAck(sys.io, 1, 0, 1); }), Writes{});
}

TEST_F(IoInterfaceOutputTest, DoorRelaysCommandTheDoorSimulator) {
    struct Row {
        const char* name;
        int32_t point;
        int32_t value;
        Events expected;
    };
    // The secondary relays move the left door and the main relays the right one. Switching a relay
    // off sends nothing, except for the main close relay, which sends its close command for both
    // values.
    const Row rows[] = {
        {"secondary open relay on", OUT_DOOR_OPEN_RELAY_SEC, 1, {"DoorSim evSimOpenDoorLeft"}},
        {"secondary open relay off", OUT_DOOR_OPEN_RELAY_SEC, 0, {}},
        {"secondary close relay on", OUT_DOOR_CLOSE_RELAY_SEC, 1, {"DoorSim evSimCloseDoorLeft"}},
        {"secondary close relay off", OUT_DOOR_CLOSE_RELAY_SEC, 0, {}},
        {"main open relay on", OUT_DOOR_OPEN_RELAY_MAIN, 1, {"DoorSim evSimOpenDoorRight"}},
        {"main open relay off", OUT_DOOR_OPEN_RELAY_MAIN, 0, {}},
        {"main close relay on", OUT_DOOR_CLOSE_RELAY_MAIN, 1, {"DoorSim evSimCloseDoorRight"}},
        {"main close relay off", OUT_DOOR_CLOSE_RELAY_MAIN, 0, {"DoorSim evSimCloseDoorRight"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IoInterface_writeOutput(sys.io, row.point, row.value);
        EXPECT_EQ(sent(), row.expected);
    }
    // A relay whose terminal a programmable slot has taken over commands nothing.
    storeParam3.stdOutp[0] = OUT_DOOR_OPEN_RELAY_MAIN;
    storeParam3.ExOut[0] = OUTFN_TIMER;
    IoInterface_writeOutput(sys.io, OUT_DOOR_OPEN_RELAY_MAIN, 1);
    EXPECT_EQ(sent(), Events{});
}

// This is the counterpart to the relay table: whatever other events a write may cause, none may
// reach the door simulator. Both values are tried because a relay can also act when it is switched
// off.
TEST_F(IoInterfaceOutputTest, NoOtherOutputCommandsTheDoorSimulator) {
    const int32_t relays[] = {OUT_DOOR_OPEN_RELAY_SEC, OUT_DOOR_OPEN_RELAY_MAIN, OUT_DOOR_CLOSE_RELAY_SEC,
                              OUT_DOOR_CLOSE_RELAY_MAIN};
    // Every point of the image and one on either side of it.
    for (int32_t point = IO_FIRST_POINT - 1; point <= IO_LAST_POINT + 1; ++point) {
        if (std::find(std::begin(relays), std::end(relays), point) != std::end(relays)) continue;
        for (const int32_t value : {1, 0}) {
            SCOPED_TRACE("output " + std::to_string(point) + " = " + std::to_string(value));
            IoInterface_writeOutput(sys.io, point, value);
            // rfind with position 0 finds the text only at the start, so this compares the
            // receiver's name and not a mention further on.
            for (const std::string& event : sent()) EXPECT_NE(event.rfind("DoorSim", 0), 0u) << event;
        }
    }
}

TEST_F(IoInterfaceOutputTest, OpenRelayOpensTheSimulatedDoor) {
    IoInterface_writeOutput(sys.io, OUT_DOOR_OPEN_RELAY_MAIN, 1);
    // This runs the whole path: relay, simulator command, moving door and finally the door's open
    // input, which has to arrive within 100 ticks.
    EXPECT_GE(fw.ticksUntil([&] { return host.Input(IN_DOOR_MAIN_OPEN) == 1; }, 100), 0);
}

TEST_F(IoInterfaceOutputTest, TravelRelayRedrawsTheSafetyCircuitPage) {
    // The redraw comes before the host's safety chain answers the relay with its inputs.
    IoInterface_writeOutput(sys.io, OUT_TRAVEL_RELAY, 1);
    const Events events = sent();
    // The list must hold something before front() is read.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Menu evSafetyCircuitOpen(0)");
}

TEST_F(IoInterfaceOutputTest, OutputIndexFollowsEveryEditOfTheAssignment) {
    // Each edit comes after an answer from the index as it stood.
    struct Row {
        const char* name;
        void (*edit)();
        Writes expected;
    };
    // The edits add up: each row keeps what the earlier rows have assigned, so the order of the
    // rows matters. A slot code without a terminal writes nothing, and adding terminal 291 makes
    // it count. Changing the slot's code later takes 291 out again while 299, 278 and 83 stay.
    const Row rows[] = {
        {"a slot code without a terminal", [] { storeParam3.ExOut[2] = OUTFN_ALARM_IND; }, {}},
        {"the slot's terminal", [] { storeParam3.stdOutp[2] = 291; }, {{291, 1}}},
        {"a control extra output", [] { storeParam.EXOUTCtr[1] = OUTFN_ALARM_IND; }, {{291, 1}, {299, 1}}},
        {"a cabin extra output", [] { storeParam.EXOUTCb[1] = OUTFN_ALARM_IND; }, {{291, 1}, {299, 1}, {278, 1}}},
        {"a floor extra output",
         [] { storeParam.EXOUTFlr[3] = OUTFN_ALARM_IND; },
         {{291, 1}, {299, 1}, {278, 1}, {83, 1}}},
        {"the slot's code changed", [] { storeParam3.ExOut[2] = OUTFN_TIMER; }, {{299, 1}, {278, 1}, {83, 1}}},
        {"the slot carries a standard output",
         [] { storeParam3.ExOut[2] = 87 + OUT_ARROW_DOWN; },
         {{299, 1}, {278, 1}, {83, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.edit();
        EXPECT_EQ(writesOf([&] { IoInterface_setOutputFunction(sys.io, OUTFN_ALARM_IND, 1); }), row.expected);
    }
    // The last edit left slot 2 carrying the down arrow, so one write reaches the arrow's own
    // point and the slot's terminal.
    EXPECT_EQ(write(OUT_ARROW_DOWN, 1), (Writes{{271, 1}, {291, 1}}));
    // A scan checks once; the next scan checks again.
    const auto scanned = [&](int32_t function, int32_t point) {
        // The scan object lives until the lambda returns, so both writes fall within the same
        // scan.
        const controller::io::InputFunctionScan scan;
        return writesOf([&] {
            IoInterface_setOutputFunction(sys.io, function, 1);
            IoInterface_writeOutput(sys.io, point, 1);
        });
    };
    EXPECT_EQ(scanned(OUTFN_ALARM_IND, OUT_ARROW_DOWN), (Writes{{299, 1}, {278, 1}, {83, 1}, {271, 1}, {291, 1}}));
    // These edits lie between two scans, where the next scan has to notice them.
    storeParam.EXOUTCtr[1] = 0;
    storeParam.EXOUTCb[1] = 0;
    storeParam.EXOUTFlr[3] = 0;
    // The slot now sits on the arrow's own terminal, so the direct write is dropped. With the
    // other entries cleared as well, the second scan writes nothing at all.
    storeParam3.stdOutp[2] = OUT_ARROW_DOWN;
    EXPECT_EQ(scanned(OUTFN_ALARM_IND, OUT_ARROW_DOWN), Writes{});
    EXPECT_FALSE(IoInterface_isOutputFunctionAssigned(sys.io, OUTFN_ALARM_IND));
}

}  // namespace
