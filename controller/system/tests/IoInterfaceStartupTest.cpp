// IoInterface's root entry, the start-up seconds with their input gate and replays, the stored-error
// restore and the parameter-layout migration.
#include <algorithm>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/events/Events.h"
#include "controller/system/tests/IoInterfaceStatechartTestFixture.h"

namespace {

constexpr int EMERGENCY_POWER_INPUT = 1;  // control extra input 1 (terminal 238)

class IoInterfaceStartup : public IoStateFixture {
protected:
    // Emergency power reported through control input 1 keeps its region waiting for a minute.
    void configure() override { storeParam.EvRtnTm = 1; }
    // Serves as the probe of these tests: the region leaves EmPowerIdle for EmPowerWait once the
    // input's report has reached it, and the minute set in configure() keeps it there long enough
    // to be seen.
    bool emergencyPowerTaken() { return io()->EmergencyPower_active == IoInterface_EmPowerWait; }
    // The writes of `point` since the records were cleared.
    std::vector<int32_t> writesOf(int32_t point) {
        // Keeps the order and repeated values, so a comparison with {1} also proves that the point
        // was written exactly once.
        std::vector<int32_t> values;
        for (const auto& write : host().OutputWrites()) {
            if (static_cast<int32_t>(write.point) == point) values.push_back(write.value);
        }
        return values;
    }
};

// SetUp has started the system but no tick has passed, so these are the states that the entry
// itself leaves behind.
TEST_F(IoInterfaceStartup, RootEntryClearsTheServiceStatesAndEntersEveryRegion) {
    EXPECT_TRUE(IoInterface_isInRoot(io()));
    EXPECT_EQ(io()->prioritySide, 3);
    EXPECT_EQ(io()->startupSeconds, 0);
    EXPECT_EQ(io()->StartUp_active, IoInterface_StartDelay);
    EXPECT_EQ(io()->EmergencyPower_active, IoInterface_EmPowerIdle);
    EXPECT_EQ(io()->CabinLight_active, IoInterface_LightOn);
    EXPECT_EQ(io()->FloorNodeConfig_active, IoInterface_FloorNodeActive);
    EXPECT_EQ(io()->FloorZoneBuzzer_active, IoInterface_BuzzerActive);
    EXPECT_EQ(io()->SpecialInputs_active, IoInterface_SpecialIdle);
    // Entered enabled; group service starts out of service and its evElevatorDisable disables the signals.
    EXPECT_EQ(io()->LandingSignals_active, IoInterface_SignalsDisabled);
    EXPECT_EQ(io()->FireService_active, IoInterface_FireIdle);
    EXPECT_EQ(io()->CallInputs_active, IoInterface_CallInputIdle);
    EXPECT_EQ(io()->PriorityService_active, IoInterface_PriorityIdle);
    EXPECT_EQ(io()->Time3_active, IoInterface_Time3Idle);
    EXPECT_EQ(io()->LowTopCheck_active, IoInterface_LT_Inact);
}

TEST_F(IoInterfaceStartup, StartupSecondsCountToTwentyAndRest) {
    // Ten ticks make a second, so nine must not count yet and the tenth must. With the 190 ticks
    // that follow, 200 have passed and the counter stands at 20; 50 more must not move it.
    fw().tick(9);
    EXPECT_EQ(io()->startupSeconds, 0);
    fw().tick(1);
    EXPECT_EQ(io()->startupSeconds, 1);
    EXPECT_EQ(io()->StartUp_active, IoInterface_StartTick);
    fw().tick(19 * TICKS_PER_SECOND);
    EXPECT_EQ(io()->startupSeconds, 20);
    fw().tick(5 * TICKS_PER_SECOND);
    EXPECT_EQ(io()->startupSeconds, 20);
}

TEST_F(IoInterfaceStartup, InputChangesOfTheFirstSecondAreDropped) {
    struct Row {
        const char* name;
        int ticksBefore;
        bool taken;
    };
    const Row rows[] = {{"at 0.5 s", 5, false}, {"at 1.5 s", 15, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The restart has to come before the parameter is set, because building the system writes
        // the defaults again.
        restart();
        storeParam.EXINCtrl[EMERGENCY_POWER_INPUT] = INFN_EMRGPOW_DSBL;
        fw().tick(row.ticksBefore);
        setControlInput(EMERGENCY_POWER_INPUT, 1);
        // The extra second shows that an early change is really dropped and not just handled late:
        // the press after 5 ticks is still without effect at tick 15, while the one after 15 ticks
        // is taken.
        fw().tick(TICKS_PER_SECOND);
        EXPECT_EQ(emergencyPowerTaken(), row.taken);
    }
}

// A replay reports the latched level of an impulse terminal and leaves its latch as it is.
TEST_F(IoInterfaceStartup, ControlInputsAreReplayedAtSecondTwelveWithoutTogglingTheirLatch) {
    struct Row {
        const char* name;
        uint8_t inputType;
        uint8_t typeAfter;
    };
    // Type 1 has no latch and stays 1. For type 2 the press turns the stored type into 3, and the
    // replay must leave it at 3; a second toggle would show in typeAfter.
    const Row rows[] = {{"normally open", 1, 1}, {"impulse, latched on by a press in the first second", 2, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        storeParam.SgnCtrl1 = row.inputType;
        controlInput(EMERGENCY_POWER_INPUT, INFN_EMRGPOW_DSBL, 1);  // held: dropped, but latched
        carNodeActive = 1;
        // Stops at tick 119, one short of second twelve, to prove that nothing has replayed the
        // held input before.
        fw().tick(12 * TICKS_PER_SECOND - 1);
        EXPECT_FALSE(emergencyPowerTaken());
        // Set afresh so that the replay tick starts with the flag at 1, whatever the 119 ticks
        // before did to it.
        carNodeActive = 1;
        fw().tick(1);
        EXPECT_EQ(io()->startupSeconds, 12);
        EXPECT_TRUE(emergencyPowerTaken());
        EXPECT_EQ(storeParam.SgnCtrl1, row.typeAfter);
    }
}

// Seconds 13 to 16 each replay the extra inputs of four floor nodes, of online nodes only.
TEST_F(IoInterfaceStartup, FloorExtraInputsAreReplayedFourNodesASecond) {
    struct Row {
        const char* name;
        int32_t node;
        bool online;
        int second;  // 0: never
    };
    // The rows fit 13 + (node - 1) / 4 in whole numbers: node 3 gives 13, node 9 gives 13 + 2 = 15
    // and node 13 gives 13 + 3 = 16.
    const Row rows[] = {
        {"node 3", 3, true, 13},
        {"node 9", 9, true, 15},
        {"node 13", 13, true, 16},
        {"node 3 offline", 3, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        // Extra input 2 of the node (terminal 148 + 2 node) reports emergency power, held from the first second.
        storeParam.EXINFlr[2 * row.node] = INFN_EMRGPOW_DSBL;
        setInput(IN_NODE_ACTIVE + row.node, row.online ? 1 : 0);
        setInput(IN_FLOOR_EXTRA_BASE + 2 * row.node, 1);
        // The input has been on since before the first tick, so its change was dropped and only
        // the replay can bring it in. The tick count is therefore the moment of the replay: 150
        // for node 9, or -1 if 200 ticks pass without it.
        const int ticks = fw().ticksUntil([this] { return emergencyPowerTaken(); }, 20 * TICKS_PER_SECOND);
        EXPECT_EQ(ticks, row.second ? row.second * TICKS_PER_SECOND : -1);
    }
}

TEST_F(IoInterfaceStartup, InvertedOutputsAreResetAtSecondEleven) {
    storeParam.ExOCb[3] = 0;
    storeParam.ExO2Fl = 0;
    fw().tick(10 * TICKS_PER_SECOND);
    // Drops the writes of the first ten seconds, so the next ten ticks record second eleven alone.
    host().ClearRecords();
    fw().tick(TICKS_PER_SECOND);
    for (int32_t point : IO_CAB_EXTRA_OUTPUT_TERMINALS) {
        SCOPED_TRACE(point);
        // Only the cabin output whose ExOCb entry was set to 0 is written. It is inverted, so its
        // reset writes 1, and the other cabin outputs must stay unwritten.
        EXPECT_EQ(writesOf(point), point == 281 ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    }
    // Of the floor outputs, the even points from 82 to 112 are written once each, which makes 16
    // writes. Point 80 and the odd points prove that the loop under test stays inside its range
    // and on the second outputs.
    for (int32_t point = 80; point <= 112; ++point) {
        SCOPED_TRACE(point);
        EXPECT_EQ(writesOf(point).size(), point % 2 == 0 && point >= 82 ? 1u : 0u);
    }
}

class IoInterfaceStoredError : public IoStateFixture {
protected:
    void configure() override {
        storeParam3.version = 6;  // no migration: the stored error stays
        // Has to be set between build and start: restart() clears it before the build, and the
        // entry actions read it during the start.
        storedError = restoredError;
        // Without its drive model the control function reports drive mode 0, not ready.
        if (!driveNormal) system()->controlFunction.itsCarSimulator = nullptr;
    }
    ErrorNumber restoredError = ERR_NONE;
    bool driveNormal = true;
};

TEST_F(IoInterfaceStoredError, BlockingErrorIsRestoredOnlyWithTheDriveInNormalOperation) {
    struct Row {
        const char* name;
        ErrorNumber stored;
        bool driveNormal;
        ErrorNumber actual;
        ErrorNumber selfTest;
        ErrorNumber storedAfter;
        uint8_t dataChanged;
    };
    // The self-test error goes to selfTestError, while the other blocking error goes to
    // actualError. Only the dropped error changes the stored value, and only then does dataChanged
    // become 4. resetProcessGlobals does not clear actualError, so the third row also shows that
    // ERR_V3 of the second row does not survive the restart.
    const Row rows[] = {
        {"relay self-test error", ERR_S9, true, ERR_NONE, ERR_S9, ERR_S9, 0},
        {"blocking error restored", ERR_V3, true, ERR_V3, ERR_NONE, ERR_V3, 0},
        {"blocking error dropped", ERR_V3, false, ERR_NONE, ERR_NONE, ERR_NONE, 4},
        {"no error", ERR_NONE, true, ERR_NONE, ERR_NONE, ERR_NONE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restoredError = row.stored;
        driveNormal = row.driveNormal;
        restart();
        // The link is needed as null only during the start. It is put back before anything else
        // uses the control function.
        system()->controlFunction.itsCarSimulator = &system()->carSimulator;
        EXPECT_EQ(actualError, row.actual);
        EXPECT_EQ(selfTestError, row.selfTest);
        EXPECT_EQ(storedError, row.storedAfter);
        EXPECT_EQ(system()->supervision.dataChanged, row.dataChanged);
    }
}

class IoInterfaceMigration : public IoStateFixture {
protected:
    // Puts recognisable values into everything a migration step may touch, so that both a step
    // that ran and a step that was skipped can be seen afterwards.
    void configure() override {
        storeParam3.version = startVersion;
        storeParam.autReturnMinutes = returnMinutes;
        storeParam.autReturnTime = 0;
        storeParam.syncTrav = 9;
        errorLog[0] = ErrorLogEntry{12, 100, 2, 3, 0.5f};
        errorCounters[12].total = 4;
        storedError = ERR_V3;
    }
    uint32_t startVersion = 2;
    uint8_t returnMinutes = 100;
};

TEST_F(IoInterfaceMigration, EveryStepRunsFromTheStoredVersionOn) {
    struct Row {
        const char* name;
        uint32_t version;
        uint8_t minutes;
        uint32_t versionAfter;
        int32_t returnTime;
        bool logsCleared;
        ErrorNumber storedAfter;
    };
    // A start at layout 3 turns 30 minutes into 30 * 60 = 1800 seconds. From layout 2 the result
    // is 900 whatever minutes were stored, because the earlier step replaces them first. Layouts 4
    // and 5 skip the conversion and leave 0, and versions outside 2 to 5 change nothing.
    const Row rows[] = {
        {"fresh layout 2", 2, 100, 6, 900, true, ERR_NONE},
        {"older minutes are replaced by step 2 to 3", 2, 30, 6, 900, true, ERR_NONE},
        {"layout 3 keeps the converted minutes", 3, 30, 6, 1800, true, ERR_NONE},
        {"layout 4", 4, 100, 6, 0, true, ERR_NONE},
        {"layout 5 only clears the stored error", 5, 100, 6, 0, false, ERR_NONE},
        {"current layout", 6, 100, 6, 0, false, ERR_V3},
        {"unknown newer layout", 7, 100, 7, 0, false, ERR_V3},
        {"unknown older layout", 1, 100, 1, 0, false, ERR_V3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // configure() reads these two members during restart(), so they must be set before it.
        startVersion = row.version;
        returnMinutes = row.minutes;
        restart();
        EXPECT_EQ(storeParam3.version, row.versionAfter);
        EXPECT_EQ(storeParam.autReturnTime, row.returnTime);
        // Holds for each row: the conversion leaves 100 behind, and the rows that skip it started
        // with 100.
        EXPECT_EQ(storeParam.autReturnMinutes, 100);
        // Only the step from layout 2 clears this parameter. A start at any other version keeps
        // the 9 from configure().
        EXPECT_EQ(storeParam.syncTrav, row.version == 2 ? 0 : 9);
        EXPECT_EQ(errorLog[0].errorNumber, row.logsCleared ? 0u : 12u);
        EXPECT_EQ(errorLog[0].phase, row.logsCleared ? ERROR_LOG_PHASE_IDLE : 2u);
        EXPECT_EQ(errorCounters[12].total, row.logsCleared ? 0u : 4u);
        if (row.logsCleared) {
            EXPECT_EQ(errorCounters[ERROR_NUMBER_LAST].resetTime, 968866356u);
        }
        EXPECT_EQ(storedError, row.storedAfter);
    }
}

}  // namespace
