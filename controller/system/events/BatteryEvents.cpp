// The functions of the event types of package 118, the battery.
#include "controller/system/events/BatteryEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/BatteryEvents.def"
