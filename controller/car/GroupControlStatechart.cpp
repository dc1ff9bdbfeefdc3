// GroupControl's root: five orthogonal regions entered and offered every event in a fixed order.
#include "controller/car/GroupControlStates.h"

namespace {

// NOTE: the region order is fixed: call flash, call registration, position indication, group link, group
// service.
constexpr controller::Region<GroupControl> REGIONS[] = {
#define GROUPCONTROL_REGION_ROW(region) {GroupControl_##region##Entry, GroupControl_##region##Dispatch},
    GROUPCONTROL_REGIONS(GROUPCONTROL_REGION_ROW)
#undef GROUPCONTROL_REGION_ROW
};

}  // namespace

void GroupControl_enterInitialState(GroupControl* me) { controller::enterRegions(me, REGIONS); }

int GroupControl_dispatchEvent(GroupControl* me, int16_t id) { return controller::dispatchRegions(me, id, REGIONS); }
