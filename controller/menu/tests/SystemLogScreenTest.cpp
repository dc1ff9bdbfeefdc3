// The Show-menu screen 1.2 System log: entries of the three logs, the merged total log across equal time
// stamps, the erase of a log with its gate, and the info pages of an error with the counter reset.
#include <cstdint>
#include <string>

#include "controller/menu/tests/ShowScreensTestSupport.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// Fills the error, warning and info logs and the error counters directly and walks the system log
// screen over them with key strings. Index 0 of a log is its newest entry, and the screen shows an
// entry's number as a catalogue code, such as 2 as A2, 45 as G1 and 270 as G19. The set-up empties
// the records and draws the screen from its first item, so a test fills its entries and then
// starts walking. Steps within a table continue from one another.
const std::string BLANK(20, ' ');

class SystemLog : public ShowScreenTest {
protected:
    // The base set-up must come first, as it starts the system and leaves the screens. The tests
    // fill only the first entries and count on the rest being empty, hence the reset of the
    // records. Level 3 is one of the levels that may erase, and tests about the gate set their
    // own.
    void SetUp() override {
        ShowScreenTest::SetUp();
        ParameterRecords_resetErrorRecords();
        menu().userLevel = 3;
        restart(editSystemLog);
    }
    // Ten minutes before the fixed clock, so a stamp taken from a log entry cannot be confused
    // with one written during the test.
    static constexpr uint32_t T = static_cast<uint32_t>(NOW) - 600;
};

// Walks from the newest entry to the empty one behind the oldest and back. Up on the newest entry
// and Down on the empty one stay where they are.
TEST_F(SystemLog, EachEntryShowsItsCodeTimeFloorAndDeviation) {
    errorLog[0] = ErrorLogEntry{2, T, ERROR_LOG_PHASE_IDLE, 3, 0.0125f};  // 12.5 mm below the level
    // The offset is in metres and is shown in millimetres with its sign turned: -0.002 reads +2,
    // and 0 reads -0.
    errorLog[1] = ErrorLogEntry{45, T - 60, ERROR_LOG_PHASE_START, 2, -0.002f};
    errorLog[2] = ErrorLogEntry{2, T - 120, ERROR_LOG_PHASE_RUN, 1, 0.0f};
    errorLog[3] = ErrorLogEntry{270, T - 180, 9, 4, 0.0f};  // an unknown phase leaves row 4
    struct Step {
        const char* keys;
        std::string row1, row2, row3, row4;
    };
    // The fourth entry shows how row 4 is left alone: coming from the third entry, that entry's
    // "Floor 1 -0 RUN" still stands there, but coming back from the empty view, which blanked the
    // row, it is blank.
    const Step steps[] = {
        {"F", heading("Show", "1.2.1"), padded("System log"), padded("Error log"), BLANK},
        {"O", heading("System log", "1.2.1.1"), padded("Error log"), padded("Latest errors"), BLANK},
        {"O", padded("Latest errors"), padded("Newest error=A2"), dateLine(T), "Floor 3 -12     IDLE"},
        {"U", padded("Latest errors"), padded("Newest error=A2"), dateLine(T), "Floor 3 -12     IDLE"},
        {"D", padded("Latest errors"), padded("2nd latest error=G1"), dateLine(T - 60), "Floor 2 +2     START"},
        {"D", padded("Latest errors"), padded("3rd latest error=A2"), dateLine(T - 120), "Floor 1 -0       RUN"},
        {"D", padded("Latest errors"), "4 latest err=G19    ", dateLine(T - 180), "Floor 1 -0       RUN"},
        {"D", BLANK, padded("     Empty log"), BLANK, BLANK},
        {"DO", BLANK, padded("     Empty log"), BLANK, BLANK},  // the end: nothing happens
        {"U", padded("Latest errors"), "4 latest err=G19    ", dateLine(T - 180), BLANK},
        {"E", heading("System log", "1.2.1.1"), padded("Error log"), padded("Latest errors"), BLANK},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        run(editSystemLog, step.keys);
        EXPECT_EQ(row(1), step.row1);
        EXPECT_EQ(row(2), step.row2);
        EXPECT_EQ(row(3), step.row3);
        EXPECT_EQ(row(4), step.row4);
    }
    // A three-character code stands whole in the error browse (in the singular, which leaves it room); the
    // browse rings from the first error number to the catalogue's last.
    const std::string lastCode{ErrorCatalogue_find(ERROR_NUMBER_LAST)->code};
    restart(editSystemLog);
    run(editSystemLog, "UO");
    EXPECT_EQ(row(3), padded("Info about errors A2"));
    // The browse opens on error number 2, so the first Up goes to 1 and the second wraps to the
    // last number; the Down below wraps forward to 1 again.
    run(editSystemLog, "UU");
    // "Info about errors " takes 18 of the 20 columns, which leaves room for two characters.
    // Dropping the s makes room for a third, and padded cannot take a text longer than 20.
    EXPECT_EQ(row(3), lastCode.size() == 3 ? "Info about error " + lastCode : padded("Info about errors " + lastCode));
    run(editSystemLog, "D");
    EXPECT_EQ(row(3), padded("Info about errors A1"));
}

// The total log merges the three logs from newest to oldest. Three entries share the stamp T, so a
// walk guided by time alone would skip some of them or show one twice; here the error comes first,
// then the two warnings in their own order, and Up must retrace the same path.
TEST_F(SystemLog, TheTotalLogShowsEveryEntryOfEqualTimeStampsInTurn) {
    errorLog[0] = ErrorLogEntry{2, T, ERROR_LOG_PHASE_IDLE, 1, 0.0f};
    warningLog[0] = ErrorLogEntry{1, T, ERROR_LOG_PHASE_IDLE, 1, 0.0f};
    warningLog[1] = ErrorLogEntry{3, T, ERROR_LOG_PHASE_IDLE, 1, 0.0f};
    infoLog[0] = ErrorLogEntry{45, T - 10, ERROR_LOG_PHASE_IDLE, 1, 0.0f};
    errorLog[1] = ErrorLogEntry{270, T - 20, ERROR_LOG_PHASE_IDLE, 1, 0.0f};
    struct Step {
        const char* keys;
        std::string row2;
    };
    // The first step goes Down three times to the total log, enters it with OK and opens its
    // newest entry with a second OK.
    const Step steps[] = {
        {"DDDOO", padded("Newest error=A2")},  {"D", padded("2nd latest error=A1")},  // the warning of the same second
        {"D", padded("3rd latest error=A3")},                                         // and the next one of that second
        {"D", padded("4 latest err=G1")},      {"D", padded("5 latest err=G19")},
        {"D", padded("     Empty log")},       {"U", padded("5 latest err=G19")},  // the oldest again
        {"U", padded("4 latest err=G1")},      {"UU", padded("2nd latest error=A1")},
        {"OE", padded("2nd latest error=A1")},  // back from its info pages: the same entry
        {"U", padded("Newest error=A2")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        run(editSystemLog, step.keys);
        // The empty view has no title, so row 1 is expected to be 20 blanks there.
        EXPECT_EQ(row(1), padded(std::string(row(2) == padded("     Empty log") ? "" : "Total log")));
        EXPECT_EQ(row(2), step.row2);
    }
}

// For levels 1 and 4 the erase item is not offered at all: Down and Up both stay on the latest
// errors. Level 2 then erases the error log alone, and afterwards the total log.
TEST_F(SystemLog, OnlyLevelsTwoAndThreeEraseALogAndTheTotalLogErasesAllThree) {
    Supervision& supervision = sys.system->supervision;
    for (uint32_t level : {1u, 4u}) {
        menu().userLevel = level;
        restart(editSystemLog);
        run(editSystemLog, "OD");
        EXPECT_EQ(row(3), padded("Latest errors"));
        run(editSystemLog, "U");
        EXPECT_EQ(row(3), padded("Latest errors"));
    }
    const ErrorLogEntry entry{2, T, ERROR_LOG_PHASE_START, 1, 0.5f};
    // The same entry goes into all three logs, so the check on the warning log shows that erasing
    // the error log did not reach further.
    errorLog[0] = warningLog[0] = infoLog[0] = entry;
    menu().userLevel = 2;
    // Cleared so that the 1 expected below can only come from the erase.
    supervision.dataChanged = 0;
    restart(editSystemLog);
    run(editSystemLog, "OD");
    EXPECT_EQ(row(3), padded("Erase log - Press OK"));
    run(editSystemLog, "O");
    EXPECT_EQ(row(1), heading("System log", "1.2.1.3"));
    EXPECT_EQ(row(3), padded("Error log is erased"));
    EXPECT_EQ(errorLog[0].errorNumber, 0u);
    EXPECT_EQ(errorLog[0].time, 0u);
    EXPECT_EQ(errorLog[0].floor, 0);
    EXPECT_EQ(errorLog[0].offset, 0.0f);
    EXPECT_EQ(errorLog[0].phase, ERROR_LOG_PHASE_START);  // the phase is kept
    EXPECT_EQ(warningLog[0].errorNumber, 2u);
    EXPECT_EQ(supervision.dataChanged, 1);
    run(editSystemLog, "D");
    EXPECT_EQ(row(1), heading("System log", "1.2.1.1"));

    restart(editSystemLog);
    // Down three times to the total log, OK to enter, Down to the erase item, OK to erase. The
    // error log is already empty by now, so the other two show the effect.
    run(editSystemLog, "DDDODO");
    EXPECT_EQ(warningLog[0].errorNumber, 0u);
    EXPECT_EQ(infoLog[0].errorNumber, 0u);
}

TEST_F(SystemLog, TheInfoPagesShowTheCountersOfAnErrorAndPageSixResetsIt) {
    // Counters are indexed by error number. The fields are the total, the time of the latest
    // error, the count since the last reset and the time of that reset.
    errorCounters[2] = ErrorCounterRecord{7, T - 100, 5, T - 1000};
    menu().userLevel = 1;  // the counter reset has no gate
    struct Step {
        const char* keys;
        std::string row2, row3;
    };
    // The first OK on page 6 resets the counter and stays there with the message; the next OK goes
    // to page 4, which now shows 0. Two Ups from there reach page 2, and two more pass page 1 and
    // wrap to page 6, where the message is gone.
    const Step steps[] = {
        {"UOOD", padded("Latest error date"), dateLine(T - 100)},
        {"D", padded("Total no. of errors"), "7"},
        {"D", padded("Error counter"), "5"},
        {"D", padded("Errorcount.reset day"), dateLine(T - 1000)},
        {"D", padded("Reset error counter?"), BLANK},
        {"O", padded("Reset error counter?"), padded("Error counter reset")},
        {"O", padded("Error counter"), "0"},
        {"UU", padded("Latest error date"), dateLine(T - 100)},
        {"UU", padded("Reset error counter?"), BLANK},  // page 1 wraps to 6
        {"E", padded("Info, all errors"), padded("Info about errors A2")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        run(editSystemLog, step.keys);
        EXPECT_EQ(row(2), step.row2);
        EXPECT_EQ(row(3), step.row3);
    }
    // Only the count and its reset time change; the total of 7 and the time of the latest error
    // survive.
    EXPECT_EQ(errorCounters[2].count, 0u);
    EXPECT_EQ(errorCounters[2].resetTime, static_cast<uint32_t>(NOW));
    EXPECT_EQ(errorCounters[2].total, 7u);

    // An entry with a number beyond the catalogue shows no code and no counter.
    errorLog[0] = ErrorLogEntry{999, T, ERROR_LOG_PHASE_IDLE, 1, 0.0f};
    restart(editSystemLog);
    run(editSystemLog, "OO");
    EXPECT_EQ(row(2), padded("Newest error="));
    // OK opens the info pages of the entry on page 1, and three Downs reach the counter on page 4.
    run(editSystemLog, "ODDD");
    EXPECT_EQ(row(2), padded("Error counter"));
    EXPECT_EQ(row(3), "");
    run(editSystemLog, "DDO");
    EXPECT_EQ(row(3), padded("Error counter reset"));
}

}  // namespace
