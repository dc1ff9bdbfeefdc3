// The functions of the event types of package 160, input signals and group service.
#include "controller/system/events/CommonEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/CommonEvents.def"
