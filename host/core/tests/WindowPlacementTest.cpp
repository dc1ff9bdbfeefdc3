/*
 * Tests a window placement kept as a text of ten comma-separated numbers: capturing it from a
 * window's state, formatting it, and parsing it back with a problem text on refusal. Two geometry
 * helpers are tested as well, one that tells whether enough of a rectangle lies on some screen and
 * one that centres a new window on an area. Tables of cases drive most of the tests, with values
 * chosen at the edges of the accepted ranges.
 */
#include "host/core/WindowPlacement.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Left, top, right and bottom, so the window is 716 wide and 470 high.
constexpr CScreenRect kNormal{100, 120, 816, 590};

}  // namespace

TEST(WindowPlacement, CapturedPlacementsFormatAndReadBack) {
    struct Case {
        bool visible;
        bool minimized;
        bool maximized;
        const char* text;
        ShowMode mode;
    };
    // The second number is the show command and the last four are the normal rectangle. Being
    // hidden outranks being minimized, as the third row shows, and that row reads back as plain
    // Hidden. The first number is 2 only for a window both minimized and maximized: its command is
    // 2 for minimized, and the flag alone remembers that it restores to maximized.
    const Case cases[] = {
        {true, false, false, "0,1,-1,-1,-1,-1,100,120,816,590", ShowMode::Normal},
        {false, false, false, "0,0,-1,-1,-1,-1,100,120,816,590", ShowMode::Hidden},
        {false, true, false, "0,0,-1,-1,-1,-1,100,120,816,590", ShowMode::Hidden},
        {true, true, false, "0,2,-1,-1,-1,-1,100,120,816,590", ShowMode::Minimized},
        {true, false, true, "0,3,-1,-1,-1,-1,100,120,816,590", ShowMode::Maximized},
        {true, true, true, "2,2,-1,-1,-1,-1,100,120,816,590", ShowMode::Minimized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CWindowPlacement placement = CWindowPlacement::Capture(kNormal, c.visible, c.minimized, c.maximized);
        EXPECT_EQ(WindowPlacement::Format(placement), c.text);
        std::string problem;
        const auto read = WindowPlacement::Parse(c.text, problem);
        ASSERT_TRUE(read.has_value()) << problem;
        EXPECT_EQ(*read, placement);
        EXPECT_EQ(read->Mode(), c.mode);
        EXPECT_EQ(read->RestoresMaximized(), c.minimized && c.maximized);
    }
}

TEST(WindowPlacement, ReadsBlanksNegativeNumbersAndEveryShowCommand) {
    std::string problem;
    // Blanks around a number are accepted, unlike the blank inside "8 16" that the next test
    // refuses.
    const auto read = WindowPlacement::Parse(" 0, 7 ,-32000,-32000 ,-1,-1,-50,-20,700,500 ", problem);
    ASSERT_TRUE(read.has_value()) << problem;
    EXPECT_EQ(read->minX, -32000);
    EXPECT_EQ(read->normal, (CScreenRect{-50, -20, 700, 500}));
    // Indexed by show command, 0 to 11. A higher kLastShowCommand needs a further entry here, or
    // the loop reads past the end of the array.
    const ShowMode modes[] = {ShowMode::Hidden, ShowMode::Normal, ShowMode::Minimized, ShowMode::Maximized,
                              ShowMode::Normal, ShowMode::Normal, ShowMode::Minimized, ShowMode::Minimized,
                              ShowMode::Normal, ShowMode::Normal, ShowMode::Normal,    ShowMode::Minimized};
    for (uint32_t show = 0; show <= WindowPlacement::kLastShowCommand; ++show) {
        CWindowPlacement placement;
        placement.showCmd = show;
        EXPECT_EQ(placement.Mode(), modes[show]) << "show command " << show;
    }
}

TEST(WindowPlacement, RefusesEveryBrokenValue) {
    struct Case {
        const char* value;
        const char* problem;
    };
    // The problem text counts numbers from 1, so the empty third field is "number 3". 4294967296
    // is one more than an unsigned 32-bit number holds, and 2147483648 one more than a signed one.
    // A rectangle must have its right beyond its left and its bottom below its top: 120 to 120 has
    // no height. The one from -2147483648 to 2147483647 has a width that does not fit in 32 signed
    // bits, so plain int32_t subtraction would overflow. In the last row the numbers are good and
    // only the trailing blanks make it too long.
    const Case cases[] = {
        {"", "not ten numbers"},
        {"0,1,-1,-1,-1,-1,100,120,816", "not ten numbers"},
        {"0,1,-1,-1,-1,-1,100,120,816,590,7", "not ten numbers"},
        {"0,1,-1,-1,-1,-1,100,120,816,590,", "not ten numbers"},
        {"0,1,,-1,-1,-1,100,120,816,590", "number 3"},
        {"0,1,-1,-1,-1,-1,100,120,816,590px", "number 10"},
        {"0,1,-1,-1,-1,-1,100,120,8 16,590", "number 9"},
        {"0,0x1,-1,-1,-1,-1,100,120,816,590", "number 2"},
        {"-1,1,-1,-1,-1,-1,100,120,816,590", "number 1"},
        {"4294967296,1,-1,-1,-1,-1,100,120,816,590", "number 1"},
        {"0,1,-1,-1,-1,-1,2147483648,120,816,590", "number 7"},
        {"0,12,-1,-1,-1,-1,100,120,816,590", "show command 12"},
        {"0,1,-1,-1,-1,-1,816,120,100,590", "rectangle"},
        {"0,1,-1,-1,-1,-1,100,120,816,120", "rectangle"},
        {"0,1,-1,-1,-1,-1,0,0,40000,500", "rectangle"},
        {"0,1,-1,-1,-1,-1,-2147483648,0,2147483647,500", "rectangle"},
        {"0,1,-1,-1,-1,-1,100,120,816,590                                  ", "longer than 63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string problem;
        EXPECT_FALSE(WindowPlacement::Parse(c.value, problem).has_value());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(WindowPlacement, OnScreenNeedsAReachablePartOnOneScreen) {
    // The second screen adjoins the first at x 1920 but ends at 1024, which leaves a strip below
    // it that belongs to no screen.
    const std::vector<CScreenRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        CScreenRect rect;
        bool onScreen;
    };
    // The limit is 16 pixels in either direction: a right edge at 16 leaves 16 columns from x 0,
    // and a top at 1064 leaves 1080 - 1064 = 16 rows. The rectangle starting at 2000, 1030 lies
    // inside the box around both screens but on neither, so testing against that box would be
    // wrong. The rectangles at the limits of int32_t catch overflow in the overlap arithmetic.
    const Case cases[] = {
        {"inside the first screen", {100, 100, 800, 600}, true},
        {"across both screens", {1800, 100, 2300, 600}, true},
        {"on the second screen only", {2500, 100, 3000, 600}, true},
        {"right of every screen", {3300, 100, 3800, 600}, false},
        {"below the second screen, beside the first", {2000, 1030, 2500, 1500}, false},
        {"16 pixels left on the first screen", {-500, 100, 16, 600}, true},
        {"15 pixels left on the first screen", {-500, 100, 15, 600}, false},
        {"16 pixels high above the bottom", {100, 1064, 800, 1600}, true},
        {"above every screen", {100, -700, 800, -10}, false},
        {"far away at the limits", {kMin, kMin, kMin + 700, kMin + 500}, false},
        {"far away at the other limits", {kMax - 700, kMax - 500, kMax, kMax}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::IsOnScreen(c.rect, screens), c.onScreen) << c.name;
    }
    EXPECT_FALSE(WindowPlacement::IsOnScreen({100, 100, 800, 600}, {})) << "no screen at all";
}

TEST(WindowPlacement, AWindowNobodyPlacedOpensCentredOnTheScreensArea) {
    struct Case {
        const char* name;
        CScreenRect area;
        int32_t width;
        int32_t height;
        CScreenRect rect;
    };
    // Half the size, rounded down, is taken from the area's middle: 512 - 151 = 361 and 384 - 115
    // = 269. The second area's middle is 2880, 556, which gives 2880 - 148 = 2732 and 556 - 151 =
    // 405. For the oversized window the sum would give -100 and -50, but it starts at the area's
    // corner instead and keeps its full size, so its top left stays reachable.
    const Case cases[] = {
        {"centred", {0, 0, 1024, 768}, 303, 231, {361, 269, 664, 500}},
        {"on an area below a panel, right of another screen", {1920, 32, 3840, 1080}, 297, 302, {2732, 405, 3029, 707}},
        {"larger than the area", {0, 0, 800, 600}, 1000, 700, {0, 0, 1000, 700}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::CentredOn(c.area, c.width, c.height), c.rect) << c.name;
    }
}
