// The functions of every event type of a package, formed from its table (see EventTable.h). Included
// only through EventPackageSource.h, by the package's source after the package's header.
#pragma once

#include <cstddef>
#include <type_traits>

#include "controller/system/events/EventTable.h"
#include "framework/RiCOxf.h"

// name_init stores the arguments and makes name_destroyEvent the header's deleteFn; name_create yields
// null when the allocation fails; name_destroy of null does nothing.
#define EV_DEFINE(ev, identifier, ...)                                           \
    static_assert(std::is_standard_layout_v<ev> && offsetof(ev, ric_event) == 0, \
                  #ev ": the header must be the first member");                  \
    void ev##_init(ev* me EV_FOR_EACH(EV_COMMA_PARAM, __VA_ARGS__)) {            \
        if (me == nullptr) return;                                               \
        RiCEvent_init(&me->ric_event, ev##_id, nullptr);                         \
        EV_FOR_EACH(EV_STORE, __VA_ARGS__)                                       \
        me->ric_event.deleteFn = ev##_destroyEvent;                              \
    }                                                                            \
    void ev##_cleanup(ev* me) {                                                  \
        if (me != nullptr) RiCEvent_cleanup(&me->ric_event);                     \
    }                                                                            \
    ev* ev##_create(EV_FOR_EACH_LIST(EV_PARAM, __VA_ARGS__)) {                   \
        ev* me = static_cast<ev*>(RiCOxf_malloc(sizeof(ev)));                    \
        ev##_init(me EV_FOR_EACH(EV_COMMA_ARG, __VA_ARGS__));                    \
        return me;                                                               \
    }                                                                            \
    void ev##_destroy(ev* me) {                                                  \
        if (me == nullptr) return;                                               \
        ev##_cleanup(me);                                                        \
        RiCOxf_free(me);                                                         \
    }                                                                            \
    void ev##_destroyEvent(RiCEvent* event) { ev##_destroy(reinterpret_cast<ev*>(event)); }
