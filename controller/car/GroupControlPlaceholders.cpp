// Plain operations of GroupControl that other parts call before its own behaviour is built:
// neutral answers, replaced when the class is built.
#include "controller/car/GroupControl.h"

// The group-service region starts out of service and is not built yet.
bool GroupControl_isInElevatorEnable(const GroupControl* me) {
    (void)me;
    return false;
}

// No group messages are kept yet: no other elevator is present.
uint8_t GroupControl_getElevator2Status(const GroupControl* /*me*/) { return 0; }
uint8_t GroupControl_getElevator3Status(const GroupControl* /*me*/) { return 0; }
uint8_t GroupControl_getElevator2Floor(const GroupControl* /*me*/) { return 0; }
uint8_t GroupControl_getElevator3Floor(const GroupControl* /*me*/) { return 0; }
uint8_t GroupControl_getElevator2SetFloor(const GroupControl* /*me*/) { return 0; }
uint8_t GroupControl_getElevator3SetFloor(const GroupControl* /*me*/) { return 0; }
