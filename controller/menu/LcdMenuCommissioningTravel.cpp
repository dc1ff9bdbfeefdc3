// Commissioning 4.1 Airbleed and 4.2 Installation travel: the run pages put Supervision into the commissioning
// travel mode and tell the installer every 500 ms how to move the car; the heading pages ask for normal travel
// again. The travels themselves come from the panel's travel keys, the inspection control or the recall unit.
#include "controller/car/CarState.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/system/IoPoints.h"

using namespace lcdmenu;

namespace {

// Row 3 of the instructions, by how the car is moved.
struct TravelInstructions {
    const char* title;
    const char* panel;   // from the panel's travel keys
    const char* handle;  // from the inspection control or the recall unit
};
constexpr TravelInstructions AIRBLEED = {"Airbleed", "Keep HIGHEST pressed", "Press UP button"};
constexpr TravelInstructions INSTALLATION = {"Installation travel", "Press HIGH or LOWEST", "Press UP / DOWN"};

// Row 3 stays with the start progress while a start is supervised.
bool startProgressShown(const LcdMenu* me) { return me->progressRegion_subState == LcdMenu_StartProgress; }

void drawInstructions(LcdMenu* me, const TravelInstructions& texts) {
    LcdMenu_writeLine(me, 1, 1, "%s", texts.title);
    const int32_t recall = readInput(me, IN_RECALL_SWITCH);
    const int32_t inspection = readInput(me, IN_NORMAL_INSPECTION);
    const char* how = nullptr;
    const char* what = nullptr;
    if (carNodeActive != 1) {
        how = recall == 1 ? "Use recall unit" : "RECALL";
        what = recall == 1 ? "NORMAL -> RECALL" : texts.handle;
    } else if (recall == 1 && inspection == 1) {
        how = "PANEL";
        what = texts.panel;
    } else if (inspection == 0) {
        how = "INSPECTION";
        what = texts.handle;
    } else if (recall == 0 && inspection == 1) {
        how = "RECALL";
        what = texts.handle;
    }
    // An input taken over by a programmable function matches no row: the lines stay.
    if (!how) return;
    LcdMenu_writeLine(me, 2, 1, "%s", how);
    if (!startProgressShown(me)) LcdMenu_writeLine(me, 3, 1, "%s", what);
}

// Every 500 ms the run page sets its mode again and redraws; ESC returns to the heading.
void runCommissioningTravel(LcdMenu* me, uint32_t key, uint32_t mode, void (*draw)(LcdMenu*)) {
    if (key == keyEsc) {
        LcdMenu_editDone(me);
        return;
    }
    if (key != keyFirstDraw) return;
    enterCommissioningMode(me, mode);
    draw(me);
}

}  // namespace

namespace lcdmenu {
const PageProcedure AIRBLEED_PROCEDURE = {LcdMenu_Airbleed, leaveCommissioningMode, nullptr, nullptr, nullptr};
const PageProcedure INSTALLATION_TRAVEL_PROCEDURE = {LcdMenu_InstallationTravel, leaveCommissioningMode, nullptr,
                                                     nullptr, nullptr};
}  // namespace lcdmenu

void editAirbleed(LcdMenu* me) { drawInstructions(me, AIRBLEED); }
void editInstallationTravel(LcdMenu* me) { drawInstructions(me, INSTALLATION); }

void runAirbleed(LcdMenu* me, uint32_t key) { runCommissioningTravel(me, key, INSP_MODE_AIRBLEED, editAirbleed); }
void runInstallationTravel(LcdMenu* me, uint32_t key) {
    runCommissioningTravel(me, key, INSP_MODE_INSTALLATION, editInstallationTravel);
}
