// Commissioning pages 4.1 Airbleed, 4.2 Installation travel and 4.5 Fine floor adjust.
#include <string>
#include <utility>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuProcedureFixture.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/IoPoints.h"

namespace {

class CommissioningPages : public MenuProcedureTest {
protected:
    Supervision* realSupervision() { return &sys.system->supervision; }
};

TEST_F(CommissioningPages, TheRunPagesSetTheirModeAndTellHowToMoveTheCar) {
    struct Case {
        const char* toPage;  // from page 4.1
        uint32_t carNode;
        int32_t recall;
        int32_t inspection;
        const char* shown;
    };
    const Case cases[] = {
        {"", 1, 1, 1, "Airbleed | PANEL | Keep HIGHEST pressed"},
        {"", 1, 1, 0, "Airbleed | INSPECTION | Press UP button"},
        {"", 1, 0, 1, "Airbleed | RECALL | Press UP button"},
        {"", 0, 1, 0, "Airbleed | Use recall unit | NORMAL -> RECALL"},
        {"", 0, 0, 1, "Airbleed | RECALL | Press UP button"},
        {"D", 1, 1, 1, "Installation travel | PANEL | Press HIGH or LOWEST"},
        {"D", 1, 0, 1, "Installation travel | RECALL | Press UP / DOWN"},
        {"D", 0, 1, 1, "Installation travel | Use recall unit | NORMAL -> RECALL"},
    };
    keys(TO_COMMISSIONING);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        keys(c.toPage);
        keys("O");
        EXPECT_EQ(Supervision_getInspTravelMode(realSupervision()), c.toPage[0] == 'D' ? 1u : 0u);
        EXPECT_EQ(LcdMenu_isCommissioningTravel(&menu()), 1u);
        // A change of the switches shows within 500 ms.
        setCarNode(static_cast<int32_t>(c.carNode));
        host.SetInput(IN_RECALL_SWITCH, c.recall);
        host.SetInput(IN_NORMAL_INSPECTION, c.inspection);
        fw.tick(5);
        EXPECT_EQ(rows(), c.shown);
        host.SetInput(IN_RECALL_SWITCH, 1);
        host.SetInput(IN_NORMAL_INSPECTION, 1);
        keys("E");
        EXPECT_EQ(LcdMenu_isCommissioningTravel(&menu()), 0u);
        if (c.toPage[0] == 'D') keys("U");
    }
}

// Leaving a run page with a switch off normal: the flag is cleared before normal travel is asked for, so that
// Supervision chooses its own inspection mode instead of keeping the commissioning one.
TEST_F(CommissioningPages, LeavingARunPageNeverLeavesTheCommissioningModeBehind) {
    keys(TO_COMMISSIONING);
    setCarNode(1);
    keys("O");
    ASSERT_EQ(Supervision_getInspTravelMode(realSupervision()), 0u);
    host.SetInput(IN_NORMAL_INSPECTION, 0);
    fw.tick(5);
    keys("E");
    EXPECT_EQ(rows(), "Commissioning    4.1 | Airbleed |");
    EXPECT_NE(Supervision_getInspTravelMode(realSupervision()), 0u);
    EXPECT_NE(Supervision_getInspTravelMode(realSupervision()), 4u);
    host.SetInput(IN_NORMAL_INSPECTION, 1);
    keys("DU");  // the heading again, with both switches normal
    EXPECT_EQ(Supervision_getInspTravelMode(realSupervision()), 4u);
}

TEST_F(CommissioningPages, FineFloorAdjustWalksTheFloorsAndSendsEachCorrection) {
    keys(TO_COMMISSIONING);
    keys("DDDD");
    keys("O");
    EXPECT_EQ(rows(), "Fine floor adj 4.5.1 | Select floor #1 |");
    EXPECT_EQ(actualError, ERR_SP);  // parameters are being edited
    keys("O");
    EXPECT_EQ(rows(), "Floor #1 selected | Adjust car +-0 mm | If acc.-Press OK");
    keys("D");
    EXPECT_EQ(trimmed(row(2)), "Adjust car -1 mm");
    keys("UU");
    EXPECT_EQ(trimmed(row(2)), "Adjust car +1 mm");
    keys("O");
    EXPECT_EQ(trimmed(row(3)), "Value is changed");
    EXPECT_EQ(menu().driveParamsChanged, 1);
    keys("U");  // floor 2 is next: Up selects floor 3
    EXPECT_EQ(rows(), "Fine floor adj 4.5.1 | Select floor #3 |");
    // A refused correction still moves on; +100 plus one step wraps to -100.
    floorAdjustAccepted = false;
    keys("O");
    keys(std::string(101, 'U'));
    EXPECT_EQ(trimmed(row(2)), "Adjust car -100 mm");
    keys("O");
    EXPECT_EQ(trimmed(row(3)), "Value isn't accepted");
    EXPECT_EQ(floorAdjusts, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, -100}}));
    // After the top floor only ESC is taken.
    keys("O");
    EXPECT_EQ(trimmed(row(1)), "Floor #4 selected");
    keys("OOO");
    EXPECT_EQ(floorAdjusts.size(), 4u);
    keys("UDO");
    EXPECT_EQ(floorAdjusts.size(), 4u);
    keys("E");
    EXPECT_EQ(rows(), "Commissioning    4.5 | Fine floor adj |");
    EXPECT_EQ(actualError, ERR_NONE);
    keys("O");
    EXPECT_EQ(trimmed(row(2)), "Select floor #1");
    keys("E");
}

}  // namespace
