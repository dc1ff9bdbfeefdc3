// The name tables of the input and output functions that the screens and editors show by code.
#include <cstring>
#include <iterator>
#include <string_view>

#include "controller/menu/FunctionNames.h"
#include "controller/menu/LcdMenu.h"

char inputFunctionNames[INPUT_FUNCTION_COUNT][FUNCTION_NAME_SIZE];
char outputFunctionNames[OUTPUT_FUNCTION_COUNT][FUNCTION_NAME_SIZE];

namespace {

struct FunctionName {
    int code;
    std::string_view name;
};

#define INPUT_FUNCTION(code, name) {code, name},
constexpr FunctionName INPUT_NAMES[] = {
#include "controller/menu/FunctionNames.def"
};

#define OUTPUT_FUNCTION(code, name) {code, name},
constexpr FunctionName OUTPUT_NAMES[] = {
#include "controller/menu/FunctionNames.def"
};

constexpr size_t INPUT_NAME_LENGTH = 15;
constexpr size_t OUTPUT_NAME_LENGTH = 12;
constexpr size_t WIDE_OUTPUT_NAME_LENGTH = 13;
constexpr int FIRST_WIDE_OUTPUT = 66;

// NOTE: row i names code i, and every name leaves room for its terminator in its row.
template <size_t N>
constexpr bool wellFormed(const FunctionName (&rows)[N], bool outputs) {
    for (size_t i = 0; i < N; ++i) {
        const size_t length = !outputs                           ? INPUT_NAME_LENGTH
                              : rows[i].code < FIRST_WIDE_OUTPUT ? OUTPUT_NAME_LENGTH
                                                                 : WIDE_OUTPUT_NAME_LENGTH;
        if (rows[i].code != static_cast<int>(i) || rows[i].name.size() != length) return false;
    }
    return true;
}
static_assert(std::size(INPUT_NAMES) == INPUT_FUNCTION_COUNT && wellFormed(INPUT_NAMES, false));
static_assert(std::size(OUTPUT_NAMES) == OUTPUT_FUNCTION_COUNT && wellFormed(OUTPUT_NAMES, true));
static_assert(WIDE_OUTPUT_NAME_LENGTH < FUNCTION_NAME_SIZE && INPUT_NAME_LENGTH < FUNCTION_NAME_SIZE);

template <size_t N>
void fill(char (*table)[FUNCTION_NAME_SIZE], const FunctionName (&rows)[N]) {
    for (size_t i = 0; i < N; ++i) {
        std::memset(table[i], 0, FUNCTION_NAME_SIZE);
        std::memcpy(table[i], rows[i].name.data(), rows[i].name.size());
    }
}

}  // namespace

void FunctionNames_fill() {
    fill(inputFunctionNames, INPUT_NAMES);
    fill(outputFunctionNames, OUTPUT_NAMES);
}
