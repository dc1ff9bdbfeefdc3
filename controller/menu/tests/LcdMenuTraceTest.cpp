/*
 * Tests which trace lines get out and in what form. LcdMenu_trace weighs the level of a line
 * against the menu's debugLevel and formats the lines that pass for the debug output; urgent ones
 * go to the terminal as well. The host records both outputs for the tests to compare.
 */
#include <string>
#include <vector>

#include "controller/menu/tests/MenuTestSupport.h"

namespace {

using LcdMenuTrace = MenuTest;
using Lines = std::vector<std::string>;

TEST_F(LcdMenuTrace, TheDebugLevelFiltersEveryLevel) {
    struct Case {
        uint8_t debugLevel;
        int level;
        bool logged;
        bool terminal;
    };
    // At debug levels 1 to 3 a line passes up to that level: at 2, level 2 passes and 3 does not.
    // At 4 the lower levels 1 and 3 are dropped too, while 4 and 0 pass. At 10 and 200 nothing
    // gets out, not even level 0 or -1.
    const Case cases[] = {
        {1, 1, true, false},   {1, 2, false, false},    {1, 0, true, true},    {1, -5, true, true},
        {0, 1, false, false},  {0, 0, true, true},      {2, 2, true, false},   {2, 3, false, false},
        {3, 3, true, false},   {3, 4, false, false},    {4, 4, true, false},   {4, 1, false, false},
        {4, 3, false, false},  {4, 0, true, true},      {9, 9, true, false},   {10, 0, false, false},
        {10, 1, false, false}, {200, -1, false, false}, {3, 10, false, false}, {9, 10, false, false},
        {1, 255, true, true},  // read as the signed byte -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "debug level " << int{c.debugLevel} << ", line level " << c.level);
        host.ClearRecords();
        menu.debugLevel = c.debugLevel;
        LcdMenu_trace(&menu, "Id=%d=%d", c.level, 17, 1);
        EXPECT_EQ(host.DebugLines(), c.logged ? Lines{"Id=17=1"} : Lines{});
        EXPECT_EQ(host.TerminalTexts(), c.terminal ? (Lines{"Id=17=1", "\n\r"}) : Lines{});
    }
}

TEST_F(LcdMenuTrace, ALongLineIsCutToItsBuffer) {
    const std::string longText(700, 'x');
    LcdMenu_trace(&menu, "%s", 1, longText.c_str());
    // One of the buffer's 512 bytes is taken by the closing zero, so 511 of the 700 characters
    // remain.
    EXPECT_EQ(host.DebugLines(), Lines{std::string(511, 'x')});
}

TEST_F(LcdMenuTrace, APartNotLinkedToTheMenuTracesAtTheStartLevel) {
    // With no menu to read a debugLevel from, level 1 applies, as after init: this line passes and
    // the level 2 line is dropped.
    LcdMenu_trace(nullptr, "IDLE print", 1);
    LcdMenu_trace(nullptr, "SUMMER TIME =%d", 2, 1);
    EXPECT_EQ(host.DebugLines(), Lines{"IDLE print"});
}

TEST_F(LcdMenuTrace, TheDrivePrintoutSilencesOrOpensTheTrace) {
    menu.printoutKind = 4;
    // A 1 selects level 10, which silences even level 0 lines; the 7 below selects level 0, which
    // lets them out again.
    LcdMenu_setDrivePrintout(&menu, 1);
    EXPECT_EQ(LcdMenu_getDebugLevel(&menu), 10);
    EXPECT_EQ(menu.printoutKind, 0);
    LcdMenu_setDrivePrintout(&menu, 7);
    EXPECT_EQ(LcdMenu_getDebugLevel(&menu), 0);
}

}  // namespace
