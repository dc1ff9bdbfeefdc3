// What only Supervision's own source files share: the state and timeout numbers, the region functions and
// a few values of its partners.
#pragma once

#include <cstdint>

#include "controller/supervision/Supervision.h"

// State numbers, unique in the class, one enum per region and per part of a state from the region tables: a
// REGION(Name) row opens the enum SupervisionNameState of the STATE rows below it, so a switch over a region
// word without `default:` names a forgotten state. A word of 0 (NoState) means that the part is not active.
enum SupervisionRootState : int32_t {
    Supervision_NoState = 0,
#define REGION(name) \
    }                \
    ;                \
    enum Supervision##name##State : int32_t {
#define STATE(name, number) Supervision_##name = number,
#include "controller/supervision/SupervisionStatechart.def"
};

// Timeout numbers, unique in the class, from the region tables; each belongs to one state.
enum SupervisionTimeout : int16_t {
    Supervision_NO_TIMEOUT = 0,
#define TIMEOUT(name, number, ms) Supervision_##name##_TIMEOUT = number,
#include "controller/supervision/SupervisionStatechart.def"
};

// Every state number and every timeout number once: the tables are checked for repeated numbers.
inline constexpr int32_t Supervision_stateNumbers[] = {
#define STATE(name, number) number,
#include "controller/supervision/SupervisionStatechart.def"
};
inline constexpr int16_t Supervision_timeoutNumbers[] = {
#define TIMEOUT(name, number, ms) number,
#include "controller/supervision/SupervisionStatechart.def"
};
static_assert(controller::allDistinct(Supervision_stateNumbers), "Supervision: two states share a number");
static_assert(controller::allDistinct(Supervision_timeoutNumbers), "Supervision: two timeouts share a number");

// The delay of each timeout in ms, from the same tables (0 for PHASE_DELAY, whose delay is a parameter).
constexpr uint32_t Supervision_timeoutMs(SupervisionTimeout timeout) {
    switch (timeout) {
#define TIMEOUT(name, number, ms)      \
    case Supervision_##name##_TIMEOUT: \
        return ms;
#include "controller/supervision/SupervisionStatechart.def"
    case Supervision_NO_TIMEOUT:
        return 0;
    }
    return 0;
}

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
