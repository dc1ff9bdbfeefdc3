// The numbered states and timeouts of one class, expanded from its statechart table (no include guard). The
// consumer defines STATECHART_CLASS (the class name C) and STATECHART_TABLE (the table's quoted path) and
// includes this header once; these and the options below are undefined at its end. It declares:
// - one enum a region: a REGION(Name) row opens the enum CNameState of the STATE rows below it, so a switch over
//   a region word without `default:` names a forgotten state; CRootState holds C_NoState = 0, the word of a
//   region that is not active;
// - the enum CTimeout of the timeouts C_NAME_TIMEOUT, with C_NO_TIMEOUT = 0, and C_timeoutMs(timeout), the
//   delay of the table's row (0 where a parameter sets it);
// - C_stateNumbers and C_timeoutNumbers, the table's numbers in row order, and the compile-time check that they
//   are unique in the class, and that no state takes 0 or the root's 1 and no timeout 0;
// - the compile-time check that each state below a ROOT_REGION(name, first, last, nullStep) row lies in
//   first..last, its message naming the state.
// Options, defined before the include:
// - STATECHART_SINGLE_MACHINE: the root is one state machine whose states all go in the one enum CState, with
//   no C_NoState and no C_NO_TIMEOUT; its states may take 1.
// - STATECHART_ROOT_UNNUMBERED: the root has no number apart from the table's rows; a state may take 1.
// - STATECHART_FIRST_ENUM: the name CX of the first enum in place of CRootState (where a region takes that).
// - STATECHART_NO_TIMEOUT_NAME: no C_NO_TIMEOUT.
// - STATECHART_DELAYS_AS_WRITTEN: the delays are expressions of the class's parameters; no C_timeoutMs.
#include <cstdint>

#include "controller/system/ControllerClass.h"

#define STATECHART_CAT_(a, b) a##b
#define STATECHART_CAT(a, b) STATECHART_CAT_(a, b)
#define STATECHART_STR_(a) #a
#define STATECHART_STR(a) STATECHART_STR_(a)
#define STATECHART_NAME(suffix) STATECHART_CAT(STATECHART_CLASS, suffix)

#if defined(STATECHART_SINGLE_MACHINE) || defined(STATECHART_ROOT_UNNUMBERED)
#define STATECHART_ROOT_NUMBER_ 0
#else
#define STATECHART_ROOT_NUMBER_ 1
#endif
#ifndef STATECHART_FIRST_ENUM
#ifdef STATECHART_SINGLE_MACHINE
#define STATECHART_FIRST_ENUM State
#else
#define STATECHART_FIRST_ENUM RootState
#endif
#endif
#if defined(STATECHART_SINGLE_MACHINE) && !defined(STATECHART_NO_TIMEOUT_NAME)
#define STATECHART_NO_TIMEOUT_NAME
#endif
enum STATECHART_NAME(STATECHART_FIRST_ENUM) : int32_t {
#ifndef STATECHART_SINGLE_MACHINE
    STATECHART_NAME(_NoState) = 0,
#endif
#define REGION(name) \
    }                \
    ;                \
    enum STATECHART_NAME(name##State) : int32_t {
#define STATE(name, number) STATECHART_NAME(_##name) = number,
#include STATECHART_TABLE
};

enum STATECHART_NAME(Timeout) : int16_t {
#ifndef STATECHART_NO_TIMEOUT_NAME
    STATECHART_NAME(_NO_TIMEOUT) = 0,
#endif
#define TIMEOUT(name, number, ms) STATECHART_NAME(_##name##_TIMEOUT) = number,
#include STATECHART_TABLE
};

#ifndef STATECHART_DELAYS_AS_WRITTEN
constexpr uint32_t STATECHART_NAME(_timeoutMs)(STATECHART_NAME(Timeout) timeout) {
    switch (timeout) {
#define TIMEOUT(name, number, ms)            \
    case STATECHART_NAME(_##name##_TIMEOUT): \
        return ms;
#include STATECHART_TABLE
#ifndef STATECHART_NO_TIMEOUT_NAME
    case STATECHART_NAME(_NO_TIMEOUT):
        return 0;
#endif
    }
    return 0;
}
#endif

// Every state number and every timeout number of the table once, none of them 0 (no state, no timeout) or the
// root's number.
inline constexpr int32_t STATECHART_NAME(_stateNumbers)[] = {
#define STATE(name, number) number,
#include STATECHART_TABLE
};
inline constexpr int16_t STATECHART_NAME(_timeoutNumbers)[] = {
#define TIMEOUT(name, number, ms) number,
#include STATECHART_TABLE
};
static_assert(controller::allDistinct(STATECHART_NAME(_stateNumbers)),
              STATECHART_STR(STATECHART_CLASS) ": two states share a number");
static_assert(controller::noneOf(STATECHART_NAME(_stateNumbers), {0, STATECHART_ROOT_NUMBER_}),
              STATECHART_STR(STATECHART_CLASS) ": a state takes 0 or the root's number");
static_assert(controller::allDistinct(STATECHART_NAME(_timeoutNumbers)),
              STATECHART_STR(STATECHART_CLASS) ": two timeouts share a number");
static_assert(controller::noneOf(STATECHART_NAME(_timeoutNumbers), {0}),
              STATECHART_STR(STATECHART_CLASS) ": a timeout takes 0");

// Each ROOT_REGION row opens a scope holding its range, in which every STATE row below it checks its number.
struct STATECHART_NAME(_RangeCheck_) {
    static constexpr int32_t first = INT32_MIN;
    static constexpr int32_t last = INT32_MAX;
#define ROOT_REGION(name, first_, last_, nullStep)                \
    }                                                             \
    ;                                                             \
    struct STATECHART_NAME(_##name##RangeCheck_) {                \
        static_assert(first_ <= last_, #name ": an empty range"); \
        static constexpr int32_t first = first_;                  \
        static constexpr int32_t last = last_;
#define STATE(name, number)                          \
    static_assert(number >= first && number <= last, \
                  STATECHART_STR(STATECHART_CLASS) ": state " #name " lies outside its region's range");
#include STATECHART_TABLE
};

#undef STATECHART_ROOT_NUMBER_
#undef STATECHART_NAME
#undef STATECHART_STR
#undef STATECHART_STR_
#undef STATECHART_CAT
#undef STATECHART_CAT_
#undef STATECHART_TABLE
#undef STATECHART_CLASS
#undef STATECHART_SINGLE_MACHINE
#undef STATECHART_ROOT_UNNUMBERED
#undef STATECHART_FIRST_ENUM
#undef STATECHART_NO_TIMEOUT_NAME
#undef STATECHART_DELAYS_AS_WRITTEN
