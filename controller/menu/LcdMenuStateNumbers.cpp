// The compile-time check that LcdMenu's state numbers are unique: the region table LcdMenuStatechart.def and
// the menu tree LcdMenuTree.def together give every state its number once.
#include <cstddef>
#include <initializer_list>
#include <iterator>

#include "controller/menu/LcdMenuStates.h"

// Every state number once: the region table's states, the tree's top menus and pages, and the show and run
// sub-states of the pages. A page's show or run may name a state of its own page region (the first step of a
// procedure, the Store page's steps); every other repeat is an error.
namespace {

// A state row (number and no page), or a region row (number 0) with the page that owns its states (0: none).
struct NumberedState {
    int32_t number;
    int32_t page;
};
constexpr NumberedState TABLE_STATES[] = {
#define REGION(name) {0, 0},
#define PAGE_REGION(name, page) {0, LcdMenu_##page},
#define STEPS(name, page) {0, LcdMenu_##page},
#define STATE(name, number) {number, 0},
#include "controller/menu/LcdMenuStatechart.def"
};
struct TreeState {
    int32_t state;
    int32_t show;
    int32_t run;
};
constexpr TreeState TREE_STATES[] = {
#define TOP_MENU(name, state, ...) {state, 0, 0},
#define PAGE(name, state, kind, menu, number, title, upOut, upIn, downOut, downIn, show, run, ...) {state, show, run},
#include "controller/menu/LcdMenuTree.def"
};

// The page whose region row precedes each STATE row is its owner (a {0, page} row opens a region).
constexpr int32_t ownerOfTableState(std::size_t index) {
    int32_t owner = 0;
    for (std::size_t i = 0; i <= index; ++i) {
        if (TABLE_STATES[i].number == 0) owner = TABLE_STATES[i].page;
    }
    return owner;
}
// How often `number` is a state of its own: a table row, a tree row, or a page's show or run sub-state
// that is not a state of that page's region.
constexpr int occurrences(int32_t number) {
    int count = 0;
    for (const NumberedState& row : TABLE_STATES) count += row.number == number ? 1 : 0;
    for (const TreeState& row : TREE_STATES) {
        count += row.state == number ? 1 : 0;
        for (const int32_t sub : {row.show, row.run}) {
            if (sub != number) continue;
            bool owned = false;
            for (std::size_t i = 0; i < std::size(TABLE_STATES); ++i) {
                owned = owned || (TABLE_STATES[i].number == sub && ownerOfTableState(i) == row.state);
            }
            count += owned ? 0 : 1;
        }
    }
    return count;
}
constexpr bool allStatesDistinct() {
    for (const NumberedState& row : TABLE_STATES) {
        if (row.number != 0 && occurrences(row.number) != 1) return false;
    }
    for (const TreeState& row : TREE_STATES) {
        for (const int32_t number : {row.state, row.show, row.run}) {
            if (number != 0 && occurrences(number) != 1) return false;
        }
    }
    return true;
}
static_assert(allStatesDistinct(), "LcdMenu: two states share a number (LcdMenuStatechart.def, LcdMenuTree.def)");

}  // namespace
