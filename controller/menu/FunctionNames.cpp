// The name tables of the input and output functions that the screens and editors show by code.
#include <cstring>
#include <string>
#include <string_view>

#include "controller/menu/FunctionNames.h"
#include "controller/menu/LcdMenu.h"

char inputFunctionNames[INPUT_FUNCTION_COUNT][FUNCTION_NAME_SIZE];
char outputFunctionNames[OUTPUT_FUNCTION_COUNT][FUNCTION_NAME_SIZE];

namespace {

// NOTE: row i names code i (IoFunctions.h checks the order).
#define INPUT_FUNCTION(enumerator, code, name) name,
constexpr std::string_view INPUT_NAMES[] = {
#include "controller/system/IoFunctions.def"
};

#define OUTPUT_FUNCTION(enumerator, code, name) name,
constexpr std::string_view OUTPUT_NAMES[] = {
#include "controller/system/IoFunctions.def"
};

constexpr size_t INPUT_NAME_LENGTH = 15;
constexpr size_t OUTPUT_NAME_LENGTH = 12;
constexpr size_t WIDE_OUTPUT_NAME_LENGTH = 13;
constexpr int FIRST_WIDE_OUTPUT = 66;
static_assert(WIDE_OUTPUT_NAME_LENGTH < FUNCTION_NAME_SIZE && INPUT_NAME_LENGTH < FUNCTION_NAME_SIZE);

constexpr size_t outputNameLength(int code) {
    return code < FIRST_WIDE_OUTPUT ? OUTPUT_NAME_LENGTH : WIDE_OUTPUT_NAME_LENGTH;
}

constexpr bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The enumerator a name is spelled as: the prefix, then the name in capitals, each run of other
// characters one underscore (none at the end), "+" as the word PLUS.
constexpr std::string spelledEnumerator(std::string_view prefix, std::string_view name) {
    std::string spelled;
    bool separated = false;  // other characters since the last word
    for (const char c : name) {
        if (c == '+') {
            if (!spelled.empty()) spelled += '_';
            spelled += "PLUS";
            separated = true;
            continue;
        }
        if (!isWordCharacter(c)) {
            separated = true;
            continue;
        }
        if (separated && !spelled.empty()) spelled += '_';
        separated = false;
        spelled += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return std::string(prefix) + spelled;
}

// Every row's name is padded to its width and is the one its enumerator spells.
#define INPUT_FUNCTION(enumerator, code, name)                                                      \
    static_assert(std::string_view(name).size() == INPUT_NAME_LENGTH,                               \
                  #enumerator ": an input function's name is padded with blanks to 15 characters"); \
    static_assert(spelledEnumerator("INFN_", name) == #enumerator,                                  \
                  #enumerator ": the enumerator does not spell its name");
#define OUTPUT_FUNCTION(enumerator, code, name)                                                                 \
    static_assert(std::string_view(name).size() == outputNameLength(code), #enumerator                          \
                  ": an output function's name is padded with blanks to 12 characters, from code 66 on to 13"); \
    static_assert(spelledEnumerator("OUTFN_", name) == #enumerator,                                             \
                  #enumerator ": the enumerator does not spell its name");
#include "controller/system/IoFunctions.def"

template <size_t N>
void fill(char (&table)[N][FUNCTION_NAME_SIZE], const std::string_view (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
        std::memset(table[i], 0, FUNCTION_NAME_SIZE);
        std::memcpy(table[i], names[i].data(), names[i].size());
    }
}

}  // namespace

void FunctionNames_fill() {
    fill(inputFunctionNames, INPUT_NAMES);
    fill(outputFunctionNames, OUTPUT_NAMES);
}
