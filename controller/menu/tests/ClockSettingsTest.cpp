// Settings pages 5.1 Time Date and 5.2 Language: the clock set field by field across a month and a year,
// within the years the controller clock holds and without a stray hour; the language chosen and stored.
#include <cstdint>
#include <ctime>
#include <string>

#include "controller/menu/PcClock.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/menu/tests/SettingsEditorFixture.h"

namespace {

int64_t pcNow = 0;
int64_t fixedPcClock() { return pcNow; }

// Seconds of a local date and time (winter dates: no summer hour in the date and time line).
int64_t localTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class ClockSettings : public SettingsEditorTest {
protected:
    void SetUp() override {
        SettingsEditorTest::SetUp();
        PcClock_setSource(fixedPcClock);
    }
    void setPcClock(int year, int month, int day, int hour, int minute) {
        pcNow = localTime(year, month, day, hour, minute);
        me().clockOffset = 0;
    }
    int64_t controllerClock() { return LcdMenu_getCurrentTime(&me()); }
};

TEST_F(ClockSettings, MonthsWrapWithinTheYearAndTheHourStays) {
    setPcClock(2023, 12, 15, 10, 20);
    expectSteps(editClock, {
                               {"F", {"Set years      5.1.1", "2023-12-15     10:20", ""}},
                               {"D", {"Set months     5.1.2", "2023-12-15     10:20", ""}},
                               {"O", {"Change month", "2023-12-15     10:20", ""}},
                               {"U", {"Change month", "2023-01-15     10:20", ""}},
                               {"O", {"Change month", "2023-01-15     10:20", "Value is changed"}},
                               {"F", {"Set days       5.1.3", "2023-01-15     10:20", ""}},  // the next field is chosen
                           });
    EXPECT_EQ(controllerClock(), localTime(2023, 1, 15, 10, 20));
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(clockStamp, controllerClock());
    // Month 1 minus one is month 12 of the same year.
    expectSteps(editClock, {
                               {"UODO", {"Change month", "2023-12-15     10:20", "Value is changed"}},
                           });
    EXPECT_EQ(controllerClock(), localTime(2023, 12, 15, 10, 20));
    keys(editClock, "E");
    EXPECT_EQ(doneCount(), 1u);
}

TEST_F(ClockSettings, DaysHoursAndMinutesMoveTheClockAcrossMonthsAndYears) {
    setPcClock(2023, 3, 1, 8, 0);
    expectSteps(editClock, {
                               {"FDDODO", {"Change day", "2023-02-28     08:00", "Value is changed"}},
                               {"OUO", {"Change hour", "2023-02-28     09:00", "Value is changed"}},
                               {"F", {"Set minutes    5.1.5", "2023-02-28     09:00", ""}},
                           });
    EXPECT_EQ(controllerClock(), localTime(2023, 2, 28, 9, 0));
    setPcClock(2023, 12, 31, 23, 30);
    expectSteps(editClock, {
                               {"O", {"Change minute", "2023-12-31     23:30", nullptr}},
                               {"UUUUUUUUUUUUUUUUUUUUUUUUUUUUUU", {"Change minute", "2024-01-01     00:00", nullptr}},
                               {"O", {"Change minute", "2024-01-01     00:00", "Value is changed"}},
                               {"F", {"Set years      5.1.1", "2024-01-01     00:00", ""}},
                           });
    EXPECT_EQ(controllerClock(), localTime(2024, 1, 1, 0, 0));
    keys(editClock, "E");
}

// A day past the end of the new month becomes its last day, shown as it is stored; the clock itself takes
// no date the calendar does not have.
TEST_F(ClockSettings, AMonthOrYearChangeKeepsTheDateReal) {
    struct Case {
        int year, month, day;
        const char* keys;
        const char* line;  // the date March to October shows the summer hour
        int storedYear, storedMonth, storedDay;
    };
    const Case cases[] = {
        {2015, 3, 31, "FDOU", "2015-04-30     11:20", 2015, 4, 30},
        {2015, 3, 31, "FDOD", "2015-02-28     10:20", 2015, 2, 28},
        {2016, 1, 31, "FDOUU", "2016-03-31     11:20", 2016, 3, 31},
        {2016, 2, 29, "FOU", "2017-02-28     10:20", 2017, 2, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        setPcClock(c.year, c.month, c.day, 10, 20);
        keys(editClock, c.keys);
        EXPECT_EQ(row(2), c.line);
        keys(editClock, "O");
        EXPECT_EQ(row(3), "Value is changed");
        EXPECT_EQ(controllerClock(), localTime(c.storedYear, c.storedMonth, c.storedDay, 10, 20));
        keys(editClock, "E");
    }
    setPcClock(2015, 3, 31, 10, 20);
    LcdMenu_setClock(&me(), 2015, 4, 31, 10, 20);
    EXPECT_EQ(me().clockOffset, 0);
}

// One instant, one time: the summer hour past midnight shows the next day in every row, the year and month
// rows too.
TEST_F(ClockSettings, TheSummerHourPastMidnightShowsTheNextDayInEveryRow) {
    setPcClock(2015, 6, 1, 23, 30);
    expectSteps(editClock, {
                               {"F", {"Set years      5.1.1", "2015-06-02     00:30", ""}},
                               {"O", {"Change year", "2015-06-02     00:30", ""}},
                               {"UD", {"Change year", "2015-06-02     00:30", ""}},
                               {"E", {nullptr, nullptr, nullptr}},
                               {"DO", {"Change month", "2015-06-02     00:30", ""}},
                               {"U", {"Change month", "2015-07-02     00:30", ""}},
                               {"D", {"Change month", "2015-06-02     00:30", ""}},
                               {"O", {"Change month", "2015-06-02     00:30", "Value is changed"}},
                           });
    EXPECT_EQ(controllerClock(), localTime(2015, 6, 1, 23, 30));
    keys(editClock, "E");
}

TEST_F(ClockSettings, TheYearStaysWithinTheControllerClock) {
    setPcClock(2030, 1, 10, 12, 0);
    expectSteps(editClock, {
                               {"FOUUUUUUUUUU", {"Change year", "2037-01-10     12:00", ""}},
                               {"D", {"Change year", "2036-01-10     12:00", ""}},  // back at once
                               {"U", {"Change year", "2037-01-10     12:00", ""}},
                               {"O", {"Change year", nullptr, "Value is changed"}},
                           });
    EXPECT_EQ(controllerClock(), localTime(2037, 1, 10, 12, 0));
    keys(editClock, "E");
}

class LanguagePage : public MenuSystemTest {};

TEST_F(LanguagePage, OnlyEnglishIsChosenAndEscReturnsWithoutStoring) {
    passWelcome();
    menu().userLevel = 2;
    for (uint32_t key : {IN_KEY_OK, IN_KEY_UP, IN_KEY_UP, IN_KEY_OK, IN_KEY_DOWN}) tap(key);
    ASSERT_EQ(row(2), "Language            ");
    tap(IN_KEY_OK);
    EXPECT_EQ(row(1), "Language            ");
    EXPECT_EQ(row(2), "Act=English         ");
    EXPECT_EQ(row(3), std::string(20, ' '));
    tap(IN_KEY_UP);
    EXPECT_EQ(row(3), "New=English         ");
    tap(IN_KEY_ESC);  // the page takes it: its heading, nothing stored
    EXPECT_EQ(row(1), "Settings         5.2");
    EXPECT_EQ(menu().paramsChanged, 0);
    tap(IN_KEY_OK);
    tap(IN_KEY_DOWN);
    EXPECT_EQ(row(3), "New=English         ");
    tap(IN_KEY_OK);
    EXPECT_EQ(storeParam.lang, 1);
    EXPECT_EQ(menu().paramsChanged, 1);
    EXPECT_EQ(row(3), std::string(20, ' '));
}

}  // namespace
