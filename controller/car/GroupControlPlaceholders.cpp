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
