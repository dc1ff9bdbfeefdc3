// Internal to the framework: the heap form of an object that has an init and a cleanup on caller storage.
#pragma once

#include <utility>

#include "framework/RiCOxf.h"

namespace ric_detail {

// Allocates a T with the framework's allocation and runs init(me, args...) on it; null when out of memory.
template <typename T, typename Init, typename... Args>
T* createObject(Init init, Args&&... args)
{
    auto* me = static_cast<T*>(RiCOxf_malloc(sizeof(T)));
    if (me != nullptr) {
        init(me, std::forward<Args>(args)...);
    }
    return me;
}

// Runs cleanup(me) and frees the object; nothing for null.
template <typename T, typename Cleanup>
void destroyObject(T* me, Cleanup cleanup)
{
    if (me == nullptr) {
        return;
    }
    cleanup(me);
    RiCOxf_free(me);
}

} // namespace ric_detail
