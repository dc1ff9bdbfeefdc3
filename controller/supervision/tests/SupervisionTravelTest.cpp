// Travel supervision on the hand-driven tick: the idle settling, the two start phases of a good start, refused
// starts by the weight of their error and the retry, the pre-travel, and the supervised travel ending normally,
// by a chain cut and by a car that never moved.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/menu/PcClock.h"
#include "controller/supervision/SupervisionChecks.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"
#include "testsupport/CarDoorDriver.h"

namespace {

class Travel : public ReadySupervisionFixture {
protected:
    void SetUp() override {
        ReadySupervisionFixture::SetUp();
        carNodeActive = 1;
        menu->debugLevel = 2;  // the phase traces are of level 2
        // The idle state settles 3.5 s after its entry.
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 60), 0);
        host.ClearRecords();
    }
    void order(int32_t floor, int32_t mode) {
        controller::send(sup, evStartSupervision_create(floor, mode));
        fw.runUntilIdle();
    }
    std::vector<std::string> debug() { return host.DebugLines(); }
    int count(const std::string& line) {
        const std::vector<std::string> lines = debug();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool traced(const std::string& line) { return count(line) > 0; }
    int32_t state() const { return sup->travelSupervision_subState; }
    // Ticks until the region is in `s`, -1 when not within `limit`.
    int ticksUntilState(int32_t s, int limit) {
        return fw.ticksUntil([this, s] { return state() == s; }, limit);
    }
};

// A controller clock that the test moves.
int64_t testClock = 1'300'000'000;
int64_t movableClock() { return testClock; }

}  // namespace

TEST_F(Travel, AGoodStartSwitchesTheRelayAndStartsTheDriveOnTheFirstCheck) {
    order(3, TRAVEL_UP);
    EXPECT_EQ(state(), Supervision_StartPhase);
    EXPECT_EQ(host.Output(277), 0);
    // TrvlRDly 0: the delay ends at the next tick, both phases pass in that one dispatch.
    fw.tick();
    EXPECT_EQ(host.Output(277), 1);
    EXPECT_EQ(state(), Supervision_SupvTravelling);
    EXPECT_EQ(count("Fas 1-0 Err Pre0 tempTravel16"), 1);
    EXPECT_EQ(count("Fas 2-0 Err Pre0"), 1);
    EXPECT_TRUE(traced("Activates trvl rel "));
    EXPECT_TRUE(traced("Resa 16 till plan 3 fr\xE5n 1"));
    EXPECT_EQ(sup->checkPhase, CHECK_PHASE_RUN);
    EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
    // The landing locks of the chain read locked while the relay is on.
    for (uint32_t node : {9u, 10u, 2u, 3u, 12u, 13u}) EXPECT_EQ(host.Input(36 + node), 1) << node;

    // The normal end: the car stands at floor 3, the relay drops and the idle state settles again.
    ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 200), 0);
    EXPECT_EQ(carFloor, 3);
    EXPECT_EQ(host.Output(277), 0);
    EXPECT_EQ(sup->startAttempts, 0);
    EXPECT_TRUE(traced("Reset >0,1m/s"));
    EXPECT_TRUE(traced("Supv IDLE"));
    EXPECT_EQ(sup->readinessPart_active, Supervision_IdleSettling);
    // At standstill the landing locks are released and the pawls extended.
    for (uint32_t node : {9u, 10u, 2u, 3u, 12u, 13u}) EXPECT_EQ(host.Input(36 + node), 0) << node;
    EXPECT_EQ(host.Input(102), 1);
    EXPECT_EQ(host.Input(101), 0);
}

TEST_F(Travel, AnOrderWaitsForTheIdleStateToSettle) {
    order(3, TRAVEL_UP);
    ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 200), 0);
    host.ClearRecords();
    // Within the 3.5 s after the travel the next order waits; evRelevel ends the wait at once.
    order(1, TRAVEL_DOWN);
    fw.tick(5);
    EXPECT_EQ(state(), Supervision_SupvIdle);
    EXPECT_EQ(sup->orderPart_active, Supervision_OrderReceived);
    controller::send(sup, evRelevel_create());
    fw.runUntilIdle();
    EXPECT_EQ(state(), Supervision_StartPhase);
    fw.tick();
    EXPECT_EQ(state(), Supervision_SupvTravelling);
    EXPECT_EQ(carDirection, CAR_DIRECTION_DOWN);
}

TEST_F(Travel, AnOrderWithoutTargetRestartsTheIdleState) {
    for (const auto& [floor, mode] : {std::pair{0, TRAVEL_UP}, std::pair{3, TRAVEL_NONE}}) {
        host.ClearRecords();
        order(floor, mode);
        EXPECT_EQ(state(), Supervision_SupvIdle);
        EXPECT_EQ(sup->orderPart_active, Supervision_WaitOrder);
        EXPECT_EQ(sup->readinessPart_active, Supervision_IdleSettling);
        EXPECT_TRUE(traced("Supv IDLE"));
        fw.tick(40);
        EXPECT_EQ(state(), Supervision_SupvIdle);
        EXPECT_EQ(host.Output(277), 0);
    }
}

// The start phases give up by phaseCount, which counts each check and adds the failed row's weight: phase 1
// gives up at a count of 20, phase 2 at 80. So "20 checks" holds only for weight-0 errors; a weight-4 error
// refuses at the 4th check, a weight-2 error at the 7th; in phase 2 a weight-2 error at the 27th.
TEST_F(Travel, ARefusedStartGivesUpByTheWeightOfItsError) {
    const struct {
        const char* name;
        uint32_t input;  // set to 1 for the start, 0 for none
        ErrorNumber blocking;
        ErrorNumber error;
        int checks;
        const char* phase;
    } rows[] = {
        {"blocking error, weight 4", 0, 61, 61, 4, "phase 1"},
        {"overload, weight 2", 243, 0, 12, 7, "phase 1"},
        {"K204/206 active, weight 0", 231, 0, 15, 20, "phase 1"},
        {"thyristor at the travel check, weight 2", 265, 0, 2, 27, "phase 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 100), 0);
        resetErrorRecords(sup);
        host.ClearRecords();
        if (row.blocking) actualError = row.blocking;
        order(3, TRAVEL_UP);
        // NOTE: into the image, after the start has switched the relay off: the host's chain model would
        // write the relay feedback back.
        if (row.input) host.Image().SetInput(1, row.input, 1);
        // The first check comes at the first tick, then one every 250 ms (3 ticks).
        const int refused = ticksUntilState(Supervision_StartRefused, 300);
        EXPECT_EQ(refused, 1 + 3 * (row.checks - 1));
        EXPECT_EQ(count(row.phase), 1);
        EXPECT_TRUE(traced("StartNOk_Supv"));
        EXPECT_EQ(sup->startAttempts, 1);
        EXPECT_EQ(host.Output(277), 0);
        EXPECT_EQ(host.Output(247), 0);
        EXPECT_EQ(sup->pendingErrors[PENDING_START_TRAVEL], row.error);
        // Registered 1000 ms after the idle entry that follows 1000 ms later.
        if (row.input) host.Image().SetInput(1, row.input, 0);
        actualError = ERR_NONE;
        fw.tick(10);
        EXPECT_EQ(state(), Supervision_SupvIdle);
        fw.tick(10);
        const ErrorLogEntry& logged = Supervision_isInfoError(sup, row.error) ? infoLog[0] : warningLog[0];
        EXPECT_EQ(logged.errorNumber, row.error);
        EXPECT_EQ(logged.phase, ERROR_LOG_PHASE_START);
        sup->startAttempts = 0;
    }
}

TEST_F(Travel, ARefusedOrderIsRetriedAndARelayFaultBlocksFromTheSecondRefusal) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 100), 0);
        order(3, TRAVEL_UP);
        host.Image().SetInput(1, 231, 1);  // K204/206 stays active: weight 0, refused after 20 checks
        ASSERT_GE(ticksUntilState(Supervision_StartRefused, 100), 0);
        EXPECT_EQ(sup->startAttempts, attempt);
        EXPECT_EQ(actualError, attempt == 3 ? ErrorNumber{ERR_B6} : ErrorNumber{ERR_NONE});
    }
    // The retry after the block is cleared starts.
    host.Image().SetInput(1, 231, 0);
    actualError = ERR_NONE;
    ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 100), 0);
    order(3, TRAVEL_UP);
    fw.tick();
    EXPECT_EQ(state(), Supervision_SupvTravelling);
    ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 200), 0);
    EXPECT_EQ(sup->startAttempts, 0);
}

TEST_F(Travel, StartAttemptsStayAtTheGiveUpCount) {
    sup->startAttempts = START_ATTEMPTS_GIVE_UP;
    actualError = 61;
    order(3, TRAVEL_UP);
    ASSERT_GE(ticksUntilState(Supervision_StartRefused, 30), 0);
    EXPECT_EQ(sup->startAttempts, START_ATTEMPTS_GIVE_UP);
    // "Given up" reads the same in every test of it: every error goes to the error log.
    actualError = ERR_NONE;
    fw.tick(20);
    EXPECT_EQ(errorLog[0].errorNumber, 61u);
}

TEST_F(Travel, StopTravelDuringTheStartRefusesWithoutRegistering) {
    storeParam.TrvlRDly = 10;
    order(3, TRAVEL_UP);
    fw.tick(3);
    controller::send(sup, evStopTravel_create());
    fw.runUntilIdle();
    EXPECT_EQ(state(), Supervision_StartRefused);
    EXPECT_FALSE(traced("phase 1"));
    EXPECT_EQ(sup->startAttempts, 1);
    fw.tick(25);
    EXPECT_EQ(warningLog[0].errorNumber, 0u);
    EXPECT_EQ(errorLog[0].errorNumber, 0u);
}

TEST_F(Travel, RegulatedUpSpeedStartsUpTravelsAsMode17) {
    storeParam.rgUpSpd = 1;
    order(3, TRAVEL_UP);
    fw.tick();
    EXPECT_EQ(sup->travelMode, 17u);
    EXPECT_TRUE(traced("Resa 17 till plan 3 fr\xE5n 1"));
}

TEST_F(Travel, AChainCutDuringTheTravelStopsTheCarAndIsRegisteredAtIdle) {
    order(4, TRAVEL_UP);
    fw.tick(10);
    ASSERT_EQ(state(), Supervision_SupvTravelling);
    // The emergency stop in the car opens the chain, and the safety relay drops.
    host.Click(11, 0);
    host.Click(231, 0);
    fw.runUntilIdle();
    EXPECT_TRUE(
        traced("n\xF6"
               "dstoppa"));
    EXPECT_TRUE(traced("order 11"));
    EXPECT_EQ(sup->safetyChainCut, 11);
    host.Click(11, 1);
    ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 50), 0);
    EXPECT_NE(carFloor, 4);
    fw.tick(10);
    EXPECT_EQ(infoLog[0].errorNumber, ERR_G1);
    EXPECT_EQ(infoLog[0].phase, ERROR_LOG_PHASE_RUN);
    EXPECT_EQ(sup->safetyChainCut, SAFETY_CHAIN_CUT_NONE);
}

// A final-limit contact that opens during an up travel blocks the starts from the bottom floor; the error
// registered at idle is the contact's own, as the chain reported it.
TEST_F(Travel, AFinalLimitCutBlocksTheBottomFloorAndRegistersTheContact) {
    struct Row {
        int32_t contact;
        ErrorNumber registered;
        ErrorNumber block;
    };
    for (const Row& row : {Row{6, ERR_J6, ERR_J4}, Row{7, ERR_L2, ERR_L3}}) {
        SCOPED_TRACE(row.contact);
        resetErrorRecords(sup);
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 60), 0);
        order(4, TRAVEL_UP);
        fw.tick(10);
        ASSERT_EQ(state(), Supervision_SupvTravelling);
        host.Click(row.contact, 0);
        host.Click(231, 0);
        fw.runUntilIdle();
        EXPECT_EQ(sup->safetyChainCut, row.contact);
        host.Click(row.contact, 1);
        host.Click(231, 1);
        ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 50), 0);
        fw.tick(10);
        EXPECT_EQ(finalLimitBlockError, row.block);
        EXPECT_EQ(sup->pendingErrors[PENDING_START_TRAVEL], row.registered);
        EXPECT_EQ(warningLog[0].errorNumber, row.registered);
        EXPECT_EQ(errorLog[0].errorNumber, 0u);
        finalLimitBlockError = ERR_NONE;
    }
}

TEST_F(Travel, ACarThatNeverMovesIsARefusedStartExceptInTheSlowModes) {
    // Floor 9 is no floor of the installation: the drive does not move the car and reports it standing.
    for (const auto& [mode, refused] : {std::pair{12, true}, std::pair{10, false}}) {
        SCOPED_TRACE(mode);
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 100), 0);
        sup->startAttempts = 0;
        host.ClearRecords();
        order(9, mode);
        fw.tick();
        EXPECT_TRUE(traced("Fas 2-0 Err Pre0"));
        EXPECT_EQ(state(), refused ? Supervision_StartRefused : Supervision_SupvIdle);
        EXPECT_EQ(sup->startAttempts, refused ? 1 : 0);
        EXPECT_EQ(traced("Reset >0,1m/s"), !refused);
    }
}

TEST_F(Travel, ATravelAddsItsDurationToTheServiceTime) {
    PcClock_setSource(movableClock);
    const struct {
        int64_t seconds;
        uint32_t added;
    } rows[] = {{37, 37}, {120, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 100), 0);
        const uint32_t before = serviceSeconds;
        order(carFloor == 1 ? 3 : 1, carFloor == 1 ? TRAVEL_UP : TRAVEL_DOWN);
        fw.tick();
        testClock += row.seconds;
        ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 200), 0);
        EXPECT_EQ(serviceSeconds - before, row.added);
    }
}

// The photocell's functions follow the menu's user level (never active at level 3, the simulator's start
// level; the simulated installation has no photocell): the stop is shown at levels 1 and 2.
TEST_F(Travel, AnInterruptedPhotocellStopsTheTravelAtUserLevelsOneAndTwo) {
    storeParam.EXINCtrl[1] = 55;  // control extra input 1 (point 238) carries PHCELL Norm
    host.SetInput(238, 1);
    for (uint32_t level : {1u, 2u}) {
        SCOPED_TRACE(level);
        LcdMenu_setUserLevel(menu, level);
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 100), 0);
        resetErrorRecords(sup);
        host.ClearRecords();
        const int8_t target = carFloor == 1 ? 4 : 1;
        order(target, target == 4 ? TRAVEL_UP : TRAVEL_DOWN);
        fw.tick(10);
        ASSERT_EQ(state(), Supervision_SupvTravelling);
        host.SetInput(238, 0);
        fw.runUntilIdle();
        EXPECT_TRUE(traced("FOTOCELL"));
        ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 200), 0);
        EXPECT_NE(carFloor, target);
        // Registered at idle as the photocell stop, with the emergency stop of car control.
        fw.tick(10);
        EXPECT_EQ(infoLog[0].errorNumber, ERR_J8);
        EXPECT_EQ(infoLog[0].phase, ERROR_LOG_PHASE_RUN);
        host.SetInput(238, 1);
    }
}

// A pawl that stays open past its time stops a down travel there (L1 for the first pawl, K9 for the second);
// the second pawl is watched only by an anti-creep device with two pawls.
TEST_F(Travel, APawlThatStaysOpenStopsADownTravel) {
    order(5, TRAVEL_UP);
    ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 300), 0);
    struct Row {
        const char* name;
        int32_t pawl;  // the input that stops reporting it retracted
        int8_t acd;
        int openTicks;
        bool stopped;
        ErrorNumber error;
    };
    const Row rows[] = {
        {"first pawl, back in time", 101, 11, 3, false, 0},
        {"first pawl, open too long", 101, 11, 5, true, ERR_L1},
        {"second pawl, two-pawl device", 103, 21, 5, true, ERR_K9},
        {"second pawl, one-pawl device", 103, 11, 5, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam.acd = row.acd;
        ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 100), 0);
        resetErrorRecords(sup);
        const int8_t target = carFloor - 2;
        order(target, TRAVEL_DOWN);
        fw.tick(3);
        ASSERT_EQ(state(), Supervision_SupvTravelling);
        host.SetInput(row.pawl, 0);
        fw.tick(row.openTicks);
        if (!row.stopped) host.SetInput(row.pawl, 1);
        ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 200), 0);
        EXPECT_EQ(carFloor == target, !row.stopped);
        fw.tick(10);
        EXPECT_EQ(warningLog[0].errorNumber, row.error);
        host.SetInput(row.pawl, 1);
    }
}

// The idle check runs once a second on its own timeout; a travel-mode change runs it at once and starts the
// second anew, so the timeout of the interrupted second never runs a check of its own.
TEST_F(Travel, SupvCheckRunsEverySecondAndATravelModeChangeRestartsTheSecond) {
    // Only the exit of the check marks the idle travel state as checked once the idle state has settled.
    const auto ticksUntilCheck = [this](int limit) {
        sup->travelState = TRAVEL_STATE_IDLE;
        return fw.ticksUntil([this] { return sup->travelState == TRAVEL_STATE_CHECKED; }, limit);
    };
    ASSERT_GE(ticksUntilCheck(10), 1);
    for (int round = 0; round < 3; ++round) EXPECT_EQ(ticksUntilCheck(20), 10) << round;
    fw.tick(4);
    sup->travelState = TRAVEL_STATE_IDLE;
    Supervision_setTravelMode(sup, sup->travelMode);
    fw.runUntilIdle();
    EXPECT_EQ(sup->travelState, TRAVEL_STATE_CHECKED);
    for (int round = 0; round < 3; ++round) EXPECT_EQ(ticksUntilCheck(20), 10) << round;
}

TEST_F(Travel, SupvCheckKeepsTheBlockingErrorOnceAndNotTheParameterEdit) {
    storedError = ERR_NONE;
    host.ClearRecords();
    actualError = ERR_SP;
    fw.tick(10);
    EXPECT_EQ(storedError, ERR_NONE);
    actualError = ERR_G3;
    sup->dataChanged = 0;
    fw.tick(10);
    EXPECT_EQ(storedError, ERR_G3);
    EXPECT_EQ(sup->dataChanged, 1);
    actualError = 61;
    fw.tick(10);
    EXPECT_EQ(storedError, ERR_G3);
    // While a blocking error stands, the idle check asks for the alarm every second; one record goes out,
    // none for the parameter edit.
    fw.tick(30);
    ASSERT_EQ(host.AlarmRecords().size(), 1u);
    EXPECT_EQ(host.AlarmRecords()[0][2], 'G');
}

// A pawl that is not extended before an up start (78, weight 2) turns the start into a pre-travel at the 7th
// check (phaseCount 21): an up relevel to the current floor that stops once the pawls report retracted, then
// the order as received after NoPreTravelling.
TEST_F(Travel, APersistingPawlErrorTurnsTheStartIntoAPreTravel) {
    storeParam.acd = 12;
    sup->inspTravelMode = INSP_TRAVEL_MODE_INSTALLATION;  // no zone exception of normal operation
    order(3, 12);
    host.SetInput(102, 0);
    ASSERT_GE(fw.ticksUntil([this] { return sup->preMode == PRE_MODE_NEEDED; }, 60), 0);
    EXPECT_EQ(count("Fas 1-18 ErrK7 Pre0 tempTravel12"), 1);
    EXPECT_EQ(count("Fas 1-1 ErrK7 Pre1 tempTravel12"), 1);
    EXPECT_EQ(state(), Supervision_StartPhase);
    // The next check makes the pre-travel order (an up relevel to the floor); the first travel check marks it
    // made, and the travel after it is chosen by the operating mode.
    ASSERT_GE(ticksUntilState(Supervision_NoPreTravelling, 100), 0);
    EXPECT_EQ(count("Fas 1-0 Err Pre1 tempTravel12"), 1);
    EXPECT_EQ(count("Fas 2-0 Err Pre2"), 1);
    EXPECT_TRUE(traced("Resa 15 till plan 1 fr\xE5n 1"));
    EXPECT_EQ(sup->noPreTravelling_subState, Supervision_NoPreTravelWait2);
    EXPECT_EQ(host.Output(277), 0);
    // After 500 ms a new start restores the order as received.
    host.SetInput(102, 1);  // the pawls extend again
    ASSERT_GE(ticksUntilState(Supervision_SupvTravelling, 30), 0);
    EXPECT_EQ(sup->travelMode, 12u);
    EXPECT_EQ(sup->setFloor, 3);
    EXPECT_EQ(sup->preMode, PRE_MODE_DONE);
    EXPECT_EQ(sup->checkPhase, CHECK_PHASE_RUN);
    ASSERT_GE(ticksUntilState(Supervision_SupvIdle, 200), 0);
    EXPECT_EQ(carFloor, 3);
}

// With a swing door with car door, the travel relay comes on while car control closes the open car door towards
// a car call, before the start; every idle check while the door closes says so.
TEST_F(Travel, TheTravelRelayComesOnWhileTheCarDoorClosesTowardsATarget) {
    simulatedInstallationImposed = false;
    storeParam.DrR = DOOR_TYPE_SWING_CAR_DOOR;
    ElevatorControl* car = sup->itsElevatorControl;
    car_doors::bringIntoService(sys);
    ASSERT_TRUE(car_doors::openDoor(sys, DOOR_SIDE_MAIN));
    host.Click(66, 1);  // the secondary door's car call of floor 3
    fw.tick();
    host.Click(66, 0);
    ASSERT_GE(fw.ticksUntil([car] { return ElevatorControl_isInDoorClosingRight(car); }, 100), 0);
    ASSERT_GE(fw.ticksUntil([this] { return host.Output(277) == 1; }, 12), 0);
    EXPECT_TRUE(ElevatorControl_isInDoorClosingRight(car));
    EXPECT_EQ(sup->travelRelayPreActivated, 1);
    EXPECT_GE(count("TRAVELRELAY,ACT"), 1);
    simulatedInstallationImposed = true;
}
