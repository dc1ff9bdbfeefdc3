// What the input-function regions of IoInterface share (IoInterfaceServiceRegions.h).
#include "controller/system/IoInterfaceServiceRegions.h"

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/events/Events.h"

namespace {

// Service travels exist for floors 1..8: their travel-command code is the floor.
constexpr int32_t LAST_SERVICE_FLOOR = 8;
constexpr int TRACE_LEVEL = 1;

}  // namespace

namespace io_special {

// The stored values outlive the event, so later steps such as PriorityService's enterActive can
// read them; any other event leaves the previous values in place.
bool takeInputFunction(IoInterface* me, int16_t id) {
    if (id != evInputFunction_id) return false;
    const evInputFunction* ev = controller::currentEvent<evInputFunction>(me);
    me->lastInputFunction = ev->function;
    me->lastInputLevel = ev->level;
    me->lastInputFloor = ev->floor;
    me->lastInputSide = ev->side;
    return true;
}

bool isInDoorZoneAt(int32_t floor) { return carFloor == floor && CarState_isDoorZone(carZone); }

// When Supervision refuses, nothing is sent and nothing is remembered for a later try.
void releaseGroup(IoInterface* me) {
    if (Supervision_canEnableElevator(me->itsSupervision))
        controller::send(me->itsGroupControl, evElevatorEnable_create());
}

void disableGroup(IoInterface* me) { controller::send(me->itsGroupControl, evElevatorDisable_create()); }

bool isServiceFloor(IoInterface* me, int32_t floor, const char* service) {
    // Both upper limits apply: with topFloor 12, floor 9 is refused; with topFloor 5, floor 6 is.
    // Floor 0 is refused too, so isServedFloor accepts it beforehand.
    if (floor >= 1 && floor <= topFloor && floor <= LAST_SERVICE_FLOOR) return true;
    LcdMenu_trace(me->itsLcdMenu, "%s floor %d: no service travel", TRACE_LEVEL, service, static_cast<int>(floor));
    return false;
}

void commandServiceTravel(IoInterface* me, int32_t floor, const char* service) {
    // Every direction but down counts as up, so a standing car must be ruled out by the caller.
    // Moving down at floor 5, floor 3 is ahead and is sent as 3; floor 7 is behind and becomes
    // COMMAND_NEXT_FLOOR.
    const bool ahead = carDirection == CAR_DIRECTION_DOWN ? floor <= carFloor : floor >= carFloor;
    if (ahead && !isServiceFloor(me, floor, service)) return;
    controller::send(me->itsElevatorControl, evTravelCommand_create(ahead ? floor : COMMAND_NEXT_FLOOR));
}

int dispatchInputRegion(IoInterface* me, int16_t id, const InputRegion& region) {
    int32_t& subState = me->*region.subState;
    int32_t& active = me->*region.active;
    if (active == region.taken && id == RiC_NULL_EVENT_ID) {
        RiCReactive_decNullConfigs(&me->ric_reactive);
        controller::enterState(subState, active, region.idle);
        return 1;
    }
    if (!takeInputFunction(me, id)) return 0;
    // Counted only on leaving idle: the null step decrements once, however many events reached
    // `taken` before it.
    if (active == region.idle) {
        controller::enterState(subState, active, region.taken);
        RiCReactive_incNullConfigs(&me->ric_reactive);
    }
    // Runs last, so the handler finds the last-input attributes already filled.
    region.handle(me);
    return 1;
}

}  // namespace io_special
