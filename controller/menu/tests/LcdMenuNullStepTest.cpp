// The triggerless step the menu skips: in every configuration where the dispatch skips it, all regions
// together must pass it over without acting; where a region takes it, it must still be offered.
#include <cstring>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/tests/MenuSystemFixture.h"

namespace {

using MenuNullStep = MenuSystemTest;

struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing. They can still set carDirection
    // and valuesValid because these are globals and not members of the menu.
    void (*change)(LcdMenu& menu);
    bool mayTake;
};
// Each change starts from the operating screen with a standing car and valid values, and touches
// only what its name says.
const Case CASES[] = {
    // passed over by every region
    {"operating screen, car standing", [](LcdMenu&) {}, false},
    {"car lines travelling, car moving",
     [](LcdMenu& m) {
         // State and direction change together so that the car lines agree with the car. The
         // direction alone, as in "standing car moves", is a configuration in which the step may
         // be taken.
         m.carLinesRegion_active = LcdMenu_CarTravelling;
         carDirection = CAR_DIRECTION_UP;
     },
     false},
    {"car lines pause", [](LcdMenu& m) { m.carLinesRegion_active = LcdMenu_CarLinesPause; }, false},
    {"status suspended, car moving",
     [](LcdMenu& m) {
         m.operatingRegionB_active = LcdMenu_StatusSuspended;
         carDirection = CAR_DIRECTION_DOWN;
     },
     false},
    {"error rotation", [](LcdMenu& m) { m.progressRegion_active = LcdMenu_ErrorRotation; }, false},
    {"start line", [](LcdMenu& m) { m.progressRegion_active = LcdMenu_StartProgress; }, false},
    {"menu start", [](LcdMenu& m) { m.MenuPageRegion_subState = LcdMenu_MenuStart; }, false},
    {"region A menu open", [](LcdMenu& m) { m.operatingRegionA_active = LcdMenu_MenuOpen; }, false},
    {"display light off", [](LcdMenu& m) { m.BacklightRegion_subState = LcdMenu_DisplayLightOff; }, false},
    {"travel key held", [](LcdMenu& m) { m.TravelKeyRegion_active = LcdMenu_TravelUpHeld; }, false},
    {"call buttons off", [](LcdMenu& m) { m.CallButtonRegion_active = LcdMenu_NoCallButtons; }, false},
    // taken, or left to the regions
    {"standing car moves", [](LcdMenu&) { carDirection = CAR_DIRECTION_UP; }, true},
    {"values invalid", [](LcdMenu&) { valuesValid = 0; }, true},
    {"ESC reset", [](LcdMenu& m) { m.escResetRegion_active = LcdMenu_EscResetting; }, true},
    {"key repeating", [](LcdMenu& m) { m.KeyRepeatRegion_active = LcdMenu_KeyRepeating; }, true},
    {"printout running", [](LcdMenu& m) { m.IdlePrintRegion_active = LcdMenu_PrintoutRunning; }, true},
    {"detail view", [](LcdMenu& m) { m.operatingRegionA_active = LcdMenu_DetailView; }, true},
    {"a menu page open", [](LcdMenu& m) { m.MenuPageRegion_subState = LcdMenu_ShowMenu; }, true},
    {"welcome screen", [](LcdMenu& m) { m.DisplayRegion_active = LcdMenu_Welcome; }, true},
};

TEST_F(MenuNullStep, ASkippedStepIsOnePassedOverByEveryRegion) {
    passWelcome();
    ASSERT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    // The changes write state fields directly, without running transitions, so the whole object is
    // kept and copied back before each case. Otherwise the changes would pile up.
    const LcdMenu start = menu();
    const uint32_t startDirection = carDirection;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        menu() = start;
        carDirection = startDirection;
        valuesValid = 1;
        c.change(menu());
        EXPECT_EQ(LcdMenu_mayTakeNullStep(&menu()), c.mayTake);
        // A true answer only means that the step must be offered. Whether a region then acts is
        // left open here; the next test follows two such steps through.
        if (c.mayTake) continue;
        // Taken after the change, so the comparison sees only what the step itself does.
        const LcdMenu before = menu();
        const std::string rows[] = {row(1), row(2), row(3), row(4)};
        // Drops earlier output writes and trace lines, which would otherwise count against the
        // step.
        host.ClearRecords();
        // The null event is sent to the regions although mayTakeNullStep said no: 0 means that
        // none of them took it, which is what makes skipping it harmless.
        EXPECT_EQ(LcdMenu_dispatchRegions(&menu(), RiC_NULL_EVENT_ID), 0);
        // Comparing the raw bytes covers all fields at once, including ones added later.
        EXPECT_EQ(std::memcmp(&before, &menu(), sizeof before), 0);
        EXPECT_TRUE(host.OutputWrites().empty());
        EXPECT_TRUE(host.DebugLines().empty());
        for (int number = 1; number <= 4; ++number) EXPECT_EQ(row(number), rows[number - 1]);
    }
    // The last case leaves its change behind, and the globals live on after this test.
    menu() = start;
    carDirection = startDirection;
    valuesValid = 1;
}

// The step the standing car lines take when the car moves, and the one of invalid values, still come.
TEST_F(MenuNullStep, TheStepsOfAMovingCarAndOfInvalidValuesAreStillTaken) {
    passWelcome();
    carDirection = CAR_DIRECTION_UP;
    // Goes through dispatchEvent, the entry that may skip the step, and not through
    // dispatchRegions. The result 1 shows that the step was taken.
    EXPECT_EQ(LcdMenu_dispatchEvent(&menu(), RiC_NULL_EVENT_ID), 1);
    EXPECT_EQ(menu().carLinesRegion_active, LcdMenu_CarTravelling);
    carDirection = CAR_DIRECTION_STANDING;
    valuesValid = 0;
    // Invalid values act one level higher than the car's movement: the display region itself
    // leaves the operating display.
    EXPECT_EQ(LcdMenu_dispatchEvent(&menu(), RiC_NULL_EVENT_ID), 1);
    EXPECT_EQ(menu().DisplayRegion_active, LcdMenu_ValuesInitialized);
    valuesValid = 1;
}

}  // namespace
