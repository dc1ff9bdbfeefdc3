// The LcdMenu object: its construction, its seven orthogonal regions and the state tests other parts use.
#include "controller/menu/LcdMenu.h"

#include <algorithm>
#include <iterator>

#include "controller/car/CarState.h"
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

// NOTE: the regions are entered and offered every event in this order.
constexpr controller::Region<LcdMenu> REGIONS[] = {
    {enterMenuPageRegion, dispatchMenuPageRegion},   {enterBacklightRegion, dispatchBacklightRegion},
    {enterIdlePrintRegion, dispatchIdlePrintRegion}, {enterTravelKeyRegion, dispatchTravelKeyRegion},
    {enterDisplayRegion, dispatchDisplayRegion},     {enterCallButtonRegion, dispatchCallButtonRegion},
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

void LcdMenu_initStatechart(LcdMenu* me) { LcdMenu_resetStateWords(me); }

// Every state word := 0.
void LcdMenu_resetStateWords(LcdMenu* me) {
#define STATE_WORD(name) me->name = 0;
#define STATE_WORDS(name, count) std::fill(std::begin(me->name), std::end(me->name), 0);
#include "controller/menu/LcdMenuStateWords.def"
}

void LcdMenu_enterInitialState(LcdMenu* me) { LcdMenu_enterRoot(me); }

void LcdMenu_enterRoot(LcdMenu* me) { controller::enterRegions(me, REGIONS); }

// Whether the triggerless step may be taken. The menu has one after every event it is given; in the
// configurations of a closed menu below, every region passes it over without acting, unless the standing car
// moves or the values became invalid. Any other configuration is offered the step as usual.
bool LcdMenu_mayTakeNullStep(const LcdMenu* me) {
    const bool menuClosed = menuState(me) == MenuState::NoMenu || menuState(me) == MenuState::MenuStart;
    if (!menuClosed || me->IdlePrintRegion_active == LcdMenu_PrintoutRunning ||
        me->KeyRepeatRegion_active == LcdMenu_KeyRepeating || me->DisplayRegion_active != LcdMenu_OperatingDisplay ||
        valuesValid == 0) {
        return true;
    }
    const bool carLinesTake = me->operatingRegionB_active == LcdMenu_StatusLines &&
                              me->carLinesRegion_active == LcdMenu_CarStanding &&
                              carDirection != CAR_DIRECTION_STANDING;
    const bool regionAPasses =
        me->operatingRegionA_active == LcdMenu_MenuOpen ||
        (me->operatingRegionA_active == LcdMenu_OperatingScreen && me->escResetRegion_active != LcdMenu_EscResetting);
    return carLinesTake || !regionAPasses;
}

int LcdMenu_dispatchEvent(LcdMenu* me, int16_t id) {
    if (me->rootState_active != LcdMenu_Root) return 0;
    if (id == RiC_NULL_EVENT_ID && !LcdMenu_mayTakeNullStep(me)) return 0;
    return LcdMenu_dispatchRegions(me, id);
}

// The root itself has no transitions: an event no region took stays not taken.
int LcdMenu_dispatchRegions(LcdMenu* me, int16_t id) { return controller::dispatchRegions(me, id, REGIONS); }

// A part not linked to the menu finds it in no state.
bool LcdMenu_isInRoot(const LcdMenu* me) { return me && me->rootState_subState == LcdMenu_Root; }
bool LcdMenu_isInNoCallButtons(const LcdMenu* me) {
    return me && me->CallButtonRegion_subState == LcdMenu_NoCallButtons;
}
bool LcdMenu_isInOperatingDisplay(const LcdMenu* me) {
    return me && me->DisplayRegion_subState == LcdMenu_OperatingDisplay;
}
bool LcdMenu_isInDisplayLightOn(const LcdMenu* me) {
    return me && me->BacklightRegion_subState == LcdMenu_DisplayLightOn;
}
bool LcdMenu_isInOperatingScreen(const LcdMenu* me) {
    return me && me->operatingRegionA_subState == LcdMenu_OperatingScreen;
}
bool LcdMenu_isInLearnFloors(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LcdMenu_LearnFloorsWord] == LcdMenu_LearnFloorsRunning;
}
bool LcdMenu_isInUcmTestDelay(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LcdMenu_UcmTestWord] == LcdMenu_UcmTestDelay;
}
bool LcdMenu_isInUcmTesting(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LcdMenu_UcmTestWord] == LcdMenu_UcmTesting;
}
bool LcdMenu_isInFinalLimitTestReady(const LcdMenu* me) {
    return me && me->MenuPageRegion_pageWords[LcdMenu_FinalLimitTestWord] == LcdMenu_FinalLimitTestReady;
}
