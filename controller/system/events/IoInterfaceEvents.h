// The event types of package 0, IoInterface's timers and notices (see IoInterfaceEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/IoInterfaceEvents.def"
