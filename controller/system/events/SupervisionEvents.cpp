// The functions of the event types of package 220, travel supervision.
#include "controller/system/events/SupervisionEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/SupervisionEvents.def"
#include "controller/system/events/EventPackageSource.h"
