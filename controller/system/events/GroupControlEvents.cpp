// The functions of the event types of package 304, group control.
#include "controller/system/events/GroupControlEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/GroupControlEvents.def"
