// What only Supervision's own source files share: the state and timeout numbers, the region functions and
// a few values of its partners.
#pragma once

#include <cstdint>

#include "controller/supervision/Supervision.h"

// The numbered states, one enum a region, and the timeouts, from the tables (see StatechartStates.h).
#define STATECHART_ROOT_UNNUMBERED
#define STATECHART_CLASS Supervision
#define STATECHART_TABLE "controller/supervision/SupervisionStatechart.def"
#include "controller/system/StatechartStates.h"

namespace supv {

// Starts the timeout of a waiting state with its delay from the tables.
inline void schedule(Supervision* me, SupervisionTimeout timeout) {
    controller::scheduleTimeout(me, Supervision_timeoutMs(timeout), timeout);
}

}  // namespace supv

// The root of the statechart.
void Supervision_rootDefaultEntry(Supervision* me);
void Supervision_rootEntry(Supervision* me);
int Supervision_rootDispatch(Supervision* me, int16_t id);

// The regions of the root in region order, from the table's ROOT_REGION rows: default entry and dispatch.
#define ROOT_REGION(region, first, last, nullStep)     \
    void Supervision_##region##Entry(Supervision* me); \
    int Supervision_##region##Dispatch(Supervision* me, int16_t id);
#include "controller/supervision/SupervisionStatechart.def"
