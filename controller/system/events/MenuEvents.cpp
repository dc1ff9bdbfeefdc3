// The functions of the event types of package 268, the display and the service menu.
#include "controller/system/events/MenuEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/MenuEvents.def"
#include "controller/system/events/EventPackageSource.h"
