// The event types of package 268, the display and the service menu (see MenuEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/MenuEvents.def"
