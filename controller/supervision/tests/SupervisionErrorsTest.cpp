// Recording errors: which log takes a number, de-duplication and the limit per window, the shifting of the
// logs, the counters, ignored numbers, and the error flags with their rotation.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/tests/SupervisionFixture.h"

namespace {

using SupervisionErrors = SupervisionFixture;

// A copy of every log and counter, to show that nothing changed.
struct ErrorRecords {
    ErrorLogEntry logs[3][ERROR_LOG_ENTRIES];
    ErrorCounterRecord counters[ERROR_COUNTER_RECORDS];

    // Each array is copied in full, because the comparison below reads the whole object and the
    // local starts uninitialised.
    static ErrorRecords now() {
        ErrorRecords records;
        std::copy_n(errorLog, ERROR_LOG_ENTRIES, records.logs[0]);
        std::copy_n(infoLog, ERROR_LOG_ENTRIES, records.logs[1]);
        std::copy_n(warningLog, ERROR_LOG_ENTRIES, records.logs[2]);
        std::copy_n(errorCounters, ERROR_COUNTER_RECORDS, records.counters);
        return records;
    }
    // Compares raw bytes, so a change in any log entry or counter shows, whichever field it
    // touches.
    bool operator==(const ErrorRecords& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};

// Warning numbers (neither information numbers nor blocking), enough to fill a log.
std::vector<ErrorNumber> warningNumbers(int count) {
    // Counts up from 13 and skips six numbers that would not land in the warning log. For 31 the
    // result is 13 to 43; for 35 it is 13 to 44, then 47, 49 and 50.
    std::vector<ErrorNumber> numbers;
    for (ErrorNumber n = 13; static_cast<int>(numbers.size()) < count; ++n) {
        if (n != 45 && n != 46 && n != 48 && n != 63 && n != 64 && n != 70) numbers.push_back(n);
    }
    return numbers;
}

std::vector<ErrorNumber> numbersIn(const ErrorLogEntry* log) {
    std::vector<ErrorNumber> numbers;
    // Number 0 marks an unused entry. Entries are filled from the front without gaps, so the first
    // 0 ends the list.
    for (int i = 0; i < ERROR_LOG_ENTRIES && log[i].errorNumber != 0; ++i) numbers.push_back(log[i].errorNumber);
    return numbers;
}

// Stands for the start of a new window: the counts go back to 0 while the logs and the counters
// keep their contents.
void resetRecentCounts(Supervision* sup) {
    sup->recentErrorLogCount = 0;
    sup->recentInfoLogCount = 0;
    sup->recentWarningLogCount = 0;
}

}  // namespace

TEST_F(SupervisionErrors, IgnoredNumbersChangeNoLogNoCounterAndNoDataFlag) {
    const ErrorNumber ignored[] = {0, ERR_NONE, ERR_PC, ERR_SP, ERROR_NUMBER_LAST + 1, 1000, 0xFFFFFFFFu};
    for (ErrorNumber number : ignored) {
        SCOPED_TRACE(number);
        const ErrorRecords before = ErrorRecords::now();
        // 7 is a value that recording does not write, since a recorded error sets the flag to 1.
        // Either setting or clearing the flag would therefore show.
        sup->dataChanged = 7;
        Supervision_registerError(sup, number, CHECK_PHASE_IDLE);
        EXPECT_TRUE(ErrorRecords::now() == before);
        EXPECT_EQ(sup->dataChanged, 7);
    }
}

TEST_F(SupervisionErrors, UnknownNumbersAreTraced) {
    const ErrorNumber unknown = ERROR_NUMBER_LAST + 1;
    Supervision_registerError(sup, unknown, CHECK_PHASE_IDLE);
    Supervision_registerError(sup, 208, CHECK_PHASE_IDLE);
    const std::vector<std::string> lines = host.DebugLines();
    // Counts the debug lines that contain the text anywhere, so the check does not depend on the
    // wording of the trace.
    const auto mentions = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentions(std::to_string(unknown)), 1);
    // 208 is no out-of-range number to the trace: it must leave no line at all, unlike the number
    // past the end.
    EXPECT_EQ(mentions("208"), 0);
}

TEST_F(SupervisionErrors, EntryHoldsNumberTimePhaseFloorAndOffset) {
    carFloor = 3;
    floorDistance = 0.25f;
    // The fixture's clock stands still, so the time read here is exactly the one stored in the
    // entry and in the counter.
    const uint32_t now = LcdMenu_getCurrentTime(menu);
    Supervision_registerError(sup, 27, CHECK_PHASE_RUN);

    const ErrorLogEntry& entry = warningLog[0];
    EXPECT_EQ(entry.errorNumber, 27u);
    EXPECT_EQ(entry.time, now);
    EXPECT_EQ(entry.phase, ERROR_LOG_PHASE_RUN);
    EXPECT_EQ(entry.floor, 3);
    EXPECT_FLOAT_EQ(entry.offset, 0.25f);
    EXPECT_EQ(errorCounters[27].total, 1u);
    EXPECT_EQ(errorCounters[27].count, 1u);
    EXPECT_EQ(errorCounters[27].lastTime, now);
    EXPECT_EQ(sup->dataChanged, 1);
    // The number went to the warning log, so it is that log's recent count that goes up.
    EXPECT_EQ(sup->recentWarningLogCount, 1);
}

TEST_F(SupervisionErrors, PhaseOfTheEntryFollowsTheCheckPhase) {
    // Raw check phases against the phase stored in the log: 0 to 2 become start, 4 and 5 run, 6
    // and 7 idle. Phase 3 has no row here.
    const struct {
        uint32_t phase;
        uint32_t logged;
    } rows[] = {{0, ERROR_LOG_PHASE_START}, {1, ERROR_LOG_PHASE_START}, {2, ERROR_LOG_PHASE_START},
                {4, ERROR_LOG_PHASE_RUN},   {5, ERROR_LOG_PHASE_RUN},   {6, ERROR_LOG_PHASE_IDLE},
                {7, ERROR_LOG_PHASE_IDLE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.phase);
        // Without the reset, 27 would count as a repeat within the window from the second row on,
        // and entry 0 would still hold the first row's phase.
        resetErrorRecords(sup);
        Supervision_registerError(sup, 27, static_cast<CheckPhase>(row.phase));
        EXPECT_EQ(warningLog[0].phase, row.logged);
    }
}

// A number blocks when it equals one of the current-error globals or when the start attempts have
// reached the give-up value. Blocking is decided before the kind of number: 135 is information and
// goes to the info log by itself, but to the error log once it blocks. 61 is neither and ends up
// as a warning.
TEST_F(SupervisionErrors, BlockingNumbersGoToTheErrorLogInfoNumbersToTheInfoLog) {
    const struct {
        const char* name;
        ErrorNumber* global;  // set to the number first; null for none
        uint8_t startAttempts;
        ErrorNumber number;
        const ErrorLogEntry* log;
    } rows[] = {
        {"actual error", &actualError, 0, 61, errorLog},
        {"up travel block", &upTravelBlockError, 0, 33, errorLog},
        {"final limit block", &finalLimitBlockError, 0, 66, errorLog},
        {"self test", &selfTestError, 0, 152, errorLog},
        {"order given up", nullptr, START_ATTEMPTS_GIVE_UP, 135, errorLog},
        {"information", nullptr, 0, 135, infoLog},
        {"information blocking", &actualError, 0, 135, errorLog},
        {"warning", nullptr, 0, 61, warningLog},
        {"four attempts", nullptr, 4, 61, warningLog},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetErrorRecords(sup);
        // Has to follow the reset, which sets the globals to none and the start attempts to 0.
        if (row.global) *row.global = row.number;
        sup->startAttempts = row.startAttempts;
        Supervision_registerError(sup, row.number, CHECK_PHASE_IDLE);
        for (const ErrorLogEntry* log : {errorLog, infoLog, warningLog}) {
            // Looks at all three logs, so an entry in the wrong log fails, and so does one written
            // to two logs.
            EXPECT_EQ(log[0].errorNumber, log == row.log ? row.number : 0u);
        }
    }
}

TEST_F(SupervisionErrors, NewestEntryFirstAndTheOldestPushedOut) {
    const std::vector<ErrorNumber> numbers = warningNumbers(35);
    for (size_t i = 0; i < numbers.size(); ++i) {
        // 35 numbers exceed the 30 a log takes per window. Starting a new window after every ten
        // keeps the limit out of this test, so that only the shifting decides what remains.
        if (i % 10 == 0) resetRecentCounts(sup);
        Supervision_registerError(sup, numbers[i], CHECK_PHASE_IDLE);
    }
    // Reading the numbers backwards gives the newest first, cut to the size of the log. The list
    // must hold at least ERROR_LOG_ENTRIES numbers, or the end iterator would run past it.
    const std::vector<ErrorNumber> expected(numbers.rbegin(), numbers.rbegin() + ERROR_LOG_ENTRIES);
    EXPECT_EQ(numbersIn(warningLog), expected);
}

TEST_F(SupervisionErrors, NumberLoggedOncePerWindow) {
    Supervision_registerError(sup, 27, CHECK_PHASE_IDLE);
    Supervision_registerError(sup, 28, CHECK_PHASE_IDLE);
    Supervision_registerError(sup, 27, CHECK_PHASE_IDLE);
    // The second 27 is refused although 28 came in between, so the search covers all entries of
    // the window and not just the newest.
    EXPECT_EQ(numbersIn(warningLog), (std::vector<ErrorNumber>{28, 27}));
    EXPECT_EQ(errorCounters[27].total, 1u);

    // After a reset the same number is logged again, once.
    resetRecentCounts(sup);
    // With the recent count at 0, the 28 already in the log lies outside the window and does not
    // stop this one. The call after it finds the fresh entry and is dropped, which leaves the
    // total at 2.
    Supervision_registerError(sup, 28, CHECK_PHASE_IDLE);
    Supervision_registerError(sup, 28, CHECK_PHASE_IDLE);
    EXPECT_EQ(numbersIn(warningLog), (std::vector<ErrorNumber>{28, 28, 27}));
    EXPECT_EQ(errorCounters[28].total, 2u);
    EXPECT_EQ(errorCounters[28].count, 2u);
}

TEST_F(SupervisionErrors, ThirtyEntriesPerLogAndWindow) {
    const std::vector<ErrorNumber> numbers = warningNumbers(31);
    // The numbers run from 13 to 43. The first thirty are taken, up to 42 at index 29; 43 at index
    // 30 is refused.
    for (ErrorNumber number : numbers) Supervision_registerError(sup, number, CHECK_PHASE_IDLE);

    EXPECT_EQ(sup->recentWarningLogCount, 30);
    EXPECT_EQ(warningLog[0].errorNumber, numbers[29]);
    // A number over the limit is not counted either: its counter stays at 0, just as it gets no
    // entry.
    EXPECT_EQ(errorCounters[numbers[30]].total, 0u);
    // The other logs keep their own counts.
    Supervision_registerError(sup, 135, CHECK_PHASE_IDLE);
    EXPECT_EQ(infoLog[0].errorNumber, 135u);
}

// Only the value 1 sets a bit; 0 and 2 both clear it. A number that has no bit leaves the flags as
// they were, while number 0 clears them all even with on at 1. The mask in that last row covers
// bits 0 to 13 and 16 to 26, which are the two groups the rotation works on.
TEST_F(SupervisionErrors, SetErrorFlagSetsAndClearsTheNumbersBit) {
    const struct {
        const char* name;
        uint32_t flagsBefore;
        ErrorNumber number;
        uint8_t on;
        uint32_t flagsAfter;
    } rows[] = {
        {"first bit", 0, 132, 1, 1u << 0},
        {"last bit", 0, 240, 1, 1u << 26},
        {"battery test", 1u << 0, 98, 1, (1u << 0) | (1u << 12)},
        {"clear", (1u << 0) | (1u << 12), 132, 0, 1u << 12},
        {"other on value clears", 1u << 17, 179, 2, 0},
        {"number without a bit", 1u << 3, 61, 1, 1u << 3},
        {"number 0 clears all", 0x07FF3FFFu, 0, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sup->errorFlags = row.flagsBefore;
        Supervision_setErrorFlag(sup, row.number, row.on);
        EXPECT_EQ(sup->errorFlags, row.flagsAfter);
    }
}

TEST_F(SupervisionErrors, NextFlaggedErrorCyclesThroughItsGroup) {
    // With no flag set the answer is 0, and asking does not upset the rotation: the first flagged
    // number given below is still 132, on bit 0.
    EXPECT_EQ(Supervision_nextFlaggedError(sup, 0), 0u);
    Supervision_setErrorFlag(sup, 132, 1);
    Supervision_setErrorFlag(sup, 98, 1);
    Supervision_setErrorFlag(sup, 173, 1);
    Supervision_setErrorFlag(sup, 240, 1);

    // 132 sits on bit 0 and 98 on bit 12, so the order follows the bits and not the numbers, and
    // wraps after the last flag. The fifth call ends on 132, which the last check of this test
    // builds on.
    const ErrorNumber low[] = {132, 98, 132, 98, 132};
    for (ErrorNumber expected : low) EXPECT_EQ(Supervision_nextFlaggedError(sup, 0), expected);
    const ErrorNumber high[] = {173, 240, 173, 240};
    for (ErrorNumber expected : high) EXPECT_EQ(Supervision_nextFlaggedError(sup, 1), expected);
    // There are only groups 0 and 1; another group number gives 0 even while flags are set.
    EXPECT_EQ(Supervision_nextFlaggedError(sup, 2), 0u);

    // With the other group's flags cleared, its rotation answers 0 and the first group goes on.
    Supervision_setErrorFlag(sup, 173, 0);
    Supervision_setErrorFlag(sup, 240, 0);
    EXPECT_EQ(Supervision_nextFlaggedError(sup, 1), 0u);
    // The low group last answered 132, so 98 is next. Neither the calls for the high group nor
    // clearing its flags moved the low cursor.
    EXPECT_EQ(Supervision_nextFlaggedError(sup, 0), 98u);
}

// With the function assigned, 2 and 22 are recorded as 150, and 7 is recorded as 1 and also
// releases the up travel block. Other numbers pass unchanged, and so does 22 without the
// assignment.
TEST_F(SupervisionErrors, PhaseFailFunctionRemapsTheNumber) {
    const struct {
        const char* name;
        bool phaseFailAssigned;
        ErrorNumber number;
        ErrorNumber recorded;
        ErrorNumber upTravelBlockAfter;
    } rows[] = {
        {"start signal A", true, 2, 150, 7},    {"start signal B", true, 22, 150, 7},
        {"delayed ramp", true, 7, 1, ERR_NONE}, {"other number", true, 61, 61, 7},
        {"not assigned", false, 22, 22, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetErrorRecords(sup);
        storeParam.EXINCtrl[1] = row.phaseFailAssigned ? 77 : 0;  // "Vidi+PhaseFail" on control extra input 1
        // Set again for every row, after the reset has put it to none. 7 matches none of the
        // recorded numbers, so the entries stay warnings and can be read from the warning log.
        upTravelBlockError = 7;
        Supervision_registerError(sup, row.number, CHECK_PHASE_IDLE);
        EXPECT_EQ(warningLog[0].errorNumber, row.recorded);
        EXPECT_EQ(upTravelBlockError, row.upTravelBlockAfter);
    }
    // The reset of the error records does not touch parameters, so the test takes its assignment
    // back itself.
    storeParam.EXINCtrl[1] = 0;
}
