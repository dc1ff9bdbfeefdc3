// The safety-chain watch and the battery travel on the hand-driven tick: an open contact found 200 ms after
// the change (also in the middle of a travel), the mains watch with its start, a mains failure answered by
// the battery-travel outputs, and the battery travel that brings a car stopped between floors to a floor.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr int CHAIN_SETTLING_TICKS = 2;
constexpr int START_UP_TICKS = 15;
constexpr uint32_t INDICATOR = OUT_CTRL_EXTRA_BASE + 1;  // the terminal that carries the battery indicator

class ChainWatch : public ReadySupervisionFixture {
protected:
    void SetUp() override {
        ReadySupervisionFixture::SetUp();
        carNodeActive = 1;
        // Past the first second, in which IoInterface drops every input change.
        fw.tick(START_UP_TICKS);
    }
    // A safety-chain contact set as the I/O tree sets it: the chain model feeds the contacts behind it.
    void setContact(uint32_t point, int32_t value) {
        host.SetInput(point, value);
        fw.runUntilIdle();
    }
};

TEST_F(ChainWatch, AnOpenPitStopBlocksTheDoorsAfter200MsUntilItCloses) {
    ASSERT_EQ(doorMoveBlocked, 0u);
    setContact(IN_EM_STOP_PIT, 0);
    fw.tick(CHAIN_SETTLING_TICKS - 1);
    EXPECT_EQ(doorMoveBlocked, 0u);
    fw.tick(1);
    EXPECT_EQ(doorMoveBlocked, 1u);
    EXPECT_EQ(sup->setFloor, 0);

    setContact(IN_EM_STOP_PIT, 1);
    fw.tick(CHAIN_SETTLING_TICKS);
    EXPECT_EQ(doorMoveBlocked, 0u);
}

TEST_F(ChainWatch, ThePitStopOpenedDuringATravelStopsIt) {
    ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 60), 0);
    controller::send(sup, evStartSupervision_create(5, TRAVEL_UP));
    fw.runUntilIdle();
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_UP; }, 20), 0);
    fw.tick(20);
    setContact(IN_EM_STOP_PIT, 0);
    fw.tick(CHAIN_SETTLING_TICKS);
    EXPECT_EQ(doorMoveBlocked, 1u);
    EXPECT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_STANDING; }, 10), 0);
    EXPECT_LT(carFloor, 5);
    setContact(IN_EM_STOP_PIT, 1);
}

TEST_F(ChainWatch, WithoutTheCarNodeTheDoorsAreNotBlocked) {
    carNodeActive = 0;
    setContact(IN_EM_STOP_PIT, 0);
    fw.tick(CHAIN_SETTLING_TICKS);
    EXPECT_EQ(doorMoveBlocked, 0u);
    setContact(IN_EM_STOP_PIT, 1);
}

class BatteryTravel : public ReadySupervisionFixture {
protected:
    void SetUp() override {
        ReadySupervisionFixture::SetUp();
        carNodeActive = 1;
        menu->debugLevel = 1;
        storeParam.EXOUTCtr[1] = OUTFN_BATTRAV_IND;
        fw.tick(START_UP_TICKS);
        host.ClearRecords();
    }
    void TearDown() override {
        storeParam.Battrvl = 1;
        ReadySupervisionFixture::TearDown();
    }
    // A safety-chain contact set as the I/O tree sets it: the chain model feeds the contacts behind it.
    void setContact(uint32_t point, int32_t value) {
        host.SetInput(point, value);
        fw.runUntilIdle();
    }
    bool traced(const std::string& line) {
        const std::vector<std::string> lines = host.DebugLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int waitForRunning() {
        return fw.ticksUntil([this] { return sup->batteryTravel_active == Supervision_BatteryTravelRunning; }, 100);
    }
};

TEST_F(BatteryTravel, AMainsFailureAtAFloorIsSeenAtTheSecondWatchAndSwitchesNothingThere) {
    setContact(IN_POWER_SUPPLY, 0);
    const int ticks = waitForRunning();
    // 2 to 4 s until the second watch sees the failure, then the 3 s delay.
    EXPECT_GE(ticks, 50);
    EXPECT_LE(ticks, 70);
    EXPECT_EQ(sup->batteryTravelMode, 1);
    EXPECT_TRUE(traced("BatteryTravel ACT"));
    EXPECT_EQ(host.Output(OUT_BATTERY_TRAVEL), 0);  // the car stands in the floor zone
    EXPECT_EQ(host.Input(IN_MAINS_POWER), 0);

    setContact(IN_POWER_SUPPLY, 1);
    EXPECT_EQ(sup->batteryTravel_active, Supervision_MainsWatch);
    EXPECT_EQ(sup->batteryTravelMode, 0);
}

TEST_F(BatteryTravel, WithoutBatteryTravelTheWatchOnlyMirrorsTheSupply) {
    storeParam.Battrvl = 0;
    setContact(IN_POWER_SUPPLY, 0);
    fw.tick(100);
    EXPECT_EQ(sup->batteryTravel_active, Supervision_MainsWatch);
    EXPECT_EQ(host.Input(IN_MAINS_POWER), 0);
    EXPECT_EQ(host.Input(IN_PHASE_CONTROL), 1);
    setContact(IN_POWER_SUPPLY, 1);
    fw.tick(20);
    EXPECT_EQ(host.Input(IN_MAINS_POWER), 1);
    EXPECT_EQ(host.Input(IN_PHASE_CONTROL), 0);
}

// Battrvl 2: the drive's speed is lowered on battery and written back when the mains return, and the
// indicator goes off with the mains.
TEST_F(BatteryTravel, TheEvacuationKindSavesTheSpeedAndTheMainsSwitchTheIndicatorOff) {
    storeParam.Battrvl = 2;
    carFloor = 2;
    setContact(IN_POWER_SUPPLY, 0);
    ASSERT_GE(waitForRunning(), 0);
    EXPECT_EQ(host.Output(OUT_BATTERY_TRAVEL), 1);
    EXPECT_EQ(host.Output(INDICATOR), 1);
    EXPECT_FLOAT_EQ(sup->savedDriveSpeed, 2.5f);  // the simulated drive's speed parameter

    setContact(IN_POWER_SUPPLY, 1);
    EXPECT_EQ(host.Output(OUT_BATTERY_TRAVEL), 0);
    EXPECT_EQ(host.Output(INDICATOR), 0);
    EXPECT_FLOAT_EQ(sup->savedDriveSpeed, 0.0f);
}

TEST_F(BatteryTravel, ACarStoppedBetweenFloorsByTheMainsFailureCanTravelToAFloorOnBattery) {
    ASSERT_GE(fw.ticksUntil([this] { return sup->readinessPart_active == Supervision_ReadyForTravel; }, 60), 0);
    controller::send(sup, evStartSupervision_create(4, TRAVEL_UP));
    fw.runUntilIdle();
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_UP && carZone == CAR_ZONE_UNDER; }, 60), 0);
    setContact(IN_POWER_SUPPLY, 0);
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_STANDING; }, 10), 0);
    ASSERT_FALSE(CarState_isDoorZone(carZone));

    ASSERT_GE(waitForRunning(), 0);
    EXPECT_EQ(host.Output(OUT_BATTERY_TRAVEL), 1);
    EXPECT_EQ(host.Output(INDICATOR), 1);
    // On battery the chain is fed again behind the power supply; the 220 V relay stays off.
    EXPECT_EQ(host.Input(IN_POWER_SUPPLY), 0);
    EXPECT_EQ(host.Input(IN_INSPECTION_HANDLE), 1);
    EXPECT_EQ(host.Input(IN_RELAY_220V), 0);

    // A supervised travel on battery passes the start phases and brings the car down to the floor below (up
    // travels are refused by the phase-failure rule while the supply is off).
    const int8_t next = static_cast<int8_t>(carFloor - 1);
    ASSERT_GE(fw.ticksUntil([this] { return Supervision_isInWaitOrder(sup); }, 60), 0);
    host.ClearRecords();
    controller::send(sup, evStartSupervision_create(next, TRAVEL_DOWN));
    fw.runUntilIdle();
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_DOWN; }, 60), 0);
    ASSERT_GE(fw.ticksUntil([] { return carDirection == CAR_DIRECTION_STANDING; }, 200), 0);
    EXPECT_EQ(carFloor, next);
    EXPECT_TRUE(CarState_isDoorZone(carZone));
    // At the floor the battery travel is over.
    EXPECT_GE(fw.ticksUntil([this] { return sup->batteryTravelMode == 0; }, 50), 0);
    EXPECT_EQ(host.Output(INDICATOR), 0);
    setContact(IN_POWER_SUPPLY, 1);
}

// The mains watch does not take the inputs of a host that has not set them yet for a power failure.
TEST(BatteryTravelStart, NoPowerFailureBeforeTheHostHasSetItsInputs) {
    SystemHarness sys;
    sys.Build();
    {
        const CEntryLock lock(sys.entry);
        ElevatorSystem_startBehavior(sys.system);
    }
    Supervision* sup = ElevatorSystem_getSupervision(sys.system);
    sys.fw.tick(20);  // the first watch, 2 s after the start
    sys.host.SetInitialInputs();
    sys.fw.tick(60);
    EXPECT_EQ(sup->batteryTravel_active, Supervision_MainsWatch);
    EXPECT_EQ(sys.host.Input(IN_MAINS_POWER), 1);
}

}  // namespace
