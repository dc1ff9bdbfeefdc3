// The regions of GroupControl whose transitions are not built yet: each enters no state and takes no event.
#include "controller/car/GroupControlStates.h"

#define GROUPCONTROL_REGION_PLACEHOLDER(region)                  \
    void GroupControl_##region##Entry(GroupControl* /*me*/) {}   \
    int GroupControl_##region##Dispatch(GroupControl* me, int16_t id) { return controller::takesNoEvent(me, id); }
GROUPCONTROL_REGION_PLACEHOLDER(callFlash)
GROUPCONTROL_REGION_PLACEHOLDER(callRegistration)
GROUPCONTROL_REGION_PLACEHOLDER(positionIndication)
GROUPCONTROL_REGION_PLACEHOLDER(groupLink)
GROUPCONTROL_REGION_PLACEHOLDER(groupService)
#undef GROUPCONTROL_REGION_PLACEHOLDER

// The peers' last group messages as the group link stored them (until group control's own accessors land).
uint32_t GroupControl_getElevator2Status(const GroupControl* me) { return me->elevator2Status; }
uint32_t GroupControl_getElevator3Status(const GroupControl* me) { return me->elevator3Status; }
uint8_t GroupControl_getElevator2Floor(const GroupControl* me) { return me->elevator2Floor; }
uint8_t GroupControl_getElevator3Floor(const GroupControl* me) { return me->elevator3Floor; }
uint8_t GroupControl_getElevator2SetFloor(const GroupControl* me) { return me->elevator2SetFloor; }
uint8_t GroupControl_getElevator3SetFloor(const GroupControl* me) { return me->elevator3SetFloor; }
