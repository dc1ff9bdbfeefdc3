// The PIN codes of the log-in page as a table of settings (LcdMenuLogInCodes.def).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "controller/menu/LcdMenu.h"

struct LogInCode {
    // Becomes userLevel on a match; dispatchLogIn moves on to the accepted state only from level 2
    // up and treats 1 as a refusal.
    uint32_t level;
    char code[LCDMENU_PIN_SIZE];
};

inline constexpr LogInCode LOG_IN_CODES[] = {
#define LOG_IN_CODE(level, code) {level, code},
#include "controller/menu/LcdMenuLogInCodes.def"
};

namespace lcdmenu {

// A code that is too short fails as well, since its terminator then stands in a digit position and
// is below '0'.
constexpr bool isPinCode(const char (&code)[LCDMENU_PIN_SIZE]) {
    for (int i = 0; i < LCDMENU_PIN_SIZE - 1; ++i) {
        if (code[i] < '0' || code[i] > '9') return false;
    }
    return code[LCDMENU_PIN_SIZE - 1] == '\0';
}
constexpr bool sameCode(const char (&a)[LCDMENU_PIN_SIZE], const char (&b)[LCDMENU_PIN_SIZE]) {
    for (int i = 0; i < LCDMENU_PIN_SIZE; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}
constexpr bool validLogInCodes() {
    for (size_t i = 0; i < std::size(LOG_IN_CODES); ++i) {
        if (!isPinCode(LOG_IN_CODES[i].code)) return false;
        // Looking only at earlier entries covers each pair once; matchingCode returns the first
        // match, so the level of a later duplicate could never be granted.
        for (size_t j = 0; j < i; ++j) {
            if (sameCode(LOG_IN_CODES[i].code, LOG_IN_CODES[j].code)) return false;
        }
    }
    return true;
}
static_assert(validLogInCodes(), "every PIN code is four decimal digits, no two alike");

}  // namespace lcdmenu
