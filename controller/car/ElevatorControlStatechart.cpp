// ElevatorControl's root: nine orthogonal regions entered and offered every event in a fixed order.
#include <cstddef>
#include <iterator>
#include <utility>

#include "controller/car/ElevatorControlStates.h"

namespace {

// NOTE: the region order is fixed, the table's: A TurnDoorControl, B CarDoorControl, C SwingDoorControl,
// D TravelControl, E AutReturn, F CallRegistration, G AlarmForward, H SyncTravelTimer, I SelfMonitoring.
constexpr controller::Region<ElevatorControl> REGIONS[] = {
#define ROOT_REGION(region, first, last, nullStep) \
    {ElevatorControl_##region##Entry, ElevatorControl_##region##Dispatch},
#include "controller/car/ElevatorControlStatechart.def"
};

using NullStepTest = bool (*)(const ElevatorControl*);
bool never(const ElevatorControl*) { return false; }

// Per region, in region order: whether it can take the null step now. Every event an object takes is followed
// by null steps while any of its states has a triggerless transition; a region that ignores the null event in
// its present state is not offered it, a region without triggerless transitions (NO_NULL_STEP) never.
constexpr NullStepTest NULL_STEP_TESTS[] = {
#define NULL_STEP_TEST_NULL_STEP(region) ElevatorControl_##region##MayTakeNullStep
#define NULL_STEP_TEST_NO_NULL_STEP(region) never
#define ROOT_REGION(region, first, last, nullStep) NULL_STEP_TEST_##nullStep(region),
#include "controller/car/ElevatorControlStatechart.def"
#undef NULL_STEP_TEST_NULL_STEP
#undef NULL_STEP_TEST_NO_NULL_STEP
};
static_assert(std::size(NULL_STEP_TESTS) == std::size(REGIONS), "ElevatorControl: one null-step test per region");

// The null step's turns, written out at compile time as controller::dispatchRegions writes its own: a region
// whose test says it cannot take the null step now is passed over.
template <std::size_t... I>
int offerNullStep(ElevatorControl* me, std::index_sequence<I...>) {
    int result = 0;
    ((!NULL_STEP_TESTS[I](me) || controller::offerRegion(me, RiC_NULL_EVENT_ID, REGIONS[I], result)) && ...);
    return result;
}

// controller::dispatchRegions for the null step, leaving out the regions that would not act on it.
int dispatchNullStep(ElevatorControl* me) {
    if (me->rootState_active != 1) return 0;
    return offerNullStep(me, std::make_index_sequence<std::size(REGIONS)>{});
}

}  // namespace

void ElevatorControl_initStatechart(ElevatorControl* me) {
#define STATE_WORD(name) me->name = 0;
#include "controller/car/ElevatorControlStatechart.def"
}

void ElevatorControl_enterInitialState(ElevatorControl* me) { ElevatorControl_rootDefaultEntry(me); }

void ElevatorControl_rootDefaultEntry(ElevatorControl* me) { ElevatorControl_rootEntry(me); }

void ElevatorControl_rootEntry(ElevatorControl* me) { controller::enterRegions(me, REGIONS); }

int ElevatorControl_dispatchEvent(ElevatorControl* me, int16_t id) { return ElevatorControl_rootDispatch(me, id); }

int ElevatorControl_rootDispatch(ElevatorControl* me, int16_t id) {
    if (id == RiC_NULL_EVENT_ID) return dispatchNullStep(me);
    return controller::dispatchRegions(me, id, REGIONS);
}

bool ElevatorControl_isInRoot(const ElevatorControl* me) { return me->rootState_subState == 1; }
