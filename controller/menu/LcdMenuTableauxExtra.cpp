// Settings pages 5.8 "Tableaux" (floor indicator codings and the arrival signal) and 5.9 "Extra" (the cabin
// light timer and two special values).
#include <iterator>

#include "controller/menu/LcdMenuSettingsEditors.h"

using namespace lcdmenu;

namespace {

// Describes two settings pages as tables and leaves their running to LcdMenu_runEditor. Each item
// gives its code, neighbours, range and step, and the load and store functions bound to one field
// of StoreParam. An Editor ties a table to a state variable of its own, so the two pages do not
// disturb each other's position. The functions at the end pass each key on with their page's
// Editor.
constexpr int8_t FIRST = 10;
constexpr int8_t SECOND = 15;
constexpr int8_t THIRD = 20;
constexpr int8_t EXTRA_SECOND = 20;
constexpr int8_t EXTRA_THIRD = 30;
constexpr int8_t TRACE_LEVEL = 1;
// The special value 1 is a signed byte: it is edited within what the byte holds.
constexpr double SPECIAL_1_MAX = 127;

// The place in the list is the stored value, 0 to 7, so a changed order would give settings
// already stored another meaning. The texts are padded to 12 characters, so that a new one covers
// the old one in full.
const char* const INDICATOR_CODES[] = {"NONE        ", "GREY common-", "GREY common+", "BCD common- ",
                                       "BCD common+ ", "LAMP common-", "LAMP common+", "BCDQV       "};
const char* const SIGNAL_CODES[] = {"CarHere ", "Summer  ", "Gong    ", "Gong U/D"};

// The neighbours form a closed ring, 10 to 15 to 20 and back to 10, and a new item must be linked
// on both sides. maxValue stays one below the number of texts: 7 for 8 indicator codes, 3 for 4
// signals.
constexpr EditorItem TABLEAUX_ITEMS[] = {
    {.code = FIRST,
     .number = "5.8.1",
     .title = "FloorIndicator Car",
     .nextItem = SECOND,
     .prevItem = THIRD,
     .maxValue = 7,
     .stepValue = 1,
     .texts = INDICATOR_CODES,
     .textCount = std::size(INDICATOR_CODES),
     .load = loadParam<&StoreParam::FlrInd>,
     .store = storeParamField<&StoreParam::FlrInd>},
    {.code = SECOND,
     .number = "5.8.2",
     .title = "FloorIndicator Floor",
     .nextItem = THIRD,
     .prevItem = FIRST,
     .maxValue = 7,
     .stepValue = 1,
     .texts = INDICATOR_CODES,
     .textCount = std::size(INDICATOR_CODES),
     .load = loadParam<&StoreParam::FlrIndFlr>,
     .store = storeParamField<&StoreParam::FlrIndFlr>},
    {.code = THIRD,
     .number = "5.8.3",
     .title = "Arrival signal",
     .nextItem = FIRST,
     .prevItem = SECOND,
     .maxValue = 3,
     .stepValue = 1,
     .texts = SIGNAL_CODES,
     .textCount = std::size(SIGNAL_CODES),
     .load = loadParam<&StoreParam::ArrvlSgnl>,
     .store = storeParamField<&StoreParam::ArrvlSgnl>},
};

// Plain numbers without texts. The ring here is 10, 20, 30, so code 20 is the middle item and not
// the last as in the table above.
constexpr EditorItem EXTRA_ITEMS[] = {
    {.code = FIRST,
     .number = "5.9.1",
     .title = "CabinLight Timer",
     .nextItem = EXTRA_SECOND,
     .prevItem = EXTRA_THIRD,
     .maxValue = 240,
     .stepValue = 1,
     .load = loadParam<&StoreParam::exTm>,
     .store = storeParamField<&StoreParam::exTm>},
    {.code = EXTRA_SECOND,
     .number = "5.9.2",
     .title = "Special 1           ",
     .nextItem = EXTRA_THIRD,
     .prevItem = FIRST,
     .maxValue = SPECIAL_1_MAX,
     .stepValue = 1,
     .load = loadParam<&StoreParam::spec1>,
     .store = storeParamField<&StoreParam::spec1>},
    {.code = EXTRA_THIRD,
     .number = "5.9.3",
     .title = "Special 2           ",
     .nextItem = FIRST,
     .prevItem = EXTRA_SECOND,
     .maxValue = 3600,
     .stepValue = 5,
     .load = loadParam<&StoreParam::spec2>,
     .store = storeParamField<&StoreParam::spec2>},
};

// Not constant, unlike the Editor that points to it: the current item and the edit mode must last
// from one key to the next.
EditorState tableauxState{.item = FIRST};
EditorState extraState{.item = FIRST};

constexpr Editor TABLEAUX{.state = &tableauxState,
                          .items = TABLEAUX_ITEMS,
                          .itemCount = std::size(TABLEAUX_ITEMS),
                          .initialItem = FIRST,
                          .menuWord = "Settings",
                          .subMenu = "Tableaux",
                          .compareWithActual = true};
constexpr Editor EXTRA{.state = &extraState,
                       .items = EXTRA_ITEMS,
                       .itemCount = std::size(EXTRA_ITEMS),
                       .initialItem = FIRST,
                       .menuWord = "Settings",
                       .subMenu = "Extra"};

}  // namespace

void LcdMenu_tableauxEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, TABLEAUX, key); }

void LcdMenu_extraEditor(LcdMenu* me, uint32_t key) {
    // Tested before the editor runs, since that call may change the state. A level 1 line does not
    // appear at debug levels 0 and 4, nor from 10 on.
    if (extraState.editMode == 0 && key == keyOk && extraState.enterItem == 0) LcdMenu_trace(me, "select", TRACE_LEVEL);
    LcdMenu_runEditor(me, EXTRA, key);
}
