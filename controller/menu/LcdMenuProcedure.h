// Inside LcdMenu: the pages whose steps after the heading are their own state machines (the commands 2.3 and
// 2.8, the commissioning procedures of menu 4), and what their sources share: the step words, the travel
// command codes and the readiness prompt of the test travels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/car/ControlFunction.h"
#include "controller/menu/LcdMenuStates.h"

namespace lcdmenu {

// A page with steps of its own. The menu region draws the heading and enters the show sub-state; OK there
// starts the procedure; every event in a step goes to `dispatch`, and a key it does not take (0) acts as on
// the heading. Leaving the page runs `exit` for the active step. `heading` (may be null) is the page's own
// entry action after its heading; `start` and `dispatch` are null for a page that has only that action.
struct PageProcedure {
    int32_t page;
    void (*heading)(LcdMenu* me);
    void (*start)(LcdMenu* me);
    int (*dispatch)(LcdMenu* me, int16_t id);
    void (*exit)(LcdMenu* me);
};
// The procedure of `page`, null for a page without one.
const PageProcedure* findPageProcedure(int32_t page);

// The procedures, one a page (their sources).
extern const PageProcedure DOOR_COMMAND_PROCEDURE;
extern const PageProcedure BATTERY_TEST_PROCEDURE;
extern const PageProcedure AIRBLEED_PROCEDURE;
extern const PageProcedure INSTALLATION_TRAVEL_PROCEDURE;
extern const PageProcedure LEARN_HYDRAULICS_PROCEDURE;
extern const PageProcedure LEARN_FLOORS_PROCEDURE;
extern const PageProcedure RUPTURE_TEST_PROCEDURE;
extern const PageProcedure FINAL_LIMIT_TEST_PROCEDURE;
extern const PageProcedure UCM_TEST_PROCEDURE;

// The enum of the steps that a page word holds (the STEPS rows of LcdMenuStatechart.def): a switch over
// stepOf<word> without `default:` names a forgotten step.
template <LcdMenuPageWord word>
struct StepsOf;
#define STEPS(name, page)                  \
    template <>                            \
    struct StepsOf<LcdMenu_##name##Word> { \
        using Type = LcdMenu##name##State; \
    };
#include "controller/menu/LcdMenuStatechart.def"
template <LcdMenuPageWord word>
using Step = typename StepsOf<word>::Type;

// The word that holds the steps of `word`'s level (0: none active), and its step.
inline int32_t& stepWord(LcdMenu* me, LcdMenuPageWord word) { return me->MenuPageRegion_pageWords[word]; }
template <LcdMenuPageWord word>
Step<word> stepOf(const LcdMenu* me) {
    return static_cast<Step<word>>(me->MenuPageRegion_pageWords[word]);
}
// Enters a leaf step: its word and the region's leaf word.
template <LcdMenuPageWord word>
void enterLeafStep(LcdMenu* me, Step<word> state) {
    controller::enterState(stepWord(me, word), me->MenuPageRegion_active, state);
}
// Enters a step with a triggerless transition (left again by exitTransientStep).
template <LcdMenuPageWord word>
void enterTransientStep(LcdMenu* me, Step<word> state) {
    enterLeafStep<word>(me, state);
    RiCReactive_incNullConfigs(&me->ric_reactive);
}
inline void exitTransientStep(LcdMenu* me) { RiCReactive_decNullConfigs(&me->ric_reactive); }

// The timeout a waiting step owns: scheduled by its entry, cancelled by its exit.
struct StepTimeout {
    int32_t step;
    int16_t timeout;
};
template <std::size_t N>
void cancelStepTimeout(LcdMenu* me, int32_t step, const StepTimeout (&owners)[N]) {
    for (const StepTimeout& owner : owners) {
        if (owner.step == step) controller::cancelTimeout(me, owner.timeout);
    }
}

// Keys that a step takes without acting on them.
inline bool isUpOrDown(int16_t id) { return id == evKeyUp_id || id == evKeyDown_id; }
inline bool isUpDownOrEsc(int16_t id) { return isUpOrDown(id) || id == evKeyEsc_id; }

// The menu's evTravelCommand codes.
constexpr int32_t TravelCmdServiceFloor1 = 1;  // service travel to floor 1
constexpr int32_t TravelCmdServiceFloor2 = 2;  // service travel to floor 2
constexpr int32_t TravelCmdLearnUp = 24;
constexpr int32_t TravelCmdLearnStart = 25;
constexpr int32_t TravelCmdOverspeedTest = 26;
constexpr int32_t TravelCmdFinalLimitTest = 29;
constexpr int32_t TravelCmdRuptureValveTest = 30;

constexpr uint32_t INSP_MODE_AIRBLEED = 0;
constexpr uint32_t INSP_MODE_INSTALLATION = 1;
constexpr uint32_t INSP_MODE_NORMAL = 4;
constexpr uint32_t MODE_SOURCE_MENU = 257;  // Supervision_setInspTravelMode: the menu asks

// Reads of the installation that the procedures test.
int32_t readInput(LcdMenu* me, int32_t point);
DriveMode driveMode(const LcdMenu* me);
bool driveReady(const LcdMenu* me);
bool driveNormal(const LcdMenu* me);  // drive mode 3 and ready
bool switchesNormal(LcdMenu* me);     // recall and inspection switch both at normal
uint32_t inspTravelMode(const LcdMenu* me);
int32_t travelReason(const LcdMenu* me);
void sendTravelCommand(LcdMenu* me, int32_t code);
// Commissioning travel mode and commissioningTravel: the run pages set both; leaving them clears the flag
// before normal travel is asked for, so that Supervision does not keep the commissioning mode.
void enterCommissioningMode(LcdMenu* me, uint32_t mode);
void leaveCommissioningMode(LcdMenu* me);

// The readiness prompt of a test travel (row 3): the first condition that fails, or the "start" text.
struct ReadinessTexts {
    const char* driveMissing;  // the drive is not commissioned
    bool needsDriveReady;      // the drive must also be ready
    const char* inspection;    // the inspection switch is off normal
    const char* recall;        // the recall switch is off normal
    bool needsTopFloor;        // the test starts at the top floor
    bool needsLevel;           // ... level with it
    bool needsFloor1DoorZone;  // the test starts in the door zone of floor 1
};
// Null when no row applies: row 3 is left as it stands.
const char* readinessText(LcdMenu* me, const ReadinessTexts& texts);
void writeRow3Unless(LcdMenu* me, const char* text);

// Page 4.6: its test travel runs (state 122), and the test speed of its rupture valve travel, the drive's speed
// value plus 0.3 m/s, which also caps the speed the travel lines show meanwhile.
bool speedTestTravelling(const LcdMenu* me);
float ruptureTestSpeed();

// "Distance +%-5.0f" above the floor level and "Distance  %-5.0f" below it, in millimetres above the level,
// written unpadded on row 3.
void writeStopDistance(LcdMenu* me);

}  // namespace lcdmenu

// The command screens (page operations).
void editCarDestination(LcdMenu* me, uint32_t key);
void editFloorCalls(LcdMenu* me, uint32_t key);
void editDoorCommand(LcdMenu* me, uint32_t key);
void editResetBlocks(LcdMenu* me, uint32_t key);
void editAutomaticTravels(LcdMenu* me, uint32_t key);
void showNotAvailable(LcdMenu* me, uint32_t key);
// The run pages 4.1.1 and 4.2.1, and their instructions.
void runAirbleed(LcdMenu* me, uint32_t key);
void runInstallationTravel(LcdMenu* me, uint32_t key);
void editAirbleed(LcdMenu* me);
void editInstallationTravel(LcdMenu* me);
void editFineFloorAdjust(LcdMenu* me, uint32_t key);
