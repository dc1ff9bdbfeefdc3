// The event types of package 220, travel supervision (see SupervisionEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/SupervisionEvents.def"
