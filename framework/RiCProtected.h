// A lock wrapper over the OS layer's recursive critical section.
#pragma once

#include "framework/RiCOSNT.h"

struct RiCProtected {
    RiCOSCriticalSection cs;
};

void RiCProtected_init(RiCProtected* me);
void RiCProtected_cleanup(RiCProtected* me);
RiCProtected* RiCProtected_create();
void RiCProtected_destroy(RiCProtected* me);
void RiCProtected_lock(RiCProtected* me);
void RiCProtected_unlock(RiCProtected* me);
