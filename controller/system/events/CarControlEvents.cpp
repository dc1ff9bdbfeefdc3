// The functions of the event types of package 152, car control.
#include "controller/system/events/CarControlEvents.h"

#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include "controller/system/events/CarControlEvents.def"
