// The drive board's three error words: blocks, registrations, pending errors and group service per bit.
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/events/Events.h"

namespace {

using BoardErrors = ReadySupervisionFixture;

// Returns the numbers in log order, newest first, up to the first entry with number 0. The index
// is tested before the entry is read, so a full log ends at ERROR_LOG_ENTRIES; the pointer must
// lead to a log of that size.
std::vector<ErrorNumber> logged(const ErrorLogEntry* log) {
    std::vector<ErrorNumber> numbers;
    for (int i = 0; i < ERROR_LOG_ENTRIES && log[i].errorNumber != 0; ++i) numbers.push_back(log[i].errorNumber);
    return numbers;
}

}  // namespace

// The logged phase belongs to the bit, not to the car's movement: the car stands in all rows, yet
// GZ is logged under RUN and the oil temperature under IDLE.
TEST_F(BoardErrors, EachBitByItsRow) {
    const struct {
        const char* name;
        uint32_t words[3];
        ErrorNumber actual, upTravel, pending;
        ErrorNumber registered;  // 0 for none
        uint32_t phase;
    } rows[] = {
        {"GZ constantly active", {0, 0, 1u << 5}, ERR_NONE, 86, 0, 86, ERROR_LOG_PHASE_RUN},
        {"motor runtime", {1u << 18, 0, 0}, ERR_NONE, 33, 0, 33, ERROR_LOG_PHASE_RUN},
        {"servo current lacks", {0, 1u << 4, 0}, 24, ERR_NONE, 0, 24, ERROR_LOG_PHASE_START},
        {"learn mode", {1u << 23, 0, 0}, ERR_NONE, ERR_NONE, 8, 8, ERROR_LOG_PHASE_RUN},
        {"oil temperature at standstill", {1u << 2, 0, 0}, ERR_NONE, ERR_NONE, 0, 3, ERROR_LOG_PHASE_IDLE},
        {"GZ inactive with early door opening", {1u << 31, 0, 0}, ERR_NONE, ERR_NONE, 167, 0, 0},
        {"service PC", {1u << 28, 0, 0}, ERR_NONE, ERR_NONE, 0, 0, 0},
    };
    carDirection = CAR_DIRECTION_STANDING;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetErrorRecords(sup);
        // Cleared by hand, or the oil row, which expects 0, could still see the 8 of the
        // learn-mode row before it.
        sup->pendingErrors[1] = 0;
        Supervision_mapBoardErrorBits(sup, row.words);
        EXPECT_EQ(actualError, row.actual);
        EXPECT_EQ(upTravelBlockError, row.upTravel);
        EXPECT_EQ(sup->pendingErrors[1], row.pending);
        // A number registered while its block is set lands in the error log; without a block it
        // goes to the warning log.
        const ErrorLogEntry* log = row.actual != ERR_NONE || row.upTravel != ERR_NONE ? errorLog : warningLog;
        if (row.registered) {
            EXPECT_EQ(logged(log), std::vector<ErrorNumber>{row.registered});
            EXPECT_EQ(log[0].phase, row.phase);
        } else {
            EXPECT_TRUE(logged(warningLog).empty());
        }
    }
    // Holds because the service PC row runs last; a mapping without its bit can clear the flag
    // again, so add new rows before it.
    EXPECT_EQ(sup->pcConnected, 1);
    // The speed/current block is set after its registration: the entry goes to the warning log.
    resetErrorRecords(sup);
    const uint32_t speedCurrent[3] = {0, 1u << 29, 0};
    Supervision_mapBoardErrorBits(sup, speedCurrent);
    EXPECT_EQ(logged(warningLog), std::vector<ErrorNumber>{162});
}

TEST_F(BoardErrors, ZeroWordsClearThePcAndSeveralPendingBitsLeaveTheLast) {
    sup->pcConnected = 1;
    const uint32_t none[3] = {0, 0, 0};
    fw.runUntilIdle();
    Supervision_mapBoardErrorBits(sup, none);
    EXPECT_EQ(sup->pcConnected, 0);

    // C3 (word 0 bit 7), C5 (word 1 bit 0), U7 (word 1 bit 31): all registered, the last one pending.
    const uint32_t several[3] = {1u << 7, 1u | (1u << 31), 0};
    // Words and bits are taken in ascending order and share one pending slot: 21, then 23, then
    // 168 overwrite each other, while the log keeps all three with the newest in front.
    Supervision_mapBoardErrorBits(sup, several);
    EXPECT_EQ(sup->pendingErrors[1], 168u);
    EXPECT_EQ(logged(warningLog), (std::vector<ErrorNumber>{168, 23, 21}));
}

TEST_F(BoardErrors, TheRelayBitWaitsForAChainCutOrAStartError) {
    const uint32_t relay[3] = {1u << 15, 0, 0};
    sup->travelMode = 16;
    sup->safetyChainCut = 11;
    Supervision_mapBoardErrorBits(sup, relay);
    // With a chain cut recorded, the bit only marks an error as pending; number 30 is not logged
    // until the cut is back to NONE.
    EXPECT_EQ(sup->errorPending, 1);
    EXPECT_TRUE(logged(warningLog).empty());
    sup->safetyChainCut = SAFETY_CHAIN_CUT_NONE;
    Supervision_mapBoardErrorBits(sup, relay);
    EXPECT_EQ(sup->pendingErrors[1], 30u);
    EXPECT_EQ(logged(warningLog), std::vector<ErrorNumber>{30});
    sup->travelMode = 15;  // a manual travel: nothing
    resetErrorRecords(sup);
    // The pending slot still holds 30 from the step before, so only the log can show that mode 15
    // adds nothing.
    Supervision_mapBoardErrorBits(sup, relay);
    EXPECT_TRUE(logged(warningLog).empty());
}
