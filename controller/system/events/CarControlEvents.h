// The event types of package 152, car control (see CarControlEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/CarControlEvents.def"
