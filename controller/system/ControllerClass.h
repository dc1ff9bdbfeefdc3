// The skeleton every controller class follows, written once: the reactive header binding, the two-way link
// pattern, the uniform lifecycle functions, the region dispatch in a fixed order, and the timeout, event-argument
// and send idioms.
//
// How a class C is written (every controller class the same way):
// - C.h: a plain struct whose first member is `RiCReactive ric_reactive`, then its attributes, one link
//   `its<Other>` per class it talks to, then its state words. The links are an X-macro, one link a line:
//       #define C_LINKS(X) X(C, Other1) <backslash-newline> X(C, Other2) ...
//   expanded by CONTROLLER_LINK_FIELD inside the struct and CONTROLLER_LINK_DECLARE after it; the source expands
//   CONTROLLER_CLASS_DEFINE(C, C_LINKS), which also checks that C stays trivially copyable with its header first.
// - State words: the class's statechart table `CStatechart.def` (which includes one table `C<Region>.def` a
//   region in region order; LcdMenu keeps its words apart in `LcdMenuStateWords.def`) of lines
//   STATE_WORD(name): the root pair `rootState_subState`/`rootState_active`, then per region and per orthogonal
//   part the pair `<part>_subState` (the state at that level) and `<part>_active` (the innermost active state),
//   and one word `<state>_subState` per composite state with a single region. The struct expands it as fields,
//   `C_initStatechart` expands it as zeroing; nothing else lists the words.
// - CStates.h: the numbered states `C_StateName` (numbers unique in the class and fixed, since state tests and
//   traces compare them), one enum a region so that a switch over a region word has no `default:` and
//   -Wswitch names a forgotten state, and the timeouts `C_NAME_TIMEOUT`, then the region functions. The
//   states and timeouts are expanded from the table's rows by StatechartStates.h, which checks at compile
//   time that the state numbers and the timeout numbers are unique.
// - The root: a constexpr table of controller::Region {entry, dispatch} in the root's region order, entered by
//   controller::enterRegions and dispatched by controller::dispatchRegions. One file a region.
// - A leaf state is entered with controller::enterState(pair words, state), a transient one (left by the next
//   null step) with controller::enterTransient and left with controller::takeNullStep; a waiting state schedules its
//   own timeout number on entry (controller::scheduleTimeout) and cancels it on exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "framework/RiCEvent.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"

struct Battery;
struct CarDoorSimulator;
struct CarSimulator;
struct ControlFunction;
struct ElevatorControl;
struct ElevatorSystem;
struct GroupControl;
struct IoInterface;
struct LcdMenu;
struct Supervision;

namespace controller {

// The reactive header of a controller object (null stays null).
template <class C>
inline RiCReactive* reactive(C* me) {
    return me ? &me->ric_reactive : nullptr;
}

// The common first steps of every {C}_init: the header bound to `task` with the class's table, no own thread.
inline void initHeader(RiCReactive* header, void* owner, RiCTask* task, const RiCReactiveOps* ops) {
    RiCReactive_init(header, owner, task, ops);
    RiCReactive_setOwnsThread(header, 0);
}

// The two-way link Me::*Forward <-> Other::*Back.
template <class Me, class Other, Other* Me::*Forward, Me* Other::*Back>
struct Link {
    using Reverse = Link<Other, Me, Back, Forward>;

    static Other* get(const Me* me) { return me ? me->*Forward : nullptr; }
    static void store(Me* me, Other* other) {
        if (me) me->*Forward = other;
    }
    static void clear(Me* me) { store(me, nullptr); }
    // Drops the old partner's link back to me, then stores the new partner.
    static void relink(Me* me, Other* other) {
        if (!me) return;
        if (Other* old = me->*Forward) Reverse::store(old, nullptr);
        store(me, other);
    }
    // Links both ways: the partner relinks to me first, then I relink to it.
    static void set(Me* me, Other* other) {
        if (other) Reverse::relink(other, me);
        relink(me, other);
    }
    // One step of cleanUpRelations: clears the partner's link back when it is set, then my own.
    static void cleanUp(Me* me) {
        if (!me) return;
        if (Other* partner = me->*Forward) {
            if (partner->*Back) Reverse::store(partner, nullptr);
            me->*Forward = nullptr;
        }
    }
};

// True when no two numbers of the table are equal: the compile-time check that the state numbers and the
// timeout numbers of a class, listed from its region tables, are unique within the class.
template <class T, std::size_t N>
constexpr bool allDistinct(const T (&numbers)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (numbers[i] == numbers[j]) return false;
        }
    }
    return true;
}

// Whether no number of the table is one of the reserved ones.
template <class T, std::size_t N>
constexpr bool noneOf(const T (&numbers)[N], std::initializer_list<std::type_identity_t<T>> reserved) {
    for (const T number : numbers) {
        for (const T taken : reserved) {
            if (number == taken) return false;
        }
    }
    return true;
}

// One region of a root of orthogonal regions: its default entry and its dispatch (1 when it took a transition).
template <class C>
struct Region {
    void (*entry)(C* me);
    int (*dispatch)(C* me, int16_t id);
};

// Root entry of orthogonal regions: both root words 1, then every region's default state in region order.
template <class C, std::size_t N>
void enterRegions(C* me, const Region<C> (&regions)[N]) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
    for (const Region<C>& region : regions) region.entry(me);
}

// One region's turn of dispatchRegions: false when a transition it took left the root (the dispatch ends).
template <class C>
inline bool offerRegion(C* me, int16_t id, const Region<C>& region, int& result) {
    if (region.dispatch(me, id) == 0) return true;
    result = 1;
    return me->rootState_active == 1;
}
template <class C, std::size_t N, std::size_t... I>
inline int offerRegions(C* me, int16_t id, const Region<C> (&regions)[N], std::index_sequence<I...>) {
    int result = 0;
    (offerRegion(me, id, regions[I], result) && ...);
    return result;
}

// Root dispatch: the event is offered to every region in order; one event can fire a transition in each.
// The dispatch ends at once when a transition left the root. The turns are written out at compile time, so
// that each region of a constant table is called directly.
template <class C, std::size_t N>
int dispatchRegions(C* me, int16_t id, const Region<C> (&regions)[N]) {
    if (me->rootState_active != 1) return 0;
    return offerRegions(me, id, regions, std::make_index_sequence<N>{});
}

// Enters a state that is the whole content of its level: both words of the pair hold it.
inline void enterState(int32_t& subState, int32_t& active, int32_t state) {
    subState = state;
    active = state;
}

// Enters a transient state: it owns a triggerless transition, left by the next null step (takeNullStep).
template <class C>
inline void enterTransient(C* me, int32_t& subState, int32_t& active, int32_t state) {
    enterState(subState, active, state);
    RiCReactive_incNullConfigs(&me->ric_reactive);
}
// Leaves a transient state on the null step; false for any other event.
template <class C>
inline bool takeNullStep(C* me, int16_t id) {
    if (id != RiC_NULL_EVENT_ID) return false;
    RiCReactive_decNullConfigs(&me->ric_reactive);
    return true;
}

// Timeout idiom: a waiting state schedules its own number on entry and cancels it on exit.
template <class C>
inline void scheduleTimeout(C* me, uint32_t delayMs, int16_t timeoutId) {
    RiCTask_scheduleTimeout(me->ric_reactive.task, delayMs, timeoutId, &me->ric_reactive, 0);
}
template <class C>
inline void cancelTimeout(C* me, int16_t timeoutId) {
    RiCTask_cancelTimeout(me->ric_reactive.task, timeoutId, &me->ric_reactive);
}
// True when the event being dispatched is the object's timeout `timeoutId`.
template <class C>
inline bool isTimeout(const C* me, int16_t id, int16_t timeoutId) {
    return id == RiC_TIMEOUT_EVENT_ID && RiCTimeout_idOf(me->ric_reactive.currentEvent) == timeoutId;
}

// The event being dispatched, viewed as its model type (the caller has matched its identifier).
template <class Ev, class C>
inline const Ev* currentEvent(const C* me) {
    return reinterpret_cast<const Ev*>(me->ric_reactive.currentEvent);
}

// Send idiom: queue `event` on the destination's task. A refused event (null destination, full queue) is
// disposed of here, so it never leaks.
inline void sendEvent(RiCReactive* dest, RiCEvent* event) {
    if (!event) return;
    if (!RiCReactive_sendEvent(dest, event, 0)) RiCEvent_dispose(event);
}
template <class D>
inline void send(D* dest, void* event) {
    sendEvent(reactive(dest), RiCReactive_asEvent(event));
}

}  // namespace controller

// A link field inside the struct of C.
#define CONTROLLER_LINK_FIELD(C, Other) Other* its##Other;

// The five named link functions of C for the link to Other.
#define CONTROLLER_LINK_DECLARE(C, Other)        \
    Other* C##_get##Other(const C* me);          \
    void C##_set##Other(C* me, Other* other);    \
    void C##_store##Other(C* me, Other* other);  \
    void C##_relink##Other(C* me, Other* other); \
    void C##_clear##Other(C* me);

#define CONTROLLER_LINK_TYPE(C, Other) controller::Link<C, Other, &C::its##Other, &Other::its##C>

#define CONTROLLER_LINK_DEFINE(C, Other)                                                               \
    Other* C##_get##Other(const C* me) { return CONTROLLER_LINK_TYPE(C, Other)::get(me); }             \
    void C##_set##Other(C* me, Other* other) { CONTROLLER_LINK_TYPE(C, Other)::set(me, other); }       \
    void C##_store##Other(C* me, Other* other) { CONTROLLER_LINK_TYPE(C, Other)::store(me, other); }   \
    void C##_relink##Other(C* me, Other* other) { CONTROLLER_LINK_TYPE(C, Other)::relink(me, other); } \
    void C##_clear##Other(C* me) { CONTROLLER_LINK_TYPE(C, Other)::clear(me); }

#define CONTROLLER_LINK_NULL(C, Other) me->its##Other = nullptr;
#define CONTROLLER_LINK_CLEANUP(C, Other) CONTROLLER_LINK_TYPE(C, Other)::cleanUp(me);

// The lifecycle functions every class declares (its init, statechart and dispatch are its own).
#define CONTROLLER_CLASS_DECLARE(C)           \
    void C##_init(C* me, RiCTask* task);      \
    void C##_cleanup(C* me);                  \
    C* C##_create(RiCTask* task);             \
    void C##_destroy(C* me);                  \
    bool C##_startBehavior(C* me);            \
    void C##_initRelations(C* me);            \
    void C##_cleanUpRelations(C* me);         \
    void C##_initStatechart(C* me);           \
    void C##_enterInitialState(C* me);        \
    int C##_dispatchEvent(C* me, int16_t id); \
    extern const RiCReactiveOps C##_ops;

// The uniform bodies: the operations table, cleanup, create, destroy, startBehavior and the relations.
// LINKS is the class's link X-macro.
#define CONTROLLER_CLASS_DEFINE(C, LINKS)                                                                  \
    static_assert(std::is_trivially_copyable_v<C>, #C " must stay trivially copyable");                    \
    static_assert(offsetof(C, ric_reactive) == 0, #C ": the reactive header comes first");                 \
    namespace {                                                                                            \
    int C##_opsDispatch(void* owner, int16_t id) { return C##_dispatchEvent(static_cast<C*>(owner), id); } \
    void C##_opsEnter(void* owner) { C##_enterInitialState(static_cast<C*>(owner)); }                      \
    void C##_opsDestroy(void* owner) { C##_destroy(static_cast<C*>(owner)); }                              \
    }                                                                                                      \
    const RiCReactiveOps C##_ops = {C##_opsDispatch, C##_opsEnter, nullptr, C##_opsDestroy, nullptr,       \
                                    nullptr,         nullptr,      nullptr, nullptr};                      \
    LINKS(CONTROLLER_LINK_DEFINE)                                                                          \
    void C##_initRelations(C* me) { LINKS(CONTROLLER_LINK_NULL) }                                          \
    void C##_cleanUpRelations(C* me) { LINKS(CONTROLLER_LINK_CLEANUP) }                                    \
    void C##_cleanup(C* me) {                                                                              \
        if (!me) return;                                                                                   \
        RiCReactive_cleanup(&me->ric_reactive);                                                            \
        C##_cleanUpRelations(me);                                                                          \
    }                                                                                                      \
    C* C##_create(RiCTask* task) {                                                                         \
        C* me = static_cast<C*>(std::malloc(sizeof(C)));                                                   \
        if (!me) return nullptr;                                                                           \
        C##_init(me, task);                                                                                \
        RiCReactive_setHeapAllocated(&me->ric_reactive, 1);                                                \
        return me;                                                                                         \
    }                                                                                                      \
    void C##_destroy(C* me) {                                                                              \
        if (me) C##_cleanup(me);                                                                           \
        std::free(me);                                                                                     \
    }                                                                                                      \
    bool C##_startBehavior(C* me) { return me && RiCReactive_startBehavior(&me->ric_reactive); }
