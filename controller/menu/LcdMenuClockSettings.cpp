// Settings pages 5.1 "Time Date" (the controller clock set field by field) and 5.2 "Language".
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>

#include "controller/menu/LcdMenuSettingsEditors.h"
#include "controller/menu/LcdMenuTexts.h"

using namespace lcdmenu;

namespace {

enum ClockField : int8_t { YEAR = 1, MONTH, DAY, HOUR, MINUTE };
constexpr int8_t FIELD_COUNT = 5;
constexpr int32_t MONTHS = 12;
constexpr int32_t SECONDS_PER_MINUTE = 60;
constexpr int32_t SECONDS_PER_HOUR = 3600;
constexpr int32_t SECONDS_PER_DAY = 24 * SECONDS_PER_HOUR;
// The years the 32-bit controller clock holds.
constexpr int32_t FIRST_YEAR = 1970;
constexpr int32_t LAST_YEAR = 2037;
constexpr int8_t TRACE_LEVEL = 1;

struct ClockFieldText {
    const char* choosing;  // row 1 while the field is chosen, with the item number at its right end
    const char* number;
    const char* changing;  // row 1 while it is changed
};
constexpr ClockFieldText FIELD_TEXTS[FIELD_COUNT] = {
    {"Set years", "5.1.1", "Change year"},     {"Set months", "5.1.2", "Change month"},
    {"Set days", "5.1.3", "Change day"},       {"Set hours", "5.1.4", "Change hour"},
    {"Set minutes", "5.1.5", "Change minute"},
};

struct ClockEditor {
    int8_t item;
    uint8_t editMode;
    int8_t delta;  // the change of the chosen field in its unit
};
ClockEditor clockEditor{YEAR, 0, 0};

int32_t lastDayOfMonth(int32_t year, int32_t month) {
    const std::chrono::year_month_day_last last{
        std::chrono::year{year}, std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int32_t>(static_cast<unsigned>(last.day()));
}

LcdMenuDateTime localFields(uint32_t time) {
    const std::time_t value = time;
    std::tm t{};
    if (!localtime_r(&value, &t)) return {FIRST_YEAR, 1, 1, 0, 0};
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min};
}

void writeDateTimeLine(LcdMenu* me, uint32_t time) {
    char line[LCDMENU_DATE_LINE_SIZE];
    formatDateTimeLine(me, time, line, sizeof line);
    LcdMenu_writeText(me, 2, 1, line);
}

// The clock is set from local calendar fields; the setting marks the parameters as changed.
void setClock(LcdMenu* me, const LcdMenuDateTime& f) {
    LcdMenu_setClock(me, f.year, f.month, f.day, f.hour, f.minute);
    me->paramsChanged = 1;
    clockStamp = LcdMenu_getCurrentTime(me);
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    clockEditor.editMode = 0;
    clockEditor.item = clockEditor.item % FIELD_COUNT + 1;
}

void leaveClock(LcdMenu* me) {
    clockEditor.item = YEAR;
    clockEditor.delta = 0;
    clockEditor.editMode = 0;
    LcdMenu_editDone(me);
}

// Changing a field: the candidate line, and on OK the clock set to it. The time value of the call (for the
// trace) is returned.
uint32_t changeField(LcdMenu* me, uint32_t key, uint32_t now, const LcdMenuDateTime& f) {
    if (key == keyUp && clockEditor.delta < INT8_MAX) ++clockEditor.delta;
    if (key == keyDown && clockEditor.delta > INT8_MIN) --clockEditor.delta;
    if (key == keyEsc) {
        leaveClock(me);
        return now;
    }
    if (clockEditor.item == YEAR || clockEditor.item == MONTH) {
        LcdMenuDateTime c = f;
        if (clockEditor.item == YEAR) {
            // The change stops at the clock's first and last year, so that the way back starts at once.
            const int32_t fewest = std::max(FIRST_YEAR - f.year, int32_t{INT8_MIN});
            const int32_t most = std::min(LAST_YEAR - f.year, int32_t{INT8_MAX});
            if (fewest <= most) {
                clockEditor.delta = static_cast<int8_t>(std::clamp<int32_t>(clockEditor.delta, fewest, most));
            }
            c.year = std::clamp(f.year + clockEditor.delta, FIRST_YEAR, LAST_YEAR);
        } else {
            // The month stays within the year: the change itself is corrected by twelve.
            if (f.month + clockEditor.delta > MONTHS)
                clockEditor.delta = static_cast<int8_t>(clockEditor.delta - MONTHS);
            if (f.month + clockEditor.delta < 1) clockEditor.delta = static_cast<int8_t>(clockEditor.delta + MONTHS);
            c.month = f.month + clockEditor.delta;
        }
        // A day past the end of the new month is its last day: the line shows the date the clock will hold.
        c.day = std::min(c.day, lastDayOfMonth(c.year, c.month));
        // The candidate as the date and time line would show it, past midnight on the next day.
        const LcdMenuDateTime shown = LcdMenu_shownDateTime(me, c);
        LcdMenu_writeLine(me, 2, 1, "%4d-%02d-%02d     %02d:%02d", shown.year, shown.month, shown.day, shown.hour,
                          shown.minute);
        if (key == keyOk) setClock(me, c);
        return now;
    }
    constexpr int32_t UNIT_SECONDS[] = {SECONDS_PER_DAY, SECONDS_PER_HOUR, SECONDS_PER_MINUTE};
    const int64_t candidate =
        static_cast<int64_t>(now) + int64_t{clockEditor.delta} * UNIT_SECONDS[clockEditor.item - DAY];
    const uint32_t tc = static_cast<uint32_t>(std::clamp<int64_t>(candidate, 0, INT32_MAX));
    writeDateTimeLine(me, tc);
    if (key == keyOk) setClock(me, localFields(tc));
    return tc;
}

const char* const LANGUAGE_NAMES[] = {"", "English", "", "", "", ""};  // by storeParam.lang, 1..5
constexpr int8_t ENGLISH = 1;
constexpr int8_t LAST_LANGUAGE = 5;
int8_t chosenLanguage = 0;  // 0 none chosen

const char* languageName(int32_t code) { return code >= 1 && code <= LAST_LANGUAGE ? LANGUAGE_NAMES[code] : ""; }

}  // namespace

void editClock(LcdMenu* me, uint32_t key) {
    const uint32_t now = LcdMenu_getCurrentTime(me);
    // NOTE: the fields are the local time as the clock holds it; the date and time line adds the summer hour.
    const LcdMenuDateTime f = localFields(now);
    uint32_t traced = now;
    if (clockEditor.editMode == 0) {
        switch (key) {
            case keyDown:
                clockEditor.item = static_cast<int8_t>(clockEditor.item % FIELD_COUNT + 1);
                break;
            case keyUp:
                clockEditor.item = static_cast<int8_t>(clockEditor.item == YEAR ? MINUTE : clockEditor.item - 1);
                break;
            case keyOk:
                clockEditor.delta = 0;
                clockEditor.editMode = 1;
                break;
            case keyEsc:
                leaveClock(me);
                break;
            default:
                break;
        }
        writeDateTimeLine(me, now);
        LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
        const ClockFieldText& text = FIELD_TEXTS[clockEditor.item - 1];
        LcdMenu_writeLine(me, 1, 1, "%s%*s", text.choosing, LCD_COLUMNS - static_cast<int>(std::strlen(text.choosing)),
                          text.number);
    } else {
        traced = changeField(me, key, now, f);
    }
    if (clockEditor.editMode == 1) LcdMenu_writeLine(me, 1, 1, "%s", FIELD_TEXTS[clockEditor.item - 1].changing);
    LcdMenu_trace(me, "i=%d sPdate %d time %d", TRACE_LEVEL, clockEditor.item, static_cast<int>(clockStamp),
                  static_cast<int>(traced));
}

void editLanguage(LcdMenu* me, uint32_t key) {
    if (key == keyDown) chosenLanguage = std::max<int8_t>(static_cast<int8_t>(chosenLanguage - 1), ENGLISH);
    if (key == keyUp) chosenLanguage = ENGLISH;  // the only language there is
    if (key == keyOk) {
        if (chosenLanguage >= ENGLISH && chosenLanguage <= LAST_LANGUAGE) storeParam.lang = chosenLanguage;
        me->paramsChanged = 1;
        chosenLanguage = 0;
    }
    LcdMenu_writeLine(me, 1, 1, "%s", "Language");
    LcdMenu_writeLine(me, 2, 1, "Act=%s", languageName(storeParam.lang));
    if (chosenLanguage == 0) {
        LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
    } else {
        LcdMenu_writeLine(me, 3, 1, "New=%s", languageName(chosenLanguage));
    }
}

// Page 5.2 takes ESC itself: it returns to the page heading without calling the editor.
void LcdMenu_languagePage(LcdMenu* me, uint32_t key) {
    if (key == keyEsc) {
        LcdMenu_editDone(me);
        return;
    }
    editLanguage(me, key);
}
