// Inside LcdMenu: the state numbers of its statechart, its timeout numbers, and the entry and dispatch
// functions of the regions that live in their own sources.
#pragma once

#include <cstdint>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/system/events/Events.h"

// The numbered states, one space for the whole object with the menu tree (the root is the table's state 1),
// one enum a region, and the timeouts, from LcdMenuStatechart.def (see StatechartStates.h); the first enum is
// LcdMenuNoState, since the table's region Root takes LcdMenuRootState. A PAGE_REGION or STEPS row opens its
// enum as a REGION row does. LcdMenuStateNumbers.cpp checks the numbers against the tree's.
#define STATECHART_FIRST_ENUM NoState
#define STATECHART_ROOT_UNNUMBERED
#define STATECHART_NO_TIMEOUT_NAME
#define STATECHART_DELAYS_AS_WRITTEN
#define STATECHART_CLASS LcdMenu
#define STATECHART_TABLE "controller/menu/LcdMenuStatechart.def"
#include "controller/system/StatechartStates.h"

// The top menus and the pages of the menu tree (LcdMenuTree.def): top-level states of MenuPageRegion.
enum LcdMenuTreeState : int32_t {
#define TOP_MENU(name, state, ...) LcdMenu_##name = state,
#define PAGE(name, state, ...) LcdMenu_##name = state,
#include "controller/menu/LcdMenuTree.def"
};

// The sub-word slots of MenuPageRegion_pageWords: one per page of the tree, then one per save state.
enum LcdMenuPageWord : int {
#define PAGE(name, state, kind, menu, number, title, upOut, upIn, downOut, downIn, show, run, op, refreshTimeout, \
             refreshMs)                                                                                           \
    LcdMenu_##name##Word,
#include "controller/menu/LcdMenuTree.def"
    LcdMenu_SaveShowWord,
    LcdMenu_SaveCommissioningWord,
    LcdMenu_SaveSettingsWord,
    LcdMenu_SaveAdvancedWord,
    // Commands and commissioning procedures: the words of their composite steps.
    LcdMenu_LearnHydraulicsStepWord,  // inside 142 of page 4.3
    LcdMenu_LearnHydrUpWord,          // inside 147
    LcdMenu_LearnHydrDownWord,        // inside 152
    LcdMenu_LearnFloorsStepWord,      // inside 160 of page 4.4
    LcdMenu_LearnFloorsEndCheckWord,  // region of 161: the end checks
    LcdMenu_LearnFloorsDisplayWord,   // region of 161: the travel display
    LcdMenu_UcmTestingWord,           // inside 55 of page 4.8
    LcdMenu_PAGE_WORD_COUNT,
};
static_assert(LcdMenu_PAGE_WORD_COUNT <= LCDMENU_PAGE_WORDS, "every composite page needs a sub-word");

namespace lcdmenu {

// The top-level states of MenuPageRegion that its switches name: the menu's start, no menu, and the log-in
// page with its two waits. Every other state is a row of the tree or a save state, found in their tables.
#define LCDMENU_NAMED_MENU_STATES(STATE) \
    STATE(MenuStart) STATE(NoMenu) STATE(LogInPage) STATE(LogInAccepted) STATE(LogInRefused)
enum class MenuState : int32_t {
    TableRow = 0,  // a top menu, a page or its run state, a save state; also the word of no active state
#define LCDMENU_MENU_STATE(name) name = LcdMenu_##name,
    LCDMENU_NAMED_MENU_STATES(LCDMENU_MENU_STATE)
#undef LCDMENU_MENU_STATE
};
// A state number of the region as its switches see it; a switch over it without `default:` names a forgotten
// state. menuState reads the region's word so.
constexpr MenuState menuStateOf(int32_t state) {
#define LCDMENU_MENU_STATE(name) \
    if (state == LcdMenu_##name) return MenuState::name;
    LCDMENU_NAMED_MENU_STATES(LCDMENU_MENU_STATE)
#undef LCDMENU_MENU_STATE
    return MenuState::TableRow;
}
inline MenuState menuState(const LcdMenu* me) { return menuStateOf(me->MenuPageRegion_subState); }

// A transition inside one region: the exit of its active state, then the entry of the target; taken.
template <class State>
int transition(LcdMenu* me, void (*exit)(LcdMenu*), void (*enter)(LcdMenu*, State), State target) {
    exit(me);
    enter(me, target);
    return 1;
}

constexpr uint32_t INSP_MODE_LEARN_HYDRAULICS = 2;  // the highest mode of a commissioning travel
constexpr int32_t LOW_TOP_HOOK_QUERY = 65;  // IoInterface_lowTopPitHook (65, 0): a terminal carries "Reset Low Top"
// Starts the reset of the low-top or low-pit block in actualError; false while a "Reset Low Top" terminal
// is assigned (only that key resets it then).
bool resetLowTopOrPitBlock(LcdMenu* me);

// The flagged error of `group` (0 or 1) that Supervision gives next, without taking it: a flagged error is
// taken, and the next one comes in turn, only when a screen shows it.
ErrorNumber peekFlaggedError(const LcdMenu* me, uint32_t group);

// Row 2, column 20 of the operating screen: "*" while a changed parameter is not saved, else a blank.
void LcdMenu_showUnsavedMark(LcdMenu* me);

// Output 293, the display light; a menu not linked to IoInterface has none.
void setDisplayLight(LcdMenu* me, int32_t on);

// The key handling regions (LcdMenuKeys.cpp).
void enterBacklightRegion(LcdMenu* me);
int dispatchBacklightRegion(LcdMenu* me, int16_t id);
void enterIdlePrintRegion(LcdMenu* me);
int dispatchIdlePrintRegion(LcdMenu* me, int16_t id);
void enterTravelKeyRegion(LcdMenu* me);
int dispatchTravelKeyRegion(LcdMenu* me, int16_t id);
void enterCallButtonRegion(LcdMenu* me);
int dispatchCallButtonRegion(LcdMenu* me, int16_t id);
void enterKeyRepeatRegion(LcdMenu* me);
int dispatchKeyRepeatRegion(LcdMenu* me, int16_t id);

// MenuPageRegion (LcdMenuPages.cpp): the transition between two of its top-level states (a target 0 is
// ignored and not taken), and the log-in page 3.1 with its waits (LcdMenuLogIn.cpp).
void enterMenuPageRegion(LcdMenu* me);
int dispatchMenuPageRegion(LcdMenu* me, int16_t id);
int menuTransition(LcdMenu* me, int32_t target);
// A screen runs whose redraws keep the display light on (keepsLit of LcdMenuPageRuns.def).
bool isInLitScreen(const LcdMenu* me);
void enterLogInState(LcdMenu* me, MenuState state);
void exitLogInState(LcdMenu* me);
int dispatchLogIn(LcdMenu* me, int16_t id);

// The key code a page passes to its operation for a panel key event; 0 for any other event.
inline uint32_t menuKeyCode(int16_t id) {
    if (id == evKeyUp_id) return keyUp;
    if (id == evKeyDown_id) return keyDown;
    if (id == evKeyOk_id) return keyOk;
    if (id == evKeyEsc_id) return keyEsc;
    return 0;
}

// DisplayRegion and region A of the operating display (LcdMenuOperatingScreens.cpp).
void enterDisplayRegion(LcdMenu* me);
int dispatchDisplayRegion(LcdMenu* me, int16_t id);

// Region B of the operating display (LcdMenuStatusLines.cpp).
void enterStatusRegion(LcdMenu* me);
void exitStatusRegion(LcdMenu* me);
int dispatchStatusRegion(LcdMenu* me, int16_t id);

}  // namespace lcdmenu

// The screen operation of page 3.1: 0 the entry goes on, 1 refused or cancelled, 2 accepted.
int editLogIn(LcdMenu* me, uint32_t key);
