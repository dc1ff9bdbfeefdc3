// The error catalogue: every error number with its code, its log kind and its display title, formed from
// the one table in ErrorCatalogue.def.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

// An error number, ERROR_NUMBER_FIRST..ERROR_NUMBER_LAST; 0 means "no error" in the answer of a check.
using ErrorNumber = uint32_t;

// The named error numbers, ERR_<name> of every row; ERR_NONE (208, code OK) means "no error" in the
// current-error globals.
enum ErrorName : ErrorNumber {
#define ERROR_ROW(number, name, code, kind, title) ERR_##name = number,
#include "controller/supervision/ErrorCatalogue.def"
};

constexpr ErrorNumber ERROR_NUMBER_FIRST = 1;
constexpr int ERROR_CODE_SIZE = 4;  // the longest code and its terminator
constexpr int ERROR_TITLE_COLUMNS = 20;

// The log an error goes to when it does not block travel.
enum class ErrorKind : uint8_t { WARN, INFO };

struct ErrorEntry {
    ErrorNumber number;
    std::string_view code;  // "" when the number has no code
    ErrorKind kind;
    std::string_view title;  // "" when the number has no text
};

// NOTE: row i holds number i + 1 (checked below), so a number is its own index.
inline constexpr ErrorEntry ERROR_CATALOGUE[] = {
#define ERROR_ROW(number, name, code, kind, title) {number, code, ErrorKind::kind, title},
#include "controller/supervision/ErrorCatalogue.def"
};

// The last error number: the table's end, so a row added to ErrorCatalogue.def moves it.
constexpr ErrorNumber ERROR_NUMBER_LAST = ERROR_NUMBER_FIRST + std::size(ERROR_CATALOGUE) - 1;

// Every title fits the display line.
#define ERROR_ROW(number, name, code, kind, title) \
    static_assert(sizeof(title) - 1 <= ERROR_TITLE_COLUMNS, "title of error " #number " is wider than 20 columns");
#include "controller/supervision/ErrorCatalogue.def"

// The row of `number`; null for a number outside the catalogue.
constexpr const ErrorEntry* ErrorCatalogue_find(ErrorNumber number) {
    if (number < ERROR_NUMBER_FIRST || number > ERROR_NUMBER_LAST) return nullptr;
    return &ERROR_CATALOGUE[number - ERROR_NUMBER_FIRST];
}

// A low-top or low-pit contact error (V3, V9 and the per-floor V11..V28): a block that ESC or a
// "Reset Low Top" terminal resets.
constexpr bool ErrorCatalogue_isLowTopOrPit(ErrorNumber number) {
    return number == ERR_V3 || number == ERR_V9 || (number >= ERR_V11 && number <= ERR_V28);
}

namespace error_catalogue_check {

constexpr bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

constexpr bool rowIsSound(const ErrorEntry& row, ErrorNumber expectedNumber) {
    if (row.number != expectedNumber) return false;
    if (!row.code.empty() && row.code.size() != 2 && row.code.size() != 3) return false;
    // A title either is blank (no text, or a blank text) or ends with the code.
    return isBlank(row.title) || (!row.code.empty() && row.title.ends_with(row.code));
}

constexpr bool catalogueIsSound() {
    ErrorNumber expected = ERROR_NUMBER_FIRST;
    for (const ErrorEntry& row : ERROR_CATALOGUE) {
        if (!rowIsSound(row, expected)) return false;
        ++expected;
    }
    return expected == ERROR_NUMBER_LAST + 1;
}

}  // namespace error_catalogue_check

static_assert(error_catalogue_check::catalogueIsSound(),
              "error catalogue: one row per number from 1 in order, codes of 2 or 3 characters, titles that end with "
              "their code");
