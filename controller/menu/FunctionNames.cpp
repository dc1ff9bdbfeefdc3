// The name tables of the input and output functions that the screens and editors show by code.
#include <array>
#include <cstring>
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
// characters one underscore (none at the end), "+" as the word PLUS. Built in a fixed buffer: a
// std::string is no constant expression with every compiler and library the build meets.
class CSpelled {
public:
    constexpr CSpelled(std::string_view prefix, std::string_view name) {
        append(prefix);
        const size_t start = m_size;
        bool separated = false;  // other characters since the last word
        for (const char c : name) {
            if (c == '+') {
                if (m_size > start) append("_");
                append("PLUS");
                separated = true;
                continue;
            }
            if (!isWordCharacter(c)) {
                separated = true;
                continue;
            }
            if (separated && m_size > start) append("_");
            separated = false;
            const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            append(std::string_view(&upper, 1));
        }
    }
    constexpr bool operator==(std::string_view enumerator) const {
        return !m_overflow && std::string_view(m_text.data(), m_size) == enumerator;
    }

private:
    constexpr void append(std::string_view text) {
        for (const char c : text) {
            if (m_size == m_text.size()) {
                m_overflow = true;
                return;
            }
            m_text[m_size++] = c;
        }
    }
    std::array<char, 64> m_text{};
    size_t m_size = 0;
    bool m_overflow = false;
};

// Every row's name is padded to its width and is the one its enumerator spells.
#define INPUT_FUNCTION(enumerator, code, name)                                                      \
    static_assert(std::string_view(name).size() == INPUT_NAME_LENGTH,                               \
                  #enumerator ": an input function's name is padded with blanks to 15 characters"); \
    static_assert(CSpelled("INFN_", name) == #enumerator, #enumerator ": the enumerator does not spell its name");
#define OUTPUT_FUNCTION(enumerator, code, name)                                                                 \
    static_assert(std::string_view(name).size() == outputNameLength(code), #enumerator                          \
                  ": an output function's name is padded with blanks to 12 characters, from code 66 on to 13"); \
    static_assert(CSpelled("OUTFN_", name) == #enumerator, #enumerator ": the enumerator does not spell its name");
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
