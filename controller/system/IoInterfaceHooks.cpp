// IoInterface's special-function hooks.
#include "controller/system/IoInterfaceHooks.h"

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

// Reacts to points in the control cycle for special functions such as phase failure, swing-door
// lock, overload and the UCM monitoring. A caller passes a point code, and the hook reads inputs,
// settings and car state, switches outputs, sets or clears errors, or sends events to car and
// group control. The meaning of the extra value and of the result depends on the point: a result
// can be a yes/no answer or an error number. What must last from one call to the next is kept in
// the variables below, which are shared by all IoInterface objects, so the idle, start and
// travel-end points have to arrive in their normal order.
uint32_t swgLockTicks = 0;
// Consecutive idle calls with the oil level contact active; one inactive call sets it back to 0.
uint32_t oilLevelCount = 0;
// 1 from the accepted low-top reset until endLowTopReset; only during this time does the reset
// input clear the error.
int32_t lowTopRelayOn = 0;
uint32_t lowTopRelaySteps = 0;
// 1 while a UCM monitoring may be started or is running; the start point does nothing with 0 here.
int32_t ucmArmed = 0;
// floorDistance at the start of the monitoring, the zero point for the sink limit.
float ucmRefDistance = 0.0f;

using io_status::isActive;
using io_status::isAssigned;

namespace {

// Phase failure.
constexpr int32_t PHASE_FAIL_MIN_TRAVEL_MODE = 10;

// Swing-door lock.
constexpr uint32_t INSP_MODE_NOT_RELEASED = 3;
// Both limits count idle calls that reach the counter, not a unit of time, so their real length
// follows the rate of those calls.
constexpr uint32_t SWING_LOCK_TICKS_IN_FLOOR = 120;
constexpr uint32_t SWING_LOCK_TICKS_OUTSIDE = 600;

// Oil level: the error comes on the fourth consecutive active call.
constexpr uint32_t OIL_LEVEL_CALLS_BEFORE_ERROR = 3;

// Photocell indicator.
constexpr int32_t PHOTOCELL_MIN_PHASE_COUNT = 5;

// Low top and low pit.
constexpr uint32_t LOW_TOP_RELAY_STEPS = 5;

// UCM: the car may sink 15 mm.
constexpr float UCM_SINK_LIMIT = 0.015f;
constexpr int8_t UCM_TEST_FLOOR = 1;

// Relay of programmable input 1.
constexpr uint32_t USER_LEVEL_SECOND_SUPERUSER = 4;
constexpr int8_t SPEC1_SUPPRESS_RELAY = 5;

// UCM relay.
constexpr int32_t UCM_RELAY_MAX_TRAVEL_MODE = 9;
constexpr int32_t UCM_RELAY_INACTIVE_QUERY = 2;

// Overload.

void disableGroupService(const IoInterface* me) { controller::send(me->itsGroupControl, evElevatorDisable_create()); }

void stopSelfMonitoring(const IoInterface* me) {
    controller::send(me->itsElevatorControl, evStopSelfMonitoring_create());
}

// Ends a low-top reset. NOTE: the travel relay always goes off here, also when the error has cleared in
// the meantime; otherwise nothing would switch it off again.
void endLowTopReset(IoInterface* me) {
    IoInterface_writeTerminal(me, OUT_TRAVEL_RELAY, 0);
    lowTopRelayOn = 0;
}

void setOverloadOutputs(IoInterface* me, int32_t value) {
    IoInterface_setOutputFunction(me, OUTFN_OVERLOAD_IND, value);
    IoInterface_setOutputFunction(me, OUTFN_SOUND_SUMC, value);
}

}  // namespace

// Sets back the variables only: outputs and terminals that the hooks have switched keep their
// level.
void IoInterface_resetGlobals() {
    swgLockTicks = 0;
    oilLevelCount = 0;
    lowTopRelayOn = 0;
    lowTopRelaySteps = 0;
    ucmArmed = 0;
    ucmRefDistance = 0.0f;
    setupLineCount = 0;
}

void IoInterface_photocellBridgeHook(IoInterface* me, int32_t point) {
    if (point != IO_HOOK_SIGNAL_OUTPUTS) return;
    // Outside the door zone the output keeps its level, so a bridge switched on in the zone stays
    // on until noNextFloor is 0.
    if (noNextFloor == 1) {
        if (CarState_isDoorZone(carZone)) IoInterface_setOutputFunction(me, OUTFN_PHCLL_BRIDGE, 1);
    } else if (noNextFloor == 0) {
        IoInterface_setOutputFunction(me, OUTFN_PHCLL_BRIDGE, 0);
    }
}

// value is an error number at the error-number point and a travel mode at the start check. Without
// an assigned phase-failure input the hook changes nothing.
uint32_t IoInterface_phaseFailHook(IoInterface* me, int32_t point, int32_t value) {
    if (!isAssigned(me, INFN_VIDI_PLUS_PHASEFAIL)) return 0;
    switch (point) {
    case IO_HOOK_ERROR_NUMBER:
        if (static_cast<ErrorNumber>(value) == ERR_A2 || static_cast<ErrorNumber>(value) == ERR_C4) return ERR_S7;
        // Here the 1 is a yes, not an error number: the error is dropped together with the block
        // on up travel.
        if (static_cast<ErrorNumber>(value) == ERR_A7) {
            upTravelBlockError = ERR_NONE;
            return 1;
        }
        return 0;
    case IO_HOOK_POWER_CHECK:
        return isActive(me, INFN_VIDI_PLUS_PHASEFAIL) ? 1 : 0;
    case IO_HOOK_ERROR_SCAN:
        if (isActive(me, INFN_VIDI_PLUS_PHASEFAIL)) return ERR_A5;
        return 0;
    case IO_HOOK_START_CHECK:
        return value >= PHASE_FAIL_MIN_TRAVEL_MODE && isActive(me, INFN_VIDI_PLUS_PHASEFAIL) ? 1 : 0;
    default:
        return 0;
    }
}

bool IoInterface_swingDoorLockHook(IoInterface* me, int32_t point) {
    switch (point) {
    case IO_HOOK_START_ORDER: {
        const auto mode = static_cast<int32_t>(Supervision_getTravelMode(me->itsSupervision));
        const bool relevel = mode == TRAVEL_UP_RELEVEL || mode == TRAVEL_DOWN_RELEVEL;
        // The lock output is left alone only for a relevel that may run with open doors; all other
        // starts switch it on.
        if (!relevel || !Supervision_isOpenDoorRelevelAllowed(me->itsSupervision)) {
            IoInterface_setOutputFunction(me, OUTFN_LOCK_SWGDOOR, 1);
        }
        return false;
    }
    case IO_HOOK_SUPERVISION_IDLE: {
        // This release does not end the step: the checks below still run and the tick counter can
        // still advance.
        if (Supervision_getInspTravelMode(me->itsSupervision) == INSP_MODE_NOT_RELEASED ||
            !ControlFunction_isDriveReady(me->itsControlFunction)) {
            IoInterface_setOutputFunction(me, OUTFN_LOCK_SWGDOOR, 0);
        }
        if (carZone == CAR_ZONE_INFLOOR) {
            const uint32_t target = IoInterface_queryOperatingMode(me, IO_QUERY_TARGET_FLOOR);
            // A target below 1 means no travel is pending. With the car in floor and no other
            // floor to go to, the lock is released without waiting, except during start
            // monitoring, and these calls do not count as ticks.
            if (target < 1 || target == static_cast<uint32_t>(carFloor)) {
                if (!ElevatorControl_isInStartMonitoring(me->itsElevatorControl)) {
                    IoInterface_setOutputFunction(me, OUTFN_LOCK_SWGDOOR, 0);
                }
                return false;
            }
        }
        // The limit is chosen anew on each call from the present zone. After 200 ticks outside, a
        // car that is now in floor is already past 120, and the lock is released on this call.
        const uint32_t limit = carZone == CAR_ZONE_INFLOOR ? SWING_LOCK_TICKS_IN_FLOOR : SWING_LOCK_TICKS_OUTSIDE;
        ++swgLockTicks;
        // The count is raised first, so in floor the 121st counted call releases the lock. The
        // counter runs on afterwards and starts again at travel end.
        if (swgLockTicks > limit) IoInterface_setOutputFunction(me, OUTFN_LOCK_SWGDOOR, 0);
        return false;
    }
    case IO_HOOK_TRAVEL_END:
        swgLockTicks = 0;
        return false;
    case IO_HOOK_SWING_DOOR:
        return (carZone == CAR_ZONE_INUNDER || carZone == CAR_ZONE_INOVER) &&
               IoInterface_isOutputFunctionAssigned(me, OUTFN_LOCK_SWGDOOR);
    default:
        return false;
    }
}

uint32_t IoInterface_oilLevelHook(IoInterface* me, int32_t point) {
    if (point != IO_HOOK_SUPERVISION_IDLE) return 0;
    if (!isActive(me, INFN_OIL_LEVEL_CNTCT)) {
        oilLevelCount = 0;
        return 0;
    }
    // The count is compared before it is raised: calls one to three bring it to 3, the fourth
    // reports the error. The reset to 0 is followed by the increment, so with the contact still
    // active the next report comes three calls later, on the seventh.
    if (oilLevelCount == OIL_LEVEL_CALLS_BEFORE_ERROR) {
        upTravelBlockError = ERR_S2;
        Supervision_registerError(me->itsSupervision, ERR_S2, CHECK_PHASE_IDLE);
        disableGroupService(me);
        oilLevelCount = 0;
    }
    ++oilLevelCount;
    return 0;
}

bool IoInterface_photocellIndicatorHook(IoInterface* me, int32_t point, int32_t value) {
    switch (point) {
    case IO_HOOK_DOOR_PHOTOCELL:
        // A value of 1 without ERR_J8 pending leaves the indicator as it is; only 0 or the travel
        // end switches it off.
        if (value == 1 && Supervision_getPendingError(me->itsSupervision, 0) == ERR_J8) {
            IoInterface_setOutputFunction(me, OUTFN_PH_CELL_IND, 1);
        } else if (value == 0) {
            IoInterface_setOutputFunction(me, OUTFN_PH_CELL_IND, 0);
        }
        return false;
    case IO_HOOK_START_PHASE:
        // The phase count must be above 5, so the indicator comes on from a count of 6.
        if (static_cast<ErrorNumber>(value) == ERR_J8 &&
            Supervision_getPhaseCount(me->itsSupervision) > PHOTOCELL_MIN_PHASE_COUNT) {
            IoInterface_setOutputFunction(me, OUTFN_PH_CELL_IND, 1);
        }
        return false;
    case IO_HOOK_TRAVEL_END:
        IoInterface_setOutputFunction(me, OUTFN_PH_CELL_IND, 0);
        return false;
    default:
        return false;
    }
}

bool IoInterface_lowTopPitHook(IoInterface* me, int32_t point, int32_t value) {
    switch (point) {
    case IO_HOOK_INPUT_FUNCTION:
        // At this point value is the input function. The reset counts only while a low-top or
        // low-pit error is the actual error.
        if (value != INFN_RESET_LOW_TOP || !ErrorCatalogue_isLowTopOrPit(actualError)) return false;
        // A swing door that is closed again lets the error go at once.
        if ((DoorType_isSwing(storeParam.DrR) || DoorType_isSwing(storeParam.DrL)) &&
            IoInterface_readInput(me, IN_SWING_DOOR) == 1) {
            IoInterface_setOutputFunction(me, OUTFN_LOWTP_PIT_IND, 0);
            // Error and lamp must go together: the idle point lights the lamp again as long as the
            // error stands.
            actualError = ERR_NONE;
            return false;
        }
        // Without the swing-door shortcut the reset takes two steps: here the travel relay goes
        // on, and the error is cleared only if the reset input point arrives while it is on.
        if (Supervision_isInIdle(me->itsSupervision)) {
            lowTopRelaySteps = 0;
            lowTopRelayOn = 1;
            IoInterface_writeTerminal(me, OUT_TRAVEL_RELAY, 1);
        }
        return false;
    case IO_HOOK_SUPERVISION_IDLE:
        if (lowTopRelayOn == 1) {
            // Compared before the increment: the first idle call sees 0, the sixth sees 5 and
            // switches the relay off. If no reset input came by then, the error stays and the
            // reset must be requested again.
            if (lowTopRelaySteps == LOW_TOP_RELAY_STEPS) endLowTopReset(me);
            ++lowTopRelaySteps;
        }
        if (ErrorCatalogue_isLowTopOrPit(actualError)) IoInterface_setOutputFunction(me, OUTFN_LOWTP_PIT_IND, 1);
        return false;
    case IO_HOOK_RESET_INPUT:
        if (!Supervision_isInWaitOrder(me->itsSupervision)) return false;
        if (lowTopRelayOn == 1) {
            if (ErrorCatalogue_isLowTopOrPit(actualError)) {
                IoInterface_setOutputFunction(me, OUTFN_LOWTP_PIT_IND, 0);
                actualError = ERR_NONE;
            }
            endLowTopReset(me);
        }
        return false;
    case IO_HOOK_MENU_RESET_QUERY:
        // Extra inputs are numbered from 1, so entry 0 of the table is not looked at.
        for (int input = 1; input <= IO_CTRL_EXTRA_INPUTS; ++input) {
            if (storeParam.EXINCtrl[input] == static_cast<uint32_t>(INFN_RESET_LOW_TOP)) return true;
        }
        return false;
    default:
        return false;
    }
}

uint32_t IoInterface_ucmHook(IoInterface* me, int32_t point) {
    switch (point) {
    case IO_HOOK_UCM_ARM:
        // Arming needs both the relay output and its supervision input to be assigned, and car
        // control to be resting in its self-monitoring idle state.
        if (IoInterface_isOutputFunctionAssigned(me, OUTFN_UCM_RELAY) && isAssigned(me, INFN_UCM_RELAY_SUPV) &&
            ElevatorControl_isInIdleSelfMonitoring(me->itsElevatorControl)) {
            ucmArmed = 1;
        }
        return 0;
    case IO_HOOK_UCM_START:
        if (carFloor != UCM_TEST_FLOOR || carZone != CAR_ZONE_INFLOOR) return 0;
        // An error of either kind disarms, so the monitoring does not start by itself once the
        // error is gone; it has to be armed again first.
        if (upTravelBlockError != ERR_NONE) {
            ucmArmed = 0;
        } else if (actualError == ERR_NONE && ucmArmed == 1) {
            controller::send(me->itsElevatorControl, evStartSelfMonitoring_create());
            ucmRefDistance = floorDistance;
        } else if (actualError != ERR_NONE) {
            ucmArmed = 0;
        }
        return 0;
    case IO_HOOK_UCM_START_STOP:
        // A stop at this point counts only during start monitoring; then it ends the monitoring
        // exactly as the two points below do.
        if (!ElevatorControl_isInStartMonitoring(me->itsElevatorControl)) return 0;
        [[fallthrough]];
    case IO_HOOK_UCM_REQUEST_END:
    case IO_HOOK_MENU_TRAVEL_KEY:
        if (ucmArmed == 1) {
            stopSelfMonitoring(me);
            ucmArmed = 0;
        }
        return 0;
    case IO_HOOK_UCM_SINK_VALVE:
    case IO_HOOK_UCM_SINK_STOP:
        // Measured from the distance stored at the last start, so the start point must have come
        // first. With a reference of 0.100, a distance of 0.112 passes and 0.116 is over the limit
        // of 0.115.
        if (floorDistance <= ucmRefDistance + UCM_SINK_LIMIT) return 0;
        actualError = point == IO_HOOK_UCM_SINK_VALVE ? ERR_S8 : ERR_H6;  // 151 or 59
        disableGroupService(me);
        stopSelfMonitoring(me);
        Supervision_registerError(me->itsSupervision, actualError, CHECK_PHASE_IDLE);
        return 1;
    case IO_HOOK_UCM_DISARM:
        ucmArmed = 0;
        return 0;
    case IO_HOOK_UCM_START_WATCH:
        return ElevatorControl_isInStartMonitoring(me->itsElevatorControl) ? 1 : 0;
    case IO_HOOK_UCM_READY:
        return carFloor == UCM_TEST_FLOOR && ucmArmed == 1 ? 1 : 0;
    default:
        return 0;
    }
}

// a and b are terminal and new value at the output-write point, but input function and level at
// the input-function point. For other user levels the hook does nothing.
bool IoInterface_terminal247Hook(IoInterface* me, int32_t point, int32_t a, int32_t b) {
    if (LcdMenu_getUserLevel(me->itsLcdMenu) != USER_LEVEL_SECOND_SUPERUSER) return false;
    switch (point) {
    case IO_HOOK_OUTPUT_WRITE:
        return a == OUT_OVERBRIDGE_RELAY &&
               (storeParam.spec1 == SPEC1_SUPPRESS_RELAY || (b == 0 && isActive(me, INFN_PRGRMMABLE_IN_1)));
    case IO_HOOK_INPUT_FUNCTION:
        if (a == INFN_PRGRMMABLE_IN_1) IoInterface_writeTerminal(me, OUT_OVERBRIDGE_RELAY, b);
        return false;
    default:
        return false;
    }
}

uint32_t IoInterface_ucmRelayHook(IoInterface* me, int32_t point, int32_t value) {
    // A stored ERR_S9 from the self-test counts like an active supervision input in the checks
    // below, also when the input itself has gone inactive.
    const bool relayFault = selfTestError == ERR_S9;
    switch (point) {
    case IO_HOOK_START_CHECK:
        // Relevelling is let through even with a relay fault.
        if (value == TRAVEL_UP_RELEVEL || value == TRAVEL_DOWN_RELEVEL) {
            return 0;
        }
        return isActive(me, INFN_UCM_RELAY_SUPV) || relayFault ? 1 : 0;
    case IO_HOOK_ERROR_SCAN:
        // Only a caller that passes 2 gets ERR_S10; it is tested before ERR_S9 and so wins over a
        // stored relay fault.
        if (value == UCM_RELAY_INACTIVE_QUERY && io_status::isInactive(me, INFN_UCM_RELAY_SUPV)) {
            return ERR_S10;
        }
        if (isActive(me, INFN_UCM_RELAY_SUPV) || relayFault) return ERR_S9;
        return 0;
    case IO_HOOK_UCM_RELAY:
        IoInterface_setOutputFunction(me, OUTFN_UCM_RELAY, value);
        return 0;
    case IO_HOOK_START_ORDER:
        // The relay goes on only for travel modes up to 9; for higher modes its level is left
        // unchanged.
        if (value <= UCM_RELAY_MAX_TRAVEL_MODE) IoInterface_setOutputFunction(me, OUTFN_UCM_RELAY, 1);
        return 0;
    case IO_HOOK_START_END:
        IoInterface_setOutputFunction(me, OUTFN_UCM_RELAY, 0);
        return 0;
    case IO_HOOK_CALL_REGISTRATION:
    case IO_HOOK_LANDING_CALL_BLOCK:
    case IO_HOOK_MENU_TRAVEL_KEY:
        return relayFault ? 1 : 0;
    default:
        return 0;
    }
}

void IoInterface_setUcmRelay(IoInterface* me, int32_t value) { IoInterface_ucmRelayHook(me, IO_HOOK_UCM_RELAY, value); }

uint8_t IoInterface_overloadHook(IoInterface* me, int32_t point) {
    // Comes before the point is looked at, so a call from whatever point switches the outputs off
    // once the load contact is no longer 1.
    if (IoInterface_readInput(me, IN_MAX_LOAD) != 1) {
        // An external overload contact keeps the indication as its own input function sets it.
        if (!isActive(me, INFN_OVERLOAD_EXT)) setOverloadOutputs(me, 0);
        return 0;
    }
    switch (point) {
    case IO_HOOK_START_CHECK:
    case IO_HOOK_OPEN_DOOR:
        return 1;
    case IO_HOOK_SUPERVISION_IDLE:
        IoInterface_setOutputFunction(me, OUTFN_OVERLOAD_IND, 1);
        // Sent on every idle call while the overload lasts, for both door sides.
        controller::send(me->itsElevatorControl, evOpenDoor_create(DOOR_SIDE_BOTH, OPEN_REASON_OVERLOAD));
        IoInterface_setOutputFunction(me, OUTFN_SOUND_SUMC, 1);
        return 0;
    case IO_HOOK_ERROR_SCAN:
        return ERR_B3;
    case IO_HOOK_OVERLOAD_RESET:
        // The load contact is still active here, so the next idle call switches both outputs on
        // again.
        setOverloadOutputs(me, 0);
        return 0;
    default:
        return 0;
    }
}
