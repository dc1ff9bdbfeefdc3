// The fixed display texts of LcdMenu's screens, as TXT_<name>, from LcdMenuTexts.def.
#pragma once

#include "controller/menu/LcdMenu.h"

namespace lcdmenu {

#define LCD_TEXT(name, text)                   \
    inline constexpr char TXT_##name[] = text; \
    static_assert(sizeof(text) - 1 <= LCD_COLUMNS, "display text " #name " is wider than 20 columns");
#include "controller/menu/LcdMenuTexts.def"

}  // namespace lcdmenu
