// IoInterface's status queries, the simulated installation and the entry of setup-file lines.
#include <cstring>
#include <functional>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/tests/IoInterfaceStatechartTestFixture.h"

namespace {

class IoInterfaceStatus : public IoStateFixture {
protected:
    // No input function, no service state, the drive ready, the car at floor 2.
    void clearModes() {
        // The inputs are cleared first because each call also runs the queue. The fields set below
        // then hold, whatever the handling of the released inputs did to them.
        for (int n = 1; n <= IO_CTRL_EXTRA_INPUTS; ++n) controlInput(n, INFN_NONE, 0);
        io()->priorityState = 0;
        io()->prioritySide = 3;
        io()->fireRecallState = FIRE_RECALL_NONE;
        io()->firemanState = FIREMAN_NONE;
        io()->firemanFloor = 0;
        system()->carSimulator.ready = 1;
        // The service floor differs from the car's floor 2, so a fire recall starts with the car
        // away from its target unless a row changes this.
        storeParam.FrSrvcFlr = 1;
        storeParam.kpLDrOpFi = 2;
        carFloor = 2;
    }
};

TEST_F(IoInterfaceStatus, OperatingModeQueries) {
    struct Row {
        const char* name;
        std::function<void(IoInterfaceStatus&)> setUp;
        uint32_t query;
        uint32_t expected;
    };
    const auto functions = [](std::initializer_list<InputFunction> list) {
        // Copies the list into a vector, because the array behind an initializer_list is gone by
        // the time the row runs. The functions go to control inputs 1, 2 and so on, all switched
        // on, so a row can name at most five.
        return [active = std::vector<InputFunction>(list)](IoInterfaceStatus& t) {
            int n = 1;
            for (InputFunction f : active) t.controlInput(n++, f, 1);
        };
    };
    // Several rows ask different queries of the same situation, since one condition can answer
    // them differently. Released emergency power no longer takes the car out of service, yet its
    // mode stays 174. The last row uses an active mode to show that an unknown query number still
    // answers 0.
    const Row rows[] = {
        {"no special mode", [](IoInterfaceStatus&) {}, IO_QUERY_MODE, 0},
        {"overload overrides priority", functions({INFN_PRIORITY, INFN_OVERLOAD_EXT}), IO_QUERY_MODE, 135},
        {"overload holds the door", functions({INFN_OVERLOAD_EXT}), IO_QUERY_HOLD_MAIN, 1},
        {"lift disabled", functions({INFN_DISABLE_LIFT}), IO_QUERY_MODE, 176},
        {"lift disabled takes it out of service", functions({INFN_DISABLE_LIFT}), IO_QUERY_ACTIVE, 1},
        {"emergency power", functions({INFN_EMRGPOW_DSBL}), IO_QUERY_ACTIVE, 1},
        {"emergency power released", functions({INFN_EMRGPOW_DSBL, INFN_EMRGPOW_REL}), IO_QUERY_ACTIVE, 0},
        {"emergency power released keeps its mode", functions({INFN_EMRGPOW_DSBL, INFN_EMRGPOW_REL}), IO_QUERY_MODE,
         174},
        {"nothing while the drive is not ready",
         [](IoInterfaceStatus& t) {
             // The input is handled while the drive is still ready, so the 0 comes from the query
             // and not from an input that was never taken.
             t.controlInput(1, INFN_DISABLE_LIFT, 1);
             t.system()->carSimulator.ready = 0;
         },
         IO_QUERY_MODE, 0},
        {"priority side 1 holds the main door",
         [](IoInterfaceStatus& t) {
             t.io()->priorityState = 1;
             t.io()->prioritySide = 1;
         },
         IO_QUERY_HOLD_MAIN, 1},
        {"priority side 1 does not hold the second door",
         [](IoInterfaceStatus& t) {
             t.io()->priorityState = 1;
             t.io()->prioritySide = 1;
         },
         IO_QUERY_HOLD_SECOND, 0},
        {"fireman service target",
         [](IoInterfaceStatus& t) {
             // The target is the stored floor 3, not the car's floor 2. The next two rows keep the
             // firemanFloor of 0 from clearModes, so there the state alone decides whether the
             // door opens.
             t.io()->firemanState = FIREMAN_V1;
             t.io()->firemanFloor = 3;
         },
         IO_QUERY_TARGET_FLOOR, 3},
        {"fireman service at the floor opens the door", [](IoInterfaceStatus& t) { t.io()->firemanState = FIREMAN_V1; },
         IO_QUERY_DOOR_MAIN, 1},
        {"fireman on the way opens no door", [](IoInterfaceStatus& t) { t.io()->firemanState = FIREMAN_ON_THE_WAY; },
         IO_QUERY_DOOR_MAIN, 0},
        {"fire recall to the service floor",
         [](IoInterfaceStatus& t) {
             // The car already stands at floor 2, so the row also shows that the target is still
             // answered once the service floor is reached.
             t.io()->fireRecallState = FIRE_RECALL_RUNNING;
             storeParam.FrSrvcFlr = 2;
         },
         IO_QUERY_TARGET_FLOOR, 2},
        {"fire recall at a one-sided floor opens the door",
         [](IoInterfaceStatus& t) {
             // The car has to stand at the service floor for the door to open, so both are set to
             // 1. The row also replaces the kpLDrOpFi of 2 that clearModes wrote.
             t.io()->fireRecallState = FIRE_RECALL_RUNNING;
             storeParam.FrSrvcFlr = 1;
             storeParam.kpLDrOpFi = 1;
             carFloor = 1;
         },
         IO_QUERY_DOOR_MAIN, 1},
        {"unknown query", functions({INFN_DISABLE_LIFT}), 74, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one system, so each begins by removing what the row before left behind.
        clearModes();
        row.setUp(*this);
        EXPECT_EQ(IoInterface_queryOperatingMode(io(), row.query), row.expected);
    }
}

TEST_F(IoInterfaceStatus, LowTopDoorContactAwayFromTheCarBlocks) {
    // Node 3 of the simulated installation serves floor 3 on side 0; its extra input 1 is terminal 153.
    storeParam.EXINFlr[5] = INFN_LOWTOP_DOOR;
    // Input 1 of node n has index 2 * n - 1 and input 2 has index 2 * n, in the parameter table as
    // well as from the terminal base: node 3 gives 5, and terminal 148 + 5 = 153.
    host().SetInput(IN_NODE_ACTIVE + 3, 1);
    host().SetInput(IN_FLOOR_EXTRA_BASE + 5, 0);
    fw().runUntilIdle();
    // The contact stays at 0 throughout and only the car's floor changes: from floor 2 the door at
    // floor 3 gives 242, and with the car at floor 3 the same contact is accepted.
    carFloor = 2;
    EXPECT_EQ(IoInterface_checkInputErrors(io()), 242u);
    carFloor = 3;
    EXPECT_EQ(IoInterface_checkInputErrors(io()), 0u);

    // The car is still at floor 3, where the landing contact reports nothing, so 172 comes from
    // this input alone.
    controlInput(1, INFN_CONTCARPANEL, 1);
    EXPECT_EQ(IoInterface_checkInputErrors(io()), 172u);
}

TEST_F(IoInterfaceStatus, FireNodeOfflineWhileThePollingRuns) {
    // Node 9 serves floor 1; its extra input 2 carries a fire-recall function.
    storeParam.EXINFlr[18] = INFN_FIRE_RECALL_1;
    // An inactive node counts as offline only while the polling runs, so the first answer is still
    // true although the node is already off.
    setInput(IN_NODE_ACTIVE + 9, 0);
    EXPECT_TRUE(IoInterface_fireNodesOnline(io()));
    // The node polling runs (its state, as Supervision's node communication enters it).
    system()->supervision.nodeCommSupervision_subState = Supervision_NodeCommRunning;
    EXPECT_FALSE(IoInterface_fireNodesOnline(io()));
    EXPECT_EQ(IoInterface_queryOperatingMode(io(), IO_QUERY_MODE), 158u);
    setInput(IN_NODE_ACTIVE + 9, 1);
    EXPECT_TRUE(IoInterface_fireNodesOnline(io()));
}

// Full load, the external load contacts and an offline fire node decide the mode alone: each shows in the
// mode answer, and every other answer stays as it is without it, also under a mode that holds and takes the
// car out of service.
TEST_F(IoInterfaceStatus, ModeOnlyConditionsChangeNoOtherAnswer) {
    // Every query except IO_QUERY_MODE. The order matters, because the last expectation of this
    // test lists its values by position.
    constexpr uint32_t OTHER_QUERIES[] = {IO_QUERY_HOLD_MAIN, IO_QUERY_HOLD_SECOND, IO_QUERY_ACTIVE,
                                          IO_QUERY_DOOR_MAIN, IO_QUERY_DOOR_SECOND, IO_QUERY_TARGET_FLOOR};
    struct Condition {
        const char* name;
        std::function<void(IoInterfaceStatus&)> setUp;
        uint32_t mode;
    };
    const Condition conditions[] = {
        {"full load latched",
         [](IoInterfaceStatus& t) {
             t.setInput(IN_FULL_LOAD, 1);
             // The latch is set by hand next to the input, so the row does not depend on when
             // IoInterface_updateFullLoad next runs.
             fullLoad = 1;
         },
         71},
        {"external full load",
         [](IoInterfaceStatus& t) {
             // Uses input 5, because input 1 carries priority service in the second round.
             t.controlInput(5, INFN_FULLOAD_EXT, 1);
             fullLoad = 1;
         },
         136},
        {"external minimum load", [](IoInterfaceStatus& t) { t.controlInput(5, INFN_MINLOAD_EXT, 1); }, 137},
        {"fire node offline",
         [](IoInterfaceStatus& t) {
             storeParam.EXINFlr[18] = INFN_FIRE_RECALL_1;  // node 9, floor 1
             t.setInput(IN_NODE_ACTIVE + 9, 0);
             t.system()->supervision.nodeCommSupervision_subState = Supervision_NodeCommRunning;
         },
         158},
    };
    // Undoes every condition, whichever ran last. The polling state is not put back, but with node
    // 9 online again and without a function there is no offline fire node to report.
    const auto withoutConditions = [this] {
        setInput(IN_FULL_LOAD, 0);
        fullLoad = 0;
        storeParam.EXINFlr[18] = INFN_NONE;
        setInput(IN_NODE_ACTIVE + 9, 1);
        clearModes();
    };
    const auto answers = [this, &OTHER_QUERIES] {
        std::vector<uint32_t> all;
        for (const uint32_t query : OTHER_QUERIES) all.push_back(IoInterface_queryOperatingMode(io(), query));
        return all;
    };
    // No mode of its own, then priority service (it holds both doors and takes the car out of service).
    for (const bool priority : {false, true}) {
        for (const Condition& c : conditions) {
            SCOPED_TRACE(testing::Message() << c.name << (priority ? ", priority" : ""));
            withoutConditions();
            if (priority) controlInput(1, INFN_PRIORITY, 1);
            // Taken after the priority input and before the condition, so any difference
            // afterwards is due to the condition.
            const std::vector<uint32_t> before = answers();
            c.setUp(*this);
            // The mode is checked only where the condition is alone to decide it. Under priority
            // service two modes compete for that one answer.
            if (!priority) {
                EXPECT_EQ(IoInterface_queryOperatingMode(io(), IO_QUERY_MODE), c.mode);
            }
            EXPECT_EQ(answers(), before);
        }
    }
    withoutConditions();
    controlInput(1, INFN_PRIORITY, 1);
    // Fixes the values under priority: both doors held, out of service, no door opened and no
    // target floor. Without this the loop could pass by comparing nothing but zeros.
    EXPECT_EQ(answers(), (std::vector<uint32_t>{1, 1, 1, 0, 0, 0}));
}

TEST_F(IoInterfaceStatus, LandingCallsBlockedByTheirNodes) {
    // "Disable Call/Fl" sits on node 10 (floor 2, side 1).
    storeParam.EXINFlr[19] = INFN_DISABLE_CALL_FL;
    EXPECT_FALSE(IoInterface_isLandingCallBlocked(io(), 2, 1));
    // With a node that carries the "Disable Call/Fl" function, the control input blocks that
    // node's landing and leaves floor 3 free. Once the function is removed below, the same input
    // blocks floor 3 as well.
    controlInput(1, INFN_DISABLE_FL_CALL, 1);
    EXPECT_TRUE(IoInterface_isLandingCallBlocked(io(), 2, 1));
    EXPECT_FALSE(IoInterface_isLandingCallBlocked(io(), 3, 0));
    storeParam.EXINFlr[19] = INFN_NONE;
    EXPECT_TRUE(IoInterface_isLandingCallBlocked(io(), 3, 0));

    // The control input is released first, so the block that follows comes from the phase-control
    // input. A relay self-test error then lifts it.
    setControlInput(1, 0);
    host().SetInput(IN_PHASE_CONTROL, 1);
    fw().runUntilIdle();
    EXPECT_TRUE(IoInterface_isLandingCallBlocked(io(), 3, 0));
    selfTestError = ERR_S9;
    EXPECT_FALSE(IoInterface_isLandingCallBlocked(io(), 3, 0));
}

TEST_F(IoInterfaceStatus, FullLoadIsLatchedOnlyWhileStanding) {
    host().SetInput(IN_FULL_LOAD, 1);
    fw().runUntilIdle();
    carDirection = CAR_DIRECTION_UP;
    // Cleared by hand because handling the input may already have latched it while the car stood.
    fullLoad = 0;
    IoInterface_updateFullLoad(io());
    EXPECT_EQ(fullLoad, 0u);
    carDirection = CAR_DIRECTION_STANDING;
    IoInterface_updateFullLoad(io());
    EXPECT_EQ(fullLoad, 1u);
    // Standing again, the latch follows the terminal back to 0.
    host().SetInput(IN_FULL_LOAD, 0);
    fw().runUntilIdle();
    IoInterface_updateFullLoad(io());
    EXPECT_EQ(fullLoad, 0u);
}

TEST_F(IoInterfaceStatus, SimulatedInstallationComesBackAfterEveryCall) {
    // Damages a flag, a text and a node entry, so the checks below prove that the call writes them
    // again and does not merely find them intact.
    storeParam.DrL = 0;
    std::strcpy(storeParam.ordr, "AB12");
    storeParam.floorNodeTable[9] = FloorNodeEntry{7, 0, 9};
    EXPECT_EQ(IoInterface_applySimulatedIo(io(), 0, 0, 0), 0);
    EXPECT_EQ(storeParam.DrL, 1);
    EXPECT_STREQ(storeParam.ordr, "Simu");
    EXPECT_EQ(storeParam.floorNodeTable[9].flrNo, 1);
    // Position 0 only fills the array so that the index equals the position; the loop compares 1
    // to 6.
    const uint32_t chain[] = {0, 9, 10, 2, 3, 12, 13};
    for (int position = 1; position <= 6; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(storeParam.flrId[position], chain[position]);
    }
}

TEST_F(IoInterfaceStatus, SetupLinesAreCountedOnlyOnTheOperatingScreen) {
    LcdMenu* menu = &system()->lcdMenu;
    ASSERT_FALSE(LcdMenu_isInOperatingScreen(menu));
    sys().entry.SetParameter("exTm", "5");
    // Outside the operating screen a known key is still stored, but neither line is counted.
    sys().entry.SetParameter("noSuchKey", "1");
    fw().runUntilIdle();
    EXPECT_EQ(storeParam.exTm, 5);
    EXPECT_EQ(setupLineCount, 0u);

    // The menu shows its operating screen (state 14).
    menu->operatingRegionA_subState = 14;
    // Of the three lines only the two with a known key count, which gives 2, and the later value
    // of the repeated key wins.
    sys().entry.SetParameter("exTm", "3");
    sys().entry.SetParameter("noSuchKey", "1");
    sys().entry.SetParameter("exTm", "4");
    fw().runUntilIdle();
    EXPECT_EQ(setupLineCount, 2u);
    EXPECT_EQ(storeParam.exTm, 4);
    // The expected text is padded to 20 characters, so its trailing blanks are part of the
    // comparison.
    EXPECT_EQ(host().DisplayRow(2), "PARAMETERS-#2       ");
}

}  // namespace
