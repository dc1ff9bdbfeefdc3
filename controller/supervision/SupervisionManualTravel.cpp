// The pieces the hand-driven travel regions share: stops, orders, group service, the held key and the
// end-floor tests.
#include "controller/supervision/SupervisionManualTravel.h"

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// Spacing of two floor levels in the simulated shaft. The drive reports the car's distance from its own
// floor's level only; the distance to another floor adds this spacing per floor between.
constexpr float FLOOR_SPACING_M = 3.0f;

bool isStanding() { return carDirection == CAR_DIRECTION_STANDING; }

// Both end-floor tests need this, so in the other travel modes, or with the drive not ready, they
// never report an end.
bool isTravelReleasedOff(const Supervision* me) {
    return me->inspTravelMode == INSP_TRAVEL_MODE_NOT_RELEASED && ControlFunction_isDriveReady(me->itsControlFunction);
}

}  // namespace

void Supervision_stopCar(Supervision* me, int32_t cause) {
    ControlFunction_emergencyStop(me->itsControlFunction, cause);
}

void Supervision_stopCarUnlessStanding(Supervision* me, int32_t cause) {
    if (!isStanding()) Supervision_stopCar(me, cause);
}

// The cause follows the actual movement, not the stored key: a car moving down is stopped with
// keys.down even if the up key was taken last.
void Supervision_stopByDirection(Supervision* me, ManualKeys keys) {
    if (carDirection == CAR_DIRECTION_DOWN)
        Supervision_stopCar(me, keys.down);
    else if (carDirection == CAR_DIRECTION_UP)
        Supervision_stopCar(me, keys.up);
}

void Supervision_stopTravelSelf(Supervision* me) { controller::send(me, evStopTravel_create()); }

// Enabling depends on the check, whereas Supervision_disableInGroup always sends its event.
void Supervision_enableInGroupIfAllowed(Supervision* me) {
    if (Supervision_canEnableElevator(me)) controller::send(me->itsGroupControl, evElevatorEnable_create());
}

void Supervision_disableInGroup(Supervision* me) { controller::send(me->itsGroupControl, evElevatorDisable_create()); }

bool Supervision_inputSignal(const Supervision* me, int16_t id, int32_t* point, int32_t* value) {
    // The id must be tested before the event is read as an evInputSignal. On false the two outputs
    // stay untouched.
    if (id != evInputSignal_id) return false;
    const evInputSignal* signal = controller::currentEvent<evInputSignal>(me);
    *point = signal->inputId;
    *value = signal->value;
    return true;
}

bool Supervision_isInputSignal(const Supervision* me, int16_t id, int32_t point, int32_t value) {
    int32_t p = 0;
    int32_t v = 0;
    return Supervision_inputSignal(me, id, &p, &v) && p == point && v == value;
}

bool Supervision_takeKey(Supervision* me, int16_t id, ManualKeys keys, int32_t value) {
    int32_t point = 0;
    int32_t v = 0;
    if (!Supervision_inputSignal(me, id, &point, &v) || v != value) return false;
    // Any other input leaves the stored key as it was, so a request repeated later still uses the
    // right direction.
    if (point != keys.down && point != keys.up) return false;
    me->lastInputId = static_cast<uint32_t>(point);
    me->lastInputValue = static_cast<uint32_t>(value);
    return true;
}

bool Supervision_isTravelEnd(int16_t id) { return id == evTravelEnded_id || id == evCarStopped_id; }

void Supervision_requestManualTravel(Supervision* me, ManualKeys keys, ManualTravelRule rule) {
    // A moving car gets no order; the regions ask again when its travel ends.
    if (!isStanding()) return;
    // Any stored input other than the up key counts as down.
    const bool up = me->lastInputId == static_cast<uint32_t>(keys.up);
    const ManualTravel travel = rule(me, up);
    if (travel.floor != 0) controller::send(me, evStartSupervision_create(travel.floor, travel.mode));
}

// The member pointers select the region's state words; the region word gets the outer state, the
// other two the nested one.
void Supervision_enterHoldToRun(Supervision* me, const HoldToRun& region, int32_t state) {
    me->*region.regionSubState = region.active;
    me->*region.activeSubState = state;
    me->*region.regionActive = state;
}

int Supervision_holdToRunDispatch(Supervision* me, int16_t id, const HoldToRun& region) {
    const int32_t state = me->*region.activeSubState;
    if (state == region.wait) {
        if (!Supervision_takeKey(me, id, region.keys, 1)) return 0;
        Supervision_enterHoldToRun(me, region, region.travelling);
        Supervision_requestManualTravel(me, region.keys, region.rule);
        return 1;
    }
    if (state != region.travelling) return 0;
    // A refused start is handled like a finished travel, so a held key keeps asking. The car is
    // stopped first if it still moves, and the request checks again that it stands.
    if (Supervision_isTravelEnd(id)) {
        Supervision_stopByDirection(me, region.keys);
        Supervision_requestManualTravel(me, region.keys, region.rule);
        return 1;
    }
    // The stored key is not compared, so releasing either key stops the car and returns to
    // waiting.
    if (!Supervision_takeKey(me, id, region.keys, 0)) return 0;
    Supervision_stopByDirection(me, region.keys);
    Supervision_stopTravelSelf(me);
    Supervision_enterHoldToRun(me, region, region.wait);
    return 1;
}

// With topFloor 5, INSP_TRAVEL_MODE_INSTALLATION gives floor 5 in mode 15. The normal mode falls
// to the default and orders nothing.
ManualTravel Supervision_upToTopFloor(uint32_t m) {
    const auto top = static_cast<int8_t>(topFloor);
    switch (m) {
    case INSP_TRAVEL_MODE_FREE:
        return {top, MANUAL_UP_FREE};
    case INSP_TRAVEL_MODE_INSTALLATION:
        return {top, MANUAL_UP_INSTALLATION};
    case INSP_TRAVEL_MODE_NOT_NORMAL:
        return {top, MANUAL_UP_NOT_NORMAL};
    case INSP_TRAVEL_MODE_NOT_RELEASED:
        return {top, MANUAL_UP};
    default:
        return NO_MANUAL_TRAVEL;
    }
}

bool Supervision_isAtBottomEnd(const Supervision* me) {
    // INFLOOR counts as the end here and at the top, so a car standing level is refused any travel
    // further outward.
    return carFloor == 1 && (carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_INUNDER || carZone == CAR_ZONE_INFLOOR) &&
           isTravelReleasedOff(me);
}

bool Supervision_isAtTopEnd(const Supervision* me) {
    return carFloor == static_cast<int8_t>(topFloor) &&
           (carZone == CAR_ZONE_OVER || carZone == CAR_ZONE_INOVER || carZone == CAR_ZONE_INFLOOR) &&
           isTravelReleasedOff(me);
}

// A car on floor 3, 0.2 m below its level, is 0.2 + 2 * 3.0 = 6.2 m below floor 5, and 0.2 - 2 *
// 3.0 = -5.8 m for floor 1, which means above it. The result is only as exact as the fixed
// spacing.
float Supervision_metresBelowLevel(const Supervision* me, int8_t floor) {
    const float fromOwnLevel = ControlFunction_getFloorDistance(me->itsControlFunction, carFloor);
    return fromOwnLevel + static_cast<float>(floor - carFloor) * FLOOR_SPACING_M;
}
