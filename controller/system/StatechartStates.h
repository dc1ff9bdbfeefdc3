// The numbered states and timeouts of one class, expanded from its statechart table (no include guard). The
// consumer defines STATECHART_CLASS (the class name C) and STATECHART_TABLE (the table's quoted path) and
// includes this header once; both are undefined at its end. It declares:
// - one enum a region: a REGION(Name) row opens the enum CNameState of the STATE rows below it, so a switch over
//   a region word without `default:` names a forgotten state; CRootState holds C_NoState = 0, the word of a
//   region that is not active;
// - the enum CTimeout of the timeouts C_NAME_TIMEOUT, with C_NO_TIMEOUT = 0, and C_timeoutMs(timeout), the
//   delay of the table's row (0 where a parameter sets it);
// - the compile-time check that the state numbers and the timeout numbers are unique in the class, and that
//   no state takes 0 or the root's 1 and no timeout 0.
#include <cstdint>

#include "controller/system/ControllerClass.h"

#define STATECHART_CAT_(a, b) a##b
#define STATECHART_CAT(a, b) STATECHART_CAT_(a, b)
#define STATECHART_STR_(a) #a
#define STATECHART_STR(a) STATECHART_STR_(a)
#define STATECHART_NAME(suffix) STATECHART_CAT(STATECHART_CLASS, suffix)

enum STATECHART_NAME(RootState) : int32_t {
    STATECHART_NAME(_NoState) = 0,
#define REGION(name) \
    }                \
    ;                \
    enum STATECHART_NAME(name##State) : int32_t {
#define STATE(name, number) STATECHART_NAME(_##name) = number,
#include STATECHART_TABLE
};

enum STATECHART_NAME(Timeout) : int16_t {
    STATECHART_NAME(_NO_TIMEOUT) = 0,
#define TIMEOUT(name, number, ms) STATECHART_NAME(_##name##_TIMEOUT) = number,
#include STATECHART_TABLE
};

constexpr uint32_t STATECHART_NAME(_timeoutMs)(STATECHART_NAME(Timeout) timeout) {
    switch (timeout) {
#define TIMEOUT(name, number, ms)            \
    case STATECHART_NAME(_##name##_TIMEOUT): \
        return ms;
#include STATECHART_TABLE
    case STATECHART_NAME(_NO_TIMEOUT):
        return 0;
    }
    return 0;
}

// Every number once, with 0 (no state, no timeout) and 1 (the root), which no row may take.
inline constexpr int32_t STATECHART_NAME(_stateNumbers)[] = {
    0,
    1,
#define STATE(name, number) number,
#include STATECHART_TABLE
};
inline constexpr int16_t STATECHART_NAME(_timeoutNumbers)[] = {
    0,
#define TIMEOUT(name, number, ms) number,
#include STATECHART_TABLE
};
static_assert(controller::allDistinct(STATECHART_NAME(_stateNumbers)),
              STATECHART_STR(STATECHART_CLASS) ": two states share a number");
static_assert(controller::allDistinct(STATECHART_NAME(_timeoutNumbers)),
              STATECHART_STR(STATECHART_CLASS) ": two timeouts share a number");

#undef STATECHART_NAME
#undef STATECHART_STR
#undef STATECHART_STR_
#undef STATECHART_CAT
#undef STATECHART_CAT_
#undef STATECHART_TABLE
#undef STATECHART_CLASS
