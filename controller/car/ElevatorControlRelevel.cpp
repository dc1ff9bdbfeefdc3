// TravelControl, Operating (b), RelevelControl: a car that has sunk or risen out of its floor level but is
// still in the door zone is brought back to the level.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

constexpr uint32_t RELEVEL_SETTLE_MS = 2500;
constexpr int32_t HOOK_RELEVEL = 55;

bool isOffLevel() { return carZone == CAR_ZONE_INUNDER || carZone == CAR_ZONE_INOVER; }

void enterIdleRelevel(ElevatorControl* me) {
    controller::enterState(me->relevelControl_subState, me->relevelControl_active, ElevatorControl_IdleRelevel);
    hereLampHold = 0;
    LcdMenu_trace(me->itsLcdMenu, "IDLE Relevel", ELEVATORCONTROL_TRACE);
}

bool isRelevelPossible(ElevatorControl* me) {
    ControlFunction* cf = me->itsControlFunction;
    IoInterface* io = me->itsIoInterface;
    if (ControlFunction_getDriveMode(cf) != DriveMode::NORMAL || !ControlFunction_isDriveReady(cf)) return false;
    if (ControlFunction_isRelevelOn(cf) != 1 || actualError != ERR_NONE) return false;
    if (IoInterface_readInput(io, IN_INSPECTION_HANDLE) != 1 &&
        Supervision_getBatteryTravelMode(me->itsSupervision) == 0)
        return false;
    if (Battery_isInBatteryTest(me->itsBattery)) return false;
    if (IoInterface_applySimulatedIo(io, HOOK_RELEVEL, 0, 0) == 1) return false;
    return IoInterface_ucmHook(io, HOOK_RELEVEL) != 1 && isOffLevel();
}

// The relevel order: with the doors allowed open Supervision relevels at once, else an order through the wait
// for the doors. An up relevel is not ordered while up travels are blocked.
void decideRelevel(ElevatorControl* me) {
    if (!isRelevelPossible(me)) {
        ectravel::sendSelf(me, evTravelEnded_create());
    } else if (Supervision_isOpenDoorRelevelAllowed(me->itsSupervision)) {
        int32_t type = 0;
        if (carZone == CAR_ZONE_INOVER) type = TRAVEL_DOWN_RELEVEL;
        if (carZone == CAR_ZONE_INUNDER && upTravelBlockError == ERR_NONE) type = TRAVEL_UP_RELEVEL;
        if (type != 0) {
            hereLampHold = 1;
            controller::send(me->itsSupervision, evStartSupervision_create(carFloor, type));
            controller::send(me->itsSupervision, evRelevel_create());
        }
    } else if (me->setFloor == 0) {
        me->setFloor = carFloor;
        me->travelMode = carZone == CAR_ZONE_INUNDER ? TRAVEL_UP_RELEVEL : TRAVEL_DOWN_RELEVEL;
    }
    LcdMenu_trace(me->itsLcdMenu, "Relevel", ELEVATORCONTROL_TRACE);
}

void enterRelevel(ElevatorControl* me) {
    controller::enterState(me->relevelControl_subState, me->relevelControl_active, ElevatorControl_Relevel);
    decideRelevel(me);
}

void enterRelevelSettle(ElevatorControl* me) {
    controller::enterState(me->relevelControl_subState, me->relevelControl_active, ElevatorControl_RelevelSettle);
    hereLampHold = 0;
    controller::scheduleTimeout(me, RELEVEL_SETTLE_MS, ElevatorControl_RELEVEL_SETTLE_TIMEOUT);
}

}  // namespace

void ElevatorControl_relevelEntry(ElevatorControl* me) { enterIdleRelevel(me); }

void ElevatorControl_relevelExit(ElevatorControl* me) {
    if (me->relevelControl_subState == ElevatorControl_RelevelSettle)
        controller::cancelTimeout(me, ElevatorControl_RELEVEL_SETTLE_TIMEOUT);
    me->relevelControl_subState = me->relevelControl_active = 0;
}

int ElevatorControl_relevelDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlRelevelControlState>(me->relevelControl_subState)) {
    // IdleRelevel: off the level in the door zone, or asked to, it relevels; a car position change re-enters.
    case ElevatorControl_IdleRelevel:
        if (id == evRelevelRequest_id || (id == RiC_NULL_EVENT_ID && isOffLevel())) {
            enterRelevel(me);
            return 1;
        }
        if (id != evCarPositionChanged_id) return 0;
        enterIdleRelevel(me);
        return 1;
    // Relevel: the end of the relevel (or an order through the door wait) settles; a stop returns to idle.
    case ElevatorControl_Relevel:
        if (id == evTravelEnded_id || (id == RiC_NULL_EVENT_ID && me->setFloor > 0)) {
            enterRelevelSettle(me);
            return 1;
        }
        if (id != evCarStopped_id) return 0;
        enterIdleRelevel(me);
        return 1;
    // RelevelSettle: timeout 24 returns to idle.
    case ElevatorControl_RelevelSettle:
        if (!controller::isTimeout(me, id, ElevatorControl_RELEVEL_SETTLE_TIMEOUT)) return 0;
        enterIdleRelevel(me);
        return 1;
    }
    return 0;
}
