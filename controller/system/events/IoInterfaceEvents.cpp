// The functions of the event types of package 0, IoInterface's timers and notices.
#include "controller/system/events/IoInterfaceEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/IoInterfaceEvents.def"
