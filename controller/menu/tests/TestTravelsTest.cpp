// The test travels of the Commissioning menu: 4.6 overspeed and rupture valve, 4.7 final limit and 4.8 UCM,
// run with the car in the simulator, and their refusals, aborts and results with spies in place of the car.
#include <set>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuProcedureFixture.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/IoPoints.h"

namespace {

// Drives the menu pages 4.6 to 4.8 by key strings and checks the display rows, the commands sent
// to the car and the error that remains. Some tests let the simulated car travel and poll until
// the display or the menu state shows the end. Others put spies in place of the car, so the test
// itself must set floor and zone, report the stop and then tick until the result appears. Floor,
// zone, drive speed and error are globals shared with the controller, so their values carry over
// from one step to the next.
constexpr int TRAVEL_LIMIT = 3000;  // ticks

class TestTravels : public MenuProcedureTest {
protected:
    // The base fixture comes first, because the car node and the ticks work on the system it sets
    // up.
    void SetUp() override {
        MenuProcedureTest::SetUp();
        setCarNode(1);
        fw.tick(50);
    }
    // A test may end with a blocking error still set, as the 230 case does, so the error is
    // cleared before the base fixture is taken down.
    void TearDown() override {
        actualError = ERR_NONE;
        MenuProcedureTest::TearDown();
    }
    // The entry lock is held until the function returns, so the event is sent under it.
    void sendToCar(void* event) {
        const CEntryLock lock(sys.entry);
        controller::send(&sys.system->elevatorControl, event);
    }
    // The floor alone is not enough, since a passing car can show it too; the car must also stand,
    // and within the door zone.
    bool standingAt(int8_t floor) {
        return carFloor == floor && carDirection == CAR_DIRECTION_STANDING && CarState_isDoorZone(carZone);
    }
    // A car call to the top floor, served; the doors have closed again.
    void carToTopFloor() {
        sendToCar(evCarButton_create(55 + topFloor, 1));
        ASSERT_GE(fw.ticksUntil([&] { return standingAt(static_cast<int8_t>(topFloor)); }, TRAVEL_LIMIT), 0);
        fw.tick(200);
    }
    // From the operating screen to the page `downs` below 4.1, and OK.
    void openTest(const char* downs) {
        keys(TO_COMMISSIONING);
        keys(downs);
        keys("O");
    }
    int32_t step(int word) { return pageWord(word); }
};

TEST_F(TestTravels, OverspeedTravelFromTheTopFloorIsJudgedByTheDriveSpeed) {
    carToTopFloor();
    driveFloat = 0.5f;
    openTest("DDDDD");
    EXPECT_EQ(rows(), "Test [1]       4.6.1 | Overspeed | Press OK button");
    keys("O");
    EXPECT_EQ(rows(), "Overspeed travel | Testing |");
    // "Wait" appears once the car has stopped; the verdict follows within the 35 ticks below.
    ASSERT_GE(fw.ticksUntil([&] { return trimmed(row(2)) == "Wait"; }, TRAVEL_LIMIT), 0) << "the car never stopped";
    EXPECT_TRUE(standingAt(1));
    fw.tick(35);
    EXPECT_EQ(rows(), "Overspeed travel | accepted! | Do Rupt. test 4.6.2");
    // Down leads to the rupture valve travel; the car is no longer at the top: OK is not taken.
    keys("D");
    EXPECT_EQ(rows(), "Test [2]       4.6.2 | Rupture valve | Start from top floor");
    keys("O");
    EXPECT_EQ(trimmed(row(2)), "Rupture valve");
    // The overspeed travel's OK away from the top floor aborts.
    keys("U");
    keys("O");
    EXPECT_EQ(rows(), "Commissioning  4.6.1 | TestRupture/speedgov | Test aborted");
    fw.tick(20);
    EXPECT_EQ(rows(), "Commissioning    4.6 | TestRupture/speedgov |");
}

TEST_F(TestTravels, WhileATestTravelRunsRowFourShowsNoMoreThanTheRuptureValveTestSpeed) {
    carToTopFloor();
    driveFloat = 0.2f;  // test speed 0.5 m/s, below the car's 0.63 m/s
    openTest("DDDDD");
    keys("O");
    ASSERT_EQ(rows(), "Overspeed travel | Testing |");
    std::set<std::string> speeds;
    // The predicate also collects samples: at each poll with the car moving it keeps the first
    // four characters of row 4, so standing values don't enter the set.
    ASSERT_GE(fw.ticksUntil(
                  [&] {
                      if (carDirection != CAR_DIRECTION_STANDING) speeds.insert(row(4).substr(0, 4));
                      return trimmed(row(2)) == "Wait";
                  },
                  TRAVEL_LIMIT),
              0);
    EXPECT_TRUE(speeds.count("0.50"));
    EXPECT_FALSE(speeds.count("0.63"));
}

TEST_F(TestTravels, SpeedTestResultsAndTheBlocksTheyClear) {
    struct Case {
        uint32_t mode;     // 1 overspeed, 2 rupture valve
        float speed;       // the drive's speed value
        // Set by the test after the stop, in place of the supervision. It can change the verdict:
        // overspeed at 0.5 is accepted without an error, but with ERR_E3 the rupture valve is
        // reported instead.
        ErrorNumber left;  // the blocking error the travel left
        const char* shown;
        ErrorNumber afterEsc;
    };
    const Case cases[] = {
        {1, 0.65f, ERR_NONE, "Overspeed travel | Speed not reached | (max down:0.70 m/s)", ERR_NONE},
        {2, 0.5f, ERR_NONE, "Rupture valve travel | Rupt.speed not reach | (max down:0.70 m/s)", ERR_NONE},
        {2, 0.3f, ERR_NONE, "Rupture valve travel | didnt stop.Adj valve | (max down:0.70 m/s)", ERR_NONE},
        {2, 0.9f, ERR_H4, "Rupture valve travel | accepted! Rupt.speed | max: 1.20m/s", ERR_NONE},
        {1, 0.5f, ERR_E3, "Rupture valve | stopped! Adj. valve | to higher speed", ERR_NONE},
        // Only the block of the test travel is cleared.
        {2, 0.5f, 230, "Rupture valve travel | Rupt.speed not reach | (max down:0.70 m/s)", 230},
    };
    spyOnCar();
    spyOnSupervision();
    // The spied car doesn't move, so the start condition, standing at the top floor, is set by
    // hand.
    carFloor = static_cast<int8_t>(topFloor);
    carZone = CAR_ZONE_INFLOOR;
    keys(TO_COMMISSIONING);
    keys("DDDDD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        driveFloat = c.speed;
        actualError = ERR_NONE;
        keys("O");
        if (c.mode == 2) keys("D");
        // Drops what earlier cases sent, so that the comparison sees just this case's travel
        // command.
        car.clear();
        keys("O");
        EXPECT_EQ(car.codes(evTravelCommand_id), (std::vector<int32_t>{c.mode == 1 ? 26 : 30}));
        toMenu(evCarStopped_create());
        // The error must be in place before the ticks below, during which the result is judged.
        actualError = c.left;
        fw.tick(35);
        EXPECT_EQ(rows(), c.shown);
        keys("E");
        EXPECT_EQ(actualError, c.afterEsc);
        EXPECT_EQ(rows(), "Commissioning    4.6 | TestRupture/speedgov |");
    }
    // The floor was set by hand, so it is put back by hand.
    carFloor = 1;
}

TEST_F(TestTravels, FinalLimitTestTravelsBeyondTheTopFloorAndShowsTheDistance) {
    carToTopFloor();
    openTest("DDDDDD");
    EXPECT_EQ(rows(), "Commissioning  4.7.1 | Final limit test | Press OK button");
    EXPECT_TRUE(LcdMenu_isInFinalLimitTestReady(&menu()));
    keys("O");
    EXPECT_EQ(rows(), "Commissioning  4.7.1 | Final limit test | Testing");
    EXPECT_FALSE(LcdMenu_isInFinalLimitTestReady(&menu()));
    // An abort also ends the wait, so a refused travel fails at the check below with its rows
    // shown instead of using up the tick limit.
    const int stopped = fw.ticksUntil(
        [&] { return trimmed(row(3)).rfind("Distance", 0) == 0 || trimmed(row(3)) == "Test aborted"; }, TRAVEL_LIMIT);
    ASSERT_GE(stopped, 0) << rows();
    // Only the sign is compared, because the distance depends on where the simulated car stops.
    EXPECT_EQ(trimmed(row(3)).substr(0, 10), "Distance +") << rows();
}

TEST_F(TestTravels, FinalLimitDistanceKeepsItsSignAndARefusedStartAborts) {
    struct Case {
        uint32_t zone;
        const char* distance;
    };
    const Case cases[] = {{CAR_ZONE_INOVER, "Distance +85"}, {CAR_ZONE_INUNDER, "Distance  -90"}};
    spyOnCar();
    keys(TO_COMMISSIONING);
    keys("DDDDDD");
    // The car isn't at the top floor here, so the page asks for it instead of offering OK.
    keys("O");
    EXPECT_EQ(trimmed(row(3)), "Start from top floor");
    keys("O");  // not at the top floor
    EXPECT_EQ(rows(), "Commissioning  4.7.1 | Final limit test | Test aborted");
    fw.tick(20);
    EXPECT_EQ(rows(), "Commissioning    4.7 | Final limit test |");
    carFloor = static_cast<int8_t>(topFloor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The first OK opens 4.7.1 again after the previous ESC, the second starts the travel.
        keys("OO");
        toMenu(evCarStopped_create());
        // The zone decides the distance and its sign, so it is set before the ticks that bring up
        // the result: over gives +85, under gives -90.
        carZone = c.zone;
        fw.tick(35);
        EXPECT_EQ(trimmed(row(3)), c.distance);
        keys("E");
    }
    carZone = CAR_ZONE_INFLOOR;
    carFloor = 1;
}

TEST_F(TestTravels, UcmTestTravelsToTheNextFloorAndShowsTheDistance) {
    openTest("DDDDDDD");
    EXPECT_EQ(rows(), "Commissioning  4.8.1 | UCM Test Up | Press OK button");
    keys("O");
    EXPECT_EQ(rows(), "Commissioning  4.8.1 | UCM Test Up | Testing");
    EXPECT_TRUE(LcdMenu_isInUcmTesting(&menu()));
    // The delay state begins when the car has arrived, so the floor can be checked at once; the
    // finished text needs the further ticks.
    ASSERT_GE(fw.ticksUntil([&] { return LcdMenu_isInUcmTestDelay(&menu()); }, TRAVEL_LIMIT), 0) << rows();
    EXPECT_EQ(carFloor, 2);
    fw.tick(30);
    EXPECT_EQ(trimmed(row(2)), "UCM Test finished");
    EXPECT_EQ(trimmed(row(3)).substr(0, 9), "Distance ");
    keys("E");
    EXPECT_EQ(rows(), "Commissioning    4.8 | UCM Test |");
}

TEST_F(TestTravels, UcmTestSwitchesTheOverbridgeRelayFromPhaseElevenAndAborts) {
    spyOnCar();
    spyOnSupervision();
    keys(TO_COMMISSIONING);
    keys("DDDDDDDO");
    keys("O");
    EXPECT_EQ(car.codes(evTravelCommand_id), (std::vector<int32_t>{2}));
    EXPECT_EQ(host.Output(OUT_OVERBRIDGE_RELAY), 0);
    // The phase count must be set before the event, as the relay is expected to switch on with
    // this event at phase 11.
    supervision.object.phaseCount = 11;
    toMenu(evUcmTestPhaseTwo_create());
    EXPECT_EQ(host.Output(OUT_OVERBRIDGE_RELAY), 1);
    // The end of the supervised travel before the stop aborts.
    toMenu(evTravelEnded_create());
    EXPECT_EQ(rows(), "Commissioning  4.8.1 | UCM Test | Test aborted");
    fw.tick(20);
    EXPECT_EQ(rows(), "Commissioning    4.8 | UCM Test |");
    // Without normal travel OK aborts; the prompt falls back after five seconds.
    supervision.object.inspTravelMode = 1;
    keys("OO");
    EXPECT_EQ(trimmed(row(3)), "Test aborted");
    fw.tick(20);
    keys("O");
    // These 50 ticks cover the five seconds after which the unanswered prompt closes.
    fw.tick(50);
    EXPECT_EQ(rows(), "Commissioning    4.8 | UCM Test |");
}

}  // namespace
