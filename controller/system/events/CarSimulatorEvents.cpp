// The functions of the event types of package 210, the simulated drive.
#include "controller/system/events/CarSimulatorEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/CarSimulatorEvents.def"
