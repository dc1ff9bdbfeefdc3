// CabinLight: the automatic cabin light ("Aut.CabLight") and the fan ("Fan Timer") are on for exTm minutes
// and go off again while the car rests; a travel restarts the period at its stop.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using io_status::isActive;

namespace {

constexpr uint32_t MS_PER_MINUTE = 60000;

void enterState(IoInterface* me, IoInterfaceCabinLightState state) {
    controller::enterState(me->CabinLight_subState, me->CabinLight_active, state);
}

void lightOnEntry(IoInterface* me) {
    enterState(me, IoInterface_LightOn);
    IoInterface_setOutputFunction(me, OUTFN_AUT_CABLIGHT, 1);
    const bool fanDisabled =
        isActive(me, INFN_DISABLE_FAN) || isActive(me, INFN_DISABLE_LIFT) || isActive(me, INFN_DISABLE_OPDO);
    IoInterface_setOutputFunction(me, OUTFN_FAN_TIMER, fanDisabled ? 0 : 1);
    controller::scheduleTimeout(me, storeParam.exTm * MS_PER_MINUTE, IoInterface_LIGHT_ON_TIMEOUT);
}

// Light and fan stay on away from the floor level (or in fireman service) while the elevator has errors
// or is out of group service; the light also stays while a car door is open or "Enable Light" is active.
void offAttempt(IoInterface* me) {
    const bool keep = (carZone != CAR_ZONE_INFLOOR || me->firemanState != FIREMAN_NONE) &&
                      !Supervision_isEnabledWithoutErrors(me->itsSupervision);
    if (!keep) {
        const bool doorsClosed = ElevatorControl_getDoorStatusL(me->itsElevatorControl) == DOOR_STATUS_CLOSED &&
                                 ElevatorControl_getDoorStatusR(me->itsElevatorControl) == DOOR_STATUS_CLOSED;
        if (doorsClosed && !isActive(me, INFN_ENABLE_LIGHT)) IoInterface_setOutputFunction(me, OUTFN_AUT_CABLIGHT, 0);
        IoInterface_setOutputFunction(me, OUTFN_FAN_TIMER, 0);
    }
    IoInterface_scheduleTimeout(me, IoInterface_LIGHT_OFF_RETRY_TIMEOUT);
}

void lightOffPendingEntry(IoInterface* me) {
    enterState(me, IoInterface_LightOffPending);
    offAttempt(me);
}

int dispatchLightOn(IoInterface* me, int16_t id) {
    if (id == evCabinLightOn_id) {
        controller::cancelTimeout(me, IoInterface_LIGHT_ON_TIMEOUT);
        lightOnEntry(me);
        return 1;
    }
    if (id == evCarPositionChanged_id && carDirection != CAR_DIRECTION_STANDING) {
        controller::cancelTimeout(me, IoInterface_LIGHT_ON_TIMEOUT);
        enterState(me, IoInterface_LightTravelling);
        return 1;
    }
    // The period ends only while the drive is ready.
    const bool periodOver = controller::isTimeout(me, id, IoInterface_LIGHT_ON_TIMEOUT) &&
                            ControlFunction_isDriveReady(me->itsControlFunction);
    if (id == evCabinLightOff_id || periodOver) {
        controller::cancelTimeout(me, IoInterface_LIGHT_ON_TIMEOUT);
        lightOffPendingEntry(me);
        return 1;
    }
    return 0;
}

}  // namespace

void IoInterface_CabinLightEntry(IoInterface* me) { lightOnEntry(me); }

int IoInterface_CabinLightDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceCabinLightState>(me->CabinLight_active)) {
    // LightOn: a new period, a travel, the end of the period.
    case IoInterface_LightOn:
        return dispatchLightOn(me, id);
    // LightOffPending: another off attempt every 10 s; evCabinLightOn starts a new period.
    case IoInterface_LightOffPending:
        if (controller::isTimeout(me, id, IoInterface_LIGHT_OFF_RETRY_TIMEOUT)) {
            controller::cancelTimeout(me, IoInterface_LIGHT_OFF_RETRY_TIMEOUT);
            lightOffPendingEntry(me);
            return 1;
        }
        if (id != evCabinLightOn_id) return 0;
        controller::cancelTimeout(me, IoInterface_LIGHT_OFF_RETRY_TIMEOUT);
        lightOnEntry(me);
        return 1;
    // LightTravelling: the car stopped.
    case IoInterface_LightTravelling:
        if (id != evCarStopped_id) return 0;
        lightOnEntry(me);
        return 1;
    }
    return 0;
}
