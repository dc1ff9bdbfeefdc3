// What only GroupControl's own source files share: the numbered states and timeouts generated from the
// region tables, the region functions of the root and the helpers the regions share.
#pragma once

#include <cstdint>

#include "controller/car/GroupControl.h"

// State numbers, unique in the class, from the region tables.
enum GroupControlState : int32_t {
    GroupControl_NoState = 0,
#define STATE_WORD(name)
#define STATE(name, number) GroupControl_##name = number,
#define TIMEOUT(name, number, ms)
#include "controller/car/GroupControlStatechart.def"
#undef STATE_WORD
#undef STATE
#undef TIMEOUT
};

// Timeout numbers, unique in the class, from the region tables.
enum GroupControlTimeout : int16_t {
    GroupControl_NO_TIMEOUT = 0,
#define STATE_WORD(name)
#define STATE(name, number)
#define TIMEOUT(name, number, ms) GroupControl_##name##_TIMEOUT = number,
#include "controller/car/GroupControlStatechart.def"
#undef STATE_WORD
#undef STATE
#undef TIMEOUT
};

// The delay of each timeout in ms, from the same tables.
constexpr uint32_t GroupControl_timeoutMs(GroupControlTimeout timeout) {
    switch (timeout) {
#define STATE_WORD(name)
#define STATE(name, number)
#define TIMEOUT(name, number, ms) \
    case GroupControl_##name##_TIMEOUT: return ms;
#include "controller/car/GroupControlStatechart.def"
#undef STATE_WORD
#undef STATE
#undef TIMEOUT
    default: return 0;
    }
}

// The regions of the root in entry and dispatch order: each has its default entry and its dispatch.
#define GROUPCONTROL_REGIONS(X) \
    X(callFlash)                \
    X(callRegistration)         \
    X(positionIndication)       \
    X(groupLink)                \
    X(groupService)

#define GROUPCONTROL_REGION_DECLARE(region)                  \
    void GroupControl_##region##Entry(GroupControl* me);     \
    int GroupControl_##region##Dispatch(GroupControl* me, int16_t id);
GROUPCONTROL_REGIONS(GROUPCONTROL_REGION_DECLARE)
#undef GROUPCONTROL_REGION_DECLARE

namespace group_control {

// Starts the timeout of a waiting state with its delay from the tables.
inline void schedule(GroupControl* me, GroupControlTimeout timeout) {
    controller::scheduleTimeout(me, GroupControl_timeoutMs(timeout), timeout);
}

// Enters a transient state: it is left on the next null step (leaveTransient).
inline void enterTransient(GroupControl* me, int32_t& subState, int32_t& active, int32_t state) {
    controller::enterState(subState, active, state);
    RiCReactive_incNullConfigs(&me->ric_reactive);
}
inline void leaveTransient(GroupControl* me) { RiCReactive_decNullConfigs(&me->ric_reactive); }

}  // namespace group_control
