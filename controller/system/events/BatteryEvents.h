// The event types of package 118, the battery (see BatteryEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/BatteryEvents.def"
