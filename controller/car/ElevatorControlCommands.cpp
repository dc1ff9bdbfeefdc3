// TravelControl, Operating (c) and (d): the automatic test travels and the travel commands, which also turn
// an acknowledged car call into a destination.
#include <cstdlib>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/events/Events.h"

namespace {

// The COMMAND_ values are codes that arrive in evTravelCommand, while the TRAVEL_ values below are
// types stored in travelMode. The two number ranges are unrelated: command 29 sets type 12, for
// example, so newOrder has to pair them.
constexpr int32_t COMMAND_LEARN_UP = 24;
constexpr int32_t COMMAND_LEARN_START = 25;
constexpr int32_t COMMAND_OVERSPEED = 26;
constexpr int32_t COMMAND_LEAVE_FLOOR = 28;
constexpr int32_t COMMAND_FINAL_LIMIT = 29;
constexpr int32_t COMMAND_RUPTURE_VALVE = 30;
constexpr int32_t TRAVEL_LEARN_UP = 14;
constexpr int32_t TRAVEL_LEARN_START = 4;
constexpr int32_t TRAVEL_OVERSPEED = 8;
constexpr int32_t TRAVEL_RUPTURE_VALVE = 9;
constexpr int32_t TRAVEL_FINAL_LIMIT = 12;
constexpr int32_t TRAVEL_LEAVE_DOWN = 2;
// Values of autoTravelMode, which picks the test cycle in chooseTestFloor; 0 means that no test
// mode is chosen.
constexpr int32_t AUTO_STOP_UP = 1;
constexpr int32_t AUTO_STOP_DOWN = 2;
constexpr int32_t AUTO_RANDOM = 3;
constexpr int32_t AUTO_STOP_LAST = 5;  // the stop-up and stop-down cycles run over floors 1..5

// A new order: its target, reason and the travel type it sets (TRAVEL_NONE keeps the type found).
struct Order {
    // Floor 0 stands for no order, so a default Order is turned down by takeNewOrder.
    int32_t floor = 0;
    TravelReason reason = TRAVEL_REASON_NONE;
    int32_t mode = TRAVEL_NONE;
    bool holdDoors = false;  // doorMoveAccept := 2
};

// Picks the floor below the car's present position from carZone. Over floor 3 the target is 3;
// under floor 3 it is 2. Under floor 1 it becomes 0, which is no floor and so gives no order.
Order lowerToLevel() {
    switch (carZone) {
    case CAR_ZONE_OVER:
    case CAR_ZONE_INOVER:
        return {carFloor, TRAVEL_REASON_SERVICE, TRAVEL_DOWN};
    case CAR_ZONE_UNDER:
    case CAR_ZONE_INUNDER:
        return {carFloor - 1, TRAVEL_REASON_SERVICE, TRAVEL_DOWN};
    default:
        // In the remaining zones the target is the car's own floor, and without a mode the travel
        // type already set stays in force.
        return {carFloor, TRAVEL_REASON_SERVICE};
    }
}

// The order of a command when none runs; a code without a target gives none.
Order newOrder(int32_t code) {
    // The low codes are the floor number itself and run as service travels; this test has to come
    // before the floor commands, whose floor is the code less 10.
    if (code >= 1 && code <= TRAVEL_COMMAND_SERVICE_LAST) return {code, TRAVEL_REASON_SERVICE};
    if (code >= TRAVEL_COMMAND_FLOOR_FIRST && code < TRAVEL_COMMAND_UP)
        return {code - 10, TRAVEL_REASON_COMMAND, TRAVEL_NONE, true};
    switch (code) {
    case TRAVEL_COMMAND_UP:
        return {topFloor, TRAVEL_REASON_COMMAND};
    case TRAVEL_COMMAND_DOWN:
        return {1, TRAVEL_REASON_COMMAND};
    case COMMAND_LEARN_UP:
        return {topFloor, TRAVEL_REASON_SERVICE, TRAVEL_LEARN_UP, true};
    case COMMAND_LEARN_START:
        return {1, TRAVEL_REASON_SERVICE, TRAVEL_LEARN_START, true};
    case COMMAND_OVERSPEED:
        return {1, TRAVEL_REASON_SERVICE, TRAVEL_OVERSPEED};
    case TRAVEL_COMMAND_LOWER_TO_LEVEL:
        return lowerToLevel();
    // The target depends on where the car stands: from floor 1 it goes up to 2, and from floor 2
    // or higher it goes down to 1. Each direction has its own travel type.
    case COMMAND_LEAVE_FLOOR:
        return carFloor < 2 ? Order{2, TRAVEL_REASON_SERVICE, TRAVEL_FINAL_LIMIT}
                            : Order{1, TRAVEL_REASON_SERVICE, TRAVEL_LEAVE_DOWN};
    case COMMAND_FINAL_LIMIT:
        return {TARGET_FINAL_LIMIT, TRAVEL_REASON_SERVICE, TRAVEL_FINAL_LIMIT};
    case COMMAND_RUPTURE_VALVE:
        return {1, TRAVEL_REASON_SERVICE, TRAVEL_RUPTURE_VALVE};
    default:
        return {};
    }
}

// The order is taken only with a floor of the shaft (or the final-limit test's travel beyond the top); both
// parts are refreshed whether it gave an order or not.
void takeNewOrder(ElevatorControl* me, int32_t code) {
    // newOrder only reads the shared car position; the changes to it and to the part are made
    // here, once the floor has passed the check.
    const Order order = newOrder(code);
    if (ectravel::isTargetFloor(order.floor) || (code == COMMAND_FINAL_LIMIT && order.floor == TARGET_FINAL_LIMIT)) {
        me->travelReason = order.reason;
        me->setFloor = static_cast<int8_t>(order.floor);
        if (order.mode != TRAVEL_NONE) me->travelMode = order.mode;
        if (order.holdDoors) me->doorMoveAccept = 2;
        // Learning upwards overwrites the shared carFloor with 1, whatever floor it held, before
        // the refresh events go out.
        if (code == COMMAND_LEARN_UP) carFloor = 1;
    } else {
        LcdMenu_trace(me->itsLcdMenu, "Travel command %d orders no floor", ELEVATORCONTROL_TRACE_DETAIL, code);
    }
    ectravel::sendSelf(me, evRefresh_create());
    controller::send(me->itsGroupControl, evRefresh_create());
}

// A floor command runs: the travel keys move its target one floor.
void changeFloorCommand(ElevatorControl* me, int32_t code) {
    // With topFloor 5 and target 3, the up key gives 4. If the target is already 5 and the car is
    // at 2, the target drops to 3, the next floor above the car. With car and target both at the
    // top nothing changes.
    if (code == TRAVEL_COMMAND_UP) {
        if (me->setFloor < topFloor) {
            me->setFloor = static_cast<int8_t>(me->setFloor + 1);
        } else if (me->setFloor == topFloor && carFloor != topFloor) {
            me->setFloor = static_cast<int8_t>(carFloor + 1);
        }
        controller::send(me->itsLcdMenu, evTravelStatusChanged_create());
    } else if (code == TRAVEL_COMMAND_DOWN) {
        // Mirror of the up key: target 3 becomes 2, and target 1 with the car at 4 becomes 3, the
        // next floor below the car.
        if (me->setFloor > 1) {
            me->setFloor = static_cast<int8_t>(me->setFloor - 1);
        } else if (me->setFloor == 1 && carFloor != 1) {
            me->setFloor = static_cast<int8_t>(carFloor - 1);
        }
        controller::send(me->itsLcdMenu, evTravelStatusChanged_create());
    }
    // Runs for other codes too. A target outside the shaft ends the command by clearing floor and
    // reason together, so the next command is handled as a new order.
    if (!ectravel::isTargetFloor(me->setFloor)) me->setFloor = 0;
    if (me->setFloor == 0) me->travelReason = TRAVEL_REASON_NONE;
}

// The running travel's reason decides what a code does: a floor command is adjusted, an idle car
// gets a new order, and under another reason target and reason stay as they are. The code is
// stored and the door times restart in each case.
void takeCommand(ElevatorControl* me, int32_t code) {
    me->travelCommand = code;
    // Kept from before the handlers run, since both can change these fields and the comparison
    // below needs the old values.
    const int8_t floorBefore = me->setFloor;
    const int32_t reasonBefore = me->travelReason;
    if (me->travelReason == TRAVEL_REASON_COMMAND) {
        changeFloorCommand(me, code);
    } else if (me->travelReason == TRAVEL_REASON_NONE) {
        takeNewOrder(me, code);
    }
    // Only a changed order makes the idle arbitration run again at once; otherwise its own timeout does.
    if (me->setFloor != floorBefore || me->travelReason != reasonBefore)
        ectravel::sendSelf(me, evTravelStarted_create());
    // The setting is scaled by 1000, so 4 gives 4000. Only a side with an automatic door gets the
    // new time and its restart event.
    const int32_t openTime = storeParam.drTmCls * 1000;
    if (DoorType_isAutomatic(storeParam.DrR)) {
        me->rightDoorOpenTime = openTime;
        ectravel::sendSelf(me, evRestartDoorOpenTime_create());
    }
    if (DoorType_isAutomatic(storeParam.DrL)) {
        me->leftDoorOpenTime = openTime;
        ectravel::sendSelf(me, evRestartDoorOpenTime_create());
    }
    LcdMenu_trace(me->itsLcdMenu, "SBDest", ELEVATORCONTROL_TRACE);
}

// Decides by the control system setting whether a car call may set the destination. It is not a
// pure test: with setting 0 it also clears a landing call's reason, so it must be called once and
// before the reason is read.
bool mayBecomeDestination(ElevatorControl* me) {
    // A service travel is never displaced by a car call, whatever the setting.
    if (me->travelReason == TRAVEL_REASON_SERVICE) return false;
    switch (storeParam.ctrlstm) {
    case 0:
        if (me->travelReason == TRAVEL_REASON_LANDING_CALL) me->travelReason = TRAVEL_REASON_NONE;
        return true;
    case 3:
        return true;
    // With these settings a car call needs a send-to travel, the priority input, priority state 1
    // or the menu's no-call-buttons state.
    case 1:
    case 2:
        return me->travelReason == TRAVEL_REASON_SEND_TO ||
               IoInterface_isInputFunction(me->itsIoInterface, INFN_PRIORITY, 1) ||
               IoInterface_getPriorityState(me->itsIoInterface) == 1 || LcdMenu_isInNoCallButtons(me->itsLcdMenu);
    default:
        return false;
    }
}

void takeCarCallAck(ElevatorControl* me, int32_t floor, int32_t side) {
    // Asked first: in the queue model a landing call's reason becomes 0 there, and the call then finds the
    // car free.
    const bool may = mayBecomeDestination(me);
    // Read after the call above so that a cleared landing call shows up. With setting 3 the
    // landing call's reason remains, so the car is not free and the call is not registered.
    const int32_t reason = me->travelReason;
    // A command or send-to travel gives way to the car call. A car-call reason counts as free only
    // while setFloor is 0, that is, before a target exists.
    const bool free = reason == TRAVEL_REASON_NONE || reason == TRAVEL_REASON_COMMAND ||
                      reason == TRAVEL_REASON_SEND_TO || (reason == TRAVEL_REASON_CAR_CALL && me->setFloor == 0);
    if (may && free) {
        // The reason is set before registerCall runs, and stays set if registerCall returns false;
        // only the call's light depends on the result.
        me->travelReason = TRAVEL_REASON_CAR_CALL;
        if (ectravel::registerCall(me, floor, side)) ectravel::lightCall(me, floor, side);
    }
    // From here on the steps run for every acknowledgement, registered or not.
    if (storeParam.drClsDst == 1) {
        ectravel::resetAutomaticDoorOpenTimes(me);
        ectravel::sendSelf(me, evCloseSwingDoorSide2_create());
        ectravel::sendSelf(me, evCloseSwingDoorSide1_create());
    }
    me->carCallAccepted = 1;
    ectravel::sendSelf(me, evDestB_create());
    LcdMenu_trace(me->itsLcdMenu, "evDestB skickat", ELEVATORCONTROL_TRACE);
}

void enterCommandIdle(ElevatorControl* me) {
    controller::enterState(me->command_subState, me->command_active, ElevatorControl_CommandIdle);
}

// ---- Automatic test travels ----

int32_t stopUpFloor() {
    // Next floor of the upward cycle. With topFloor 4 the car goes 1, 2, 3, 4 and then back to 1,
    // because 5 exceeds the top. A car outside floors 1 to 5 gives 0, no travel.
    switch (carFloor) {
    case 1:
        return 2;
    case 2:
    case 3:
    case 4:
        return topFloor < carFloor + 1 ? 1 : carFloor + 1;
    case AUTO_STOP_LAST:
        return 1;
    default:
        return 0;
    }
}

// Next floor of the downward cycle: from 3 to 2, and from 1 up to topFloor. Above floor 5 it gives
// 0.
int32_t stopDownFloor() {
    if (carFloor == 1) return topFloor;
    return carFloor >= 2 && carFloor <= AUTO_STOP_LAST ? carFloor - 1 : 0;
}

// A random floor other than the car's; with fewer than two floors there is none.
int32_t randomFloor() {
    // Guards the loop below: with one floor and the car on it the draw would repeat forever, and
    // with topFloor 0 the remainder would divide by zero.
    if (topFloor < 2) return 0;
    int32_t floor = 0;
    do {
        // With topFloor 4 the remainder is 0 to 3, so the draw is 1 to 4.
        floor = std::rand() % topFloor + 1;
    } while (floor == carFloor);
    return floor;
}

int32_t chooseTestFloor(const ElevatorControl* me) {
    switch (me->autoTravelMode) {
    case AUTO_STOP_UP:
        return stopUpFloor();
    case AUTO_STOP_DOWN:
        return stopDownFloor();
    case AUTO_RANDOM:
        return randomFloor();
    default:
        return 0;
    }
}

}  // namespace

void ElevatorControl_commandEntry(ElevatorControl* me) { enterCommandIdle(me); }

void ElevatorControl_commandExit(ElevatorControl* me) { me->command_subState = me->command_active = 0; }

// Returns 1 when the event was consumed and 0 when it was not. While a command or call is being
// finished only the null step is consumed, so a further command is not handled here until
// CommandIdle is back.
int ElevatorControl_commandDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlCommandState>(me->command_subState)) {
    // CommandIdle: a travel command or an acknowledged car call.
    case ElevatorControl_CommandIdle:
        if (id == evTravelCommand_id) {
            controller::enterState(me->command_subState, me->command_active, ElevatorControl_CommandTaken);
            takeCommand(me, controller::currentEvent<evTravelCommand>(me)->code);
            return 1;
        }
        if (id != evCarCallAck_id) return 0;
        {
            const evCarCallAck* ack = controller::currentEvent<evCarCallAck>(me);
            controller::enterState(me->command_subState, me->command_active, ElevatorControl_CarCallAcked);
            takeCarCallAck(me, ack->floor, ack->side);
        }
        return 1;
    // CommandTaken, CarCallAcked: the null step leads back to CommandIdle.
    case ElevatorControl_CommandTaken:
    case ElevatorControl_CarCallAcked:
        if (id != RiC_NULL_EVENT_ID) return 0;
        enterCommandIdle(me);
        return 1;
    }
    return 0;
}

void ElevatorControl_autoTravelEntry(ElevatorControl* me) {
    controller::enterState(me->autoTravel_subState, me->autoTravel_active, ElevatorControl_AutoTravelWait);
    // The unsigned factor makes the product unsigned; a time of 30 gives a timeout of 30000.
    controller::scheduleTimeout(me, me->autoTravelTime * 1000u, ElevatorControl_AUTO_TRAVEL_WAIT_TIMEOUT);
}

void ElevatorControl_autoTravelExit(ElevatorControl* me) {
    // The timeout is pending only in the wait state; in AutoTravelSent it has already fired, so
    // there is nothing to cancel.
    if (me->autoTravel_subState == ElevatorControl_AutoTravelWait)
        controller::cancelTimeout(me, ElevatorControl_AUTO_TRAVEL_WAIT_TIMEOUT);
    me->autoTravel_subState = me->autoTravel_active = 0;
}

int ElevatorControl_autoTravelDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlAutoTravelState>(me->autoTravel_subState)) {
    // AutoTravelWait: timeout 23 orders a test travel while a test mode is chosen.
    case ElevatorControl_AutoTravelWait: {
        // If the timeout comes while no test mode is chosen, the state stays as it is and no new
        // timeout is scheduled here; the next one comes from autoTravelEntry.
        if (!controller::isTimeout(me, id, ElevatorControl_AUTO_TRAVEL_WAIT_TIMEOUT) || me->autoTravelMode == 0)
            return 0;
        // The state changes even if no floor is found, so each entry gives at most one test
        // travel.
        controller::enterState(me->autoTravel_subState, me->autoTravel_active, ElevatorControl_AutoTravelSent);
        const int32_t floor = chooseTestFloor(me);
        // Floor 0 from the choosers falls out here, as does a floor without a button. The test
        // travel is ordered as a car button press: floor 1 gives the main button number itself,
        // floor 3 that number plus 2.
        if (floor >= 1 && floor <= ELEVATORCONTROL_BUTTON_FLOORS)
            ectravel::sendSelf(me, evCarButton_create(ELEVATORCONTROL_CALL_BUTTON_MAIN - 1 + floor, 1));
        return 1;
    }
    // AutoTravelSent: waits until Operating is left.
    case ElevatorControl_AutoTravelSent:
        return 0;
    }
    return 0;
}
