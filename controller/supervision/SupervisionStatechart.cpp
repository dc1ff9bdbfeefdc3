// Supervision's statechart: the root, the eight regions in their fixed order, and the state tests other parts
// rely on.
#include "controller/car/ControlFunction.h"
#include "controller/supervision/SupervisionStates.h"

namespace {

// NOTE: the region order is fixed: entry and dispatch offer everything to the regions in this order.
constexpr controller::Region<Supervision> REGIONS[] = {
#define ROOT_REGION(region, first, last, nullStep) {Supervision_##region##Entry, Supervision_##region##Dispatch},
#include "controller/supervision/SupervisionStatechart.def"
};

// The regions with triggerless transitions (NULL_STEP), in region order. Every other region ignores the null
// event in every state, so the null steps that follow each event an object takes are offered to these only.
constexpr controller::Region<Supervision> NULL_STEP_REGIONS[] = {
#define NULL_STEP_REGION_NULL_STEP(region) {Supervision_##region##Entry, Supervision_##region##Dispatch},
#define NULL_STEP_REGION_NO_NULL_STEP(region)
#define ROOT_REGION(region, first, last, nullStep) NULL_STEP_REGION_##nullStep(region)
#include "controller/supervision/SupervisionStatechart.def"
#undef NULL_STEP_REGION_NULL_STEP
#undef NULL_STEP_REGION_NO_NULL_STEP
};

}  // namespace

void Supervision_enterInitialState(Supervision* me) { Supervision_rootDefaultEntry(me); }

void Supervision_rootDefaultEntry(Supervision* me) { Supervision_rootEntry(me); }

void Supervision_rootEntry(Supervision* me) {
    me->inspTravelMode = ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL
                             ? INSP_TRAVEL_MODE_NORMAL
                             : INSP_TRAVEL_MODE_INSTALLATION;
    controller::enterRegions(me, REGIONS);
}

int Supervision_dispatchEvent(Supervision* me, int16_t id) { return Supervision_rootDispatch(me, id); }

int Supervision_rootDispatch(Supervision* me, int16_t id) {
    if (id == RiC_NULL_EVENT_ID) return controller::dispatchRegions(me, id, NULL_STEP_REGIONS);
    return controller::dispatchRegions(me, id, REGIONS);
}

bool Supervision_isInRoot(const Supervision* me) { return me->rootState_subState == 1; }

bool Supervision_isInIdle(const Supervision* me) { return me->travelSupervision_subState == Supervision_SupvIdle; }

bool Supervision_isInWaitOrder(const Supervision* me) { return me->orderPart_subState == Supervision_WaitOrder; }

bool Supervision_isInNodeCommRunning(const Supervision* me) {
    return me->nodeCommSupervision_subState == Supervision_NodeCommRunning;
}
