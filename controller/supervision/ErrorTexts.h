// The error texts on the display: for every error number its title (the catalogue's) and three detail
// lines, and the formats of the per-floor families, each line at most 20 columns (checked at compile time).
#pragma once

#include <array>
#include <string_view>

#include "controller/supervision/ErrorCatalogue.h"

struct ErrorText {
    std::string_view title;  // "" when the number has no text
    std::array<std::string_view, 3> details;
};

// A per-floor family: numbers first..first + 7 for floors 1 to 8, written as formats of the floor digit
// and the code.
struct ErrorTextFamily {
    ErrorNumber first;
    std::array<std::string_view, 4> formats;
};

inline constexpr ErrorTextFamily ERROR_TEXT_FAMILIES[] = {
    {ERR_M1, {"Door floor %s:1   %s", "Shaft door side 1", "opened, P1:2", ""}},
    {ERR_N1, {"Door floor %s:1   %s", "Shaft door side 1", "unlocked, P8:2", ""}},
    {ERR_O1, {"Node Floor %2s:1%5s", "Communication error", "Floor node Mainside", ""}},
    {ERR_X1, {"Door floor %s:2    %s", "Shaft door 2:nd side", "open P1:2", ""}},
    {ERR_Y1, {"Door floor %s:2    %s", "Shaft door 2:nd side", "P8:2", ""}},
    {ERR_Z1, {"Node Floor %s:2    %s", "Communication error", "Second side", ""}},
};
constexpr ErrorNumber ERROR_TEXT_FAMILY_SIZE = 8;

constexpr bool ErrorTexts_isInFamily(const ErrorTextFamily& family, ErrorNumber number) {
    return number >= family.first && number < family.first + ERROR_TEXT_FAMILY_SIZE;
}

constexpr bool ErrorTexts_isFamilyNumber(ErrorNumber number) {
    for (const ErrorTextFamily& family : ERROR_TEXT_FAMILIES) {
        if (ErrorTexts_isInFamily(family, number)) return true;
    }
    return false;
}

// The family `number` belongs to; null for the other numbers.
inline const ErrorTextFamily* ErrorTexts_family(ErrorNumber number) {
    for (const ErrorTextFamily& family : ERROR_TEXT_FAMILIES) {
        if (ErrorTexts_isInFamily(family, number)) return &family;
    }
    return nullptr;
}

namespace error_texts_detail {

struct DetailRow {
    ErrorNumber number;
    std::array<std::string_view, 3> details;
};

inline constexpr DetailRow DETAIL_ROWS[] = {
#define ERROR_TEXT(number, line2, line3, line4) {number, {line2, line3, line4}},
#include "controller/supervision/ErrorTexts.def"
};

constexpr std::array<ErrorText, ERROR_NUMBER_LAST + 1> buildTexts() {
    std::array<ErrorText, ERROR_NUMBER_LAST + 1> texts{};
    for (const ErrorEntry& row : ERROR_CATALOGUE) texts[row.number].title = row.title;
    for (const DetailRow& row : DETAIL_ROWS) texts[row.number].details = row.details;
    return texts;
}

constexpr bool textsAreSound(const std::array<ErrorText, ERROR_NUMBER_LAST + 1>& texts) {
    for (ErrorNumber number = ERROR_NUMBER_FIRST; number <= ERROR_NUMBER_LAST; ++number) {
        const ErrorText& text = texts[number];
        // A family title is 19 or 20 columns, every other title exactly 20: the code stands at the end.
        const bool family = ErrorTexts_isFamilyNumber(number);
        if (!text.title.empty() && text.title.size() != ERROR_TITLE_COLUMNS &&
            !(family && text.title.size() == ERROR_TITLE_COLUMNS - 1)) {
            return false;
        }
        for (std::size_t i = 0; i < text.details.size(); ++i) {
            if (text.details[i].size() > ERROR_TITLE_COLUMNS) return false;
        }
        // Detail lines belong to a number that has a title.
        if (text.title.empty() && !(text.details[0].empty() && text.details[1].empty() && text.details[2].empty())) {
            return false;
        }
    }
    return true;
}

constexpr bool rowsAreOrdered() {
    ErrorNumber previous = 0;
    for (const DetailRow& row : DETAIL_ROWS) {
        if (row.number <= previous || row.number > ERROR_NUMBER_LAST) return false;
        previous = row.number;
    }
    return true;
}

}  // namespace error_texts_detail

// Index = error number; entry 0 has no text.
inline constexpr std::array<ErrorText, ERROR_NUMBER_LAST + 1> ERROR_TEXTS = error_texts_detail::buildTexts();

static_assert(error_texts_detail::rowsAreOrdered(), "ErrorTexts.def: one row per number of the catalogue, ascending");
static_assert(error_texts_detail::textsAreSound(ERROR_TEXTS),
              "error texts: titles of 20 columns (19 or 20 in a family), detail lines of at most 20, "
              "details only below a title");

// The text of `number`; null for a number without a text.
inline const ErrorText* ErrorTexts_find(ErrorNumber number) {
    if (number < ERROR_NUMBER_FIRST || number > ERROR_NUMBER_LAST) return nullptr;
    const ErrorText& text = ERROR_TEXTS[number];
    return text.title.empty() ? nullptr : &text;
}
