// EmergencyPower: an evacuation travel is requested when emergency power has been reported for EvRtnTm
// minutes, unless an "Evac. Travel" input is configured to start it.
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr uint32_t MS_PER_MINUTE = 60000;

void enterState(IoInterface* me, IoInterfaceEmergencyPowerState state) {
    controller::enterState(me->EmergencyPower_subState, me->EmergencyPower_active, state);
}

// True when the event is evInputFunction for "EmrgPow Dsbl" at `level`.
bool isEmergencyPower(const IoInterface* me, int16_t id, int32_t level) {
    if (id != evInputFunction_id) return false;
    const evInputFunction* ev = controller::currentEvent<evInputFunction>(me);
    return ev->function == INFN_EMRGPOW_DSBL && ev->level == level;
}

}  // namespace

void IoInterface_EmergencyPowerEntry(IoInterface* me) { enterState(me, IoInterface_EmPowerIdle); }

int IoInterface_EmergencyPowerDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceEmergencyPowerState>(me->EmergencyPower_active)) {
    // EmPowerIdle: emergency power reported.
    case IoInterface_EmPowerIdle:
        if (!isEmergencyPower(me, id, 1)) return 0;
        enterState(me, IoInterface_EmPowerWait);
        controller::scheduleTimeout(me, storeParam.EvRtnTm * MS_PER_MINUTE, IoInterface_EMERGENCY_POWER_TIMEOUT);
        return 1;
    // EmPowerWait: emergency power ended, or the wait is over.
    case IoInterface_EmPowerWait:
        if (isEmergencyPower(me, id, 0)) {
            controller::cancelTimeout(me, IoInterface_EMERGENCY_POWER_TIMEOUT);
            enterState(me, IoInterface_EmPowerIdle);
            return 1;
        }
        if (!controller::isTimeout(me, id, IoInterface_EMERGENCY_POWER_TIMEOUT) ||
            io_status::isAssigned(me, INFN_EVAC_TRAVEL)) {
            return 0;
        }
        controller::cancelTimeout(me, IoInterface_EMERGENCY_POWER_TIMEOUT);
        me->evacuationRequest = 1;
        enterState(me, IoInterface_EmPowerIdle);
        return 1;
    }
    return 0;
}
