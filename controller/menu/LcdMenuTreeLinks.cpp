// The compile-time check of the menu tree's links (LcdMenuTree.def): every slip in a link, a menu cell or a
// page number stops the build with a message that names the row.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "controller/menu/LcdMenuTreeRows.h"

namespace lcdmenu {
namespace {

// The tree's links, checked against its rows. A top menu's links lead to top menus, its first page is one of
// its pages and ESC from its pages leads to a top menu or a save state. A page's menu is a top menu; its number
// is that menu's number, a point and a number of its own, and no other page's; its links lead to pages of its
// own menu or are 0 (the key is ignored: the page stays). The top menus form a ring from the Show menu, and the
// pages of each menu one from its first page: Up undoes Down on a ring, Up and Down lead from every row back to
// the ring's start at either level (1, and logged in), and the rings of the two levels together pass every row;
// a logged-in user's ring of pages passes every page of the menu.
// The checks find rows by index: a row's address compared with null is no constant under the sanitizers.
template <class Row, std::size_t N>
constexpr std::size_t indexOf(const Row (&rows)[N], int32_t state) {
    std::size_t index = 0;
    while (index < N && rows[index].state != state) ++index;
    return index;  // N: none
}
template <class Row, std::size_t N>
constexpr bool hasRow(const Row (&rows)[N], int32_t state) {
    return indexOf(rows, state) < N;
}
constexpr bool isTopMenu(int32_t state) { return hasRow(TOP_MENUS, state); }
constexpr bool isPageOf(int32_t state, int32_t menu) {
    const std::size_t page = indexOf(PAGES, state);
    return page < std::size(PAGES) && PAGES[page].menu == menu;
}
constexpr bool isLinkIn(int32_t target, int32_t menu) { return target == 0 || isPageOf(target, menu); }
constexpr bool isNumberUnder(std::string_view number, int32_t menu) {
    const std::size_t top = indexOf(TOP_MENUS, menu);
    if (top == std::size(TOP_MENUS)) return false;
    const std::string_view menuNumber = TOP_MENUS[top].number;
    return number.size() > menuNumber.size() + 1 && number.starts_with(menuNumber) && number[menuNumber.size()] == '.';
}
constexpr int pagesNumbered(std::string_view number) {
    int count = 0;
    for (const Page& page : PAGES) count += number == page.number ? 1 : 0;
    return count;
}
// Where Up or Down leads from the row of `state` at level 1 (`in` false) or logged in; a 0 link stays.
template <class Row, std::size_t N>
constexpr int32_t linkOf(const Row (&rows)[N], int32_t state, bool down, bool in) {
    const std::size_t index = indexOf(rows, state);
    if (index == N) return state;
    const Row& row = rows[index];
    const int32_t target = down ? (in ? row.downIn : row.downOut) : (in ? row.upIn : row.upOut);
    return target == 0 ? state : target;
}
template <class Row, std::size_t N>
constexpr bool upUndoesDown(const Row (&rows)[N], int32_t state, bool in) {
    return linkOf(rows, linkOf(rows, state, true, in), false, in) == state &&
           linkOf(rows, linkOf(rows, state, false, in), true, in) == state;
}
// The key, pressed again and again from `state`, comes to `to` before it has passed every row.
template <class Row, std::size_t N>
constexpr bool leadsTo(const Row (&rows)[N], int32_t state, int32_t to, bool down, bool in) {
    for (std::size_t step = 0; step < N; ++step, state = linkOf(rows, state, down, in)) {
        if (state == to) return true;
    }
    return false;
}
// Up undoes Down on the row of `state` at each level whose ring from `start` passes it.
template <class Row, std::size_t N>
constexpr bool undoesOnRing(const Row (&rows)[N], int32_t state, int32_t start) {
    for (const bool in : {false, true}) {
        if (leadsTo(rows, start, state, true, in) && !upUndoesDown(rows, state, in)) return false;
    }
    return true;
}
// Both keys lead from the row of `state` back to `start` at either level, and the ring of one level at least
// passes the row.
template <class Row, std::size_t N>
constexpr bool leadsRound(const Row (&rows)[N], int32_t state, int32_t start) {
    bool onRing = false;
    for (const bool in : {false, true}) {
        if (!leadsTo(rows, state, start, true, in) || !leadsTo(rows, state, start, false, in)) return false;
        onRing = onRing || leadsTo(rows, start, state, true, in);
    }
    return onRing;
}
constexpr int32_t FIRST_TOP_MENU = TOP_MENUS[0].state;
// Every page lies on a logged-in user's ring of its menu's pages.
constexpr bool undoesOnPageRing(int32_t state, int32_t menu) {
    const std::size_t top = indexOf(TOP_MENUS, menu);
    return top < std::size(TOP_MENUS) && upUndoesDown(PAGES, state, true) &&
           undoesOnRing(PAGES, state, TOP_MENUS[top].firstPage);
}
// Every page of `menu` leads round its ring, and a logged-in user's Down passes all of them.
constexpr bool pagesCloseRing(int32_t menu, int32_t firstPage) {
    std::size_t pages = 0;
    for (const Page& page : PAGES) {
        if (page.menu != menu) continue;
        if (!leadsRound(PAGES, page.state, firstPage)) return false;
        ++pages;
    }
    std::size_t ring = 0;
    int32_t state = firstPage;
    do {
        state = linkOf(PAGES, state, true, true);
        ++ring;
    } while (state != firstPage && ring <= pages);
    return ring == pages;
}
#define TOP_MENU(name, state, word, number, upOut, upIn, downOut, downIn, firstPage, pagesEsc)                      \
    static_assert(isTopMenu(upOut) && isTopMenu(upIn) && isTopMenu(downOut) && isTopMenu(downIn),                   \
                  "a sibling of top menu " #name " is no top menu");                                                \
    static_assert(leadsRound(TOP_MENUS, state, FIRST_TOP_MENU) && undoesOnRing(TOP_MENUS, state, FIRST_TOP_MENU),   \
                  "Up or Down on top menu " #name " does not come round again: the ring of the top menus is open"); \
    static_assert(isPageOf(firstPage, state), "the first page of top menu " #name " is none of its pages");         \
    static_assert(pagesCloseRing(state, firstPage), "the pages of top menu " #name " do not close one ring");       \
    static_assert(isTopMenu(pagesEsc) || hasRow(SAVE_STATES, pagesEsc),                                             \
                  "ESC from the pages of " #name " leads nowhere");
#define PAGE(name, state, kind, menu, number, title, upOut, upIn, downOut, downIn, show, run, op, refreshTimeout, \
             refreshMs)                                                                                           \
    static_assert(isTopMenu(LcdMenu_##menu), "the menu of page " #name " is no top menu");                        \
    static_assert(isNumberUnder(number, LcdMenu_##menu), "the number of page " #name " is none of its menu's");   \
    static_assert(pagesNumbered(number) == 1, "the number of page " #name " is another page's too");              \
    static_assert(isLinkIn(upOut, LcdMenu_##menu) && isLinkIn(upIn, LcdMenu_##menu),                              \
                  "an up link of page " #name " leads out of its menu");                                          \
    static_assert(isLinkIn(downOut, LcdMenu_##menu) && isLinkIn(downIn, LcdMenu_##menu),                          \
                  "a down link of page " #name " leads out of its menu");                                         \
    static_assert(undoesOnPageRing(state, LcdMenu_##menu),                                                        \
                  "Up on page " #name " does not undo Down: the ring of its menu's pages is open");
#include "controller/menu/LcdMenuTree.def"

}  // namespace
}  // namespace lcdmenu
