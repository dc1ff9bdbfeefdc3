/*
 * Sends events to an object known only by its iface field; the single shared record pairs the send
 * function with that field's offset.
 */
#include "framework/IRiCReactive.h"

#include "framework/RiCReactive.h"

namespace {

const IRiCReactive sharedInterface{offsetof(RiCReactive, iface), IRiCReactive_send};

} // namespace

const IRiCReactive* IRiCReactive_getInterface() { return &sharedInterface; }

bool IRiCReactive_send(const IRiCReactive* const* iface, RiCEvent* event, uint8_t flag)
{
    if (iface == nullptr || *iface == nullptr) {
        return false;
    }
    // Stepping back by the field's offset turns its address into the object's.
    const auto* bytes = reinterpret_cast<const unsigned char*>(iface) - (*iface)->offset;
    auto* me = reinterpret_cast<RiCReactive*>(const_cast<unsigned char*>(bytes));
    return RiCReactive_sendEvent(me, event, flag);
}
