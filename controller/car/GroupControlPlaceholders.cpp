// Plain operations of GroupControl that other parts call before its own behaviour is built:
// neutral answers, replaced when the class is built.
#include "controller/car/GroupControl.h"

// The group-service region starts out of service and is not built yet.
bool GroupControl_isInElevatorEnable(const GroupControl* me) {
    (void)me;
    return false;
}
