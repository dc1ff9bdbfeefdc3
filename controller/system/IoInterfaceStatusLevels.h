// The input-function tests that the hooks, the status queries and the regions make.
#pragma once

#include <cstdint>

#include "controller/system/IoInterfaceInput.h"

namespace io_status {

constexpr int32_t LEVEL_INACTIVE = 0;
constexpr int32_t LEVEL_ACTIVE = 1;

inline bool isActive(IoInterface* me, int32_t function) {
    return IoInterface_isInputFunction(me, function, LEVEL_ACTIVE);
}
inline bool isInactive(IoInterface* me, int32_t function) {
    return IoInterface_isInputFunction(me, function, LEVEL_INACTIVE);
}
inline bool isAssigned(IoInterface* me, int32_t function) {
    return IoInterface_isInputFunction(me, function, IO_LEVEL_ANY);
}

}  // namespace io_status
