// Region AutReturn of ElevatorControl.
#include "controller/car/ElevatorControlStates.h"

// Not built yet: the region stays inactive and takes no event.
void ElevatorControl_autReturnEntry(ElevatorControl* /*me*/) {}

int ElevatorControl_autReturnDispatch(ElevatorControl* me, int16_t id) { return controller::takesNoEvent(me, id); }
