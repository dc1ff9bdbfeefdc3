// The event types of package 160, input signals and group service (see CommonEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/CommonEvents.def"
