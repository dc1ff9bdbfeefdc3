// The low-top check as ElevatorControl shows it to IoInterface and the service menu: the side of the landing
// door whose low-top contact is to be checked (travel control sets it) and the answer that the check passed.
#include "controller/car/ElevatorControl.h"

int32_t ElevatorControl_getLowTopCheckSide(const ElevatorControl* me) { return me->lowTopCheckSide; }
void ElevatorControl_setLowTopChecked(ElevatorControl* me, uint32_t value) { me->lowTopChecked = value; }
void ElevatorControl_clearLowTopCheckSide(ElevatorControl* me) { me->lowTopCheckSide = 0; }
