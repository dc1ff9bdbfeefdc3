// The interface record shared by every reactive object: sending through a pointer to its iface field.
#pragma once

#include <cstddef>
#include <cstdint>

struct RiCEvent;
struct RiCReactive;

struct IRiCReactive {
    size_t offset; // of RiCReactive::iface inside the reactive header
    bool (*send)(const IRiCReactive* const* iface, RiCEvent* event, uint8_t flag);
};

// The one shared record.
const IRiCReactive* IRiCReactive_getInterface();
// Recovers the object from the pointer to its iface field and sends the event to it.
bool IRiCReactive_send(const IRiCReactive* const* iface, RiCEvent* event, uint8_t flag);
