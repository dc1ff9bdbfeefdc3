// ElevatorControl's root: nine orthogonal regions entered and offered every event in a fixed order.
#include "controller/car/ElevatorControlStates.h"

namespace {

// NOTE: the region order is fixed: A TurnDoorControl, B CarDoorControl, C SwingDoorControl, D TravelControl,
// E AutReturn, F CallRegistration, G AlarmForward, H SyncTravelTimer, I SelfMonitoring.
constexpr controller::Region<ElevatorControl> REGIONS[] = {
#define ELEVATORCONTROL_REGION_ROW(region) {ElevatorControl_##region##Entry, ElevatorControl_##region##Dispatch},
    ELEVATORCONTROL_REGIONS(ELEVATORCONTROL_REGION_ROW)
#undef ELEVATORCONTROL_REGION_ROW
};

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
    return controller::dispatchRegions(me, id, REGIONS);
}

bool ElevatorControl_isInRoot(const ElevatorControl* me) { return me->rootState_subState == 1; }
