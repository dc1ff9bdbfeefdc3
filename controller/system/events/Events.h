// The controller's whole event catalogue: every event package.
#pragma once

#include "controller/system/events/IoInterfaceEvents.h"
#include "controller/system/events/BatteryEvents.h"
#include "controller/system/events/CarControlEvents.h"
#include "controller/system/events/CommonEvents.h"
#include "controller/system/events/CarSimulatorEvents.h"
#include "controller/system/events/SupervisionEvents.h"
#include "controller/system/events/MenuEvents.h"
#include "controller/system/events/GroupControlEvents.h"
