// The functions of the event types of package 268, the display and the service menu.
#include "controller/system/events/MenuEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/MenuEvents.def"
