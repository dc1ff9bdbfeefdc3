// MenuPageRegion of LcdMenu: the service menu's start, the no-menu state, the six top menus, the page pattern
// every page of the tree follows, the four save states and page 2.6 Store. The tree itself is the table
// LcdMenuTree.def; the log-in page 3.1 is in LcdMenuLogIn.cpp.
#include <cstring>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/menu/LcdMenuTreeRows.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace lcdmenu {
namespace {

constexpr uint32_t MENU_START_MS = 3000;
constexpr uint32_t SAVING_RETRY_MS = 1000;
constexpr uint32_t LOGGED_OUT = 1;
constexpr uint32_t SERVICE_LEVEL = 2;
constexpr uint8_t START_DEBUG_LEVEL = 1;
constexpr uint8_t DRIVE_PRINTOUT_ON = 0;
constexpr uint8_t DATA_CHANGED_SAVE_DECLINED = 2;
constexpr int8_t SAVE_TRACE_LEVEL = 1;

// The run sub-state of a page beyond the pattern (LcdMenuPageRuns.def).
struct PageRun {
    int32_t page;
    bool suspendsStatus;
    bool clearsRows;
    bool keepsLit;
    int16_t redrawEvent;
    void (*exit)(LcdMenu* me);
};

// NOTE: every heading fits one display row: the menu word with the number at its right end, and the title.
#define TOP_MENU(name, state, word, number, upOut, upIn, downOut, downIn, firstPage, pagesEsc) \
    static_assert(sizeof(word) + sizeof(number) - 2 <= LCD_COLUMNS, "menu word of " #name " too wide");
#define PAGE(name, state, kind, menu, number, title, upOut, upIn, downOut, downIn, show, run, op, refreshTimeout, \
             refreshMs)                                                                                           \
    static_assert(sizeof(title) - 1 <= LCD_COLUMNS, "title of page " #name " too wide");
#include "controller/menu/LcdMenuTree.def"

constexpr PageRun PAGE_RUNS[] = {
#define PAGE_RUN(name, suspendsStatus, clearsRows, keepsLit, redrawEvent, exit) \
    {LcdMenu_##name, suspendsStatus, clearsRows, keepsLit, redrawEvent, exit},
#include "controller/menu/LcdMenuPageRuns.def"
};

// The page whose top-level run state is `state` (pages 4.1 and 4.2).
const Page* findRunStatePage(int32_t state) {
    for (const Page& page : PAGES) {
        if (page.kind == PageKind::RUN_STATE && page.run == state) return &page;
    }
    return nullptr;
}
// What the run of `page` does beyond the pattern; the pattern alone for a page without a row.
PageRun findPageRun(const Page& page) {
    for (const PageRun& run : PAGE_RUNS) {
        if (run.page == page.state) return run;
    }
    return PageRun{page.state, false, false, false, 0, nullptr};
}

int32_t& pageWord(LcdMenu* me, LcdMenuPageWord word) { return me->MenuPageRegion_pageWords[word]; }
// Entering a sub-state of a composite page or save state: its sub-word and the region's leaf word.
void enterSubState(LcdMenu* me, LcdMenuPageWord word, int32_t state) {
    controller::enterState(pageWord(me, word), me->MenuPageRegion_active, state);
}

// A top menu counts every level but 1 as logged in.
int32_t topMenuSibling(const LcdMenu* me, int32_t out, int32_t in) { return me->userLevel == LOGGED_OUT ? out : in; }
// A page's gated key distinguishes level 1, level 2 or more, and level 0 (the key is ignored).
int32_t pageSibling(const LcdMenu* me, int32_t out, int32_t in) {
    if (out == in) return out;
    if (me->userLevel == 0) return 0;
    return me->userLevel == LOGGED_OUT ? out : in;
}

// --- headings ---
void drawMenuWord(LcdMenu* me, const TopMenu& top, const char* number) {
    LcdMenu_writeLine(me, 1, 1, "%s%*s", top.word, LCD_COLUMNS - static_cast<int>(std::strlen(top.word)), number);
}
void drawTopMenu(LcdMenu* me, const TopMenu& top) {
    drawMenuWord(me, top, top.number);
    LcdMenu_writeLine(me, 2, 1, "%s", "");
    LcdMenu_writeLine(me, 3, 1, "%s", "");
}
void drawPageHeading(LcdMenu* me, const Page& page) {
    if (const TopMenu* top = findTopMenu(page.menu)) drawMenuWord(me, *top, page.number);
    LcdMenu_writeLine(me, 2, 1, "%s", page.title);
    LcdMenu_writeLine(me, 3, 1, "%s", "");
}

// --- the menu start 180 ---
void LcdMenu_enterMenuStart(LcdMenu* me) {
    if (GuiGetInput(IN_KEY_UP) == 1) {
        me->userLevel = SERVICE_LEVEL;
        me->debugLevel = START_DEBUG_LEVEL;
        PlatformSetDrivePrintout(DRIVE_PRINTOUT_ON);
    }
    me->debugLevel = START_DEBUG_LEVEL;
    controller::scheduleTimeout(me, MENU_START_MS, LcdMenu_MENU_START_TIMEOUT);
}
void LcdMenu_exitMenuStart(LcdMenu* me) {
    controller::cancelTimeout(me, LcdMenu_MENU_START_TIMEOUT);
    me->spdispupCopy = storeParam.spdispup;
    me->spdispdwCopy = storeParam.spdispdw;
}

// --- the save states ---
void LcdMenu_askSave(LcdMenu* me) {
    if (me->driveParamsChanged == 0 && me->paramsChanged == 0) {
        LcdMenu_editDone(me);
        return;
    }
    LcdMenu_writeLine(me, 1, 1, "%s", TXT_SAVE_QUESTION);
    LcdMenu_writeLine(me, 2, 1, "%s", "");
    LcdMenu_writeText(me, 3, 1, TXT_YES_NO);
}
void LcdMenu_declineSave(LcdMenu* me) {
    Supervision_setDataChanged(me->itsSupervision, DATA_CHANGED_SAVE_DECLINED);
    LcdMenu_editDone(me);
}
void drawSaving(LcdMenu* me) {
    LcdMenu_writeText(me, 1, 1, TXT_BLANK_LINE);
    LcdMenu_writeLine(me, 2, 1, "%s", TXT_SAVING);
    LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
}
void LcdMenu_saveAndWait(LcdMenu* me, const SaveState& save) {
    drawSaving(me);
    LcdMenu_saveParameters(me);
    controller::scheduleTimeout(me, SAVING_RETRY_MS, save.savingTimeout);
}
void enterSaveStep(LcdMenu* me, const SaveState& save, int32_t step) {
    enterSubState(me, save.word, step);
    if (step == save.question) {
        LcdMenu_askSave(me);
    } else {
        LcdMenu_saveAndWait(me, save);
    }
}
void exitSaveStep(LcdMenu* me, const SaveState& save) {
    if (pageWord(me, save.word) == save.saving) controller::cancelTimeout(me, save.savingTimeout);
    pageWord(me, save.word) = 0;
}

// --- page 2.6 Store ---
void LcdMenu_storeNow(LcdMenu* me) {
    drawSaving(me);
    if (actualError == ERR_NONE) actualError = ERR_SP;
    me->driveParamsChanged = 0;
    me->paramsChanged = 0;
    PlatformSaveDriveParams();
    LcdMenu_trace(me, "Save Drive", SAVE_TRACE_LEVEL);
    LcdMenu_trace(me, "Save Params", SAVE_TRACE_LEVEL);
    if (actualError == ERR_SP) actualError = ERR_NONE;
}
void enterStoreStep(LcdMenu* me, const Page& page, LcdMenuStoreState step) {
    enterSubState(me, page.word, step);
    switch (step) {
        // question: asked whether or not anything was changed
        case LcdMenu_StoreQuestion:
            LcdMenu_writeLine(me, 1, 1, "Commands%12s", "2.6.1");
            LcdMenu_writeLine(me, 2, 1, "%s", TXT_SAVE_QUESTION);
            LcdMenu_writeText(me, 3, 1, TXT_YES_NO);
            break;
        // saving: at once, then back to the page
        case LcdMenu_StoreSaving:
            LcdMenu_storeNow(me);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
        // show: no entry action
        case LcdMenu_StoreShow:
            break;
    }
}

// --- the run sub-state of a page ---
void enterRun(LcdMenu* me, const Page& page) {
    if (page.kind == PageKind::RUN_STATE) {
        controller::enterState(me->MenuPageRegion_subState, me->MenuPageRegion_active, page.run);
    } else {
        enterSubState(me, page.word, page.run);
    }
    page.op(me, keyFirstDraw);
    if (findPageRun(page).keepsLit) LcdMenu_keepDisplayLit(me);
    if (page.refreshMs > 0) controller::scheduleTimeout(me, page.refreshMs, page.refreshTimeout);
}
// The run begins from the page's heading.
void beginRun(LcdMenu* me, const Page& page) {
    const PageRun run = findPageRun(page);
    if (run.clearsRows) {
        LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
        LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
    }
    if (run.suspendsStatus) controller::send(me, evSuspendStatus_create());
    pageWord(me, page.word) = 0;
    enterRun(me, page);
}
// The operation has finished: back to the page's heading.
int endRun(LcdMenu* me, const Page& page) {
    if (findPageRun(page).suspendsStatus) controller::send(me, evResumeStatus_create());
    return menuTransition(me, page.state);
}
void exitRun(LcdMenu* me, const Page& page) {
    if (page.refreshMs > 0) controller::cancelTimeout(me, page.refreshTimeout);
    if (const auto exit = findPageRun(page).exit) exit(me);
}

// --- entry and exit of the region's states ---
void enterPage(LcdMenu* me, const Page& page) {
    const PageProcedure* procedure = findPageProcedure(page.state);
    if (page.kind == PageKind::RUN_STATE) {
        controller::enterState(me->MenuPageRegion_subState, me->MenuPageRegion_active, page.state);
        drawPageHeading(me, page);
    } else {
        me->MenuPageRegion_subState = page.state;
        drawPageHeading(me, page);
        enterSubState(me, page.word, page.show);
    }
    if (procedure && procedure->heading) procedure->heading(me);
}

// No menu: the operating display shows its screen again.
void LcdMenu_enterNoMenu(LcdMenu* me) {
    controller::enterState(me->MenuPageRegion_subState, me->MenuPageRegion_active, LcdMenu_NoMenu);
    controller::send(me, evMenuNotice26826_create());
}

void enterMenuState(LcdMenu* me, int32_t state) {
    const MenuState named = menuStateOf(state);
    switch (named) {
        // menu start: the level of a held Up key, three seconds to the no-menu state
        case MenuState::MenuStart:
            controller::enterState(me->MenuPageRegion_subState, me->MenuPageRegion_active, state);
            LcdMenu_enterMenuStart(me);
            return;
        case MenuState::NoMenu:
            LcdMenu_enterNoMenu(me);
            return;
        // the log-in page and its waits
        case MenuState::LogInPage:
        case MenuState::LogInAccepted:
        case MenuState::LogInRefused:
            enterLogInState(me, named);
            return;
        // a row of the tree or a save state
        case MenuState::TableRow:
            break;
    }
    if (const TopMenu* top = findTopMenu(state)) {
        controller::enterState(me->MenuPageRegion_subState, me->MenuPageRegion_active, state);
        drawTopMenu(me, *top);
    } else if (const Page* page = findPage(state)) {
        enterPage(me, *page);
    } else if (const Page* owner = findRunStatePage(state)) {
        enterRun(me, *owner);
    } else if (const SaveState* save = findSaveState(state)) {
        me->MenuPageRegion_subState = state;
        enterSaveStep(me, *save, save->question);
    } else {
        LcdMenu_trace(me, "menu: no state %d, menu closed", 1, state);
        enterMenuState(me, LcdMenu_NoMenu);
    }
}

// Exits the active page of the menu region by its state word.
void LcdMenu_exitMenuPages(LcdMenu* me) {
    const int32_t state = me->MenuPageRegion_subState;
    switch (menuState(me)) {
        // menu start: its timeout; the drive editor takes its working values
        case MenuState::MenuStart:
            LcdMenu_exitMenuStart(me);
            break;
        // no menu: no exit action
        case MenuState::NoMenu:
            break;
        // the log-in page and its waits
        case MenuState::LogInPage:
        case MenuState::LogInAccepted:
        case MenuState::LogInRefused:
            exitLogInState(me);
            break;
        // a row of the tree or a save state
        case MenuState::TableRow:
            if (const Page* page = findPage(state)) {
                if (page->kind == PageKind::SUB_STATES && pageWord(me, page->word) == page->run) exitRun(me, *page);
                if (page->kind == PageKind::PROCEDURE && pageWord(me, page->word) != page->show) {
                    if (const PageProcedure* procedure = findPageProcedure(page->state)) procedure->exit(me);
                }
                if (page->kind == PageKind::STORE && pageWord(me, page->word) == LcdMenu_StoreSaving) {
                    RiCReactive_decNullConfigs(&me->ric_reactive);
                }
                pageWord(me, page->word) = 0;
            } else if (const Page* owner = findRunStatePage(state)) {
                exitRun(me, *owner);
            } else if (const SaveState* save = findSaveState(state)) {
                exitSaveStep(me, *save);
            }
            break;
    }
    controller::enterState(me->MenuPageRegion_subState, me->MenuPageRegion_active, 0);
}

// --- dispatch ---
int dispatchMenuStart(LcdMenu* me, int16_t id) {
    if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_MenuStart);
    if (!controller::isTimeout(me, id, LcdMenu_MENU_START_TIMEOUT)) return 0;
    // Without valid values the menu stays closed.
    if (valuesValid != 1) return 1;
    return menuTransition(me, LcdMenu_NoMenu);
}

int dispatchNoMenu(LcdMenu* me, int16_t id) {
    if (id != evKeyOk_id) return 0;
    if (!LcdMenu_isInOperatingDisplay(me) || me->errorDetailView != 0) return 0;
    return menuTransition(me, LcdMenu_ShowMenu);
}

int dispatchTopMenu(LcdMenu* me, const TopMenu& top, int16_t id) {
    if (id == evKeyUp_id) return menuTransition(me, topMenuSibling(me, top.upOut, top.upIn));
    if (id == evKeyDown_id) return menuTransition(me, topMenuSibling(me, top.downOut, top.downIn));
    if (id == evKeyOk_id) return menuTransition(me, top.firstPage);
    if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_NoMenu);
    return 0;
}

// The keys of a page's heading: OK runs the page, Up and Down go to the siblings, ESC to the parent.
int dispatchPageHeading(LcdMenu* me, const Page& page, int16_t id) {
    if (id == evKeyUp_id) return menuTransition(me, pageSibling(me, page.upOut, page.upIn));
    if (id == evKeyDown_id) return menuTransition(me, pageSibling(me, page.downOut, page.downIn));
    if (id == evKeyEsc_id) {
        const TopMenu* top = findTopMenu(page.menu);
        return top ? menuTransition(me, top->pagesEsc) : 0;
    }
    if (id != evKeyOk_id) return 0;
    if (page.kind == PageKind::RUN_STATE) return menuTransition(me, page.run);
    if (page.kind == PageKind::PROCEDURE) {
        const PageProcedure* procedure = findPageProcedure(page.state);
        if (!procedure || !procedure->start) return 0;
        procedure->start(me);
        return 1;
    }
    beginRun(me, page);
    return 1;
}

// The run sub-state: the four keys go to the operation; its end or its refresh re-enter.
int dispatchRun(LcdMenu* me, const Page& page, int16_t id) {
    if (const uint32_t key = menuKeyCode(id)) {
        page.op(me, key);
        return 1;
    }
    if (id == evMenuEditDone_id) return endRun(me, page);
    const int16_t redrawEvent = findPageRun(page).redrawEvent;
    if ((redrawEvent != 0 && id == redrawEvent) ||
        (page.refreshMs > 0 && controller::isTimeout(me, id, page.refreshTimeout))) {
        exitRun(me, page);
        enterRun(me, page);
        return 1;
    }
    return 0;
}

int dispatchStore(LcdMenu* me, const Page& page, int16_t id) {
    switch (stepOf<LcdMenu_StoreWord>(me)) {
        // show: the page's heading keys; OK asks the question
        case LcdMenu_StoreShow:
            if (id != evKeyOk_id) return dispatchPageHeading(me, page, id);
            enterStoreStep(me, page, LcdMenu_StoreQuestion);
            return 1;
        // question: Yes saves, No returns to the page, ESC is consumed
        case LcdMenu_StoreQuestion:
            if (id == evKeyDown_id) {
                enterStoreStep(me, page, LcdMenu_StoreSaving);
                return 1;
            }
            if (id == evKeyUp_id) return menuTransition(me, page.state);
            return id == evKeyEsc_id ? 1 : 0;
        // saving: back to the page at once
        case LcdMenu_StoreSaving:
            return id == RiC_NULL_EVENT_ID ? menuTransition(me, page.state) : 0;
    }
    return 0;
}

int dispatchPage(LcdMenu* me, const Page& page, int16_t id) {
    if (page.kind == PageKind::STORE) return dispatchStore(me, page, id);
    if (page.kind == PageKind::RUN_STATE) return dispatchPageHeading(me, page, id);
    if (page.kind == PageKind::PROCEDURE && pageWord(me, page.word) != page.show) {
        const PageProcedure* procedure = findPageProcedure(page.state);
        if (procedure && procedure->dispatch && procedure->dispatch(me, id) != 0) return 1;
        // OK belongs to the show sub-state; the page itself takes Up, Down and ESC.
        return id == evKeyOk_id ? 0 : dispatchPageHeading(me, page, id);
    }
    if (pageWord(me, page.word) == page.run) return dispatchRun(me, page, id);
    return dispatchPageHeading(me, page, id);
}

int dispatchSaveState(LcdMenu* me, const SaveState& save, int16_t id) {
    if (id == evMenuEditDone_id) return menuTransition(me, save.topMenu);
    const int32_t step = pageWord(me, save.word);
    if (step == save.question) {
        // Yes (Down) saves, No (Up) keeps the flags; ESC and OK are ignored.
        if (id == evKeyDown_id) {
            exitSaveStep(me, save);
            enterSaveStep(me, save, save.saving);
            return 1;
        }
        if (id != evKeyUp_id) return 0;
        exitSaveStep(me, save);
        LcdMenu_declineSave(me);
        return menuTransition(me, save.state);
    }
    if (step == save.saving && controller::isTimeout(me, id, save.savingTimeout)) {
        exitSaveStep(me, save);
        enterSaveStep(me, save, save.saving);
        return 1;
    }
    return 0;
}

}  // namespace

bool isInLitScreen(const LcdMenu* me) {
    const int32_t state = me->MenuPageRegion_subState;
    if (const Page* page = findPage(state)) {
        return page->kind == PageKind::SUB_STATES && me->MenuPageRegion_pageWords[page->word] == page->run &&
               findPageRun(*page).keepsLit;
    }
    const Page* owner = findRunStatePage(state);
    return owner && findPageRun(*owner).keepsLit;
}

int menuTransition(LcdMenu* me, int32_t target) {
    if (target == 0) return 0;
    LcdMenu_exitMenuPages(me);
    enterMenuState(me, target);
    return 1;
}

void enterMenuPageRegion(LcdMenu* me) { enterMenuState(me, LcdMenu_MenuStart); }

int dispatchMenuPageRegion(LcdMenu* me, int16_t id) {
    const int32_t state = me->MenuPageRegion_subState;
    switch (menuState(me)) {
        // menu start: ESC starts it again, its three seconds open the no-menu state
        case MenuState::MenuStart:
            return dispatchMenuStart(me, id);
        // no menu: OK on the operating screen opens the Show menu
        case MenuState::NoMenu:
            return dispatchNoMenu(me, id);
        // the log-in page and its waits
        case MenuState::LogInPage:
        case MenuState::LogInAccepted:
        case MenuState::LogInRefused:
            return dispatchLogIn(me, id);
        // a row of the tree or a save state
        case MenuState::TableRow:
            break;
    }
    if (const TopMenu* top = findTopMenu(state)) return dispatchTopMenu(me, *top, id);
    if (const Page* page = findPage(state)) return dispatchPage(me, *page, id);
    if (const Page* owner = findRunStatePage(state)) return dispatchRun(me, *owner, id);
    if (const SaveState* save = findSaveState(state)) return dispatchSaveState(me, *save, id);
    // An event no state of the region takes is left to the other regions.
    return 0;
}

}  // namespace lcdmenu
