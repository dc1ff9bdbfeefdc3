// The park-open queries of GroupControl before the group link is built: no door parks open here and no
// peer reports an open door.
#include "controller/car/GroupControl.h"

int32_t GroupControl_getParkOpenSide(const GroupControl* /*me*/, int32_t /*side*/) { return 3; }
int32_t GroupControl_getPeerOpenDoorSide(const GroupControl* /*me*/) { return 3; }
