// The floor-zone buzzer, the cabin light and fan, and the evacuation request after emergency power.
#include "controller/car/CarState.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/events/Events.h"
#include "controller/system/tests/IoInterfaceStatechartTestFixture.h"
#include "testsupport/CarDoorDriver.h"

namespace {

// Checks what the IoInterface statechart does with the car's zone and direction, the cabin light
// events and an emergency power input. configure() assigns the three output functions and the two
// one-minute times and puts the car standing in the floor zone. The tests then write the shared
// car globals directly and use send() or fw().tick() to make the chart act on them. Results are
// read from the output values and from the chart's active-state fields, so a global has to be set
// before the event or tick that should see it.
constexpr int LIGHT = 1;  // control extra outputs
constexpr int FAN = 2;
constexpr int BUZZER = 3;

class IoInterfaceSignals : public IoStateFixture {
protected:
    void configure() override {
        controlOutput(LIGHT, OUTFN_AUT_CABLIGHT);
        controlOutput(FAN, OUTFN_FAN_TIMER);
        controlOutput(BUZZER, OUTFN_FLOORZON_BUZ);
        // With both values at 1 the light period and the evacuation wait each last
        // TICKS_PER_MINUTE ticks; the boundary checks below depend on that.
        storeParam.exTm = 1;
        storeParam.EvRtnTm = 1;
        carZone = CAR_ZONE_INFLOOR;
        carDirection = CAR_DIRECTION_STANDING;
    }
    template <class Event>
    void send(Event* event) {
        // The qualified name is needed: a plain send would find this member template, which takes
        // one argument, and not the function that queues the event.
        controller::send(io(), event);
        // Works off the queue, so a caller can check the outcome right after send().
        fw().runUntilIdle();
    }
    int32_t light() { return controlOutputValue(LIGHT); }
    int32_t fan() { return controlOutputValue(FAN); }
};

TEST_F(IoInterfaceSignals, BuzzerOnInTheDoorZone) {
    EXPECT_EQ(controlOutputValue(BUZZER), 1);
    const struct {
        uint32_t zone;
        int32_t buzzer;
    } rows[] = {{CAR_ZONE_OVER, 0}, {CAR_ZONE_INUNDER, 1}, {CAR_ZONE_UNDER, 0}, {CAR_ZONE_INOVER, 1}};
    // The expected value flips with every row, starting from the 1 checked above, so an output
    // that did not react would fail at the first row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zone);
        carZone = row.zone;
        send(evCarPositionChanged_create());
        EXPECT_EQ(controlOutputValue(BUZZER), row.buzzer);
    }
}

TEST_F(IoInterfaceSignals, LightAndFanGoOffAfterTheirPeriod) {
    EXPECT_EQ(light(), 1);
    EXPECT_EQ(fan(), 1);
    // One tick short of the period the light is still on; the single tick further down ends it.
    // The pair pins the exact length.
    fw().tick(TICKS_PER_MINUTE - 1);
    EXPECT_EQ(light(), 1);
    carZone = CAR_ZONE_INFLOOR;
    fw().tick(1);
    EXPECT_EQ(light(), 0);
    EXPECT_EQ(fan(), 0);
    EXPECT_EQ(io()->CabinLight_active, IoInterface_LightOffPending);

    send(evCabinLightOn_create());
    EXPECT_EQ(light(), 1);
    EXPECT_EQ(fan(), 1);
    // The off event ends the light at once, without another period.
    send(evCabinLightOff_create());
    EXPECT_EQ(light(), 0);
}

TEST_F(IoInterfaceSignals, AnOpenDoorKeepsTheLightUntilALaterAttempt) {
    fw().tick(TICKS_PER_SECOND);  // input changes count from the first second on
    car_doors::bringIntoService(sys());
    ASSERT_TRUE(car_doors::openDoor(sys(), 0));
    // With the door open the same request switches off the fan but not the light.
    send(evCabinLightOff_create());
    EXPECT_EQ(light(), 1);
    EXPECT_EQ(fan(), 0);
    // The door closes after its open time; the open safety chain kept the light on meanwhile.
    carZone = CAR_ZONE_INFLOOR;
    fw().tick(10 * TICKS_PER_SECOND);
    ASSERT_EQ(ElevatorControl_getDoorStatusL(&system()->elevatorControl), 0);
    send(evCabinLightOff_create());
    EXPECT_EQ(light(), 0);
    carNodeActive = 0;
}

TEST_F(IoInterfaceSignals, ATravelRestartsThePeriodAtItsStop) {
    fw().tick(TICKS_PER_MINUTE / 2);
    carDirection = CAR_DIRECTION_UP;
    send(evCarPositionChanged_create());
    EXPECT_EQ(io()->CabinLight_active, IoInterface_LightTravelling);
    // Half a minute standing plus this minute of travel exceeds the period, yet the light stays
    // on: the time does not run out while travelling.
    fw().tick(TICKS_PER_MINUTE);
    EXPECT_EQ(light(), 1);
    carDirection = CAR_DIRECTION_STANDING;
    send(evCarStopped_create());
    // Counted from the stop. Had the half minute before the travel been kept, the light would go
    // off halfway through these ticks.
    fw().tick(TICKS_PER_MINUTE - 1);
    EXPECT_EQ(light(), 1);
    carZone = CAR_ZONE_INFLOOR;
    fw().tick(1);
    EXPECT_EQ(light(), 0);
}

TEST_F(IoInterfaceSignals, PeriodEndsOnlyWhileTheDriveIsReady) {
    system()->carSimulator.ready = 0;
    // Ten seconds past the period the chart is still in LightOn, because the drive is not ready.
    fw().tick(TICKS_PER_MINUTE + 10 * TICKS_PER_SECOND);
    EXPECT_EQ(light(), 1);
    EXPECT_EQ(io()->CabinLight_active, IoInterface_LightOn);
}

TEST_F(IoInterfaceSignals, EvacuationRequestedAfterEmergencyPowerForItsTime) {
    struct Row {
        const char* name;
        int ticksOn;           // ticks of emergency power before it ends, 0: it does not end
        bool evacuationInput;  // "Evac. Travel" is configured
        uint8_t requested;
    };
    const Row rows[] = {
        {"for the whole time", 0, false, 1},
        {"ended before the time", TICKS_PER_MINUTE - 1, false, 0},
        {"with an evacuation input", 0, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        if (row.evacuationInput) storeParam.EXINCtrl[5] = INFN_EVAC_TRAVEL;
        send(evInputFunction_create(INFN_EMRGPOW_DSBL, 1, 0, 3));
        EXPECT_EQ(io()->EmergencyPower_active, IoInterface_EmPowerWait);
        if (row.ticksOn) {
            fw().tick(row.ticksOn);
            send(evInputFunction_create(INFN_EMRGPOW_DSBL, 0, 0, 3));
            EXPECT_EQ(io()->EmergencyPower_active, IoInterface_EmPowerIdle);
        }
        // For the first row this is the wait itself. For the second it runs on after the power
        // signal ended one tick early, which shows that the broken-off wait does not finish later.
        fw().tick(TICKS_PER_MINUTE);
        EXPECT_EQ(io()->evacuationRequest, row.requested);
    }
}

}  // namespace
