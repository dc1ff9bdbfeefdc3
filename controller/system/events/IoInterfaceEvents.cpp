// The functions of the event types of package 0, IoInterface's timers and notices.
#include "controller/system/events/IoInterfaceEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/IoInterfaceEvents.def"
#include "controller/system/events/EventPackageSource.h"
