// Plain operations of GroupControl that other parts call before its own behaviour is built:
// neutral answers, replaced when the class is built.
#include "controller/car/GroupControl.h"

// The group-service region starts out of service and is not built yet.
bool GroupControl_isInElevatorEnable(const GroupControl* me) {
    (void)me;
    return false;
}

// The landing-call store is not built yet: nothing is stored, taken or allocated.
int32_t GroupControl_findCallFloor(const GroupControl* /*me*/, int32_t /*dir*/, int32_t /*fromFloor*/) { return 0; }
int32_t GroupControl_findGroupRequestFloor(const GroupControl* /*me*/, int32_t /*dir*/, int32_t /*fromFloor*/) { return 0; }
int32_t GroupControl_findReverseCall(const GroupControl* /*me*/, int32_t /*dir*/, int32_t /*limit*/) { return 0; }
int32_t GroupControl_findReverseGroupRequest(const GroupControl* /*me*/, int32_t /*dir*/, int32_t /*limit*/) { return 0; }
int32_t GroupControl_getNextQueuedFloor(const GroupControl* /*me*/) { return 0; }
// No peer takes part: the call can be served here.
int32_t GroupControl_allocateCall(GroupControl* /*me*/, int32_t /*floor*/, int32_t /*dirCode*/) { return 1; }
void GroupControl_takeCall(GroupControl* /*me*/, int32_t /*floor*/, int32_t /*dirCode*/) {}
bool GroupControl_hasNoGroupRequest(const GroupControl* /*me*/, int32_t /*floor*/, int32_t /*dirCode*/) { return true; }
void GroupControl_clearCalls(GroupControl* /*me*/, int32_t /*which*/, int32_t /*dir*/) {}
void GroupControl_releaseOppositeCalls(GroupControl* /*me*/, int32_t /*floor*/, int32_t /*dir*/) {}
void GroupControl_registerDownCall(GroupControl* /*me*/, int32_t /*floor*/, int32_t /*side*/) {}
bool GroupControl_hasCallAtCurrentFloor(const GroupControl* /*me*/, bool /*down*/) { return false; }
uint8_t GroupControl_getGroupRequest(const GroupControl* /*me*/, int32_t /*floor*/, int32_t /*dir*/, int32_t /*side*/) {
    return 0;
}
int32_t GroupControl_getCallSidesHere(const GroupControl* /*me*/, int32_t /*dir*/) { return 3; }
void GroupControl_advancePrioNo(GroupControl* /*me*/) {}
