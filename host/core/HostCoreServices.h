// The table of host services that a CHostCore installs for the controller (controller/system/HostServices.h):
// every entry reaches the installed host.
#pragma once

#include "controller/system/HostServices.h"

const HostServices& HostCoreServices();
