// The LcdMenu object: its construction, its seven orthogonal regions and the state tests other parts use.
#include "controller/menu/LcdMenu.h"

#include <algorithm>
#include <iterator>

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/FunctionNames.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(LcdMenu, LCDMENU_LINKS)

uint8_t valuesValid;

namespace {

// State numbers, one space for the whole object.
constexpr int32_t ROOT_STATE = 1;

enum KeyRepeatState : int32_t {
    KEY_REPEAT_WAITING = 3,
    KEY_REPEAT_IDLE = 4,
    KEY_REPEAT_REPEATING = 5,
};
enum CallButtonState : int32_t {
    CALL_BUTTONS_ON = 7,
    CALL_BUTTONS_OFF = 8,
};
enum DisplayState : int32_t {
    DISPLAY_WELCOME = 10,
    DISPLAY_VALUES_INITIALIZED = 11,
    DISPLAY_OPERATING = 12,
    DISPLAY_START_CHOICE = 38,
};
constexpr int32_t OPERATING_SCREEN = 14;  // inside the operating display, region A
enum TravelKeyState : int32_t {
    TRAVEL_KEY_DOWN_HELD = 40,
    TRAVEL_KEY_IDLE = 41,
    TRAVEL_KEY_UP_HELD = 42,
};
enum IdlePrintState : int32_t {
    IDLE_PRINT_RUNNING = 44,
    IDLE_PRINT_WRITTEN = 45,
};
enum BacklightState : int32_t {
    LIGHT_ON = 47,
    LIGHT_OFF = 48,
};
enum MenuPageState : int32_t {
    MENU_START = 180,
};
// Sub-states of pages that other parts test.
constexpr int32_t UCM_TEST_DELAY = 54;
constexpr int32_t UCM_TESTING = 55;
constexpr int32_t LEARN_FLOORS_RUNNING = 160;
constexpr int32_t FINAL_LIMIT_TEST_READY = 193;

constexpr uint32_t REPEAT_FIRST_DELAY_MS = 700;

// Entry of a state that is a leaf of its region: the state word and the leaf word.
void enterLeaf(int32_t& stateWord, int32_t& leafWord, int32_t state) {
    stateWord = state;
    leafWord = state;
}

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

// --- BacklightRegion ---
void enterBacklightRegion(LcdMenu* me) { enterLeaf(me->BacklightRegion_subState, me->BacklightRegion_active, LIGHT_ON); }
int dispatchBacklightRegion(LcdMenu* me, int16_t) {
    switch (static_cast<BacklightState>(me->BacklightRegion_subState)) {
        // light on: no transition yet
        case LIGHT_ON:
        // light off: no transition yet
        case LIGHT_OFF:
            break;
    }
    return 0;
}

// --- IdlePrintRegion ---
void enterIdlePrintRegion(LcdMenu* me) {
    enterLeaf(me->IdlePrintRegion_subState, me->IdlePrintRegion_active, IDLE_PRINT_WRITTEN);
}
int dispatchIdlePrintRegion(LcdMenu* me, int16_t) {
    switch (static_cast<IdlePrintState>(me->IdlePrintRegion_active)) {
        // printout running: no transition yet
        case IDLE_PRINT_RUNNING:
        // idle print written: no transition yet
        case IDLE_PRINT_WRITTEN:
            break;
    }
    return 0;
}

// --- TravelKeyRegion ---
void enterTravelKeyRegion(LcdMenu* me) {
    enterLeaf(me->TravelKeyRegion_subState, me->TravelKeyRegion_active, TRAVEL_KEY_IDLE);
}
int dispatchTravelKeyRegion(LcdMenu* me, int16_t) {
    switch (static_cast<TravelKeyState>(me->TravelKeyRegion_active)) {
        // down key held: no transition yet
        case TRAVEL_KEY_DOWN_HELD:
        // idle: no transition yet
        case TRAVEL_KEY_IDLE:
        // up key held: no transition yet
        case TRAVEL_KEY_UP_HELD:
            break;
    }
    return 0;
}

// --- DisplayRegion ---
void enterDisplayState(LcdMenu* me, DisplayState state) {
    enterLeaf(me->DisplayRegion_subState, me->DisplayRegion_active, state);
    if (state == DISPLAY_START_CHOICE) RiCReactive_incNullConfigs(&me->ric_reactive);
}
void enterDisplayRegion(LcdMenu* me) {
    me->clockOffset = 0;
    enterDisplayState(me, DISPLAY_START_CHOICE);
}
int dispatchDisplayRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<DisplayState>(me->DisplayRegion_active)) {
        // start choice, triggerless: welcome screen when the values are valid, else "Values Initialized"
        case DISPLAY_START_CHOICE:
            if (id != RiC_NULL_EVENT_ID) break;
            RiCReactive_decNullConfigs(&me->ric_reactive);
            enterDisplayState(me, valuesValid == 1 ? DISPLAY_WELCOME : DISPLAY_VALUES_INITIALIZED);
            return 1;
        // welcome screen: its transitions come with the operating screens
        case DISPLAY_WELCOME:
        // values initialized: no transitions
        case DISPLAY_VALUES_INITIALIZED:
        // operating display: its regions come with the operating screens
        case DISPLAY_OPERATING:
            break;
    }
    return 0;
}

// --- CallButtonRegion ---
void enterCallButtonRegion(LcdMenu* me) {
    enterLeaf(me->CallButtonRegion_subState, me->CallButtonRegion_active, CALL_BUTTONS_ON);
}
int dispatchCallButtonRegion(LcdMenu* me, int16_t) {
    switch (static_cast<CallButtonState>(me->CallButtonRegion_active)) {
        // call buttons on: no transition yet
        case CALL_BUTTONS_ON:
        // call buttons off: no transition yet
        case CALL_BUTTONS_OFF:
            break;
    }
    return 0;
}

// --- KeyRepeatRegion ---
void enterKeyRepeatRegion(LcdMenu* me) {
    enterLeaf(me->KeyRepeatRegion_subState, me->KeyRepeatRegion_active, KEY_REPEAT_IDLE);
    me->repeatKey = 0;
    me->repeatDelay = REPEAT_FIRST_DELAY_MS;
}
int dispatchKeyRepeatRegion(LcdMenu* me, int16_t) {
    switch (static_cast<KeyRepeatState>(me->KeyRepeatRegion_active)) {
        // waiting for the repeat: no transition yet
        case KEY_REPEAT_WAITING:
        // idle: no transition yet
        case KEY_REPEAT_IDLE:
        // repeating: no transition yet
        case KEY_REPEAT_REPEATING:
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
