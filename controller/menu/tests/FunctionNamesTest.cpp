/*
 * Checks the input and output function names that are looked up by function code. A few rows of
 * each table are compared with their exact text, trailing blanks included, and then each row is
 * measured, since the padding gives the rows one common width.
 */
#include <cstring>
#include <string>

#include "controller/menu/tests/MenuTestSupport.h"

namespace {

using FunctionNames = MenuTest;

TEST_F(FunctionNames, RowsHoldThePaddedNames) {
    struct Case {
        const char (*table)[FUNCTION_NAME_SIZE];
        int code;
        const char* name;
    };
    const Case cases[] = {
        {inputFunctionNames, 0, "NONE           "},  {inputFunctionNames, 21, "Fire Recall 2  "},
        {inputFunctionNames, 36, "Disable  Lift  "}, {inputFunctionNames, 75, "UCM Relay Supv."},
        {inputFunctionNames, 77, "Vidi+PhaseFail "}, {outputFunctionNames, 0, "NONE        "},
        {outputFunctionNames, 65, "Phtcl/Travel"},   {outputFunctionNames, 66, "Ackn send 1  "},
        {outputFunctionNames, 83, "UCM Relay    "},  {outputFunctionNames, 86, "Door Move rel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.table[c.code], c.name);
    }
}

TEST_F(FunctionNames, EveryRowEndsInsideItsSixteenBytes) {
    for (int code = 0; code < INPUT_FUNCTION_COUNT; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(strnlen(inputFunctionNames[code], FUNCTION_NAME_SIZE), 15u);
    }
    for (int code = 0; code < OUTPUT_FUNCTION_COUNT; ++code) {
        SCOPED_TRACE(code);
        // Codes up to 65 are padded to 12 characters and those from 66 on to 13, as in
        // "Phtcl/Travel" (65) and "Ackn send 1  " (66).
        EXPECT_EQ(strnlen(outputFunctionNames[code], FUNCTION_NAME_SIZE), code < 66 ? 12u : 13u);
        EXPECT_EQ(outputFunctionNames[code][FUNCTION_NAME_SIZE - 1], '\0');
    }
}

}  // namespace
