// Page 6.5 IN/OUT-puts and its three sub-pages: what the sub-pages' editors share with the page.
#pragma once

#include "controller/menu/LcdMenu.h"

// An editor of a sub-page is left: the sub-page's heading again, its show state.
void LcdMenu_leaveIoSubPage(LcdMenu* me);
