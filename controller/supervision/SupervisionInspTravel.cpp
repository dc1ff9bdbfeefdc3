// The InspectionTravel region: the car node's normal/inspection switch takes the elevator out of normal
// service, and while one of the inspection buttons is held the car travels in that direction, stopping in
// the stop zones near the end floors.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/ElevatorControlDoor.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionManualTravel.h"
#include "controller/supervision/SupervisionTravel.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// The order is down, then up. This pair tells which key was taken, which way a travel is asked for
// and which cause a stop is given.
constexpr ManualKeys INSP_KEYS = {IN_INSPECTION_DOWN, IN_INSPECTION_UP};
// A request is refused this much before the stop distance below the top floor is reached.
constexpr float REQUEST_MARGIN_M = 0.1f;

// The car's distance from its floor's level that the zone watch assumes for each zone (CAR_ZONE_*).
constexpr float ZONE_DISTANCE_M[CAR_ZONE_COUNT] = {1.13f, -0.002f, -0.565f, 0.09f, -0.085f};

// The range test includes both ends and relies on the enumerators from ERR_V11 to ERR_V28 having
// ascending values.
bool isLowTopOrPitContactError(ErrorNumber e) { return e == ERR_V9 || (e >= ERR_V11 && e <= ERR_V28); }

// For the states without nested ones; the nested state words are cleared so that none keeps a
// value from an earlier inspection.
void enter(Supervision* me, int32_t state) {
    me->inspActive_subState = 0;
    me->inspTravelling_subState = 0;
    controller::enterState(me->inspectionTravel_subState, me->inspectionTravel_active, state);
}

// The region word holds the outer state and the active word the innermost one. Nothing is stopped
// or cancelled here, so a caller coming from InspTravelling runs leaveTravelling first.
void enterWait(Supervision* me) {
    me->inspectionTravel_subState = Supervision_InspActive;
    me->inspActive_subState = Supervision_InspWait;
    me->inspTravelling_subState = 0;
    me->inspectionTravel_active = Supervision_InspWait;
}

// Inside the top floor's stop zone: at most `metres` below its level, or above it.
bool isInTopStopZone(const Supervision* me, float metres) {
    return Supervision_metresBelowLevel(me, static_cast<int8_t>(topFloor)) <= metres;
}

bool isInBottomStopZone(const Supervision* me) {
    // A distance of 0 or less switches the zone off. The sign is turned to get metres above floor
    // 1: 0.4 m above gives -0.4, turned to 0.4, which is inside a zone of 0.5. A car below the
    // level is inside too.
    return storeParam.insDstDw > 0.0f && -Supervision_metresBelowLevel(me, 1) <= storeParam.insDstDw;
}

ManualTravel inspectionRule(Supervision* me, bool up) {
    const uint32_t m = me->inspTravelMode;
    const auto top = static_cast<int8_t>(topFloor);
    if (!up) {
        if (Supervision_isAtBottomEnd(me)) {
            LcdMenu_trace(me->itsLcdMenu, "i eller under understa plan", 2);
            return NO_MANUAL_TRAVEL;
        }
        // Installation mode is decided before the stop zone is tested, so the zone does not limit
        // it.
        if (m == INSP_TRAVEL_MODE_INSTALLATION) return {1, MANUAL_DOWN_INSTALLATION};
        if (m != INSP_TRAVEL_MODE_NOT_RELEASED) return NO_MANUAL_TRAVEL;
        if (isInBottomStopZone(me)) {
            LcdMenu_trace(me->itsLcdMenu, "stop zon ned", 2);
            return NO_MANUAL_TRAVEL;
        }
        return {1, MANUAL_DOWN};
    }
    if (Supervision_isAtTopEnd(me)) {
        // From the top end the only travel is the final-limit test, ordered to its own floor
        // number instead of the top floor.
        if (LcdMenu_isInFinalLimitTestReady(me->itsLcdMenu)) return {FINAL_LIMIT_TEST_FLOOR, MANUAL_UP_TO_LEVEL};
        return NO_MANUAL_TRAVEL;
    }
    if (m == INSP_TRAVEL_MODE_FREE || m == INSP_TRAVEL_MODE_INSTALLATION) return Supervision_upToTopFloor(m);
    if (m != INSP_TRAVEL_MODE_NOT_RELEASED) return NO_MANUAL_TRAVEL;
    // A distance set for this inspection takes precedence over the stored parameter; normalStep
    // clears it again.
    const float stopDistance = me->inspectionDistance > 0.0f ? me->inspectionDistance : storeParam.insDstUp;
    // With a stop distance of 0.5 m a new request is refused from 0.6 m below the top level, so a
    // car that halted just short of the zone is not started again at full manual mode.
    if (stopDistance > 0.0f && isInTopStopZone(me, stopDistance + REQUEST_MARGIN_M)) {
        LcdMenu_trace(me->itsLcdMenu, "stop zon upp", 2);
        // With blckDist at 0 the slow travel to the level replaces the refused one; any other
        // value leaves the car where it is.
        return storeParam.blckDist == 0 ? ManualTravel{top, MANUAL_UP_TO_LEVEL} : NO_MANUAL_TRAVEL;
    }
    return Supervision_upToTopFloor(m);
}

// Back to normal travel (also on leaving InspDebounce).
void normalStep(Supervision* me) {
    Supervision_enableInGroupIfAllowed(me);
    Supervision_stopCarUnlessStanding(me, IN_NORMAL_INSPECTION);
    // The error set aside by enterActive comes back only if no other error is showing; otherwise
    // it stays saved for a later return to normal.
    if (actualError == ERR_NONE && me->savedLowTopError != ERR_NONE) {
        actualError = me->savedLowTopError;
        me->savedLowTopError = ERR_NONE;
    }
    Supervision_setInspTravelMode(me, INSP_TRAVEL_MODE_NORMAL, IN_NORMAL_INSPECTION);
    Supervision_setOutputFunction(me, OUTFN_INSPEC_IND, 0);
    Supervision_setOutputFunction(me, OUTFN_INSPIND_DOOR, 0);
    me->inspectionDistance = 0.0f;
}

void enterNormal(Supervision* me) {
    enter(me, Supervision_InspNormal);
    normalStep(me);
}

// The doors may be moved by hand again while no button is held.
void releaseDoors(Supervision* me) {
    if (storeParam.relInsp == 1) controller::send(me->itsElevatorControl, evCancelDoorOpening_create());
    // This output is 1 only while waiting for a button; enterTravelling and normalStep set it to
    // 0.
    Supervision_setOutputFunction(me, OUTFN_INSPIND_DOOR, 1);
}

// Entering InspActive: the blocks that would keep a car moved by hand from moving are set aside.
void enterActive(Supervision* me) {
    Supervision_disableInGroup(me);
    Supervision_stopCarUnlessStanding(me, IN_NORMAL_INSPECTION);
    Supervision_setInspTravelMode(me, INSP_TRAVEL_MODE_NOT_RELEASED, IN_NORMAL_INSPECTION);
    // Only these two errors are lifted, and unlike the low-top or pit error below they are not
    // saved for later.
    if (finalLimitBlockError == ERR_J4 || finalLimitBlockError == ERR_L3) finalLimitBlockError = ERR_NONE;
    if (isLowTopOrPitContactError(actualError)) {
        me->savedLowTopError = static_cast<uint8_t>(actualError);
        actualError = ERR_NONE;
    } else if (upTravelBlockError == ERR_U5 || upTravelBlockError == ERR_U6) {
        upTravelBlockError = ERR_NONE;
    }
    Supervision_setOutputFunction(me, OUTFN_INSPEC_IND, 1);
    Supervision_setOutputFunction(me, OUTFN_OUT_OF_FUNC, 1);
    Supervision_stopTravelSelf(me);
    enterWait(me);
    releaseDoors(me);
}

// InspZoneWatch: the distance by zone, and the stop in the top floor's stop zone of an up travel.
void zoneWatchStep(Supervision* me) {
    // The zone is checked against the table size before it is used as an index; a zone outside the
    // table counts as distance 0.
    floorDistance = carZone < CAR_ZONE_COUNT ? ZONE_DISTANCE_M[carZone] : 0.0f;
    const bool moving = carDirection != CAR_DIRECTION_STANDING;
    // Only a moving car whose last taken button is the up button is stopped here. The plain
    // insDstUp applies, without the request margin: at 0.5 m the stop comes at 0.5 m below the
    // level, while new requests end at 0.6 m.
    if (ControlFunction_isDriveReady(me->itsControlFunction) && moving && isInTopStopZone(me, storeParam.insDstUp) &&
        me->lastInputId == static_cast<uint32_t>(INSP_KEYS.up)) {
        Supervision_stopCar(me, INSP_KEYS.up);
        me->errorPending = 1;
    }
    // Each step arms the next one, so the watch goes on until leaveTravelling cancels the timeout.
    supv::schedule(me, Supervision_INSP_ZONE_WATCH_TIMEOUT);
}

void enterTravelling(Supervision* me) {
    me->inspectionTravel_subState = Supervision_InspActive;
    me->inspActive_subState = Supervision_InspTravelling;
    me->inspTravelling_subState = Supervision_InspZoneWatch;
    me->inspectionTravel_active = Supervision_InspZoneWatch;
    Supervision_setOutputFunction(me, OUTFN_INSPIND_DOOR, 0);
    // Orders nothing while the car still moves; the end of that movement leads back here through
    // travellingDispatch and the request is made again.
    Supervision_requestManualTravel(me, INSP_KEYS, inspectionRule);
    zoneWatchStep(me);
}

// Must run before the state words change, since the watch timeout would otherwise expire in a
// state that does not take it.
void leaveTravelling(Supervision* me) {
    controller::cancelTimeout(me, Supervision_INSP_ZONE_WATCH_TIMEOUT);
    Supervision_stopByDirection(me, INSP_KEYS);
}

int travellingDispatch(Supervision* me, int16_t id) {
    if (controller::isTimeout(me, id, Supervision_INSP_ZONE_WATCH_TIMEOUT)) {
        zoneWatchStep(me);
        return 1;
    }
    // The release of either button ends the travelling state, not just that of the one pressed
    // last.
    if (Supervision_takeKey(me, id, INSP_KEYS, 0)) {
        leaveTravelling(me);
        Supervision_stopTravelSelf(me);
        enterWait(me);
        releaseDoors(me);
        return 1;
    }
    if (!Supervision_isTravelEnd(id)) return 0;
    leaveTravelling(me);
    // In the top stop zone the region goes back to waiting although the button may still be held,
    // so a new press is needed. Elsewhere the next travel is ordered at once for the held button.
    if (isInTopStopZone(me, storeParam.insDstUp)) {
        enterWait(me);
        releaseDoors(me);
    } else {
        enterTravelling(me);
    }
    return 1;
}

int activeDispatch(Supervision* me, int16_t id) {
    // Tested before the nested states, so the switch ends inspection both while waiting and while
    // travelling.
    if (Supervision_isInputSignal(me, id, IN_NORMAL_INSPECTION, 1)) {
        if (me->inspActive_subState == Supervision_InspTravelling) leaveTravelling(me);
        enter(me, Supervision_InspDebounce);
        supv::schedule(me, Supervision_INSP_DEBOUNCE_TIMEOUT);
        return 1;
    }
    if (me->inspActive_subState == Supervision_InspTravelling) return travellingDispatch(me, id);
    if (!Supervision_takeKey(me, id, INSP_KEYS, 1)) return 0;
    enterTravelling(me);
    return 1;
}

}  // namespace

void Supervision_inspectionTravelEntry(Supervision* me) { enter(me, Supervision_InspStartup); }

int Supervision_inspectionTravelDispatch(Supervision* me, int16_t id) {
    // The outer state word is used because the active word holds the nested state, such as
    // InspWait, during inspection.
    switch (static_cast<SupervisionInspectionTravelState>(me->inspectionTravel_subState)) {
    case Supervision_InspStartup:
        if (id != evCarNodeRestored_id) return 0;
        // The switch reads 0 for inspection and 1 for normal. It is first read when the car node
        // reports, because the switch is connected there.
        if (supvInput(me, IN_NORMAL_INSPECTION) == 0)
            enterActive(me);
        else
            enterNormal(me);
        return 1;
    case Supervision_InspNormal:
        if (!Supervision_isInputSignal(me, id, IN_NORMAL_INSPECTION, 0)) return 0;
        enterActive(me);
        return 1;
    case Supervision_InspDebounce:
        if (!controller::isTimeout(me, id, Supervision_INSP_DEBOUNCE_TIMEOUT)) return 0;
        controller::send(me->itsElevatorControl, evOpenDoor_create(DOOR_SIDE_BOTH, OPEN_REASON_SUPERVISION));
        enterNormal(me);
        return 1;
    case Supervision_InspActive:
        return activeDispatch(me, id);
    }
    return 0;
}
