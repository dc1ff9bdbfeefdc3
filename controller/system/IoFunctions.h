// The codes of the input and output functions that terminals can carry (the service menu shows their
// names), and the stored codes that stand for a standard point instead.
#pragma once

#include <cstdint>

enum InputFunction : int32_t {
#define INPUT_FUNCTION_CODE(name, code) name = code,
#include "controller/system/IoFunctions.def"
    INFN_COUNT
};

enum OutputFunction : int32_t {
#define OUTPUT_FUNCTION_CODE(name, code) name = code,
#include "controller/system/IoFunctions.def"
    OUTFN_COUNT
};

// NOTE: the rows are in code order without gaps, so the counts are the sizes of the name tables.
static_assert(INFN_COUNT == 78 && OUTFN_COUNT == 87);

// A stored input code of 78 + n means "standard input n", an output code of 87 + n "standard output n".
constexpr uint32_t INFN_STANDARD_INPUT = 78;
constexpr uint32_t OUTFN_STANDARD_OUTPUT = 87;
