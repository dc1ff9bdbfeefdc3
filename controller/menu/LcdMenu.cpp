// The LcdMenu object: its construction, its seven orthogonal regions and the state tests other parts use.
#include "controller/menu/LcdMenu.h"

#include <algorithm>
#include <iterator>

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/FunctionNames.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(LcdMenu, LCDMENU_LINKS)

uint8_t valuesValid;

using namespace lcdmenu;

namespace {

enum MenuPageState : int32_t {
    MENU_START = 180,
};
// Sub-states of pages that other parts test.
constexpr int32_t UCM_TEST_DELAY = 54;
constexpr int32_t UCM_TESTING = 55;
constexpr int32_t LEARN_FLOORS_RUNNING = 160;
constexpr int32_t FINAL_LIMIT_TEST_READY = 193;

// --- MenuPageRegion ---
void enterMenuPageRegion(LcdMenu* me) {
    enterLeaf(me->MenuPageRegion_subState, me->MenuPageRegion_active, MENU_START);
}
int dispatchMenuPageRegion(LcdMenu* me, int16_t) {
    switch (static_cast<MenuPageState>(me->MenuPageRegion_active)) {
        // menu start: its pages come with the menu tree
        case MENU_START:
            break;
    }
    return 0;
}

// NOTE: the regions are entered and offered every event in this order.
constexpr controller::Region<LcdMenu> REGIONS[] = {
    {enterMenuPageRegion, dispatchMenuPageRegion},       {enterBacklightRegion, dispatchBacklightRegion},
    {enterIdlePrintRegion, dispatchIdlePrintRegion},     {enterTravelKeyRegion, dispatchTravelKeyRegion},
    {enterDisplayRegion, dispatchDisplayRegion},         {enterCallButtonRegion, dispatchCallButtonRegion},
    {enterKeyRepeatRegion, dispatchKeyRepeatRegion},
};

}  // namespace

void LcdMenu_init(LcdMenu* me, RiCTask* task) {
    *me = LcdMenu{};
    me->ruptureTestMode = 0;
    controller::initHeader(&me->ric_reactive, me, task, &LcdMenu_ops);
    LcdMenu_initRelations(me);
    LcdMenu_initStatechart(me);
    valuesValid = 1;
    me->userLevel = 3;
    me->debugLevel = 1;
    me->alarmShown = 0;
    me->driveParamsChanged = 0;
    me->paramsChanged = 0;
    me->errorDetailView = 0;
    me->parametersLoaded = 0;
    me->printoutKind = 0;
    me->commissioningTravel = 0;
    FunctionNames_fill();
}

void LcdMenu_resetStateWords(LcdMenu* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
    me->KeyRepeatRegion_subState = 0;
    me->KeyRepeatRegion_active = 0;
    me->CallButtonRegion_subState = 0;
    me->CallButtonRegion_active = 0;
    me->DisplayRegion_subState = 0;
    me->DisplayRegion_active = 0;
    me->operatingRegionA_subState = 0;
    me->operatingRegionA_active = 0;
    me->dateLineRegion_subState = 0;
    me->dateLineRegion_active = 0;
    me->escResetRegion_subState = 0;
    me->escResetRegion_active = 0;
    me->unsavedMarkRegion_subState = 0;
    me->unsavedMarkRegion_active = 0;
    me->operatingRegionB_subState = 0;
    me->operatingRegionB_active = 0;
    me->carLinesRegion_subState = 0;
    me->carLinesRegion_active = 0;
    me->progressRegion_subState = 0;
    me->progressRegion_active = 0;
    me->alarmScreens_subState = 0;
    me->TravelKeyRegion_subState = 0;
    me->TravelKeyRegion_active = 0;
    me->IdlePrintRegion_subState = 0;
    me->IdlePrintRegion_active = 0;
    me->BacklightRegion_subState = 0;
    me->BacklightRegion_active = 0;
    me->lightOff_subState = 0;
    me->MenuPageRegion_subState = 0;
    me->MenuPageRegion_active = 0;
    std::fill(std::begin(me->MenuPageRegion_pageWords), std::end(me->MenuPageRegion_pageWords), 0);
}

void LcdMenu_initStatechart(LcdMenu* me) { LcdMenu_resetStateWords(me); }

void LcdMenu_enterInitialState(LcdMenu* me) { LcdMenu_enterRoot(me); }

void LcdMenu_enterRoot(LcdMenu* me) { controller::enterRegions(me, REGIONS); }

int LcdMenu_dispatchEvent(LcdMenu* me, int16_t id) {
    if (me->rootState_active != ROOT_STATE) return 0;
    return LcdMenu_dispatchRegions(me, id);
}

// The root itself has no transitions: an event no region took stays not taken.
int LcdMenu_dispatchRegions(LcdMenu* me, int16_t id) { return controller::dispatchRegions(me, id, REGIONS); }

// A part not linked to the menu finds it in no state.
bool LcdMenu_isInRoot(const LcdMenu* me) { return me && me->rootState_subState == ROOT_STATE; }
bool LcdMenu_isInNoCallButtons(const LcdMenu* me) { return me && me->CallButtonRegion_subState == CALL_BUTTONS_OFF; }
bool LcdMenu_isInOperatingDisplay(const LcdMenu* me) { return me && me->DisplayRegion_subState == DISPLAY_OPERATING; }
bool LcdMenu_isInDisplayLightOn(const LcdMenu* me) { return me && me->BacklightRegion_subState == LIGHT_ON; }
bool LcdMenu_isInOperatingScreen(const LcdMenu* me) {
    return me && me->operatingRegionA_subState == OPERATING_SCREEN;
}
bool LcdMenu_isInLearnFloors(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LCDMENU_PAGE_WORD_LEARN_FLOORS] == LEARN_FLOORS_RUNNING;
}
bool LcdMenu_isInUcmTestDelay(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LCDMENU_PAGE_WORD_UCM_TEST] == UCM_TEST_DELAY;
}
bool LcdMenu_isInUcmTesting(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LCDMENU_PAGE_WORD_UCM_TEST] == UCM_TESTING;
}
bool LcdMenu_isInFinalLimitTestReady(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LCDMENU_PAGE_WORD_FINAL_LIMIT] == FINAL_LIMIT_TEST_READY;
}
