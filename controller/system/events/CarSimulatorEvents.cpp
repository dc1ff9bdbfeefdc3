// The functions of the event types of package 210, the simulated drive.
#include "controller/system/events/CarSimulatorEvents.h"

#define EVENT_PACKAGE_TABLE "controller/system/events/CarSimulatorEvents.def"
#include "controller/system/events/EventPackageSource.h"
