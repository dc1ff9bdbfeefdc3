// Region AlarmForward of ElevatorControl: an alarm button held for storeParam.alrmFrwTm seconds switches the
// alarm relay on for 15 s (or, with storeParam.AlrmFwRel, until the service menu resets it).
#include "controller/car/ElevatorControlStates.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// The .def file is read with this macro, so each TIMEOUT row becomes a millisecond constant such
// as ALARM_FORWARDED_MS; the number column is not used here.
#define TIMEOUT(name, number, ms) constexpr uint32_t name##_MS = ms;
#include "controller/car/ElevatorControlAlarmForward.def"

constexpr int32_t OUT_ALARM_RELAY = 287;
constexpr uint32_t MS_PER_SECOND = 1000;
constexpr int32_t SIMULATED_ALARM_RELEASE = 63;  // hook point of applySimulatedIo

void enter(ElevatorControl* me, ElevatorControlAlarmForwardState state) {
    controller::enterState(me->alarmForward_subState, me->alarmForward_active, state);
}

// The id is compared first, so the current event is read as an evAlarmButton only when it is one.
// Value 1 is the press, 0 the release.
bool isAlarmButton(const ElevatorControl* me, int16_t id, int32_t value) {
    return id == evAlarmButton_id && controller::currentEvent<evAlarmButton>(me)->value == value;
}

// Relay and ERR_Q2 are switched together here; the end of the relay time handles them separately,
// because the flag may have to outlast the relay.
void setAlarmRelay(ElevatorControl* me, uint8_t on) {
    IoInterface_writeOutput(me->itsIoInterface, OUT_ALARM_RELAY, on);
    Supervision_setErrorFlag(me->itsSupervision, ERR_Q2, on);
}

}  // namespace

void ElevatorControl_alarmForwardEntry(ElevatorControl* me) { enter(me, ElevatorControl_AlarmIdle); }

// Returns 1 when the event caused a transition and 0 when the active state has no use for it.
int ElevatorControl_alarmForwardDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlAlarmForwardState>(me->alarmForward_active)) {
    // AlarmIdle: the alarm button is pressed.
    case ElevatorControl_AlarmIdle:
        if (!isAlarmButton(me, id, 1)) return 0;
        me->alarmForwardTime = static_cast<int16_t>(storeParam.alrmFrwTm);
        controller::send(me->itsIoInterface, evCabinLightOn_create());
        enter(me, ElevatorControl_AlarmDelay);
        // The setting is in seconds: alrmFrwTm = 5 gives 5 * 1000 = 5000 ms. It is read once per
        // press, so changing the parameter does not alter a delay that is already running.
        controller::scheduleTimeout(me, static_cast<uint32_t>(me->alarmForwardTime) * MS_PER_SECOND,
                                    ElevatorControl_ALARM_DELAY_TIMEOUT);
        return 1;
    // AlarmDelay: held long enough, or released in time.
    case ElevatorControl_AlarmDelay:
        if (controller::isTimeout(me, id, ElevatorControl_ALARM_DELAY_TIMEOUT)) {
            controller::cancelTimeout(me, ElevatorControl_ALARM_DELAY_TIMEOUT);
            setAlarmRelay(me, 1);
            IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_ALARM_IND, 1);
            enter(me, ElevatorControl_AlarmForwarded);
            controller::scheduleTimeout(me, ALARM_FORWARDED_MS, ElevatorControl_ALARM_FORWARDED_TIMEOUT);
            return 1;
        }
        // Once the delay has run out, the release no longer matters: AlarmForwarded ignores button
        // events.
        if (!isAlarmButton(me, id, 0)) return 0;
        controller::cancelTimeout(me, ElevatorControl_ALARM_DELAY_TIMEOUT);
        IoInterface_applySimulatedIo(me->itsIoInterface, SIMULATED_ALARM_RELEASE, 0, 0);
        enter(me, ElevatorControl_AlarmIdle);
        return 1;
    // AlarmForwarded: the relay time is over; without the manual reset the relay drops.
    case ElevatorControl_AlarmForwarded:
        if (!controller::isTimeout(me, id, ElevatorControl_ALARM_FORWARDED_TIMEOUT)) return 0;
        controller::cancelTimeout(me, ElevatorControl_ALARM_FORWARDED_TIMEOUT);
        // With AlrmFwRel set, relay, indicator and ERR_Q2 stay on, yet the region still goes back
        // to idle and can take a new press.
        if (storeParam.AlrmFwRel == 0) {
            IoInterface_writeOutput(me->itsIoInterface, OUT_ALARM_RELAY, 0);
            // With an output assigned to the indicator, ERR_Q2 stays set together with it until
            // ElevatorControl_resetAlarmForward clears both.
            if (!IoInterface_isOutputFunctionAssigned(me->itsIoInterface, OUTFN_ALARM_IND)) {
                Supervision_setErrorFlag(me->itsSupervision, ERR_Q2, 0);
            }
        }
        enter(me, ElevatorControl_AlarmRelease);
        // Announces the pending null step. The decrement in AlarmRelease is its counterpart, and
        // both must stay paired.
        RiCReactive_incNullConfigs(&me->ric_reactive);
        return 1;
    // AlarmRelease: the null step returns to idle.
    case ElevatorControl_AlarmRelease:
        if (id != RiC_NULL_EVENT_ID) return 0;
        RiCReactive_decNullConfigs(&me->ric_reactive);
        enter(me, ElevatorControl_AlarmIdle);
        return 1;
    }
    return 0;
}

bool ElevatorControl_alarmForwardMayTakeNullStep(const ElevatorControl* me) {
    return me->alarmForward_active == ElevatorControl_AlarmRelease;
}

// Only the outputs and the flag are reset. State and timeouts are left alone, so a delay still
// running will switch the relay on afterwards.
void ElevatorControl_resetAlarmForward(ElevatorControl* me) {
    if (!me->itsIoInterface) return;  // not linked: no relay to reset
    setAlarmRelay(me, 0);
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_ALARM_IND, 0);
}
