// The event types of package 304, group control (see GroupControlEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/GroupControlEvents.def"
