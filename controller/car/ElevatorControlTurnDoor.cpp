// Region TurnDoorControl of ElevatorControl.
#include "controller/car/ElevatorControlStates.h"

// Not built yet: the region stays inactive and takes no event.
void ElevatorControl_turnDoorControlEntry(ElevatorControl* /*me*/) {}

int ElevatorControl_turnDoorControlDispatch(ElevatorControl* me, int16_t id) { return controller::takesNoEvent(me, id); }
