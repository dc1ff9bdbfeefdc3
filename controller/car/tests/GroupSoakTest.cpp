// Groups of controller copies, each in its own process on the hand tick, serve seeded random presses: every
// lamp goes out only where a car opens that door, every press is served within 300 s, a lamp is lit exactly
// while its call stands, no car opens at a floor again and again with no press there, and no car moves with a
// door open. Some runs hand the records over after seeded random delays, some take a car out of group service
// now and then, some mix faults in: cars stopped while travelling and standing, frozen and restarted copies,
// bursts of presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "testsupport/GroupSoak.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10;  // ticks of 100 ms
constexpr uint64_t kMinute = 60 * kTicksPerSecond;
constexpr uint64_t kHour = 60 * kMinute;
constexpr uint64_t kPressEvery6s = 60;
constexpr uint64_t kPressEvery15s = 150;
constexpr uint64_t kOutEvery2_5Min = kMinute * 5 / 2;
constexpr uint64_t kOutEvery5Min = 5 * kMinute;
constexpr uint64_t kOutFor60s = kMinute;

// Under a sanitizer every row runs a short sample of its time; the whole table runs in the normal build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint64_t kSanitizedTicks = 10 * kMinute;
#else
constexpr uint64_t kSanitizedTicks = 0;
#endif

struct SoakCase {
    int copies;
    uint32_t seed;
    uint64_t pressPeriod;
    int fixedDelay;
    uint64_t ticks;
    int randomDelay = 0;
    uint32_t delaySeed = 0;
    uint64_t outEvery = 0;          // a car taken out of group service for 60 s this often; 0 never
    uint32_t faultSeed = 0;         // mixed faults from this seed (GroupFaults.h); 0 none
    bool carCallsInStopped = true;  // false: no car call is pressed in a stopped car
};

std::string Name(const SoakCase& c) {
    std::string name = std::to_string(c.copies) + "copies_seed" + std::to_string(c.seed) + "_every" +
                       std::to_string(c.pressPeriod / kTicksPerSecond) + "s_delay" + std::to_string(c.fixedDelay);
    if (c.randomDelay > 0) name += "_random" + std::to_string(c.randomDelay) + "seed" + std::to_string(c.delaySeed);
    if (c.outEvery > 0) name += "_outEvery" + std::to_string(c.outEvery / kTicksPerSecond) + "s";
    if (c.faultSeed > 0) name += "_faults" + std::to_string(c.faultSeed);
    if (!c.carCallsInStopped) name += "_noCarCallsInStopped";
    if (c.ticks != kHour) name += "_" + std::to_string(c.ticks / kMinute) + "min";
    return name;
}

// Rows that still meet an open fault of the group's landing lamps (a lamp dark while its call stands, a lamp out
// or lit with no car serving it, a door reopened at a floor with no press) or of a wait past the bound. They stay
// in the table and are skipped with their repeat command until those faults are mended; group_soak_run repeats
// each with the options its name gives.
constexpr std::array<std::string_view, 0> kOpenRows{};

// GROUP_SOAK_OPEN_ROWS=1 runs the open rows too (to see whether a mend ends them).
bool IsOpenRow(const SoakCase& c) {
    if (const char* all = std::getenv("GROUP_SOAK_OPEN_ROWS"); all != nullptr && std::string_view(all) == "1")
        return false;
    const std::string name = Name(c);
    for (std::string_view open : kOpenRows) {
        if (open == name) return true;
    }
    return false;
}

void ExpectServed(const SoakCase& c) {
    if (IsOpenRow(c)) GTEST_SKIP() << "open group lamp fault; repeat: group_soak_run with the options of " << Name(c);
    CGroupSoakOptions options;
    options.group.copies = c.copies;
    options.group.fixedDelay = c.fixedDelay;
    options.group.randomDelay = c.randomDelay;
    options.group.delaySeed = c.delaySeed;
    options.pressSeed = c.seed;
    options.pressPeriod = c.pressPeriod;
    options.ticks = kSanitizedTicks > 0 ? std::min(c.ticks, kSanitizedTicks) : c.ticks;
    options.breaks.every = c.outEvery;
    options.breaks.length = kOutFor60s;
    options.faults.seed = c.faultSeed;
    options.faults.carCallsInStoppedCar = c.carCallsInStopped;
    const CGroupSoakResult result = GroupSoak_run(options);
    for (const std::string& fault : result.faults) ADD_FAILURE() << fault;
    if (!result.faults.empty()) {
        std::printf("%s\nrepeat: %s report=FILE\n", result.report.c_str(), GroupSoak_command(options).c_str());
    }
    EXPECT_GT(result.served, result.presses / 2) << "most presses light a lamp that a car then serves";
    if (c.outEvery > 0) {
        EXPECT_GT(result.breaks, 0u) << "the cars were taken out of group service";
    }
    std::printf(
        "%s: %llu presses, %llu lamps served, %llu cars taken out (%llu left service), longest wait %llu s; "
        "faults made: %s\n",
        Name(c).c_str(), static_cast<unsigned long long>(result.presses),
        static_cast<unsigned long long>(result.served), static_cast<unsigned long long>(result.breaks),
        static_cast<unsigned long long>(result.serviceLeaves),
        static_cast<unsigned long long>(result.longestWait / kTicksPerSecond), result.faultsMade.c_str());
}

std::string CaseName(const ::testing::TestParamInfo<SoakCase>& param) { return Name(param.param); }
void PrintTo(const SoakCase& c, std::ostream* os) { *os << Name(c); }

class GroupSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(GroupSoak, EveryCallIsServedWithinTheBound) { ExpectServed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Groups, GroupSoak,
    ::testing::Values(SoakCase{2, 1, kPressEvery6s, 0, kHour}, SoakCase{3, 1, kPressEvery6s, 0, kHour},
                      SoakCase{3, 2, kPressEvery6s, 0, kHour}, SoakCase{3, 3, kPressEvery15s, 0, kHour},
                      SoakCase{3, 5, kPressEvery6s, 2, kHour}, SoakCase{4, 1, kPressEvery6s, 0, kHour},
                      SoakCase{4, 2, kPressEvery15s, 0, kHour}),
    CaseName);

// Records delayed by a seeded random 0 to 2 ticks each, in order on each link.
INSTANTIATE_TEST_SUITE_P(
    RandomDelays, GroupSoak,
    ::testing::Values(SoakCase{2, 1, kPressEvery6s, 0, kHour, 2, 11}, SoakCase{2, 3, kPressEvery6s, 0, kHour, 2, 13},
                      SoakCase{3, 1, kPressEvery6s, 0, kHour, 2, 21}, SoakCase{3, 2, kPressEvery6s, 0, kHour, 2, 22},
                      SoakCase{3, 3, kPressEvery15s, 0, kHour, 2, 23}, SoakCase{4, 1, kPressEvery6s, 0, kHour, 2, 31},
                      SoakCase{4, 2, kPressEvery6s, 0, kHour, 2, 32}),
    CaseName);

// A car taken out of group service (the in-car emergency stop) for 60 s every 2.5 or 5 minutes, the copies
// in turn; with fixed and with random delays.
INSTANTIATE_TEST_SUITE_P(OutOfService, GroupSoak,
                         ::testing::Values(SoakCase{2, 5, kPressEvery6s, 0, kHour, 0, 0, kOutEvery2_5Min},
                                           SoakCase{2, 2, kPressEvery6s, 0, kHour, 2, 42, kOutEvery5Min},
                                           SoakCase{3, 1, kPressEvery6s, 0, kHour, 0, 0, kOutEvery2_5Min},
                                           SoakCase{3, 2, kPressEvery6s, 0, kHour, 0, 0, kOutEvery5Min},
                                           SoakCase{3, 3, kPressEvery6s, 2, kHour, 2, 43, kOutEvery2_5Min},
                                           SoakCase{4, 1, kPressEvery6s, 0, kHour, 0, 0, kOutEvery2_5Min},
                                           SoakCase{4, 2, kPressEvery15s, 0, kHour, 2, 44, kOutEvery5Min}),
                         CaseName);

// Two cars, one taken out every 2.5 minutes, fixed delays: a call stood in the group with no car to take it.
INSTANTIATE_TEST_SUITE_P(OutOfServiceTwoCars, GroupSoak,
                         ::testing::Values(SoakCase{2, 3, kPressEvery6s, 0, kHour, 0, 0, kOutEvery2_5Min},
                                           SoakCase{2, 1, kPressEvery6s, 0, kHour, 0, 0, kOutEvery2_5Min}),
                         CaseName);

// Random delays in which a served call's lamp stayed lit at one copy: a record that lit it came in after
// the call's release (two and three copies, 2 hours each).
INSTANTIATE_TEST_SUITE_P(LampAfterRelease, GroupSoak,
                         ::testing::Values(SoakCase{2, 2, kPressEvery6s, 0, 2 * kHour, 2, 52},
                                           SoakCase{3, 5, kPressEvery6s, 0, 2 * kHour, 2, 55}),
                         CaseName);

// Rows that failed before the mends of the stopped car's calls and of the lamps; named AwaitingMend_ until
// they pass.

// A car taken out every 150 or 300 s for 60 s with random delays: with two copies a lamp stayed lit past 300 s,
// with three a lamp went out with no car opening that door (2 hours each).
INSTANTIATE_TEST_SUITE_P(ServiceBreaks, GroupSoak,
                         ::testing::Values(SoakCase{2, 44, kPressEvery6s, 0, 2 * kHour, 2, 64, kOutEvery2_5Min},
                                           SoakCase{3, 42, kPressEvery6s, 0, 2 * kHour, 2, 62, kOutEvery5Min}),
                         CaseName);

// Mixed faults. Three copies: a car stopped on its way held the call it had handed to the group and the peer
// serving it opened there again and again. Two copies: the serving peer opened there again and again and the
// stopped car's lamp stayed lit; a copy that cleared a call at its floor took it back open from its peer's
// older record, and no lamp showed it. Two copies, no car calls in a stopped car: a car stopped in the
// floor zone kept its own calls lit past 300 s. Two copies: a copy that took an open request while its peer
// was frozen put its lamp out with no car at the floor. Three copies: a copy frozen while its car went to a
// call put the call's lamp out as it ran again. Three copies, no faults: a call's lamp was dark at every panel
// while the car given it drove there. Two copies, no car calls in a stopped car: a car held shut by the stop as
// it arrived had cleared the call it stopped for, and the press waited past 300 s. Four copies: a car opening at
// a floor heading up noted a peer's hold of the other side's call there on no side; that peer killed, it opened
// the call on every side, and a car that had served this side opened there a third time. Two copies, no car
// calls in a stopped car: a car served three calls of one floor, all pressed before it came, with three
// openings there (one side heading down, the other heading down, then heading up), which the watch took for
// repeated openings until an opening that answers a press waiting there counted afresh. Three copies: a copy
// killed three ticks after a press at its panel had lit its lamp at another panel, and no copy held the call;
// a car not available to the group registered a press made as a peer stood open at that floor heading its
// way, kept it after that peer answered it, and its lamp was dark. Three copies: a copy frozen 120 s took, as it
// ran again, one peer's switch-on of a lamp after the other's switch-off, and the lamp stayed lit with no call.
// Two copies, no car calls in a stopped car: a stopped car kept for itself a press at its panel; its peer stopped
// there heading the other way, which put that side's lamps out, while its record requested the call's other
// side, and the lamp of the call kept here stayed dark. Three copies: a copy frozen 30 s, once it had read the
// records of the stall, put out as a stray one the lamp a peer had just lit for a press made after the stall.
INSTANTIATE_TEST_SUITE_P(MixedFaults, GroupSoak,
                         ::testing::Values(SoakCase{2, 100020, kPressEvery6s, 0, kHour, 2, 100020, 0, 100020, false},
                                           SoakCase{3, 100001, kPressEvery6s, 0, kHour, 1, 100001, 0, 100001},
                                           SoakCase{2, 100013, kPressEvery6s, 0, kHour, 1, 100013, 0, 100013},
                                           SoakCase{2, 100018, kPressEvery15s, 0, kHour, 0, 0, 0, 100018, false},
                                           SoakCase{2, 100003, kPressEvery15s, 0, kHour, 0, 0, 0, 100003},
                                           SoakCase{3, 100008, kPressEvery6s, 0, kHour, 2, 100008, 0, 100008, false},
                                           SoakCase{3, 6, kPressEvery6s, 0, 10 * kMinute},
                                           SoakCase{4, 1600408, kPressEvery6s, 0, 2 * kHour, 2, 1600408, 0, 1600408, false},
                                           SoakCase{2, 1800088, kPressEvery6s, 0, 2 * kHour, 1, 1800088, 0, 1800088, false},
                                           SoakCase{3, 1900149, kPressEvery6s, 0, 2 * kHour, 2, 1900149, 0, 1900149},
                                           SoakCase{3, 1900200, kPressEvery6s, 0, 2 * kHour, 2, 1900200, 0, 1900200, false},
                                           SoakCase{3, 2000130, kPressEvery6s, 0, 2 * kHour, 1, 2000130, 0, 2000130, false},
                                           SoakCase{2, 2200112, kPressEvery6s, 0, 2 * kHour, 1, 2200112, 0, 2200112, false},
                                           SoakCase{3, 2400125, kPressEvery6s, 0, 2 * kHour, 2, 2400125, 0, 2400125}),
                         CaseName);

// Three cars, records handed over before the next tick, a press every 6 s: a car standing at floor 3 was
// given the secondary-side down call there while the others still held it open; their records kept opening
// it again, so the car served it, took it again and the others waited for it for good.
TEST(GroupLockUp, ACallServedAtTheFloorOfTheCarGivenItIsNotOpenedAgain) {
    ExpectServed({3, 4, kPressEvery6s, 0, kHour / 3});
}

}  // namespace
