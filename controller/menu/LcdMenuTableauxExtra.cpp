// Settings pages 5.8 "Tableaux" (floor indicator codings and the arrival signal) and 5.9 "Extra" (the cabin
// light timer and two special values).
#include <iterator>

#include "controller/menu/LcdMenuSettingsEditors.h"

using namespace lcdmenu;

namespace {

constexpr int8_t FIRST = 10;
constexpr int8_t SECOND = 15;
constexpr int8_t THIRD = 20;
constexpr int8_t EXTRA_SECOND = 20;
constexpr int8_t EXTRA_THIRD = 30;
constexpr int8_t TRACE_LEVEL = 1;
// The special value 1 is a signed byte: it is edited within what the byte holds.
constexpr double SPECIAL_1_MAX = 127;

const char* const INDICATOR_CODES[] = {"NONE        ", "GREY common-", "GREY common+", "BCD common- ",
                                       "BCD common+ ", "LAMP common-", "LAMP common+", "BCDQV       "};
const char* const SIGNAL_CODES[] = {"CarHere ", "Summer  ", "Gong    ", "Gong U/D"};

constexpr auto PARAMS = EditorStoreFlag::PARAMS;

constexpr EditorItem TABLEAUX_ITEMS[] = {
    {FIRST, "5.8.1", "FloorIndicator Car", SECOND, THIRD, 0, 0, 0, 7, 1, 0, INDICATOR_CODES, std::size(INDICATOR_CODES),
     loadParam<&StoreParam::FlrInd>, storeParamField<&StoreParam::FlrInd>, PARAMS, nullptr},
    {SECOND, "5.8.2", "FloorIndicator Floor", THIRD, FIRST, 0, 0, 0, 7, 1, 0, INDICATOR_CODES,
     std::size(INDICATOR_CODES), loadParam<&StoreParam::FlrIndFlr>, storeParamField<&StoreParam::FlrIndFlr>, PARAMS,
     nullptr},
    {THIRD, "5.8.3", "Arrival signal", FIRST, SECOND, 0, 0, 0, 3, 1, 0, SIGNAL_CODES, std::size(SIGNAL_CODES),
     loadParam<&StoreParam::ArrvlSgnl>, storeParamField<&StoreParam::ArrvlSgnl>, PARAMS, nullptr},
};

constexpr EditorItem EXTRA_ITEMS[] = {
    {FIRST, "5.9.1", "CabinLight Timer", EXTRA_SECOND, EXTRA_THIRD, 0, 0, 0, 240, 1, 0, nullptr, 0,
     loadParam<&StoreParam::exTm>, storeParamField<&StoreParam::exTm>, PARAMS, nullptr},
    {EXTRA_SECOND, "5.9.2", "Special 1           ", EXTRA_THIRD, FIRST, 0, 0, 0, SPECIAL_1_MAX, 1, 0, nullptr, 0,
     loadParam<&StoreParam::spec1>, storeParamField<&StoreParam::spec1>, PARAMS, nullptr},
    {EXTRA_THIRD, "5.9.3", "Special 2           ", FIRST, EXTRA_SECOND, 0, 0, 0, 3600, 5, 0, nullptr, 0,
     loadParam<&StoreParam::spec2>, storeParamField<&StoreParam::spec2>, PARAMS, nullptr},
};

EditorState tableauxState{FIRST, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
EditorState extraState{FIRST, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr Editor TABLEAUX{&tableauxState,
                          TABLEAUX_ITEMS,
                          std::size(TABLEAUX_ITEMS),
                          FIRST,
                          "Settings",
                          "Tableaux",
                          EditorKind::STANDARD,
                          false,
                          true,
                          false,
                          false};
constexpr Editor EXTRA{
    &extraState, EXTRA_ITEMS, std::size(EXTRA_ITEMS), FIRST, "Settings", "Extra", EditorKind::STANDARD, false, false,
    false,       false};

}  // namespace

void LcdMenu_tableauxEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, TABLEAUX, key); }

void LcdMenu_extraEditor(LcdMenu* me, uint32_t key) {
    if (extraState.editMode == 0 && key == keyOk && extraState.enterItem == 0) LcdMenu_trace(me, "select", TRACE_LEVEL);
    LcdMenu_runEditor(me, EXTRA, key);
}
