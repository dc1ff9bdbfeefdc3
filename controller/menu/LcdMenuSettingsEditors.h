// What the Settings editors (pages 5.1 to 5.9) and the door type editor (6.2) share: the loads and stores of
// parameter fields, the floor table as the questions read it, and the heading rows of editors whose rows 1
// and 2 change with the level of the item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/system/params/ParameterRecords.h"

namespace lcdmenu {

// A parameter field as an editor value: read widened, stored converted to the field's type (a float
// truncated toward zero into an integer field, modulo the width of an unsigned field).
template <auto Field>
double loadParam(const LcdMenu*) {
    return static_cast<double>(storeParam.*Field);
}
template <auto Field>
bool storeParamField(LcdMenu*, double value) {
    using Type = std::remove_reference_t<decltype(storeParam.*Field)>;
    if constexpr (std::is_floating_point_v<Type>) {
        storeParam.*Field = static_cast<Type>(value);
    } else {
        storeParam.*Field = static_cast<Type>(static_cast<int64_t>(value));
    }
    return true;
}

// The heading view of an item of an editor whose heading rows change with the item: row 1 the menu word with
// the number at its right end, row 2 the sub-menu, row 3 the title.
struct ItemHeading {
    int8_t code;
    const char* word;
    const char* number;
    const char* subMenu;
    const char* title;
};

// Runs `runItems` (an editor whose items have no heading view of their own) for one key and draws the heading
// of the current item when the call stayed in navigating mode. True when the visit ended (evMenuEditDone sent).
bool runWithHeadings(LcdMenu* me, LcdMenuOperation runItems, const EditorState& state, const ItemHeading* headings,
                     size_t count, uint32_t key);

}  // namespace lcdmenu
