// Show page 1.2 System log: the error, warning and information logs one entry at a time, the three merged in
// time order (the total log), the erase of a log, and the counters of every error number with their reset.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/Supervision.h"

using namespace lcdmenu;

namespace {

// Turns keys into a walk over numbered items: drawing an item leaves in logScreen the items that
// Down, Up, OK and ESC lead to next. editSystemLog takes the key; the info pages, the end of a log
// and the newest entry handle it themselves, otherwise LcdMenu_stepItem does, and drawItem then
// draws the current item. A found entry sets errorNumber, the error browser steps it, and the info
// pages laid over either of them read it. This state lives in file variables, so what one drawing
// sets decides how the next key is understood.
enum : int8_t {
    NONE = 0,
    TOP_ERRORS = 1,  // 1.2.1 .. 1.2.5
    TOP_INFO = 5,
    ERROR_BROWSE = 50,
    ENTRY_BASE = 60,  // entry position n is ENTRY_BASE + n
};
constexpr int8_t TOP_ITEMS = 5;
constexpr int LOG_SHOWN = 1;       // 1.2.N.1: "Latest errors"
constexpr int LOG_ERASE = 2;       // 1.2.N.2: the erase question
constexpr int LOG_ERASED = 3;      // 1.2.N.3
constexpr int TOTAL_LOG = 4;       // log kind of the merged view
constexpr int LOGS = 3;            // error, warning, information
constexpr int LAST_POSITION = 30;  // entry positions 1..30 of the 31 entries
constexpr int8_t INFO_PAGES = 6;
constexpr int8_t RESET_PAGE = 6;
constexpr int8_t PAGE_AFTER_RESET = 4;
constexpr int32_t FIRST_BROWSED = 2;  // "Info, all errors" starts at error number 2
constexpr uint8_t DATA_CHANGED_ERASED = 1;
constexpr float MM_PER_METRE = 1000.0f;

// Item codes of the items under top item N (1..4).
constexpr int8_t logItem(int n, int step) { return static_cast<int8_t>(10 * n + step); }
// Item codes are two digits, the top item and then the step: 23 is step 3 of top item 2. The range
// runs from 11 to 43, and the last digit has to be checked too, or 20 and 34 would pass as log
// items.
constexpr bool isLogItem(int8_t code) {
    return code >= logItem(1, LOG_SHOWN) && code <= logItem(TOTAL_LOG, LOG_ERASED) && code % 10 >= LOG_SHOWN &&
           code % 10 <= LOG_ERASED;
}
// Positions start at 1, so ENTRY_BASE itself is no entry: codes 61 to 90 pass, and they fit a
// signed byte.
constexpr bool isEntry(int8_t code) { return code > ENTRY_BASE && code <= ENTRY_BASE + LAST_POSITION; }

constexpr const char* LOG_NAMES[] = {"Error log", "Warning log", "Information log", "Total log"};
constexpr const char* ENTRY_TITLES[] = {"Latest errors", "Warning log", "Information log", "Total log"};
constexpr const char* TOP_TITLES[] = {"Error log", "Warning log", "Information log", "Total log", "Info, all errors"};

// A kind other than 1 or 2 gives the information log, TOTAL_LOG included, so callers must first
// turn the merged view into a real kind. The result refers to the log array itself, through which
// eraseLog writes.
ErrorLogEntry (&logOf(int kind))[ERROR_LOG_ENTRIES] { return kind == 1 ? errorLog : kind == 2 ? warningLog : infoLog; }

// A place in the merged order: newest first; on equal times the error log before the warning log before the
// information log, and within a log the lower index first. START lies before every entry, END after.
struct TotalCursor {
    enum Place : uint8_t { START, AT, END } place;
    // A copy, so that the cursor keeps its place in the order even when the slot it came from is
    // erased or rewritten. Like kind and index it counts only while place is AT.
    uint32_t time;
    int kind;
    int index;
};
// True when entry A lies on the newer side of the cursor. With time 100 in both the error and the
// warning log, the error entry is before the warning entry, since kind 1 is less than kind 2.
bool before(uint32_t timeA, int kindA, int indexA, const TotalCursor& b) {
    if (b.place != TotalCursor::AT) return b.place == TotalCursor::END;
    if (timeA != b.time) return timeA > b.time;
    if (kindA != b.kind) return kindA < b.kind;
    return indexA < b.index;
}
// Not simply the opposite of before: the entry the cursor stands on is neither before nor after
// it. Without that test a step down would find the same entry again.
bool after(uint32_t timeA, int kindA, int indexA, const TotalCursor& b) {
    if (b.place != TotalCursor::AT) return b.place == TotalCursor::START;
    return !before(timeA, kindA, indexA, b) && !(timeA == b.time && kindA == b.kind && indexA == b.index);
}

// The screen's state, kept for the life of the program.
EditorState logScreen = screenState(TOP_ERRORS);
// Set when item 1.2.N.1 is drawn and read by the entry items, whose codes do not tell their log:
// 61 is the first entry in all four views.
int logKind = 1;
TotalCursor total{TotalCursor::START, 0, 0, 0};
int32_t errorNumber = FIRST_BROWSED;
int8_t infoPage = 1;
// While true, the keys belong to runInfoMode, and logScreen.item stays on the entry or browser
// below the pages.
bool infoMode = false;
// Set past the oldest entry and on the last position; from then on keys other than Up and ESC are
// dropped.
bool endReached = false;
// Set while the newest entry is shown, where Up has nowhere to go.
bool atFirst = false;

void setTargets(EditorState& s, int8_t next, int8_t prev, int8_t enter, int8_t back) {
    s.nextItem = next;
    s.prevItem = prev;
    s.enterItem = enter;
    s.backItem = back;
}

// Decides whether drawLogItem offers the erase question as a neighbour of the log's first item.
bool mayErase(const LcdMenu* me) { return me->userLevel == 2 || me->userLevel == 3; }

// The code of an error number ("" for a number without one).
void errorCode(LcdMenu* me, int32_t number, char (&code)[ERROR_CODE_SIZE]) {
    // Keeps the result a valid empty string if the formatter writes nothing.
    code[0] = '\0';
    Supervision_formatErrorCode(me->itsSupervision, static_cast<ErrorNumber>(number), code);
}

// Null for a number without a counter record; the info pages then show an empty value.
const ErrorCounterRecord* counterOf(int32_t number) {
    return number >= 0 && number < ERROR_COUNTER_RECORDS ? &errorCounters[number] : nullptr;
}

// --- items ---
void drawTopItem(LcdMenu* me, int8_t k) {
    char number[16];
    std::snprintf(number, sizeof number, "1.2.%d", k);
    LcdMenu_writeLine(me, 1, 1, "Show%16s", number);
    LcdMenu_writeLine(me, 2, 1, "System log%10s", "");
    LcdMenu_writeLine(me, 3, 1, "%s", TOP_TITLES[k - 1]);
    if (k == TOP_ERRORS) LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
    // The five items form a ring: Down from 5 gives 5 % 5 + 1 = 1, and Up from 1 gives 5. OK leads
    // from item 2 to code 21, but from item 5 to the error browser.
    setTargets(logScreen, static_cast<int8_t>(k % TOP_ITEMS + 1), static_cast<int8_t>(k == 1 ? TOP_ITEMS : k - 1),
               k == TOP_INFO ? int8_t{ERROR_BROWSE} : logItem(k, LOG_SHOWN), NONE);
    // The number may have been moved by an entry or by Up and Down on other items, so the browser
    // gets its start value here.
    if (k == TOP_INFO) errorNumber = FIRST_BROWSED;
}

void drawLogItem(LcdMenu* me, int8_t code) {
    const int n = code / 10;
    const int step = code % 10;
    char number[16];
    std::snprintf(number, sizeof number, "1.2.%d.%d", n, step);
    LcdMenu_writeLine(me, 1, 1, "System log%10s", number);
    LcdMenu_writeLine(me, 2, 1, "%s", LOG_NAMES[n - 1]);
    const int8_t shown = logItem(n, LOG_SHOWN);
    switch (step) {
        case LOG_SHOWN: {
            LcdMenu_writeLine(me, 3, 1, "%s", "Latest errors");
            LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
            // Without the right to erase, the item is its own neighbour, so Up and Down stay on
            // it.
            const int8_t sibling = mayErase(me) ? logItem(n, LOG_ERASE) : shown;
            setTargets(logScreen, sibling, sibling, ENTRY_BASE + 1, static_cast<int8_t>(n));
            logKind = n;
            // Puts the cursor ahead of the newest entry, so that the OK which opens the view
            // fetches that one.
            if (n == TOTAL_LOG) total = TotalCursor{TotalCursor::START, 0, 0, 0};
            return;
        }
        // the question: OK erases, because the erased item is current from now on
        case LOG_ERASE:
            LcdMenu_writeLine(me, 3, 1, "%s", "Erase log - Press OK");
            LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
            setTargets(logScreen, shown, shown, NONE, static_cast<int8_t>(n));
            logScreen.item = logItem(n, LOG_ERASED);
            return;
        default:
            LcdMenu_writeLine(me, 3, 1, "%s", "Error log is erased");
            setTargets(logScreen, shown, shown, NONE, static_cast<int8_t>(n));
            return;
    }
}

// Up and Down both lead back to this same item; what changes is errorNumber, which editSystemLog
// steps before it draws again. OK has no enter item and opens the info pages of the number shown.
void drawErrorBrowse(LcdMenu* me) {
    char code[ERROR_CODE_SIZE];
    errorCode(me, errorNumber, code);
    LcdMenu_writeLine(me, 1, 1, "Error log%11s", "");
    LcdMenu_writeLine(me, 2, 1, "%s", "Info, all errors");
    // A three-character code would be cut after "errors": the singular leaves it room.
    LcdMenu_writeLine(me, 3, 1, std::strlen(code) > 2 ? "Info about error %s" : "Info about errors %s", code);
    LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
    setTargets(logScreen, ERROR_BROWSE, ERROR_BROWSE, NONE, TOP_INFO);
}

// --- entries ---
struct Found {
    bool found;
    int kind;
    int index;
};

// Floor 0 marks a free slot, whatever the other fields hold.
bool isEmpty(const ErrorLogEntry& entry) { return entry.floor == 0; }

// The next older (down) or newer entry of the merged order from the cursor.
Found lookUpTotal(bool down) {
    // Each call scans all three logs for the entry nearest the cursor on the wanted side, so they
    // need neither sorting nor merging. With the cursor on an error of time 100, and a warning and
    // an information entry both of time 90, Down finds the warning first and the information entry
    // after it.
    Found best{false, 0, 0};
    for (int kind = 1; kind <= LOGS; ++kind) {
        const ErrorLogEntry(&log)[ERROR_LOG_ENTRIES] = logOf(kind);
        for (int index = 0; index < ERROR_LOG_ENTRIES; ++index) {
            if (isEmpty(log[index])) continue;
            const uint32_t time = log[index].time;
            // Drops the entries on the wrong side of the cursor and the cursor's own. From START
            // every filled entry qualifies for Down, from END every one for Up.
            if (down ? !after(time, kind, index, total) : !before(time, kind, index, total)) continue;
            if (best.found) {
                const TotalCursor at{TotalCursor::AT, logOf(best.kind)[best.index].time, best.kind, best.index};
                // Of the remaining entries the closest to the cursor wins: the first in the order
                // when going down, the last when going up.
                if (down ? !before(time, kind, index, at) : !after(time, kind, index, at)) continue;
            }
            best = Found{true, kind, index};
        }
    }
    return best;
}

// The entry that position n of the view shows for this key; found is false for the empty screen.
Found findEntry(int n, uint32_t key) {
    // A single log is read by position alone: entry n is slot n - 1, whatever the key was.
    if (logKind != TOTAL_LOG) {
        const Found f{true, logKind, n - 1};
        return isEmpty(logOf(f.kind)[f.index]) ? Found{false, 0, 0} : f;
    }
    // OK fetches an entry only when the view has just been opened. Later the same key opens the
    // info pages and must not move the cursor to the next older entry.
    const bool startsView = key == keyOk && total.place == TotalCursor::START;
    if (key == keyDown || key == keyUp || startsView) {
        const Found f = lookUpTotal(key != keyUp);
        // When nothing is found the cursor stays where it is; drawEntry moves it to END if the key
        // was Down.
        if (f.found) total = TotalCursor{TotalCursor::AT, logOf(f.kind)[f.index].time, f.kind, f.index};
        return f;
    }
    // ESC out of the info pages draws the entry again, so it comes from the cursor without a step.
    if (key == keyEsc && total.place == TotalCursor::AT) return Found{true, total.kind, total.index};
    return Found{false, 0, 0};
}

// The sign shown is the opposite of the stored one: -12 is written as +12, and 12 as -12. The line
// fills 20 columns for a floor of up to two digits and a value of up to five: 8 for the floor, 6
// for the deviation, 6 for the phase.
void writeDeviation(LcdMenu* me, const ErrorLogEntry& entry, int32_t millimetres) {
    char deviation[16];
    if (millimetres < 0) {
        std::snprintf(deviation, sizeof deviation, "+%-5d", -millimetres);
    } else {
        std::snprintf(deviation, sizeof deviation, "-%-5d", millimetres);
    }
    const char* phase = entry.phase == ERROR_LOG_PHASE_IDLE    ? "  IDLE"
                        : entry.phase == ERROR_LOG_PHASE_START ? " START"
                        : entry.phase == ERROR_LOG_PHASE_RUN   ? "   RUN"
                                                               : nullptr;
    if (phase) LcdMenu_writeLine(me, 4, 1, "Floor%2d %-6s%s", entry.floor, deviation, phase);
}

void drawEntry(LcdMenu* me, int n, uint32_t key) {
    EditorState& s = logScreen;
    const int8_t shownItem = logItem(logKind, LOG_SHOWN);
    LcdMenu_writeLine(me, 1, 1, "%s", ENTRY_TITLES[logKind - 1]);
    const Found f = findEntry(n, key);
    if (!f.found) {
        LcdMenu_writeText(me, 1, 1, TXT_BLANK_LINE);
        LcdMenu_writeLine(me, 2, 1, "%s", "     Empty log");
        LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
        LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
        // Down has run past the oldest entry. If position 5 is empty, Up then leads to position 4,
        // and in the merged view the cursor at END makes lookUpTotal return the oldest entry for
        // it.
        if (key == keyDown) {
            endReached = true;
            if (logKind == TOTAL_LOG) total.place = TotalCursor::END;
            s.prevItem = static_cast<int8_t>(ENTRY_BASE + n - 1);
        }
        s.backItem = shownItem;
        return;
    }
    const ErrorLogEntry& entry = logOf(f.kind)[f.index];
    // The info pages opened from this entry work on this number.
    errorNumber = static_cast<int32_t>(entry.errorNumber);
    char code[ERROR_CODE_SIZE];
    errorCode(me, errorNumber, code);
    if (n == 1) {
        LcdMenu_writeLine(me, 2, 1, "Newest error=%s", code);
    } else if (n == 2) {
        LcdMenu_writeLine(me, 2, 1, "2nd latest error=%s", code);
    } else if (n == 3) {
        LcdMenu_writeLine(me, 2, 1, "3rd latest error=%s", code);
    } else {
        LcdMenu_writeLine(me, 2, 1, "%d latest err=%s", n, code);
    }
    writeDateTimeLine(me, 3, entry.time);
    writeDeviation(me, entry, getLogEntryField(me, f.kind, f.index, 4));
    // At position 1 Up leads back to the same entry. At 30 the next code, 91, is no entry, but
    // endReached keeps Down from using it.
    setTargets(s, static_cast<int8_t>(ENTRY_BASE + n + 1), static_cast<int8_t>(ENTRY_BASE + (n == 1 ? 1 : n - 1)), NONE,
               shownItem);
    if (n == LAST_POSITION) endReached = true;
    if (n == 1) atFirst = true;
}

// The key is passed on because an entry of the merged view is found by the direction of the step,
// not by its position.
void drawItem(LcdMenu* me, uint32_t key) {
    const int8_t item = logScreen.item;
    if (item >= TOP_ERRORS && item <= TOP_ITEMS) {
        drawTopItem(me, item);
    } else if (isLogItem(item)) {
        drawLogItem(me, item);
    } else if (item == ERROR_BROWSE) {
        drawErrorBrowse(me);
    } else if (isEntry(item)) {
        drawEntry(me, item - ENTRY_BASE, key);
    } else {
        LcdMenu_trace(me, "system log: no item %d", 1, item);
        // An unknown code falls back to the first item, which gives the screen valid targets
        // again.
        logScreen.item = TOP_ERRORS;
        drawTopItem(me, TOP_ERRORS);
    }
}

// --- info pages ---
void writeInfoValue(LcdMenu* me, const char* title, const char* value) {
    LcdMenu_writeLine(me, 2, 1, "%s", title);
    LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
    LcdMenu_writeText(me, 3, 1, value);
    LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
}

// Pages 2 to 5 read the counter record of errorNumber. The last page only asks the question;
// runInfoMode does the reset.
void drawInfoPage(LcdMenu* me) {
    const ErrorCounterRecord* counter = counterOf(errorNumber);
    char value[LCDMENU_DATE_LINE_SIZE] = "";
    switch (infoPage) {
        case 1:
            Supervision_showErrorText(me->itsSupervision, static_cast<ErrorNumber>(errorNumber), 1);
            return;
        case 2:
            if (counter) formatDateTimeLine(me, counter->lastTime, value, sizeof value);
            writeInfoValue(me, "Latest error date", value);
            return;
        case 3:
            if (counter) std::snprintf(value, sizeof value, "%u", counter->total);
            writeInfoValue(me, "Total no. of errors", value);
            return;
        case 4:
            if (counter) std::snprintf(value, sizeof value, "%u", counter->count);
            writeInfoValue(me, "Error counter", value);
            return;
        case 5:
            if (counter) formatDateTimeLine(me, counter->resetTime, value, sizeof value);
            writeInfoValue(me, "Errorcount.reset day", value);
            return;
        default:
            LcdMenu_writeLine(me, 2, 1, "%s", "Reset error counter?");
            LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
            LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
            return;
    }
}

void runInfoMode(LcdMenu* me, uint32_t key) {
    switch (key) {
        case keyDown:
            infoPage = static_cast<int8_t>(infoPage % INFO_PAGES + 1);
            break;
        case keyUp:
            infoPage = static_cast<int8_t>(infoPage == 1 ? INFO_PAGES : infoPage - 1);
            break;
        case keyEsc:
            infoMode = false;
            infoPage = 1;
            drawItem(me, key);
            return;
        default:
            break;
    }
    drawInfoPage(me);
    // OK resets only on page 6; on the other pages it has just drawn the page again.
    if (key != keyOk || infoPage != RESET_PAGE) return;
    if (errorNumber >= 0 && errorNumber < ERROR_COUNTER_RECORDS) {
        // The total and the time of the latest error stay as they are; only the count and its
        // reset time change.
        errorCounters[errorNumber].count = 0;
        errorCounters[errorNumber].resetTime = LcdMenu_getCurrentTime(me);
    }
    LcdMenu_writeLine(me, 3, 1, "%s", "Error counter reset");
    // Shows from the next key on, as nothing is drawn here: Down then gives page 5 with the reset
    // day, and a second OK shows the counter on page 4 instead of resetting again.
    infoPage = PAGE_AFTER_RESET;
}

void openInfoPages(LcdMenu* me, uint32_t key) {
    // The item comes first because the page is written on top of it; in the other order the item
    // would cover the page.
    drawItem(me, key);
    infoPage = 1;
    drawInfoPage(me);
    infoMode = true;
}

// Setting the floor to 0 is what makes a slot empty for isEmpty; the phase keeps its old value.
void eraseLog(LcdMenu* me, int kind) {
    for (ErrorLogEntry& entry : logOf(kind)) {
        entry.errorNumber = 0;
        entry.time = 0;
        entry.floor = 0;
        entry.offset = 0.0f;
    }
    if (me->itsSupervision) Supervision_setDataChanged(me->itsSupervision, DATA_CHANGED_ERASED);
}

// OK on an item without an enter item: the erase, or the info pages of the shown error.
void okWithoutEnter(LcdMenu* me, uint32_t key) {
    const int8_t item = logScreen.item;
    if (isLogItem(item) && item % 10 == LOG_ERASED) {
        const int n = item / 10;
        // From top item 4 all three logs are erased, from top item 2 only the warning log.
        for (int kind = 1; kind <= LOGS; ++kind) {
            if (n == TOTAL_LOG || n == kind) eraseLog(me, kind);
        }
        drawItem(me, key);
        return;
    }
    if (isEntry(item) || item == ERROR_BROWSE) {
        openInfoPages(me, key);
        return;
    }
    drawItem(me, key);
}

void leave(LcdMenu* me) {
    // The next visit starts at 1.2.1 again.
    logScreen.item = TOP_ERRORS;
    LcdMenu_writeText(me, 4, 1, TXT_BLANK_LINE);
    LcdMenu_editDone(me);
}

}  // namespace

// The log counts from 1 but the index from 0, so entry position 1 is index 0. An argument out of
// range and an unknown field read 0, which cannot be told from a stored 0.
int32_t getLogEntryField(const LcdMenu*, int32_t log, int32_t index, int32_t field) {
    if (log < 1 || log > LOGS || index < 0 || index >= ERROR_LOG_ENTRIES) return 0;
    const ErrorLogEntry& entry = logOf(log)[index];
    switch (field) {
        case 0:
            return static_cast<int32_t>(entry.errorNumber);
        case 1:
            // A time of 2^31 or more comes out negative; casting it back to unsigned restores it.
            return static_cast<int32_t>(entry.time);
        case 2:
            return static_cast<int32_t>(entry.phase);
        case 3:
            return entry.floor;
        case 4: {
            // Millimetres, truncated toward zero; a value no 32-bit number holds reads 0.
            const double mm = std::trunc(static_cast<double>(entry.offset) * MM_PER_METRE);
            // Converting a double outside the range of int32_t is undefined, hence the test before
            // the cast. The limit also lets writeDeviation negate the value without overflow. An
            // offset of 0.0125 gives 12, and -0.0125 gives -12.
            return std::isfinite(mm) && std::fabs(mm) < 2.0e9 ? static_cast<int32_t>(mm) : 0;
        }
        default:
            return 0;
    }
}

void editSystemLog(LcdMenu* me, uint32_t key) {
    if (!me) return;
    // This test has to come first: the pages can be opened from the newest entry while atFirst is
    // still set, and Up and Down must then turn pages.
    if (infoMode) {
        runInfoMode(me, key);
        return;
    }
    EditorState& s = logScreen;
    if (endReached) {
        if (key != keyUp && key != keyEsc) return;
        endReached = false;
        s.item = key == keyUp ? s.prevItem : s.backItem;
        drawItem(me, key);
        return;
    }
    if (atFirst) {
        if (key == keyUp || key == keyFirstDraw) return;
        if (key == keyOk) {
            openInfoPages(me, key);
            return;
        }
        atFirst = false;
        // Down goes on to position 2; any other key that gets this far leads back to the log's own
        // item.
        s.item = key == keyDown ? s.nextItem : s.backItem;
        drawItem(me, key);
        return;
    }
    switch (LcdMenu_stepItem(s, key)) {
        case EditorStep::LEAVE:
            leave(me);
            break;
        case EditorStep::OK_WITHOUT_ENTER:
            okWithoutEnter(me, key);
            return;
        case EditorStep::MOVED:
            // The numbers form a ring from 1 to ERROR_NUMBER_LAST. Moves between other items step
            // the number as well, which has no lasting effect, because top item 5 and each entry
            // found set it anew.
            if (key == keyDown)
                errorNumber = errorNumber >= static_cast<int32_t>(ERROR_NUMBER_LAST) ? 1 : errorNumber + 1;
            if (key == keyUp)
                errorNumber = errorNumber <= 1 ? static_cast<int32_t>(ERROR_NUMBER_LAST) : errorNumber - 1;
            break;
        case EditorStep::NONE:
            break;
    }
    drawItem(me, key);
}
