// The codes of the input and output functions that terminals can carry (the service menu shows their
// names), and the stored codes that stand for a standard point instead.
#pragma once

#include <cstdint>

// A stored input code of 78 + n means "standard input n", an output code of 87 + n "standard output n".
constexpr uint32_t INFN_STANDARD_INPUT = 78;
constexpr uint32_t OUTFN_STANDARD_OUTPUT = 87;

// Each enumerator is its row's position, so the counts are the sizes of the name tables.
enum InputFunction : int32_t {
#define INPUT_FUNCTION(enumerator, code, name) enumerator,
#include "controller/system/IoFunctions.def"
    INFN_COUNT
};

enum OutputFunction : int32_t {
#define OUTPUT_FUNCTION(enumerator, code, name) enumerator,
#include "controller/system/IoFunctions.def"
    OUTFN_COUNT
};

// Every row stands at its code, and every code lies below the stored codes of the standard points.
#define INPUT_FUNCTION(enumerator, code, name)                                                    \
    static_assert(enumerator == (code), #enumerator ": the rows are in code order without gaps"); \
    static_assert(int64_t{code} < int64_t{INFN_STANDARD_INPUT},                                   \
                  #enumerator ": input function codes end below 78, the stored code of standard input 0");
#define OUTPUT_FUNCTION(enumerator, code, name)                                                   \
    static_assert(enumerator == (code), #enumerator ": the rows are in code order without gaps"); \
    static_assert(int64_t{code} < int64_t{OUTFN_STANDARD_OUTPUT},                                 \
                  #enumerator ": output function codes end below 87, the stored code of standard output 0");
#include "controller/system/IoFunctions.def"

// NOTE: the function codes end where the stored standard-point codes begin; a code between them would be
// read as a function by the menu and as a standard point by the input and output code.
static_assert(static_cast<uint32_t>(INFN_COUNT) == INFN_STANDARD_INPUT,
              "the input functions must end where the stored standard-input codes (78 + n) begin");
static_assert(static_cast<uint32_t>(OUTFN_COUNT) == OUTFN_STANDARD_OUTPUT,
              "the output functions must end where the stored standard-output codes (87 + n) begin");
