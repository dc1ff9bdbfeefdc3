// The controller clock (the PC clock plus the offset set in the menu) and the date and time line with
// its summer-time hour.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/menu/PcClock.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

std::atomic<PcClockSource> pcClockSource{nullptr};

// The last Sundays of March and October; other years use day 31 for both.
struct SummerTimeDays {
    int32_t year;
    int32_t march;
    int32_t october;
};
constexpr SummerTimeDays SUMMER_TIME_DAYS[] = {
    {2014, 30, 26}, {2015, 29, 25}, {2016, 27, 30}, {2017, 26, 29}, {2018, 25, 28}, {2019, 31, 27},
    {2020, 29, 25}, {2021, 28, 31}, {2022, 27, 30}, {2023, 26, 29}, {2024, 31, 27},
};
constexpr int32_t DAY_OUTSIDE_TABLE = 31;
constexpr int32_t MARCH = 3;
constexpr int32_t APRIL = 4;
constexpr int32_t SEPTEMBER = 9;
constexpr int32_t OCTOBER = 10;
constexpr int32_t SUMMER_TIME_BEGINS_HOUR = 2;  // on the March day, from 02:00 on
constexpr int32_t SUMMER_TIME_ENDS_HOUR = 2;    // on the October day, until 01:59
constexpr int8_t SUMMER_TIME_TRACE_LEVEL = 2;
constexpr int32_t LAST_HOUR = 23;
constexpr int32_t LAST_MINUTE = 59;

bool isSummerTime(const LcdMenu* me, const LcdMenuDateTime& t) {
    const int32_t marchDay = LcdMenu_summerTimeDay(me, t.year, 1);
    const int32_t octoberDay = LcdMenu_summerTimeDay(me, t.year, 0);
    if (t.month >= APRIL && t.month <= SEPTEMBER) return true;
    if (t.month == OCTOBER) return t.day < octoberDay || (t.day == octoberDay && t.hour < SUMMER_TIME_ENDS_HOUR);
    if (t.month == MARCH) return t.day > marchDay || (t.day == marchDay && t.hour >= SUMMER_TIME_BEGINS_HOUR);
    return false;
}

// One hour later on the calendar; past midnight the date moves on to the next day.
LcdMenuDateTime oneHourLater(LcdMenuDateTime t) {
    using namespace std::chrono;
    constexpr int32_t HOURS_PER_DAY = 24;
    if (++t.hour < HOURS_PER_DAY) return t;
    t.hour = 0;
    const year_month_day next{sys_days{year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                                      day{static_cast<unsigned>(t.day)}}} +
                              days{1}};
    t.year = static_cast<int32_t>(next.year());
    t.month = static_cast<int32_t>(static_cast<unsigned>(next.month()));
    t.day = static_cast<int32_t>(static_cast<unsigned>(next.day()));
    return t;
}

}  // namespace

void PcClock_setSource(PcClockSource source) { pcClockSource.store(source); }

int64_t PcClock_now() {
    const PcClockSource source = pcClockSource.load();
    return source ? source() : static_cast<int64_t>(std::time(nullptr));
}

uint32_t LcdMenu_getCurrentTime(const LcdMenu* me) {
    // NOTE: controller time stamps are 32-bit calendar times.
    return static_cast<uint32_t>(PcClock_now() + (me ? me->clockOffset : 0));
}

void LcdMenu_setClock(LcdMenu* me, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    // A date the calendar does not have (such as April 31) or a time beyond the day leaves the clock as it is,
    // rather than running on into the next month or day.
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!me || !date.ok() || hour < 0 || hour > LAST_HOUR || minute < 0 || minute > LAST_MINUTE) return;
    // The local date and time by the PC's own daylight-saving rule.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t wanted = std::mktime(&local);
    if (wanted == static_cast<std::time_t>(-1)) return;
    const int64_t offset = static_cast<int64_t>(wanted) - PcClock_now();
    // An offset the clock cannot hold leaves the clock as it is.
    if (offset < std::numeric_limits<int32_t>::min() || offset > std::numeric_limits<int32_t>::max()) return;
    me->clockOffset = static_cast<int32_t>(offset);
}

int32_t LcdMenu_summerTimeDay(const LcdMenu*, int32_t year, int32_t marchFlag) {
    for (const SummerTimeDays& row : SUMMER_TIME_DAYS) {
        if (row.year == year) return marchFlag == 1 ? row.march : row.october;
    }
    return DAY_OUTSIDE_TABLE;
}

LcdMenuDateTime LcdMenu_shownDateTime(const LcdMenu* me, LcdMenuDateTime local) {
    return isSummerTime(me, local) ? oneHourLater(local) : local;
}

int formatDateTimeLine(const LcdMenu* me, uint32_t time, char* text, size_t size) {
    if (!text || size == 0) return 0;
    text[0] = '\0';
    const std::time_t value = time;
    std::tm fields{};
    if (!localtime_r(&value, &fields)) return 0;
    const LcdMenuDateTime local{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                fields.tm_min};
    LcdMenu_trace(me, "SUMMER TIME =%d", SUMMER_TIME_TRACE_LEVEL, isSummerTime(me, local) ? 1 : 0);
    const LcdMenuDateTime t = LcdMenu_shownDateTime(me, local);
    const int written =
        groupMode == 1
            ? std::snprintf(text, size, "%4d-%02d-%02d E%u  %02d:%02d", t.year, t.month, t.day,
                            static_cast<unsigned>(static_cast<uint8_t>(storeParam.elevid)), t.hour, t.minute)
            : std::snprintf(text, size, "%4d-%02d-%02d     %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    if (written < 0) {
        text[0] = '\0';
        return 0;
    }
    // The count of characters that stand in the buffer.
    return static_cast<size_t>(written) < size ? written : static_cast<int>(size - 1);
}
