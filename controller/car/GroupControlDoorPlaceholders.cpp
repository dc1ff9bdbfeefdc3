// The door queries of GroupControl before group service and the landing-call store are built: no call is
// stored, no door parks open, and the elevator never left group service.
#include "controller/car/GroupControlDoorQueries.h"

int32_t GroupControl_getFreeLandingCallButton(const GroupControl* /*me*/, int32_t /*side*/, int32_t /*dir*/) { return 0; }
int32_t GroupControl_getParkOpenSide(const GroupControl* /*me*/, int32_t /*side*/) { return 3; }
int32_t GroupControl_getPeerOpenDoorSide(const GroupControl* /*me*/) { return 3; }
bool GroupControl_isInElevatorDisable(const GroupControl* /*me*/) { return false; }
void GroupControl_clearCalls(GroupControl* /*me*/, int32_t /*which*/, int32_t /*dir*/) {}
