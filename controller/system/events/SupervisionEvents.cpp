// The functions of the event types of package 220, travel supervision.
#include "controller/system/events/SupervisionEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/SupervisionEvents.def"
