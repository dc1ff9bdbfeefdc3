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

// Default entries of the regions, in region order.
void Supervision_travelSupervisionEntry(Supervision* me);
void Supervision_recallTravelEntry(Supervision* me);
void Supervision_inspectionTravelEntry(Supervision* me);
void Supervision_keypadTravelEntry(Supervision* me);
void Supervision_safetyChainWatchEntry(Supervision* me);
void Supervision_nodeCommSupervisionEntry(Supervision* me);
int Supervision_nodeCommSupervisionDispatch(Supervision* me, int16_t id);
void Supervision_batteryTravelEntry(Supervision* me);
void Supervision_alarmReportEntry(Supervision* me);

// Dispatch of the regions that are built.
int Supervision_travelSupervisionDispatch(Supervision* me, int16_t id);
int Supervision_alarmReportDispatch(Supervision* me, int16_t id);
int Supervision_recallTravelDispatch(Supervision* me, int16_t id);
int Supervision_inspectionTravelDispatch(Supervision* me, int16_t id);
int Supervision_keypadTravelDispatch(Supervision* me, int16_t id);
int Supervision_safetyChainWatchDispatch(Supervision* me, int16_t id);
int Supervision_batteryTravelDispatch(Supervision* me, int16_t id);
