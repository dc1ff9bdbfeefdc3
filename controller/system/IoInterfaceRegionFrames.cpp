// The regions of IoInterface whose behaviour is not built yet: each enters its default state, so the
// region order and the state words are complete, and takes no event. A region leaves this file for a
// source of its own when its transitions are built.
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceStatechart.h"

using io_statechart::enter;

namespace {

int takesNoEvent(IoInterface* me, int16_t id) {
    (void)me;
    (void)id;
    return 0;
}

}  // namespace

// SpecialInputs: the other input functions.
void IoInterface_SpecialInputsEntry(IoInterface* me) {
    enter(me->SpecialInputs_subState, me->SpecialInputs_active, IoInterface_SpecialIdle);
}
int IoInterface_SpecialInputsDispatch(IoInterface* me, int16_t id) { return takesNoEvent(me, id); }

// LandingSignals: SignalsEnabled with its sub-regions HereLamps and SendToInputs.
void IoInterface_LandingSignalsEntry(IoInterface* me) {
    enter(me->LandingSignals_subState, me->LandingSignals_active, IoInterface_SignalsEnabled);
    enter(me->HereLamps_subState, me->HereLamps_active, IoInterface_HereLamps);
    enter(me->SendToInputs_subState, me->SendToInputs_active, IoInterface_SendToIdle);
}
int IoInterface_LandingSignalsDispatch(IoInterface* me, int16_t id) { return takesNoEvent(me, id); }

// FireService: fire recall and fireman service.
void IoInterface_FireServiceEntry(IoInterface* me) {
    enter(me->FireService_subState, me->FireService_active, IoInterface_FireIdle);
}
int IoInterface_FireServiceDispatch(IoInterface* me, int16_t id) { return takesNoEvent(me, id); }

// CallInputs: landing-call input functions.
void IoInterface_CallInputsEntry(IoInterface* me) {
    enter(me->CallInputs_subState, me->CallInputs_active, IoInterface_CallInputIdle);
}
int IoInterface_CallInputsDispatch(IoInterface* me, int16_t id) { return takesNoEvent(me, id); }

// PriorityService: one-trip priority service.
void IoInterface_PriorityServiceEntry(IoInterface* me) {
    enter(me->PriorityService_subState, me->PriorityService_active, IoInterface_PriorityIdle);
}
int IoInterface_PriorityServiceDispatch(IoInterface* me, int16_t id) { return takesNoEvent(me, id); }

// IntervalTimers: Timers with the sub-regions Time1, Time2, Time3.
void IoInterface_IntervalTimersEntry(IoInterface* me) {
    enter(me->IntervalTimers_subState, me->IntervalTimers_active, IoInterface_Timers);
    enter(me->Time1_subState, me->Time1_active, IoInterface_Time1Idle);
    enter(me->Time2_subState, me->Time2_active, IoInterface_Time2Idle);
    enter(me->Time3_subState, me->Time3_active, IoInterface_Time3Idle);
}
int IoInterface_IntervalTimersDispatch(IoInterface* me, int16_t id) { return takesNoEvent(me, id); }

// LowTopCheck: LowTopWatch resting in LT_Inact.
void IoInterface_LowTopCheckEntry(IoInterface* me) {
    me->LowTopCheck_subState = IoInterface_LowTopWatch;
    me->LowTopCheck_active = IoInterface_LT_Inact;
    me->LowTopWatch_subState = IoInterface_LT_Inact;
}
int IoInterface_LowTopCheckDispatch(IoInterface* me, int16_t id) { return takesNoEvent(me, id); }
