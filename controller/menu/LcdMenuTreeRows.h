// Inside LcdMenu: the rows of the menu tree (LcdMenuTree.def) and of the save states as MenuPageRegion reads
// them, and the lookups of a state in them. The links between the rows are checked in LcdMenuTreeLinks.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/menu/LcdMenuProcedure.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/LcdMenuStates.h"

namespace lcdmenu {

// PROCEDURE: a page whose steps after the show sub-state are its own (LcdMenuProcedure.h).
enum class PageKind : uint8_t { SUB_STATES, RUN_STATE, STORE, LOG_IN, PROCEDURE };

struct TopMenu {
    int32_t state;
    const char* word;
    const char* number;
    int32_t upOut, upIn, downOut, downIn;  // for a user logged out and logged in
    int32_t firstPage;
    int32_t pagesEsc;
};

struct Page {
    int32_t state;
    PageKind kind;
    int32_t menu;
    const char* number;
    const char* title;
    int32_t upOut, upIn, downOut, downIn;  // for a user at level 1 and at level 2 or more; 0 ignored
    int32_t show;
    int32_t run;
    LcdMenuOperation op;
    int16_t refreshTimeout;
    uint32_t refreshMs;
    LcdMenuPageWord word;
};

struct SaveState {
    int32_t state;
    int32_t question;
    int32_t saving;
    int16_t savingTimeout;
    int32_t topMenu;
    LcdMenuPageWord word;
};

inline constexpr TopMenu TOP_MENUS[] = {
#define TOP_MENU(name, state, word, number, upOut, upIn, downOut, downIn, firstPage, pagesEsc) \
    {state, word, number, upOut, upIn, downOut, downIn, firstPage, pagesEsc},
#include "controller/menu/LcdMenuTree.def"
};

inline constexpr Page PAGES[] = {
#define PAGE(name, state, kind, menu, number, title, upOut, upIn, downOut, downIn, show, run, op, refreshTimeout,     \
             refreshMs)                                                                                               \
    {state,          PageKind::kind, LcdMenu_##menu,      number, title, upOut, upIn, downOut, downIn, show, run, op, \
     refreshTimeout, refreshMs,      LcdMenu_##name##Word},
#include "controller/menu/LcdMenuTree.def"
};

inline constexpr SaveState SAVE_STATES[] = {
    {LcdMenu_SaveShow, LcdMenu_SaveShowQuestion, LcdMenu_SaveShowSaving, LcdMenu_SAVE_SHOW_TIMEOUT, LcdMenu_ShowMenu,
     LcdMenu_SaveShowWord},
    {LcdMenu_SaveCommissioning, LcdMenu_SaveCommissioningQuestion, LcdMenu_SaveCommissioningSaving,
     LcdMenu_SAVE_COMMISSIONING_TIMEOUT, LcdMenu_CommissioningMenu, LcdMenu_SaveCommissioningWord},
    {LcdMenu_SaveSettings, LcdMenu_SaveSettingsQuestion, LcdMenu_SaveSettingsSaving, LcdMenu_SAVE_SETTINGS_TIMEOUT,
     LcdMenu_SettingsMenu, LcdMenu_SaveSettingsWord},
    {LcdMenu_SaveAdvanced, LcdMenu_SaveAdvancedQuestion, LcdMenu_SaveAdvancedSaving, LcdMenu_SAVE_ADVANCED_TIMEOUT,
     LcdMenu_AdvancedMenu, LcdMenu_SaveAdvancedWord},
};

// The row of `state` in one of the tables, null for none.
template <class Row, std::size_t N>
constexpr const Row* findRow(const Row (&rows)[N], int32_t state) {
    for (const Row& row : rows) {
        if (row.state == state) return &row;
    }
    return nullptr;
}
constexpr const TopMenu* findTopMenu(int32_t state) { return findRow(TOP_MENUS, state); }
constexpr const Page* findPage(int32_t state) { return findRow(PAGES, state); }
constexpr const SaveState* findSaveState(int32_t state) { return findRow(SAVE_STATES, state); }

}  // namespace lcdmenu
