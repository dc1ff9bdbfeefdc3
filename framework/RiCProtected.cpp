/*
 * Forwards each operation to the critical section embedded in the object and treats a null object
 * as no lock at all, so RiCReactive_dispatchFromTask can lock and unlock its guard without testing
 * whether one was set.
 */
#include "framework/RiCProtected.h"

#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOxf.h"

void RiCProtected_init(RiCProtected* me)
{
    if (me != nullptr) {
        RiCOSCriticalSection_init(&me->cs);
    }
}

void RiCProtected_cleanup(RiCProtected* me)
{
    if (me != nullptr) {
        RiCOSCriticalSection_cleanup(&me->cs);
    }
}

RiCProtected* RiCProtected_create() { return ric_detail::createObject<RiCProtected>(RiCProtected_init); }

void RiCProtected_destroy(RiCProtected* me) { ric_detail::destroyObject(me, RiCProtected_cleanup); }

void RiCProtected_lock(RiCProtected* me)
{
    if (me != nullptr) {
        RiCOSCriticalSection_lock(&me->cs);
    }
}

void RiCProtected_unlock(RiCProtected* me)
{
    if (me != nullptr) {
        RiCOSCriticalSection_unlock(&me->cs);
    }
}
