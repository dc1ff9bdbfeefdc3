// Groups of controller copies, each in its own process on the hand tick, serve seeded random presses: every
// lamp goes out only where a car opens that door, within 300 s, and no car moves with a door open.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "testsupport/GroupSoak.h"

namespace {

constexpr uint64_t kHour = 36000;  // ticks of 100 ms
constexpr uint64_t kPressEvery6s = 60;
constexpr uint64_t kPressEvery15s = 150;
constexpr uint64_t kTicksPerSecond = 10;

struct SoakCase {
    int copies;
    uint32_t seed;
    uint64_t pressPeriod;
    int fixedDelay;
    uint64_t ticks;
};

std::string Name(const SoakCase& c) {
    return std::to_string(c.copies) + "copies_seed" + std::to_string(c.seed) + "_every" +
           std::to_string(c.pressPeriod / kTicksPerSecond) + "s_delay" + std::to_string(c.fixedDelay);
}

void ExpectServed(const SoakCase& c) {
    CGroupSoakOptions options;
    options.group.copies = c.copies;
    options.group.fixedDelay = c.fixedDelay;
    options.pressSeed = c.seed;
    options.pressPeriod = c.pressPeriod;
    options.ticks = c.ticks;
    const CGroupSoakResult result = GroupSoak_run(options);
    for (const std::string& fault : result.faults) ADD_FAILURE() << fault;
    if (!result.faults.empty()) std::printf("%s", result.report.c_str());
    EXPECT_GT(result.served, result.presses / 2) << "most presses light a lamp that a car then serves";
    std::printf("%s: %llu presses, %llu lamps served, longest wait %llu s\n", Name(c).c_str(),
                static_cast<unsigned long long>(result.presses), static_cast<unsigned long long>(result.served),
                static_cast<unsigned long long>(result.longestWait / kTicksPerSecond));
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

// Three cars, records handed over before the next tick, a press every 6 s: a car standing at floor 3 was
// given the secondary-side down call there while the others still held it open; their records kept opening
// it again, so the car served it, took it again and the others waited for it for good.
TEST(GroupLockUp, ACallServedAtTheFloorOfTheCarGivenItIsNotOpenedAgain) {
    ExpectServed({3, 4, kPressEvery6s, 0, kHour / 3});
}

}  // namespace
