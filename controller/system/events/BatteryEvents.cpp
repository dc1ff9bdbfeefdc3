// The functions of the event types of package 118, the battery.
#include "controller/system/events/BatteryEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/BatteryEvents.def"
#include "controller/system/events/EventPackageSource.h"
