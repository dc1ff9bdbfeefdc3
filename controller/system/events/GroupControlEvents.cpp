// The functions of the event types of package 304, group control.
#include "controller/system/events/GroupControlEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/GroupControlEvents.def"
#include "controller/system/events/EventPackageSource.h"
