// TravelControl is offered the null step only while nullOwners counts a state of it, and Operating offers it
// only to the sub-regions that count one. Every state word of the running car control is set to every state
// number in turn (and pairs of the words that select a nested state); wherever the count of a region or a
// sub-region is zero, its dispatch of the null event must take no transition and change nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <vector>

#include "controller/car/ElevatorControlStates.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/ElevatorControlTravelNullOwners.h"
#include "controller/car/tests/ElevatorControlFixture.h"
#include "controller/system/events/Events.h"
#include "testsupport/NullStepProbe.h"

namespace {

using Dispatch = int (*)(ElevatorControl*, int16_t);
using NullStepTest = bool (*)(const ElevatorControl*);

template <int (*Owners)(const ElevatorControl*)>
bool owns(const ElevatorControl* me) {
    return Owners(me) != 0;
}

struct CountedRegion {
    const char* name;
    Dispatch dispatch;
    NullStepTest mayTake;
};

constexpr CountedRegion REGIONS[] = {
    {"TravelControl", ElevatorControl_travelControlDispatch, ElevatorControl_travelControlMayTakeNullStep},
    {"TargetChoice", ElevatorControl_targetChoiceDispatch, owns<ElevatorControl_targetChoiceNullOwners>},
    {"IdleDoor", ElevatorControl_idleDoorDispatch, owns<ElevatorControl_idleDoorNullOwners>},
    {"RelevelControl", ElevatorControl_relevelDispatch, owns<ElevatorControl_relevelNullOwners>},
    {"AutoTravel", ElevatorControl_autoTravelDispatch, owns<ElevatorControl_autoTravelNullOwners>},
    {"Command", ElevatorControl_commandDispatch, owns<ElevatorControl_commandNullOwners>},
    {"TravelTarget", ElevatorControl_travelTargetDispatch, owns<ElevatorControl_travelTargetNullOwners>},
};

constexpr int32_t ElevatorControl::*STATE_WORDS[] = {
#define STATE_WORD(name) &ElevatorControl::name,
#include "controller/car/ElevatorControlStatechart.def"
};

// The words of TravelControl, outer before inner, whose pairs reach the nested states one word alone cannot.
constexpr int32_t TRAVEL_FIRST_STATE = 53;
constexpr int32_t TRAVEL_LAST_STATE = 111;
constexpr int32_t ElevatorControl::*TRAVEL_WORDS[] = {
    &ElevatorControl::travelControl_subState, &ElevatorControl::idleDoor_subState,
    &ElevatorControl::DoorOpenPhase_subState, &ElevatorControl::DoorsClosedPhase_subState,
    &ElevatorControl::IdleSettravel_subState, &ElevatorControl::arrival_subState,
    &ElevatorControl::travelTarget_subState,  &ElevatorControl::EmStopState_subState,
};

class TravelNullStepTest : public ElevatorControlFixture {
protected:
    void SetUp() override {
        ElevatorControlFixture::SetUp();
        states.assign(std::begin(ElevatorControl_stateNumbers), std::end(ElevatorControl_stateNumbers));
        states.push_back(0);
        for (const int32_t state : states) {
            if (state == 0 || (state >= TRAVEL_FIRST_STATE && state <= TRAVEL_LAST_STATE))
                travelStates.push_back(state);
        }
    }

    // Every region left out in the present configuration ignores the null event.
    void checkLeftOut(NullStepProbe<ElevatorControl>& probe, int32_t state) {
        for (const CountedRegion& region : REGIONS) {
            if (region.mayTake(ec)) continue;
            const auto answer = probe.offer(region.dispatch);
            EXPECT_EQ(answer.taken, 0) << region.name << " with a word at " << state;
            EXPECT_FALSE(answer.changed) << region.name << " with a word at " << state;
        }
    }

    // From the present configuration, every word at every state number, then every pair of TravelControl's
    // nesting words at its state numbers.
    void sweep(const char* situation) {
        SCOPED_TRACE(situation);
        NullStepProbe<ElevatorControl> probe(ec);
        for (int32_t ElevatorControl::*word : STATE_WORDS) {
            const int32_t kept = ec->*word;
            for (const int32_t state : states) {
                ec->*word = state;
                checkLeftOut(probe, state);
            }
            ec->*word = kept;
        }
        for (std::size_t o = 0; o < std::size(TRAVEL_WORDS); ++o) {
            for (std::size_t i = o + 1; i < std::size(TRAVEL_WORDS); ++i) {
                int32_t ElevatorControl::*const outer = TRAVEL_WORDS[o];
                int32_t ElevatorControl::*const inner = TRAVEL_WORDS[i];
                const int32_t keptOuter = ec->*outer;
                const int32_t keptInner = ec->*inner;
                for (const int32_t outerState : travelStates) {
                    ec->*outer = outerState;
                    for (const int32_t state : travelStates) {
                        ec->*inner = state;
                        checkLeftOut(probe, outerState * 1000 + state);
                    }
                }
                ec->*outer = keptOuter;
                ec->*inner = keptInner;
            }
        }
    }

    std::vector<int32_t> states;
    std::vector<int32_t> travelStates;
};

// The configurations of an idle car, a travel under way, and the door phase after its arrival.
TEST_F(TravelNullStepTest, LeftOutRegionsIgnoreTheNullEventInEveryState) {
    sweep("idle");
    carCall(3, DOOR_SIDE_MAIN);
    ASSERT_GE(fw.ticksUntil([this] { return ec->travelControl_subState == ElevatorControl_StartTravel; }, 30), 0);
    sweep("travelling");
    ASSERT_GE(fw.ticksUntil([this] { return ec->travelControl_subState == ElevatorControl_Operating; }, 800), 0);
    sweep("after the arrival");
}

}  // namespace
