// Advanced page 6.5 IN/OUT-puts: inside the page's run sub-state, its three sub-pages 6.5.1 Extra, 6.5.2
// Signals and 6.5.3 No of Cabin I/O PCB, each with a heading (show state) and its editor (run state).
#include <cstdint>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuStates.h"

namespace {

struct SubPage {
    int32_t state;
    int32_t show;
    int32_t run;
    const char* number;
    const char* title;  // row 3 of the heading
    LcdMenuOperation op;
};

// NOTE: in ring order: Down goes to the next sub-page, Up to the previous one; OK on page 6.5 opens the first.
constexpr SubPage SUB_PAGES[] = {
    {LcdMenu_IoExtra, LcdMenu_IoExtraShow, LcdMenu_IoExtraRun, "6.5.1", "Extra", LcdMenu_ioAssignEditor},
    {LcdMenu_IoSignals, LcdMenu_IoSignalsShow, LcdMenu_IoSignalsRun, "6.5.2", "Signals", LcdMenu_signalsEditor},
    {LcdMenu_IoCabinBoards, LcdMenu_IoCabinBoardsShow, LcdMenu_IoCabinBoardsRun, "6.5.3", "No of Cabin I/O PCB ",
     LcdMenu_ioBoardCountEditor},
};
constexpr int SUB_PAGE_COUNT = static_cast<int>(std::size(SUB_PAGES));

// The sub-page whose show or run state is active; -1 when none is.
int activeSubPage(const LcdMenu* me) {
    for (int i = 0; i < SUB_PAGE_COUNT; ++i) {
        if (me->ioSubPage_active == SUB_PAGES[i].show || me->ioSubPage_active == SUB_PAGES[i].run) return i;
    }
    return -1;
}

void enterSubPage(LcdMenu* me, int index) {
    const SubPage& page = SUB_PAGES[index];
    me->ioSubPage_active = page.show;
    LcdMenu_writeLine(me, 1, 1, "Advanced%12s", page.number);
    LcdMenu_writeLine(me, 2, 1, "IN/OUT-puts%8s", "");
    LcdMenu_writeLine(me, 3, 1, "%s", page.title);
}

}  // namespace

void LcdMenu_ioPages(LcdMenu* me, uint32_t key) {
    if (!me) return;
    const int index = activeSubPage(me);
    // The run sub-state's entry, and a sub-page state lost: the first sub-page.
    if (key == keyFirstDraw || index < 0) {
        enterSubPage(me, 0);
        return;
    }
    const SubPage& page = SUB_PAGES[index];
    // The editor of a sub-page runs nested: the end of its visit shows the sub-page again.
    if (me->ioSubPage_active == page.run) {
        if (LcdMenu_runNested(me, page.op, key)) enterSubPage(me, index);
        return;
    }
    switch (key) {
        // Down and Up: the next and the previous sub-page
        case keyDown:
            enterSubPage(me, (index + 1) % SUB_PAGE_COUNT);
            break;
        case keyUp:
            enterSubPage(me, (index + SUB_PAGE_COUNT - 1) % SUB_PAGE_COUNT);
            break;
        // OK: the sub-page's editor runs
        case keyOk:
            me->ioSubPage_active = page.run;
            if (LcdMenu_runNested(me, page.op, keyFirstDraw)) enterSubPage(me, index);
            break;
        // ESC: back to page 6.5
        case keyEsc:
            me->ioSubPage_active = 0;
            LcdMenu_editDone(me);
            break;
        default:
            break;
    }
}
