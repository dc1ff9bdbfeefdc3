#include "controller/system/CarDoorSimulator.h"

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

CONTROLLER_CLASS_DEFINE(CarDoorSimulator, CARDOORSIMULATOR_LINKS)

namespace {

// The states of one door; the state number is the side's first state plus the phase.
enum class DoorPhase : int32_t { Opening = 0, Open = 1, Closing = 2, Closed = 3 };

// Both doors' states are numbered in phase order from Opening.
template <int32_t Opening, int32_t Open, int32_t Closing, int32_t Closed>
constexpr bool isInPhaseOrder = Open == Opening + static_cast<int32_t>(DoorPhase::Open) &&
                                Closing == Opening + static_cast<int32_t>(DoorPhase::Closing) &&
                                Closed == Opening + static_cast<int32_t>(DoorPhase::Closed);
static_assert(isInPhaseOrder<CarDoorSimulator_MainDoorOpening, CarDoorSimulator_MainDoorOpen,
                             CarDoorSimulator_MainDoorClosing, CarDoorSimulator_MainDoorClosed>,
              "CarDoorSimulator: the main door's states are not in phase order");
static_assert(isInPhaseOrder<CarDoorSimulator_SecDoorOpening, CarDoorSimulator_SecDoorOpen,
                             CarDoorSimulator_SecDoorClosing, CarDoorSimulator_SecDoorClosed>,
              "CarDoorSimulator: the secondary door's states are not in phase order");

// Everything that differs between the two doors.
struct DoorSide {
    int16_t openEvent;
    int16_t closeEvent;
    int8_t StoreParam::*doorType;
    int32_t operatorOpenContact;
    int32_t operatorClosedContact;
    int32_t carDoorClosedContact;
    int32_t carDoorLockedContact;
    uint8_t guiSide;
    bool (*holdTest)(const ElevatorControl* ec);  // true while car control holds the closed door
    CarDoorSimulatorTimeout openingTick;
    CarDoorSimulatorTimeout closingTick;
    int32_t CarDoorSimulator::*position;
    int32_t CarDoorSimulator::*subState;
    int32_t CarDoorSimulator::*active;
    int32_t firstState;       // the state number of Opening
    bool reportsClosedFirst;  // leaving Closed reports the operator contact before the host inputs
};

constexpr DoorSide MAIN_DOOR = {
    evSimOpenDoorRight_id,
    evSimCloseDoorRight_id,
    &StoreParam::DrR,
    IN_DOOR_MAIN_OPEN,
    IN_DOOR_MAIN_CLOSED,
    IN_CAR_DOOR_MAIN_CLOSED,
    IN_CAR_DOOR_MAIN_LOCKED,
    1,
    ElevatorControl_isInIdleDoorClosedRight,
    CarDoorSimulator_MAIN_OPENING_TICK_TIMEOUT,
    CarDoorSimulator_MAIN_CLOSING_TICK_TIMEOUT,
    &CarDoorSimulator::mainDoorPosition,
    &CarDoorSimulator::MainCarDoor_subState,
    &CarDoorSimulator::MainCarDoor_active,
    CarDoorSimulator_MainDoorOpening,
    true,
};

constexpr DoorSide SECONDARY_DOOR = {
    evSimOpenDoorLeft_id,
    evSimCloseDoorLeft_id,
    &StoreParam::DrL,
    IN_DOOR_SEC_OPEN,
    IN_DOOR_SEC_CLOSED,
    IN_CAR_DOOR_SEC_CLOSED,
    IN_CAR_DOOR_SEC_LOCKED,
    0,
    ElevatorControl_isInIdleDoorClosedLeft,
    CarDoorSimulator_SEC_OPENING_TICK_TIMEOUT,
    CarDoorSimulator_SEC_CLOSING_TICK_TIMEOUT,
    &CarDoorSimulator::secondaryDoorPosition,
    &CarDoorSimulator::SecondaryCarDoor_subState,
    &CarDoorSimulator::SecondaryCarDoor_active,
    CarDoorSimulator_SecDoorOpening,
    false,
};

// Door types 4 and 5 (swing landing door with car door) have no simulated car-door closed contact.
bool simulatesCarDoorClosed(const DoorSide& side) {
    const int8_t type = storeParam.*side.doorType;
    return DoorType_row(type) && !DoorType_isSwingWithCarDoor(type);
}

void reportContact(CarDoorSimulator* me, int32_t point, int32_t value) {
    if (me->itsIoInterface) IoInterface_inputChanged(me->itsIoInterface, point, value);
}

// An operator contact reaches IoInterface directly and again through the host.
void setOperatorContact(CarDoorSimulator* me, int32_t point, int32_t value) {
    reportContact(me, point, value);
    GuiSetInput(point, value);
}

DoorPhase phaseOf(const CarDoorSimulator* me, const DoorSide& side) {
    return static_cast<DoorPhase>(me->*side.active - side.firstState);
}

void setPhase(CarDoorSimulator* me, const DoorSide& side, DoorPhase phase) {
    const int32_t state = side.firstState + static_cast<int32_t>(phase);
    me->*side.subState = state;
    me->*side.active = state;
}

bool isHeld(const CarDoorSimulator* me, const DoorSide& side) {
    return me->itsElevatorControl && side.holdTest(me->itsElevatorControl);
}

// One step of the leaf; a held door keeps ticking but stands still.
void moveLeaf(CarDoorSimulator* me, const DoorSide& side, int32_t delta, CarDoorSimulatorTimeout tick) {
    if (!isHeld(me, side)) {
        me->*side.position += delta;
        GuiSetDoorPosition(side.guiSide, me->*side.position);
    }
    controller::scheduleTimeout(me, CarDoorSimulator_timeoutMs(tick), tick);
}

// Opening and Closing own a triggerless transition: they end when the leaf reaches its end.
void enterOpening(CarDoorSimulator* me, const DoorSide& side) {
    setPhase(me, side, DoorPhase::Opening);
    RiCReactive_incNullConfigs(&me->ric_reactive);
    moveLeaf(me, side, +1, side.openingTick);
}

void enterClosing(CarDoorSimulator* me, const DoorSide& side) {
    setPhase(me, side, DoorPhase::Closing);
    RiCReactive_incNullConfigs(&me->ric_reactive);
    moveLeaf(me, side, -1, side.closingTick);
}

void exitMoving(CarDoorSimulator* me, int16_t tick) {
    controller::cancelTimeout(me, tick);
    RiCReactive_decNullConfigs(&me->ric_reactive);
}

void enterClosed(CarDoorSimulator* me, const DoorSide& side) {
    setPhase(me, side, DoorPhase::Closed);
    reportContact(me, side.operatorClosedContact, 1);
    if (simulatesCarDoorClosed(side)) GuiSetInput(side.carDoorClosedContact, 1);
    GuiSetInput(side.carDoorLockedContact, 1);
    GuiSetInput(side.operatorClosedContact, 1);
}

void exitClosed(CarDoorSimulator* me, const DoorSide& side) {
    if (side.reportsClosedFirst) reportContact(me, side.operatorClosedContact, 0);
    if (simulatesCarDoorClosed(side)) GuiSetInput(side.carDoorClosedContact, 0);
    GuiSetInput(side.carDoorLockedContact, 0);
    GuiSetInput(side.operatorClosedContact, 0);
    if (!side.reportsClosedFirst) reportContact(me, side.operatorClosedContact, 0);
}

void enterOpen(CarDoorSimulator* me, const DoorSide& side) {
    setPhase(me, side, DoorPhase::Open);
    setOperatorContact(me, side.operatorOpenContact, 1);
}

void enterPhase(CarDoorSimulator* me, const DoorSide& side, DoorPhase phase) {
    switch (phase) {
    case DoorPhase::Opening:
        enterOpening(me, side);
        return;
    case DoorPhase::Open:
        enterOpen(me, side);
        return;
    case DoorPhase::Closing:
        enterClosing(me, side);
        return;
    case DoorPhase::Closed:
        enterClosed(me, side);
        return;
    }
}

// Leaves Opening or Closing (whose tick is `tick`) for `next`; the transition is taken.
int leaveMoving(CarDoorSimulator* me, const DoorSide& side, int16_t tick, DoorPhase next) {
    exitMoving(me, tick);
    enterPhase(me, side, next);
    return 1;
}

int doorDispatch(CarDoorSimulator* me, const DoorSide& side, int16_t id) {
    if (me->*side.active == 0) return 0;
    const bool nullStep = id == RiC_NULL_EVENT_ID;
    switch (phaseOf(me, side)) {
    // Opening: the open event restarts the step, a tick steps while doors may move, the close event
    // reverses, and the null step ends it when the leaf is open.
    case DoorPhase::Opening:
        if (id == side.openEvent || (controller::isTimeout(me, id, side.openingTick) && doorMoveBlocked == 0)) {
            return leaveMoving(me, side, side.openingTick, DoorPhase::Opening);
        }
        if (id == side.closeEvent) return leaveMoving(me, side, side.openingTick, DoorPhase::Closing);
        if (!nullStep || me->*side.position < CARDOOR_OPEN_POSITION) return 0;
        return leaveMoving(me, side, side.openingTick, DoorPhase::Open);
    // Open: the close event starts closing.
    case DoorPhase::Open:
        if (id != side.closeEvent) return 0;
        setOperatorContact(me, side.operatorOpenContact, 0);
        enterClosing(me, side);
        return 1;
    // Closing: a tick steps, the open event reverses, and the null step ends it when the leaf is closed.
    case DoorPhase::Closing:
        if (controller::isTimeout(me, id, side.closingTick)) {
            return leaveMoving(me, side, side.closingTick, DoorPhase::Closing);
        }
        if (id == side.openEvent) return leaveMoving(me, side, side.closingTick, DoorPhase::Opening);
        if (!nullStep || me->*side.position > 0) return 0;
        return leaveMoving(me, side, side.closingTick, DoorPhase::Closed);
    // Closed: the open event clears the contacts and starts opening.
    case DoorPhase::Closed:
        if (id != side.openEvent) return 0;
        exitClosed(me, side);
        enterOpening(me, side);
        return 1;
    }
    return 0;
}

void mainDoorEntry(CarDoorSimulator* me) { enterClosed(me, MAIN_DOOR); }
int mainDoorDispatch(CarDoorSimulator* me, int16_t id) { return doorDispatch(me, MAIN_DOOR, id); }
void secondaryDoorEntry(CarDoorSimulator* me) { enterClosed(me, SECONDARY_DOOR); }
int secondaryDoorDispatch(CarDoorSimulator* me, int16_t id) { return doorDispatch(me, SECONDARY_DOOR, id); }

// NOTE: the region order is fixed: every event reaches the main door first.
constexpr controller::Region<CarDoorSimulator> REGIONS[] = {
    {mainDoorEntry, mainDoorDispatch},
    {secondaryDoorEntry, secondaryDoorDispatch},
};

}  // namespace

void CarDoorSimulator_init(CarDoorSimulator* me, RiCTask* task) {
    *me = CarDoorSimulator{};
    controller::initHeader(&me->ric_reactive, me, task, &CarDoorSimulator_ops);
    me->secondaryDoorPosition = 0;
    me->mainDoorPosition = 0;
    CarDoorSimulator_initRelations(me);
    CarDoorSimulator_initStatechart(me);
}

void CarDoorSimulator_initStatechart(CarDoorSimulator* me) {
#define STATE_WORD(name) me->name = 0;
#include "controller/system/CarDoorSimulatorStatechart.def"
}

void CarDoorSimulator_enterInitialState(CarDoorSimulator* me) { controller::enterRegions(me, REGIONS); }

bool CarDoorSimulator_isInRoot(const CarDoorSimulator* me) { return me->rootState_subState == 1; }

int32_t CarDoorSimulator_carDoorContact(const CarDoorSimulator* me, int32_t side) {
    const auto& door = side == 1 ? MAIN_DOOR : SECONDARY_DOOR;
    if (!simulatesCarDoorClosed(door)) return -1;
    return phaseOf(me, door) == DoorPhase::Closed ? 1 : 0;
}

int CarDoorSimulator_dispatchEvent(CarDoorSimulator* me, int16_t id) {
    return controller::dispatchRegions(me, id, REGIONS);
}
