// GroupControl's root: five orthogonal regions entered and offered every event in a fixed order.
#include "controller/car/GroupControlStates.h"

namespace {

// NOTE: the region order is fixed, the table's: call flash, call registration, position indication, group link, group
// service.
constexpr controller::Region<GroupControl> REGIONS[] = {
#define ROOT_REGION(region, first, last, nullStep) {GroupControl_##region##Entry, GroupControl_##region##Dispatch},
#include "controller/car/GroupControlStatechart.def"
};

}  // namespace

void GroupControl_enterInitialState(GroupControl* me) { controller::enterRegions(me, REGIONS); }

int GroupControl_dispatchEvent(GroupControl* me, int16_t id) { return controller::dispatchRegions(me, id, REGIONS); }
