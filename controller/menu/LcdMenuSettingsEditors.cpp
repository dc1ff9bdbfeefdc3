// The helpers of the Settings editors: the floor table as the questions read it, and item headings.
#include "controller/menu/LcdMenuSettingsEditors.h"

#include <cstring>

namespace lcdmenu {

bool runWithHeadings(LcdMenu* me, LcdMenuOperation runItems, const EditorState& state, const ItemHeading* headings,
                     size_t count, uint32_t key) {
    const bool navigating = state.editMode == 0;
    if (LcdMenu_runNested(me, runItems, key)) {
        LcdMenu_editDone(me);
        return true;
    }
    if (!navigating || state.editMode != 0) return false;
    for (size_t i = 0; i < count; ++i) {
        const ItemHeading& h = headings[i];
        if (h.code != state.item) continue;
        LcdMenu_writeLine(me, 1, 1, "%s%*s", h.word, LCD_COLUMNS - static_cast<int>(std::strlen(h.word)), h.number);
        LcdMenu_writeLine(me, 2, 1, "%s", h.subMenu);
        LcdMenu_writeLine(me, 3, 1, "%s", h.title);
        break;
    }
    return false;
}

}  // namespace lcdmenu
