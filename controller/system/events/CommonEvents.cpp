// The functions of the event types of package 160, input signals and group service.
#include "controller/system/events/CommonEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/CommonEvents.def"
#include "controller/system/events/EventPackageSource.h"
