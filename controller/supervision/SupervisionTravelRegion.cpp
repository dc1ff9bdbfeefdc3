// The TravelSupervision region: its default state and the dispatch by its active state.
#include "controller/supervision/SupervisionTravel.h"

// Enters the region idle with order handling first, then hands each event to the one state
// function that travelSupervision_subState names and returns its result, so a state entered during
// a step gets its first event only with the next dispatch.
void Supervision_travelSupervisionEntry(Supervision* me) {
    Supervision_enterIdle(me, SupervisionIdleEntry::ORDER_FIRST);
}

int Supervision_travelSupervisionDispatch(Supervision* me, int16_t id) {
    switch (static_cast<SupervisionTravelSupervisionState>(me->travelSupervision_subState)) {
    case Supervision_SupvIdle:
        return Supervision_idleDispatch(me, id);
    case Supervision_StartPhase:
        return Supervision_startPhaseDispatch(me, id);
    case Supervision_NoPreTravelling:
        return Supervision_noPreTravellingDispatch(me, id);
    case Supervision_SupvTravelling:
        return Supervision_travellingDispatch(me, id);
    case Supervision_StartRefused:
        return Supervision_startRefusedDispatch(me, id);
    }
    return 0;
}
