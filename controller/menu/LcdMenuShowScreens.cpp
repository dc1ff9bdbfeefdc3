// What the screens of the Show menu share.
#include "controller/menu/LcdMenuShowScreens.h"

#include <cstring>

namespace lcdmenu {

void writeRow(const LcdMenu* me, int32_t row, const char* text) {
    // A text of exactly LCD_COLUMNS characters goes out without formatting; any other length, an
    // empty or longer text included, takes the branch that formats it through "%s".
    if (std::strlen(text) == LCD_COLUMNS) {
        LcdMenu_writeText(me, row, 1, text);
    } else {
        LcdMenu_writeLine(me, row, 1, "%s", text);
    }
}

void writeDateTimeLine(const LcdMenu* me, int32_t row, uint32_t time) {
    char line[LCDMENU_DATE_LINE_SIZE];
    formatDateTimeLine(me, time, line, sizeof line);
    LcdMenu_writeText(me, row, 1, line);
}

}  // namespace lcdmenu
