/*
 * Checks the menu's clock and its date line with times the tests choose. The clock test sets a
 * fake PC time and reads the controller's time back through the stored offset, while the line
 * tests hand a time straight to the formatter. With the time zone set to UTC, the summer hour seen
 * in a line comes from the menu's own rule and not from the C library.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuTestSupport.h"

namespace {

// A namespace variable, because the clock source is a plain function without state of its own; it
// keeps its value from test to test, so a test that reads the clock sets it first.
int64_t pcTime = 0;
int64_t fakePcClock() { return pcTime; }

// Seconds of a UTC date and time, the local time of these tests.
int64_t at(int year, unsigned month, unsigned day, int hour, int minute) {
    using namespace std::chrono;
    const sys_seconds when =
        sys_days{year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}} +
        hours{hour} + minutes{minute};
    return when.time_since_epoch().count();
}

class LcdMenuClock : public MenuTest {
protected:
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        MenuTest::SetUp();
        PcClock_setSource(fakePcClock);
        groupMode = 0;
    }
    void TearDown() override {
        groupMode = 0;
        MenuTest::TearDown();
    }
    std::string line(int64_t time) {
        char text[LCDMENU_DATE_LINE_SIZE];
        const int written = formatDateTimeLine(&menu, static_cast<uint32_t>(time), text, sizeof text);
        EXPECT_EQ(written, static_cast<int>(std::string(text).size()));
        return text;
    }
};

TEST_F(LcdMenuClock, TheControllerClockIsThePcClockPlusTheOffset) {
    pcTime = at(2016, 2, 1, 8, 0);
    EXPECT_EQ(menu.clockOffset, 0);
    EXPECT_EQ(LcdMenu_getCurrentTime(&menu), static_cast<uint32_t>(pcTime));
    LcdMenu_setClock(&menu, 2015, 6, 1, 14, 7);
    EXPECT_EQ(LcdMenu_getCurrentTime(&menu), static_cast<uint32_t>(at(2015, 6, 1, 14, 7)));
    // 14:07 plus 90 seconds is 14:08:30: setting the clock must store a difference to the PC
    // clock, not a fixed time.
    pcTime += 90;  // the clock runs on with the PC's
    EXPECT_EQ(LcdMenu_getCurrentTime(&menu), static_cast<uint32_t>(at(2015, 6, 1, 14, 8) + 30));
}

TEST_F(LcdMenuClock, TheDateLineShowsTheSummerHour) {
    struct Case {
        int64_t time;
        const char* shown;
    };
    // The hour is added from 02:00 on the March day up to 02:00 on the October day, both measured
    // before the shift: 01:59 on 25 October shows 02:59, while 02:00 shows 02:00. In 2025 both
    // days are the 31st.
    const Case cases[] = {
        {at(2015, 3, 29, 1, 59), "2015-03-29     01:59"},
        {at(2015, 3, 29, 2, 0), "2015-03-29     03:00"},
        {at(2015, 3, 30, 0, 0), "2015-03-30     01:00"},
        {at(2015, 10, 25, 1, 59), "2015-10-25     02:59"},
        {at(2015, 10, 25, 2, 0), "2015-10-25     02:00"},
        {at(2015, 6, 1, 14, 7), "2015-06-01     15:07"},
        {at(2015, 2, 10, 9, 5), "2015-02-10     09:05"},
        {at(2025, 3, 30, 12, 0), "2025-03-30     12:00"},
        {at(2025, 10, 30, 12, 0), "2025-10-30     13:00"},
        {at(2025, 10, 31, 2, 0), "2025-10-31     02:00"},
        // The summer hour past midnight is the next day's first hour.
        {at(2015, 6, 30, 23, 30), "2015-07-01     00:30"},
        {at(2015, 10, 24, 23, 59), "2015-10-25     00:59"},
        {at(2015, 12, 31, 23, 30), "2015-12-31     23:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(line(c.time), c.shown);
    }
}

TEST_F(LcdMenuClock, InGroupModeTheLineNamesTheElevator) {
    groupMode = 1;
    storeParam.elevid = 2;
    // The elevator mark takes the place of blanks between date and time, so the line stays 20
    // characters long.
    EXPECT_EQ(line(at(2015, 6, 1, 14, 7)), "2015-06-01 E2  15:07");
}

TEST_F(LcdMenuClock, TheSummerTimeDecisionIsTracedAtLevelTwo) {
    menu.debugLevel = 2;
    line(at(2015, 6, 1, 14, 7));
    line(at(2015, 1, 1, 14, 7));
    EXPECT_EQ(host.DebugLines(), (std::vector<std::string>{"SUMMER TIME =1", "SUMMER TIME =0"}));
}

TEST_F(LcdMenuClock, ASmallBufferKeepsWhatFits) {
    char text[8];
    // Seven characters and the terminator fill the 8 bytes; the result counts what was kept, not
    // the 20 of the full line.
    EXPECT_EQ(formatDateTimeLine(&menu, static_cast<uint32_t>(at(2015, 2, 10, 9, 5)), text, sizeof text), 7);
    EXPECT_STREQ(text, "2015-02");
}

TEST_F(LcdMenuClock, TheSummerTimeDaysComeFromTheTable) {
    struct Case {
        int32_t year;
        int32_t march;
        int32_t october;
    };
    const Case cases[] = {{2014, 30, 26}, {2016, 27, 30}, {2021, 28, 31},
                          {2024, 31, 27}, {2013, 31, 31}, {2025, 31, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(LcdMenu_summerTimeDay(&menu, c.year, 1), c.march);
        EXPECT_EQ(LcdMenu_summerTimeDay(&menu, c.year, 0), c.october);
        EXPECT_EQ(LcdMenu_summerTimeDay(&menu, c.year, 2), c.october);
    }
}

}  // namespace
