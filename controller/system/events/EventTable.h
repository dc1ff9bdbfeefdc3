// Forms the event types of one package from its table. A package's .def file names its package and holds
// one row per event:
//   EVENT_PACKAGE(number)
//   EVENT(name, identifier, (type, argument), ...)
// and the package's header includes it with EVENT bound to EV_DECLARE, its source through
// EventPackageSource.h (EV_DEFINE and the identifier checks).
// Each row yields: the constant name_id, the struct name (the RiCEvent header, then the arguments in
// row order, each in its own width with natural alignment), name_init, name_cleanup, name_create,
// name_destroy and name_destroyEvent, the header's deleteFn.
#pragma once

#include <cstdint>

#include "framework/RiCEvent.h"

// EV_FOR_EACH(m, (t1, a1), (t2, a2), ...) gives m(t1, a1) m(t2, a2) ...; EV_FOR_EACH_LIST separates the
// results by commas. Both accept an empty list; the expansion depth allows far more arguments than any
// event has.
#define EV_PARENS ()
#define EV_EXPAND(...) EV_EXPAND1(EV_EXPAND1(EV_EXPAND1(__VA_ARGS__)))
#define EV_EXPAND1(...) EV_EXPAND2(EV_EXPAND2(EV_EXPAND2(__VA_ARGS__)))
#define EV_EXPAND2(...) __VA_ARGS__

#define EV_FOR_EACH(m, ...) __VA_OPT__(EV_EXPAND(EV_EACH_STEP(m, __VA_ARGS__)))
#define EV_EACH_STEP(m, pair, ...) m pair __VA_OPT__(EV_EACH_AGAIN EV_PARENS(m, __VA_ARGS__))
#define EV_EACH_AGAIN() EV_EACH_STEP

#define EV_FOR_EACH_LIST(m, ...) __VA_OPT__(EV_EXPAND(EV_LIST_STEP(m, __VA_ARGS__)))
#define EV_LIST_STEP(m, pair, ...) m pair __VA_OPT__(, EV_LIST_AGAIN EV_PARENS(m, __VA_ARGS__))
#define EV_LIST_AGAIN() EV_LIST_STEP

// Pieces formed from one (type, argument) pair.
#define EV_FIELD(type, arg) type arg;
#define EV_PARAM(type, arg) type arg
#define EV_COMMA_PARAM(type, arg) , type arg
#define EV_COMMA_ARG(type, arg) , arg
#define EV_STORE(type, arg) me->arg = arg;

// NOTE: the header is the first member, so a pointer to the event is a pointer to its header
// (RiCReactive_asEvent); the source checks this for every type.
#define EV_DECLARE(ev, identifier, ...)                              \
    constexpr int16_t ev##_id = identifier;                          \
    struct ev {                                                      \
        RiCEvent ric_event;                                          \
        EV_FOR_EACH(EV_FIELD, __VA_ARGS__)                           \
    };                                                               \
    void ev##_init(ev* me EV_FOR_EACH(EV_COMMA_PARAM, __VA_ARGS__)); \
    void ev##_cleanup(ev* me);                                       \
    ev* ev##_create(EV_FOR_EACH_LIST(EV_PARAM, __VA_ARGS__));        \
    void ev##_destroy(ev* me);                                       \
    void ev##_destroyEvent(RiCEvent* event);
