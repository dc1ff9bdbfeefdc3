// The root offers the null step only to TravelSupervision and NodeCommSupervision: the other regions must
// ignore the null event. Every state word of the running Supervision is set to every state number in turn;
// each region left out must then take no transition on the null event and change nothing.
#include <algorithm>

#include <gtest/gtest.h>

#include "controller/supervision/SupervisionStates.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "testsupport/NullStepProbe.h"

namespace {

using Dispatch = int (*)(Supervision*, int16_t);

struct LeftOutRegion {
    const char* name;
    Dispatch dispatch;
};

constexpr LeftOutRegion REGIONS[] = {
    {"RecallTravel", Supervision_recallTravelDispatch},   {"InspectionTravel", Supervision_inspectionTravelDispatch},
    {"KeypadTravel", Supervision_keypadTravelDispatch},   {"SafetyChainWatch", Supervision_safetyChainWatchDispatch},
    {"BatteryTravel", Supervision_batteryTravelDispatch}, {"AlarmReport", Supervision_alarmReportDispatch},
};

constexpr int32_t Supervision::*STATE_WORDS[] = {
#define STATE_WORD(name) &Supervision::name,
#include "controller/supervision/SupervisionStatechart.def"
};

constexpr int32_t LAST_STATE = std::ranges::max(Supervision_stateNumbers);  // the highest state number

class SupervisionRootNullStepTest : public ReadySupervisionFixture {};

TEST_F(SupervisionRootNullStepTest, RegionsLeftOutOfTheNullStepIgnoreItInEveryState) {
    NullStepProbe<Supervision> probe(sup);
    for (int32_t Supervision::*word : STATE_WORDS) {
        const int32_t kept = sup->*word;
        for (int32_t state = 0; state <= LAST_STATE; ++state) {
            sup->*word = state;
            for (const LeftOutRegion& region : REGIONS) {
                const auto answer = probe.offer(region.dispatch);
                EXPECT_EQ(answer.taken, 0) << region.name << " with a word at " << state;
                EXPECT_FALSE(answer.changed) << region.name << " with a word at " << state;
            }
        }
        sup->*word = kept;
    }
}

}  // namespace
