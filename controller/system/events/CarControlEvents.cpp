// The functions of the event types of package 152, car control.
#include "controller/system/events/CarControlEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/CarControlEvents.def"
#include "controller/system/events/EventPackageSource.h"
