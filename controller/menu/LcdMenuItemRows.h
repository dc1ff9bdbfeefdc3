// Row builders for the item tables of the Advanced editors: a group item that opens its first child, and a
// terminal or value item that edits one field. Both are plain EditorItem rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/menu/LcdMenuEditor.h"

namespace lcdmenu {

// The neighbours of `code` on the ring first..last of consecutive codes.
constexpr int8_t ringNext(int8_t code, int8_t first, int8_t last) {
    return static_cast<int8_t>(code == last ? first : code + 1);
}
constexpr int8_t ringPrev(int8_t code, int8_t first, int8_t last) {
    return static_cast<int8_t>(code == first ? last : code - 1);
}

// Where an item is shown: rows 1 and 2 of its heading view and its place among its siblings.
struct ItemPlace {
    const char* menuWord;
    const char* number;
    const char* subMenu;
    int8_t next;
    int8_t prev;
    int8_t back;
};

// A group: OK goes to `enter`.
constexpr EditorItem groupItem(int8_t code, const ItemPlace& place, const char* title, int8_t enter) {
    EditorItem item{};
    item.code = code;
    item.number = place.number;
    item.title = title;
    item.nextItem = place.next;
    item.prevItem = place.prev;
    item.enterItem = enter;
    item.backItem = place.back;
    item.menuWord = place.menuWord;
    item.subMenu = place.subMenu;
    return item;
}

// The value of one field, in steps of 1 between the bounds, shown as a number or by `texts`.
struct ItemValue {
    double minValue;
    double maxValue;
    double (*load)(const LcdMenu* me);
    bool (*store)(LcdMenu* me, double value);
    const char* valueTitle;  // null: the title
    const char* const* texts = nullptr;
    size_t textCount = 0;
};

constexpr EditorItem valueItem(int8_t code, const ItemPlace& place, const char* title, const ItemValue& value) {
    EditorItem item = groupItem(code, place, title, 0);
    item.minValue = value.minValue;
    item.maxValue = value.maxValue;
    item.stepValue = 1;
    item.load = value.load;
    item.store = value.store;
    item.flag = EditorStoreFlag::PARAMS;
    item.valueTitle = value.valueTitle;
    item.texts = value.texts;
    item.textCount = value.textCount;
    return item;
}

// A value of a settings page with no heading view of its own: its neighbours, bounds, step and decimals, and
// what it reads and writes.
constexpr EditorItem ringValue(int8_t code, const char* title, int8_t next, int8_t prev, int8_t back, double min,
                               double max, double step, int8_t decimals, double (*load)(const LcdMenu*),
                               bool (*store)(LcdMenu*, double), EditorStoreFlag flag = EditorStoreFlag::PARAMS) {
    return {.code = code,
            .title = title,
            .nextItem = next,
            .prevItem = prev,
            .backItem = back,
            .minValue = min,
            .maxValue = max,
            .stepValue = step,
            .decimals = decimals,
            .load = load,
            .store = store,
            .flag = flag};
}

// A group item with only a heading view and no title: OK enters `enter`.
constexpr EditorItem group(int8_t code, int8_t next, int8_t prev, int8_t enter, int8_t back) {
    return {.code = code, .title = "", .nextItem = next, .prevItem = prev, .enterItem = enter, .backItem = back};
}

}  // namespace lcdmenu
