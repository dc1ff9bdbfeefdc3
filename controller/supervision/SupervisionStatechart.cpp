// Supervision's statechart frame: the root, the eight regions in their fixed order with their default
// states, and the state tests other parts rely on.
#include "controller/car/ControlFunction.h"
#include "controller/supervision/SupervisionStates.h"

namespace {

using controller::enterState;
constexpr auto takesNoEvent = controller::takesNoEvent<Supervision>;

// NOTE: the region order is fixed: entry and dispatch offer everything to the regions in this order.
constexpr controller::Region<Supervision> REGIONS[] = {
    {Supervision_travelSupervisionEntry, Supervision_travelSupervisionDispatch},
    {Supervision_recallTravelEntry, takesNoEvent},
    {Supervision_inspectionTravelEntry, takesNoEvent},
    {Supervision_keypadTravelEntry, takesNoEvent},
    {Supervision_safetyChainWatchEntry, takesNoEvent},
    {Supervision_nodeCommSupervisionEntry, Supervision_nodeCommSupervisionDispatch},
    {Supervision_batteryTravelEntry, takesNoEvent},
    {Supervision_alarmReportEntry, Supervision_alarmReportDispatch},
};

}  // namespace

void Supervision_enterInitialState(Supervision* me) { Supervision_rootDefaultEntry(me); }

void Supervision_rootDefaultEntry(Supervision* me) { Supervision_rootEntry(me); }

void Supervision_rootEntry(Supervision* me) {
    me->inspTravelMode = ControlFunction_getDriveMode(me->itsControlFunction) == Supervision_NORMAL_DRIVE_MODE
                             ? INSP_TRAVEL_MODE_NORMAL
                             : INSP_TRAVEL_MODE_INSTALLATION;
    controller::enterRegions(me, REGIONS);
}

int Supervision_dispatchEvent(Supervision* me, int16_t id) { return Supervision_rootDispatch(me, id); }

int Supervision_rootDispatch(Supervision* me, int16_t id) { return controller::dispatchRegions(me, id, REGIONS); }

void Supervision_recallTravelEntry(Supervision* me) {
    enterState(me->recallTravel_subState, me->recallTravel_active, Supervision_RecallStartup);
}

void Supervision_inspectionTravelEntry(Supervision* me) {
    enterState(me->inspectionTravel_subState, me->inspectionTravel_active, Supervision_InspStartup);
}

void Supervision_keypadTravelEntry(Supervision* me) {
    enterState(me->keypadTravel_subState, me->keypadTravel_active, Supervision_KeypadIdle);
}

void Supervision_safetyChainWatchEntry(Supervision* me) {
    enterState(me->safetyChainWatch_subState, me->safetyChainWatch_active, Supervision_ChainWatching);
}

void Supervision_batteryTravelEntry(Supervision* me) {
    enterState(me->batteryTravel_subState, me->batteryTravel_active, Supervision_MainsWatch);
}

bool Supervision_isInRoot(const Supervision* me) { return me->rootState_subState == 1; }

bool Supervision_isInIdle(const Supervision* me) { return me->travelSupervision_subState == Supervision_SupvIdle; }

bool Supervision_isInWaitOrder(const Supervision* me) { return me->orderPart_subState == Supervision_WaitOrder; }

bool Supervision_isInNodeCommRunning(const Supervision* me) {
    return me->nodeCommSupervision_subState == Supervision_NodeCommRunning;
}
