/*
 * Simulates a car travelling in its shaft, as three regions that share the fields of one object
 * and see every event in a fixed order. A start order stores target, type and direction and sends
 * evSimTravelStarted, which sets the motion region ticking and arms the run-time watchdog. Each
 * motion tick looks up the current position in a table, updates floor, zone, ready and mode, then
 * moves one unit or stops at the target. Every stop is announced by evCarStopped, which brings
 * each region back to rest. The state must be initialised before the regions are entered.
 */
#include "controller/system/CarSimulator.h"

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/system/CarSimulatorShaft.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

CONTROLLER_CLASS_DEFINE(CarSimulator, CARSIMULATOR_LINKS)

namespace {

using carsim::PositionAction;

constexpr uint32_t RUN_TIME_ERROR_WORD = 0x40000;  // drive error word 0, bit 18: motor run time

constexpr int32_t UP = static_cast<int32_t>(CAR_DIRECTION_UP);
constexpr int32_t DOWN = static_cast<int32_t>(CAR_DIRECTION_DOWN);

using controller::enterTransient;
using controller::takeNullStep;
constexpr auto setState = controller::enterState;

// Reports the stop to ControlFunction and to all three regions.
void stopCar(CarSimulator* me) {
    // ControlFunction is told directly, before the event goes out, so it learns of the stop even
    // when no region is in a state that takes evCarStopped.
    if (me->itsControlFunction) ControlFunction_setCarStopped(me->itsControlFunction);
    controller::send(me, evCarStopped_create());
}

void setPositionFloor(CarSimulator* me, int8_t floor) {
    if (me->itsControlFunction) ControlFunction_setPositionFloor(me->itsControlFunction, floor);
}

// ---- TravelOrder ----

// The start values of the drive model.
void setStartValues(CarSimulator* me) {
    // Runs in CarSimulator_init and again on entering OrderInit. Position 0 is the lowest table
    // entry, and the last* fields are what motionStep compares with to decide what its first step
    // reports.
    me->direction = static_cast<int32_t>(CAR_DIRECTION_STANDING);
    me->floor = CARSIM_BOTTOM_FLOOR;
    me->zone = static_cast<int32_t>(CAR_ZONE_INFLOOR);
    me->ready = 1;
    me->mode = 3;
    me->nextStopFloor = CARSIM_BOTTOM_FLOOR;
    me->reportedPositionFloor = 0;
    me->position = 0;
    me->lastFloor = 0;
    me->lastZone = 0;
    me->lastPositionFloor = CARSIM_BOTTOM_FLOOR;
    me->targetFloor = 0;
    me->travelType = 0;
}

void orderInitEntry(CarSimulator* me) {
    // OrderInit is left by the null step. Besides the object's own fields, this entry resets the
    // shared carFloor, carDirection and carZone, so both views of the car start at the bottom
    // floor.
    enterTransient(me, me->TravelOrder_subState, me->TravelOrder_active, CarSimulator_OrderInit);
    setStartValues(me);
    carFloor = CARSIM_BOTTOM_FLOOR;
    carDirection = CAR_DIRECTION_STANDING;
    carZone = CAR_ZONE_INFLOOR;
    setPositionFloor(me, CARSIM_BOTTOM_FLOOR);
}

void startTravel(CarSimulator* me, const evSimStartTravel* order) {
    // Target and type are stored before evSimTravelStarted is sent, because Motion reads both when
    // it takes that event.
    me->targetFloor = static_cast<int8_t>(order->floor);
    me->travelType = order->travelType;
    enterTransient(me, me->TravelOrder_subState, me->TravelOrder_active, CarSimulator_TravelStarting);
    const carsim::TravelOrderAction action = carsim::travelOrderAction(order->travelType);
    // A travel type without a direction sends no evSimTravelStarted, so Motion and TravelWatchdog
    // stay at rest. This region still goes on to Travelling and leaves it on evSimStop or
    // evCarStopped.
    if (action.direction == 0) return;
    me->direction = action.direction;
    if (action.speedSign != 0) carSpeed = action.speedSign * carsim::TRAVEL_SPEED;
    if (action.setsNextStop) {
        // The first possible stop is the neighbour of the shared carFloor: from floor 3 it is 4
        // going up and 2 going down. Later values come from the position table.
        const int8_t next = static_cast<int8_t>(action.direction == UP ? carFloor + 1 : carFloor - 1);
        me->nextStopFloor = next;
        me->reportedPositionFloor = next;
        setPositionFloor(me, next);
    }
    // Mode 0 and ready 0 last until the car passes a table entry whose travel type matches this
    // travel; see SetMode and InFloorReady in applyPosition.
    if (action.clearsMode) me->mode = 0;
    if (action.clearsReady) me->ready = 0;
    controller::send(me, evSimTravelStarted_create());
}

void stopTravel(CarSimulator* me) {
    // The evCarStopped sent here is meant for the other two regions; this one goes through
    // TravelStopping to WaitTravelOrder, which ignores that event.
    stopCar(me);
    enterTransient(me, me->TravelOrder_subState, me->TravelOrder_active, CarSimulator_TravelStopping);
}

void enterWaitTravelOrder(CarSimulator* me) {
    setState(me->TravelOrder_subState, me->TravelOrder_active, CarSimulator_WaitTravelOrder);
}

int travelOrderDispatch(CarSimulator* me, int16_t id) {
    switch (static_cast<CarSimulatorTravelOrderState>(me->TravelOrder_active)) {
    // OrderInit, TravelStopping: the null step leads to WaitTravelOrder.
    case CarSimulator_OrderInit:
    case CarSimulator_TravelStopping:
        if (!takeNullStep(me, id)) return 0;
        enterWaitTravelOrder(me);
        return 1;
    // TravelStarting: the null step leads to Travelling.
    case CarSimulator_TravelStarting:
        if (!takeNullStep(me, id)) return 0;
        setState(me->TravelOrder_subState, me->TravelOrder_active, CarSimulator_Travelling);
        return 1;
    // WaitTravelOrder: evSimStartTravel starts a travel, evSimStop reports a stop.
    case CarSimulator_WaitTravelOrder:
        if (id == evSimStartTravel_id) {
            startTravel(me, controller::currentEvent<evSimStartTravel>(me));
            return 1;
        }
        if (id != evSimStop_id) return 0;
        stopTravel(me);
        return 1;
    // Travelling: evSimSetFloor changes the target, evSimStop stops the car, evCarStopped ends the travel.
    case CarSimulator_Travelling:
        if (id == evSimSetFloor_id) {
            // Only the target changes; direction and speed stay as they are. motionStep compares
            // the new target with the level reached at its next step.
            me->targetFloor = controller::currentEvent<evSimSetFloor>(me)->floor;
            return 1;
        }
        if (id == evSimStop_id) {
            stopTravel(me);
            return 1;
        }
        if (id != evCarStopped_id) return 0;
        enterWaitTravelOrder(me);
        return 1;
    }
    return 0;
}

// ---- Motion ----

// The action of the position table at the car's position; `reached` is the floor whose level it is.
void applyPosition(CarSimulator* me, int32_t& reached) {
    // The index is not checked here: the caller must have made sure that position lies between 0
    // and CARSIM_TOP_POSITION.
    const carsim::PositionEntry& entry = carsim::POSITION_TABLE[static_cast<size_t>(me->position)];
    const bool up = me->direction == UP;
    switch (entry.action) {
    case PositionAction::None:
        return;
    case PositionAction::NextStop:
        // Example: an entry with value 3 gives 4 going up and 2 going down. For target 3 both mean
        // that the car can no longer stop beyond the target's neighbour, which moveOneUnit takes
        // as the final approach.
        me->nextStopFloor = static_cast<int8_t>(up ? entry.value + 1 : entry.value - 1);
        return;
    case PositionAction::ApproachBelow:
        // The same point is the edge of the zone in both directions: a rising car enters it
        // (INUNDER), a descending car leaves it (UNDER). LeaveAbove mirrors this above the floor.
        me->zone = static_cast<int32_t>(up ? CAR_ZONE_INUNDER : CAR_ZONE_UNDER);
        return;
    case PositionAction::InUnder:
        me->zone = static_cast<int32_t>(CAR_ZONE_INUNDER);
        return;
    case PositionAction::InFloorReady:
        // Ready returns only for the travel type named in the entry, but the zone becomes INFLOOR
        // for every type through the fallthrough.
        if (me->travelType == entry.travelType) me->ready = 1;
        [[fallthrough]];
    case PositionAction::InFloor:
        me->zone = static_cast<int32_t>(CAR_ZONE_INFLOOR);
        return;
    case PositionAction::EndLevel:
        // At an end of the shaft the next stop can only lie inward, so the direction is not
        // consulted: bottom gives bottom + 1, top gives top - 1.
        me->nextStopFloor =
            static_cast<int8_t>(entry.value == CARSIM_BOTTOM_FLOOR ? CARSIM_BOTTOM_FLOOR + 1 : CARSIM_TOP_FLOOR - 1);
        [[fallthrough]];
    case PositionAction::Level:
        reached = entry.value;
        return;
    case PositionAction::InOver:
        me->zone = static_cast<int32_t>(CAR_ZONE_INOVER);
        return;
    case PositionAction::LeaveAbove:
        me->zone = static_cast<int32_t>(up ? CAR_ZONE_OVER : CAR_ZONE_INOVER);
        return;
    case PositionAction::BoundaryBelow:
        // The car now counts as belonging to the entry's floor, and it is above that floor.
        // BoundaryAbove is the counterpart, with the car below the new floor.
        me->floor = entry.value;
        me->zone = static_cast<int32_t>(CAR_ZONE_OVER);
        return;
    case PositionAction::BoundaryAbove:
        me->floor = entry.value;
        me->zone = static_cast<int32_t>(CAR_ZONE_UNDER);
        return;
    case PositionAction::SetMode:
        if (me->travelType == entry.travelType) me->mode = entry.value;
        return;
    }
}

// Moves the car one unit in its direction; on the final approach the position floor reported is 0.
void moveOneUnit(CarSimulator* me) {
    bool finalApproach = false;
    if (me->direction == UP) {
        ++me->position;
        // Going up to target 3, a next stop of 4 means the car is already committed to floor 3, so
        // 0 is reported instead of 4. A next stop at the top floor also counts, as there is
        // nothing beyond it.
        finalApproach = me->nextStopFloor == me->targetFloor + 1 || me->nextStopFloor == CARSIM_TOP_FLOOR;
    } else if (me->direction == DOWN) {
        --me->position;
        finalApproach = me->nextStopFloor == me->targetFloor - 1 || me->nextStopFloor == CARSIM_BOTTOM_FLOOR;
    } else {
        return;
    }
    me->reportedPositionFloor = finalApproach ? 0 : me->nextStopFloor;
}

// The door-zone input follows the zone; each change also goes to ControlFunction.
void updateDoorZone(CarSimulator* me) {
    const bool inZone = CarState_isDoorZone(static_cast<uint32_t>(me->zone));
    const int32_t value = inZone ? 1 : 0;
    // The comparison is with the host's present input, not with a saved copy, so an input changed
    // elsewhere is set back at the next step.
    if (GuiGetInput(IN_DOOR_ZONE) == value) return;
    GuiSetInput(IN_DOOR_ZONE, value);
    if (me->itsControlFunction) ControlFunction_reportDoorZone(me->itsControlFunction, value);
}

void motionStep(CarSimulator* me) {
    // 0 stands for "not at a floor level"; applyPosition overwrites it only for Level and
    // EndLevel. A target of 0 therefore matches at any position between levels and stops the car
    // there.
    int32_t reached = 0;
    GuiSetCarPosition(me->position);
    if (me->position < 0 || me->position > CARSIM_TOP_POSITION) {
        // Outside the shaft: the car stops, and this step still moves it one unit.
        stopCar(me);
    } else {
        applyPosition(me, reached);
    }
    // The test comes before the move, so on arrival position stays exactly on the level, and the
    // next travel starts by applying that same entry again.
    if (me->targetFloor == reached) {
        stopCar(me);
    } else {
        moveOneUnit(me);
    }
    if (me->floor != me->lastFloor || me->zone != me->lastZone) {
        if (me->itsControlFunction) {
            ControlFunction_setCarPosition(me->itsControlFunction, static_cast<uint8_t>(me->floor),
                                           static_cast<uint32_t>(me->zone));
        }
    }
    if (me->reportedPositionFloor != me->lastPositionFloor) setPositionFloor(me, me->reportedPositionFloor);
    updateDoorZone(me);
    // The last* values are saved only after the reports above have used them; saving them earlier
    // would hide every change from ControlFunction.
    me->lastPositionFloor = me->reportedPositionFloor;
    me->lastFloor = me->floor;
    me->lastZone = me->zone;
    // The evCarStopped sent in this step cancels the tick when it is taken.
    controller::scheduleTimeout(me, CarSimulator_timeoutMs(CarSimulator_MOTION_TICK_TIMEOUT),
                                CarSimulator_MOTION_TICK_TIMEOUT);
}

void carStoppedEntry(CarSimulator* me) {
    setState(me->Motion_subState, me->Motion_active, CarSimulator_CarStopped);
    carSpeed = 0.0f;
}

void carMovingEntry(CarSimulator* me) {
    setState(me->Motion_subState, me->Motion_active, CarSimulator_CarMoving);
    motionStep(me);
}

int motionDispatch(CarSimulator* me, int16_t id) {
    switch (static_cast<CarSimulatorMotionState>(me->Motion_active)) {
    // CarStopped: evSimTravelStarted sets the car moving, unless the travel type keeps it still.
    case CarSimulator_CarStopped:
        // TravelWatchdog does not test the travel type, so a travel kept still here is watched all
        // the same and ends by evSimStop or by the watchdog's expiry.
        if (id != evSimTravelStarted_id || me->travelType == carsim::TRAVEL_TYPE_NO_MOTION) return 0;
        carMovingEntry(me);
        return 1;
    // CarMoving: every tick one step; evCarStopped stops the car.
    case CarSimulator_CarMoving:
        if (controller::isTimeout(me, id, CarSimulator_MOTION_TICK_TIMEOUT)) {
            // A tick re-enters CarMoving: the old timeout is cancelled first, because motionStep
            // schedules the next one.
            controller::cancelTimeout(me, CarSimulator_MOTION_TICK_TIMEOUT);
            carMovingEntry(me);
            return 1;
        }
        if (id != evCarStopped_id) return 0;
        controller::cancelTimeout(me, CarSimulator_MOTION_TICK_TIMEOUT);
        carStoppedEntry(me);
        return 1;
    }
    return 0;
}

// ---- TravelWatchdog ----

void watchIdleEntry(CarSimulator* me) {
    setState(me->TravelWatchdog_subState, me->TravelWatchdog_active, CarSimulator_WatchIdle);
}

void watchdogExpired(CarSimulator* me) {
    const uint32_t words[3] = {RUN_TIME_ERROR_WORD, 0, 0};
    if (me->itsControlFunction) ControlFunction_reportDriveErrors(me->itsControlFunction, words);
    // The error goes to ControlFunction before the stop. The resulting evCarStopped ends
    // TravelOrder and Motion, while this region returns to WatchIdle by its null step.
    stopCar(me);
    enterTransient(me, me->TravelWatchdog_subState, me->TravelWatchdog_active, CarSimulator_WatchExpired);
}

int travelWatchdogDispatch(CarSimulator* me, int16_t id) {
    switch (static_cast<CarSimulatorWatchdogState>(me->TravelWatchdog_active)) {
    // WatchIdle: evSimTravelStarted starts the run-time watchdog.
    case CarSimulator_WatchIdle:
        if (id != evSimTravelStarted_id) return 0;
        setState(me->TravelWatchdog_subState, me->TravelWatchdog_active, CarSimulator_Watching);
        controller::scheduleTimeout(me, CarSimulator_timeoutMs(CarSimulator_WATCHDOG_TIMEOUT),
                                    CarSimulator_WATCHDOG_TIMEOUT);
        return 1;
    // Watching: evCarStopped ends the watch; its timeout stops the car as a run-time error.
    case CarSimulator_Watching:
        if (controller::isTimeout(me, id, CarSimulator_WATCHDOG_TIMEOUT)) {
            controller::cancelTimeout(me, CarSimulator_WATCHDOG_TIMEOUT);
            watchdogExpired(me);
            return 1;
        }
        if (id != evCarStopped_id) return 0;
        // Without this cancel, the timeout of a finished travel would remain pending and could
        // fall into the next one.
        controller::cancelTimeout(me, CarSimulator_WATCHDOG_TIMEOUT);
        watchIdleEntry(me);
        return 1;
    // WatchExpired: the null step leads back to WatchIdle.
    case CarSimulator_WatchExpired:
        if (!takeNullStep(me, id)) return 0;
        watchIdleEntry(me);
        return 1;
    }
    return 0;
}

// NOTE: the region order is fixed: every event reaches TravelOrder, then Motion, then TravelWatchdog.
constexpr controller::Region<CarSimulator> REGIONS[] = {
    {orderInitEntry, travelOrderDispatch},
    {carStoppedEntry, motionDispatch},
    {watchIdleEntry, travelWatchdogDispatch},
};

}  // namespace

void CarSimulator_init(CarSimulator* me, RiCTask* task) {
    *me = CarSimulator{};
    // The assignment above clears the whole object, so header, start values, links and state words
    // must be set after it.
    controller::initHeader(&me->ric_reactive, me, task, &CarSimulator_ops);
    setStartValues(me);
    CarSimulator_initRelations(me);
    CarSimulator_initStatechart(me);
}

void CarSimulator_initStatechart(CarSimulator* me) {
// The .def file supplies the list of state words, so a word added there is cleared here too.
#define STATE_WORD(name) me->name = 0;
#include "controller/system/CarSimulatorStatechart.def"
}

void CarSimulator_enterInitialState(CarSimulator* me) { controller::enterRegions(me, REGIONS); }

bool CarSimulator_isInRoot(const CarSimulator* me) { return me->rootState_subState == 1; }

int CarSimulator_dispatchEvent(CarSimulator* me, int16_t id) { return controller::dispatchRegions(me, id, REGIONS); }

bool CarSimulator_isReady(const CarSimulator* me) { return me && me->ready == 1; }

int32_t CarSimulator_getOperatingMode(const CarSimulator* me) {
    if (!me) return 0;
    // Yields 0 for a null object and for any mode outside 1 to 3, including the 0 that startTravel
    // sets while the mode is not yet known.
    return me->mode >= 1 && me->mode <= 3 ? me->mode : 0;
}

bool CarSimulator_sendSetFloor(CarSimulator* me, int32_t floor) {
    // True means only that the event was sent. The target changes only if TravelOrder is in
    // Travelling when the event arrives; the other states ignore it.
    controller::send(me, evSimSetFloor_create(floor));
    return true;
}
