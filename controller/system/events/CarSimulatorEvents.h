// The event types of package 210, the simulated drive (see CarSimulatorEvents.def).
#pragma once

#include "controller/system/events/EventTable.h"

#define EVENT EV_DECLARE
#include "controller/system/events/CarSimulatorEvents.def"
