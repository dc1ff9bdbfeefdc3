// The channel to the other copies of the group. Send never waits for the receiver: a record to a copy that
// is not running is dropped without notice.
#pragma once

#include <cstdint>

#include "host/core/WireRecord.h"

class CPeerTransport {
public:
    virtual ~CPeerTransport() = default;
    // `instance` is 1..4; it may be this copy's own number (the group message goes to every copy).
    virtual void Send(int8_t instance, const CWireRecord& record) = 0;
};
