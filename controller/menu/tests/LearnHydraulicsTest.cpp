// Commissioning 4.3 Learn hydraulics, driven by the drive's learning modes and the car's movements; the
// travel-key signals it sends are recorded by a supervision spy.
#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuProcedureFixture.h"
#include "controller/system/IoPoints.h"

namespace {

using Signals = std::vector<std::vector<int32_t>>;

class LearnHydraulics : public MenuProcedureTest {
protected:
    void SetUp() override {
        MenuProcedureTest::SetUp();
        setCarNode(1);
        spyOnSupervision();
        setDrive(0, 1);  // the speed not learned yet
        keys(TO_COMMISSIONING);
        keys("DDO");
        ASSERT_EQ(rows(), "Learn hydraulics | PANEL | Press OK button");
        ASSERT_EQ(supervision.object.inspTravelMode, 2u);
        ASSERT_EQ(LcdMenu_isCommissioningTravel(&menu()), 1u);
    }
    void TearDown() override {
        carDirection = CAR_DIRECTION_STANDING;
        setDrive(3, 1);
        MenuProcedureTest::TearDown();
    }
    // The car moves (or stops) as the menu learns it from ControlFunction.
    void carMoves(uint32_t direction) {
        carDirection = direction;
        toMenu(evCarPositionChanged_create());
    }
    void carStops() {
        carDirection = CAR_DIRECTION_STANDING;
        toMenu(evCarStopped_create());
    }
    int32_t light() { return host.Output(OUT_DISPLAY_LIGHT); }
};

TEST_F(LearnHydraulics, ALearnTravelUpAndDownSucceeds) {
    keys("O");
    EXPECT_EQ(keySignals(), (Signals{{254, 1}}));
    carMoves(CAR_DIRECTION_UP);
    EXPECT_EQ(trimmed(row(3)), "Wait-Learning Up");
    EXPECT_EQ(light(), 0);
    fw.tick(5);
    EXPECT_EQ(light(), 1);  // the light blinks while the drive learns
    setDrive(1, 1);
    fw.tick(5);
    EXPECT_EQ(trimmed(row(3)), "Speed is known");
    keys("EUD");  // nothing during the learn travel
    EXPECT_EQ(trimmed(row(1)), "Learn hydraulics");
    // The drive has learned up: the page withdraws the up signal itself, the key not being held.
    setDrive(2, 1);
    fw.tick(10);
    EXPECT_EQ(trimmed(row(2)), "Uptravel approved");
    EXPECT_EQ(keySignals(), (Signals{{254, 1}, {254, 0}}));
    carStops();
    EXPECT_EQ(rows(), "Learn hydraulics | Uptravel approved | Press OK button");
    keys("O");
    EXPECT_EQ(keySignals().back(), (std::vector<int32_t>{255, 1}));
    carMoves(CAR_DIRECTION_DOWN);
    EXPECT_EQ(trimmed(row(3)), "Wait-Learning Down");
    setDrive(3, 1);
    fw.tick(5);
    EXPECT_EQ(rows(), "Learn travel | succeded, save when | leaving commission");
    EXPECT_EQ(menu().driveParamsChanged, 1);
    EXPECT_EQ(light(), 1);
    carStops();
    EXPECT_EQ(keySignals().back(), (std::vector<int32_t>{255, 0}));
    // Leaving withdraws both signals and asks for normal travel.
    supervision.clear();
    keys("E");
    EXPECT_EQ(rows(), "Commissioning    4.3 | Learn hydraulics |");
    EXPECT_EQ(keySignals(), (Signals{{254, 0}, {255, 0}}));
    EXPECT_EQ(LcdMenu_isCommissioningTravel(&menu()), 0u);
    EXPECT_EQ(supervision.object.inspTravelMode, 4u);
}

TEST_F(LearnHydraulics, AStopWithoutALearnedSpeedAbortsAndStartsAgain) {
    keys("O");
    carMoves(CAR_DIRECTION_UP);
    carStops();
    EXPECT_EQ(trimmed(row(3)), "Learn travel aborted");
    EXPECT_EQ(keySignals(), (Signals{{254, 1}, {254, 0}, {255, 0}, {254, 0}}));
    fw.tick(20);
    EXPECT_EQ(rows(), "Learn hydraulics | PANEL | Press OK button");
    EXPECT_EQ(supervision.object.inspTravelMode, 2u);
}

// A drive that has learned up with the car going down when the page starts passes on to the down travel.
TEST_F(LearnHydraulics, ADriveThatLearnedUpWithTheCarGoingDownLearnsDown) {
    setDrive(2, 1);
    carMoves(CAR_DIRECTION_DOWN);
    EXPECT_EQ(trimmed(row(3)), "Wait-Learning Down");
}

// The down signal latched by OK is withdrawn when the page is left before the car moves.
TEST_F(LearnHydraulics, EscAfterTheDownTravelWasStartedWithdrawsItsSignal) {
    keys("O");
    carMoves(CAR_DIRECTION_UP);
    setDrive(2, 1);
    fw.tick(10);
    carStops();
    ASSERT_EQ(rows(), "Learn hydraulics | Uptravel approved | Press OK button");
    keys("O");
    supervision.clear();
    keys("E");
    EXPECT_EQ(keySignals(), (Signals{{254, 0}, {255, 0}}));
}

TEST_F(LearnHydraulics, TheInstructionsSayWhatIsMissing) {
    struct Case {
        uint32_t carNode;
        int32_t recall;
        int32_t inspection;
        int32_t ready;
        const char* shown;
    };
    const Case cases[] = {
        {1, 1, 1, 0, "Learn hydraulics | PANEL | Keep HIGHEST pressed"},
        {1, 1, 0, 1, "Learn hydraulics | INSPECTION -> NORMAL |"},
        {1, 0, 1, 1, "Learn hydraulics | RECALL | Press UP button"},
        {0, 1, 1, 1, "Learn hydraulics | Use recall unit | NORMAL -> RECALL"},
        {0, 0, 1, 1, "Learn hydraulics | RECALL | Press UP button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        setCarNode(static_cast<int32_t>(c.carNode));
        host.SetInput(IN_RECALL_SWITCH, c.recall);
        host.SetInput(IN_NORMAL_INSPECTION, c.inspection);
        setDrive(0, c.ready);
        fw.tick(5);
        EXPECT_EQ(rows(), c.shown);
        supervision.clear();
        keys("O");  // without node, switches and a ready drive OK does nothing
        EXPECT_TRUE(keySignals().empty());
    }
    host.SetInput(IN_RECALL_SWITCH, 1);
    host.SetInput(IN_NORMAL_INSPECTION, 1);
}

}  // namespace
