// The entry of every input change and its dispatch into the events of the controller parts.
#include <cstdint>
#include <limits>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInputInternal.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using controller::io::ChangeMeaning;

namespace {

// The dispatcher sends events only from the first to the twentieth second of the start-up region.
constexpr int8_t FIRST_DISPATCH_SECOND = 1;
constexpr int8_t LAST_DISPATCH_SECOND = 20;

// Both ids are passed in turn for each traced door-contact change, so one change calls the trace
// twice with the same point and raw value.
constexpr int8_t TRACE_INPUT = 3;
constexpr int8_t TRACE_INPUT_ID = 4;

// Sizes the handler array and bounds its lookup. A row for a higher point needs this raised first,
// or the static_assert below stops the build.
constexpr int32_t LAST_TABLE_POINT = 273;
constexpr int32_t LAST_SAFETY_POINT = IN_SAFETY_CIRCUIT_OK;
constexpr int32_t NOT_IN_CHAIN = 54;  // chain order of a point the safety chain does not know
constexpr int32_t REDRAW_ORDER = 0;   // evSafetyCircuitOpen to the menu: redraw only

constexpr uint8_t NO_FLOOR = 0;
constexpr int32_t GROUP_ELEVATORS = 3;  // elevators 1..3 form the group
constexpr int32_t GROUP_CALL_UP = 2;    // evGroupLandingCall directions
constexpr int32_t GROUP_CALL_DOWN = 3;
constexpr int32_t CALL_UP = 0;  // evLandingCall directions
constexpr int32_t CALL_DOWN = 1;

constexpr int32_t FULL_LOAD_OPEN_TIME_MS = 5000;  // per second of AutTmOpn
constexpr int32_t NORMAL_OPEN_TIME_MS = 1000;
constexpr int32_t SYNC_TRAVEL_MIN_LOAD_HOOK = 47;

constexpr uint32_t BOARD_WORD_MOTOR_TEMP_STANDING = 1;
constexpr uint32_t BOARD_WORD_MOTOR_TEMP_MOVING = 4096;
constexpr uint32_t BOARD_WORD_OIL_TEMP = 4;

using EventMaker = void* (*)();

// Indexes the table without a range check, so the caller must pass a valid node. chainOrder and
// positionCode test theirs first; the call and door handlers rely on the limits of their dispatch
// rows.
const FloorNodeEntry& floorNode(int32_t node) { return storeParam.floorNodeTable[node]; }

// Chain positions count from 1. A stored order of 0 or above IO_NODE_COUNT therefore means that
// the node has no place in the chain.
bool isChainPosition(int32_t position) { return position >= 1 && position <= IO_NODE_COUNT; }

// The order of a safety-circuit point in the chain: the fixed points are their own order, a node's shaft
// door contact and lock follow from the node's chain position.
int32_t chainOrder(int32_t point) {
    const int32_t contactNode = point - IN_SHAFT_DOOR_NODE;
    const int32_t lockNode = point - IN_SHAFT_DOOR_LOCK_NODE;
    if (contactNode >= 1 && contactNode <= IO_NODE_COUNT) {
        const int32_t position = floorNode(contactNode).flrOrdr;
        // The node number is swapped for its chain position within the same block: the contact of
        // node 3 with flrOrdr 5 gives IN_SHAFT_DOOR_NODE + 5, so orders compare by place in the
        // chain and not by wiring.
        return isChainPosition(position) ? position + IN_SHAFT_DOOR_NODE : NOT_IN_CHAIN;
    }
    if (lockNode >= 1 && lockNode <= IO_NODE_COUNT) {
        const int32_t position = floorNode(lockNode).flrOrdr;
        return isChainPosition(position) ? position + IN_SHAFT_DOOR_LOCK_NODE : NOT_IN_CHAIN;
    }
    // Reached by points that are neither a node's contact nor its lock. Inside
    // 1..LAST_SAFETY_POINT the point number is already the order.
    return point >= 1 && point <= LAST_SAFETY_POINT ? point : NOT_IN_CHAIN;
}

// floor * 10 + side of a node, 0 for no node or a node whose floor or side is out of range.
int8_t positionCode(int32_t node) {
    if (node < 1 || node > IO_NODE_COUNT) return 0;
    const FloorNodeEntry& entry = floorNode(node);
    if (!CarState_isFloorSlot(entry.flrNo) || (entry.flrSi != DOOR_SIDE_MAIN && entry.flrSi != DOOR_SIDE_SECONDARY))
        return 0;
    // Floor 3 with side 1 gives 31. The code has to fit an int8_t, which holds for floors up to 12
    // (floor 12, side 2 gives 122).
    return static_cast<int8_t>(entry.flrNo * 10 + entry.flrSi);
}

// The node at a chain position, 0 when the position lies outside the chain or names no node.
int32_t nodeAtChainPosition(int32_t position) {
    if (!isChainPosition(position)) return 0;
    // flrId is the inverse of flrOrdr: position to node. Reading the entry as unsigned turns a
    // negative one into a huge number, so the single upper comparison below rejects it as well.
    const uint32_t node = storeParam.flrId[position];
    return node <= static_cast<uint32_t>(IO_NODE_COUNT) ? static_cast<int32_t>(node) : 0;
}

// Creates a new event per call. Handlers with two recipients call it once for each, so no event
// object is sent twice.
template <class D>
void sendSignal(D* dest, int32_t point, uint8_t level) {
    controller::send(dest, evInputSignal_create(point, level));
}

// IoInterface receives the function event first, then Supervision if asked for, each with its own
// event object. Floor extra inputs pass false and stay within IoInterface.
void sendInputFunction(IoInterface* me, int32_t function, uint8_t level, uint8_t floor, int32_t side,
                       bool toSupervision) {
    controller::send(me, evInputFunction_create(function, level, floor, side));
    if (toSupervision) controller::send(me->itsSupervision, evInputFunction_create(function, level, floor, side));
}

// --- the rows of the dispatch table ---

void powerSupply(IoInterface* me, int32_t point, uint8_t level) {
    sendSignal(me->itsBattery, point, level);
    sendSignal(me->itsSupervision, point, level);
}

void signalToSupervision(IoInterface* me, int32_t point, uint8_t level) {
    sendSignal(me->itsSupervision, point, level);
}

void sendToCarControl(IoInterface* me, EventMaker make) { controller::send(me->itsElevatorControl, make()); }

// These wrappers give events of different types the one signature of EventMaker, which lets the
// door tables and handlers hold them as plain function pointers.
void* rightDoorClosed() { return evRightDoorClosed_create(); }
void* leftDoorClosed() { return evLeftDoorClosed_create(); }
void* rightDoorOpened() { return evRightDoorOpened_create(); }
void* leftDoorOpened() { return evLeftDoorOpened_create(); }

// Closing is reported whenever the main door is automatic. Opening is reported only while the
// inspection handle reads 1; at other times the loss of this contact sends nothing to
// ElevatorControl.
void mainCarDoorContact(IoInterface* me, int32_t, uint8_t level) {
    if (!DoorType_isAutomatic(storeParam.DrR)) return;
    if (level == 1) return sendToCarControl(me, rightDoorClosed);
    // The comparison is with exactly 1, because readInput can also answer IO_INPUT_BLOCKED (5) for
    // an input taken over by a slot; that counts as no inspection here.
    if (IoInterface_readInput(me, IN_INSPECTION_HANDLE) == 1) {
        controller::send(me->itsElevatorControl, evCarDoorContactChanged_create());
    }
}

// One automatic door, on either side, is enough for this contact to matter. Closing it reports
// each automatic door as closed, the left one first, so the main door can be reported closed from
// here as well as from its own contact.
void secondaryCarDoorContact(IoInterface* me, int32_t, uint8_t level) {
    if (!DoorType_isAutomatic(storeParam.DrL) && !DoorType_isAutomatic(storeParam.DrR)) return;
    if (level == 1) {
        if (DoorType_isAutomatic(storeParam.DrL)) sendToCarControl(me, leftDoorClosed);
        if (DoorType_isAutomatic(storeParam.DrR)) sendToCarControl(me, rightDoorClosed);
        return;
    }
    // An opening counts only while the main contact is still closed. With both open, this one
    // sends nothing.
    if (IoInterface_readInput(me, IN_CAR_DOOR_MAIN_CLOSED) == 1) {
        controller::send(me->itsElevatorControl, evCarDoorContactChanged_create());
    }
}

// openSwgAt names the open landing swing door nearest the start of the chain: the serial chain lets the
// controller see only that door's contact.
void landingSwingDoor(IoInterface* me, int32_t point, uint8_t level) {
    // The node needs no check of its own, since the dispatch row limits the point to the
    // shaft-door range.
    const int32_t node = point - IN_SHAFT_DOOR_NODE;
    const int32_t position = floorNode(node).flrOrdr;
    if (level == 0) {
        // A door further along the chain than the known open one is ignored. With openSwgOrder 5,
        // an opening at position 3 becomes the new value, and a later one at 7 changes nothing.
        if (position > me->openSwgOrder) return;
        me->openSwgOrder = position;
        openSwgAt = positionCode(node);
        return;
    }
    // A contact closing at position p moves the first possible open door to p + 1. With
    // openSwgOrder 5, closing at 2 is ignored (3 < 5), while closing at 5 moves the order on to 6.
    if (position + 1 < me->openSwgOrder) return;
    me->openSwgOrder = position + 1;
    // The next door in the chain takes over as the open one, but only if an open door was being
    // shown. Past the end of the chain, or at a position without a node, the code becomes 0,
    // meaning none.
    if (openSwgAt > 0) openSwgAt = positionCode(nodeAtChainPosition(position + 1));
}

void swingDoor(IoInterface* me, int32_t, uint8_t level) {
    if (level == 1)
        controller::send(me->itsElevatorControl, evSwingDoorClosed_create());
    else
        controller::send(me->itsElevatorControl, evSwingDoorOpened_create());
}

// Unlike the car door contacts, the lock looks at no door type: level 1 reports the door closed in
// any case. Supervision gets the signal at both levels.
void mainDoorLock(IoInterface* me, int32_t point, uint8_t level) {
    if (level == 1) sendToCarControl(me, rightDoorClosed);
    sendSignal(me->itsSupervision, point, level);
}

// Level 1 here stands for both car doors, so left and right are reported closed before Supervision
// sees the signal.
void secondaryDoorLock(IoInterface* me, int32_t point, uint8_t level) {
    if (level == 1) {
        sendToCarControl(me, leftDoorClosed);
        sendToCarControl(me, rightDoorClosed);
    }
    sendSignal(me->itsSupervision, point, level);
}

void carButton(IoInterface* me, int32_t point, uint8_t level) {
    controller::send(me->itsElevatorControl, evCarButton_create(point, level));
}

void doorButton(IoInterface* me, int32_t point, uint8_t level) {
    controller::send(me->itsElevatorControl, evDoorButton_create(point, level));
}

void overbridgeRelay(IoInterface* me, int32_t point, uint8_t level) {
    sendSignal(me->itsSupervision, point, level);
    sendSignal(me->itsElevatorControl, point, level);
}

// The operator inputs of one car door.
struct CarDoorInputs {
    int32_t opened;
    int32_t closed;
    int32_t reverse;
    int32_t lock;
    int32_t side;  // of evOpenDoor
    // A pointer to the parameter rather than its value: the constant tables below stay constexpr,
    // and the door type is read afresh at each input change.
    int8_t StoreParam::*doorType;
    EventMaker closedEvent;
    EventMaker openedEvent;
    DoorStatus (*doorStatus)(const ElevatorControl* ec);
};

// The main door pairs with the right-hand names (DrR, right events, status R) and the secondary
// door with the left-hand ones. Mixing the two would move the wrong door.
constexpr CarDoorInputs MAIN_DOOR = {IN_DOOR_MAIN_OPEN,       IN_DOOR_MAIN_CLOSED, IN_DOOR_MAIN_REVERSE,
                                     IN_CAR_DOOR_MAIN_LOCKED, DOOR_SIDE_MAIN,      &StoreParam::DrR,
                                     rightDoorClosed,         rightDoorOpened,     ElevatorControl_getDoorStatusR};
constexpr CarDoorInputs SECONDARY_DOOR = {IN_DOOR_SEC_OPEN,       IN_DOOR_SEC_CLOSED,  IN_DOOR_SEC_REVERSE,
                                          IN_CAR_DOOR_SEC_LOCKED, DOOR_SIDE_SECONDARY, &StoreParam::DrL,
                                          leftDoorClosed,         leftDoorOpened,      ElevatorControl_getDoorStatusL};

// Valid just for the door rows 82 to 87. It relies on the main door's points all lying at or below
// its reverse input, because any higher point is taken for the secondary door.
const CarDoorInputs& carDoorOf(int32_t point) { return point <= MAIN_DOOR.reverse ? MAIN_DOOR : SECONDARY_DOOR; }

void carDoorOpened(IoInterface* me, int32_t point, uint8_t level) {
    if (level == 1) sendToCarControl(me, carDoorOf(point).openedEvent);
}

// The closed limit of a car door that follows its swing door.
void carDoorClosed(IoInterface* me, int32_t point, uint8_t level) {
    const CarDoorInputs& door = carDoorOf(point);
    // For other door types the limit switch is ignored here, both when it closes and when it
    // opens.
    if (!DoorType_carDoorFollowsSwingDoor(storeParam.*door.doorType)) return;
    if (level == 1) return sendToCarControl(me, door.closedEvent);
    // Leaving the closed limit is answered with an open order on the same side, marked as found
    // open so that it can be told from a reversal.
    controller::send(me->itsElevatorControl, evOpenDoor_create(door.side, OPEN_REASON_FOUND_OPEN));
}

// A reversal (photocell or edge) of a car door.
void carDoorReverse(IoInterface* me, int32_t point, uint8_t level) {
    if (level != 1) return;
    const CarDoorInputs& door = carDoorOf(point);
    const int8_t type = storeParam.*door.doorType;
    // A swing door with a car door whose lock reads exactly 0 first stops the travel, then gets
    // the open order. A lock input that reads IO_INPUT_BLOCKED does not stop it.
    if (DoorType_isSwingWithCarDoor(type) && IoInterface_readInput(me, door.lock) == 0) {
        controller::send(me->itsSupervision, evStopTravel_create());
    }
    controller::send(me->itsElevatorControl, evOpenDoor_create(door.side, OPEN_REASON_REVERSAL));
    // A door that already stands open has its open time restarted in addition to the open order.
    // The null test is needed because doorStatus is called directly on the object.
    if (me->itsElevatorControl && door.doorStatus(me->itsElevatorControl) == DOOR_STATUS_OPEN) {
        controller::send(me->itsElevatorControl, evRestartDoorOpenTime_create());
    }
}

void alarmButton(IoInterface* me, int32_t, uint8_t level) {
    controller::send(me->itsElevatorControl, evAlarmButton_create(level));
}

void cabinExtraInput(IoInterface* me, int32_t point, uint8_t level) {
    const auto function = static_cast<int32_t>(storeParam.EXINCab[point - IN_CAB_EXTRA_BASE]);
    sendInputFunction(me, function, level, NO_FLOOR, DOOR_SIDE_NONE, true);
}

void landingCall(IoInterface* me, int32_t point, uint8_t level) {
    // Node numbers start at 1 above each base, so a point equal to IN_CALL_DOWN_NODE is still an
    // up call: the last one before the down calls begin.
    const bool up = point <= IN_CALL_DOWN_NODE;
    const FloorNodeEntry& entry = floorNode(point - (up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE));
    controller::send(me->itsGroupControl, evLandingCall_create(static_cast<uint8_t>(entry.flrNo), entry.flrSi,
                                                               up ? CALL_UP : CALL_DOWN, level));
}

void floorExtraInput(IoInterface* me, int32_t point, uint8_t level) {
    const int32_t j = point - IN_FLOOR_EXTRA_BASE;
    // The extra input's number is not a node number. The node is looked up first, and the event
    // then carries that node's floor and side.
    const FloorNodeEntry& entry = floorNode(IoPoints_nodeOfFloorExtra(j));
    sendInputFunction(me, storeParam.EXINFlr[j], level, static_cast<uint8_t>(entry.flrNo), entry.flrSi, false);
}

// The terminals lie in two separate ranges (238 to 239 and 248 to 250), so the input number is
// searched for instead of computed. The terminal list counts from 0 and EXINCtrl from 1, hence n -
// 1 in one and n in the other.
void controlExtraInput(IoInterface* me, int32_t point, uint8_t level) {
    for (int n = 1; n <= IO_CTRL_EXTRA_INPUTS; ++n) {
        if (IO_CTRL_EXTRA_INPUT_TERMINALS[n - 1] != point) continue;
        sendInputFunction(me, static_cast<int32_t>(storeParam.EXINCtrl[n]), level, NO_FLOOR, DOOR_SIDE_NONE, true);
    }
}

void mainsPower(IoInterface* me, int32_t, uint8_t level) {
    // Only the loss of mains is passed on to the battery; its return sends nothing from here.
    if (level == 0) controller::send(me->itsBattery, evBatteryOff_create());
}

// seconds x factor in ms, kept within the range of a door open time.
int32_t openTimeMs(int32_t seconds, int32_t factor) {
    // The product is formed in 64 bits so that it cannot overflow before the limits apply. 3 s x
    // 5000 gives 15000 ms; 500000 s x 5000 would be 2500000000 and is cut to 2147483647. A
    // negative time becomes 0.
    const int64_t ms = static_cast<int64_t>(seconds) * factor;
    if (ms > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (ms < 0) return 0;
    return static_cast<int32_t>(ms);
}

void fullLoad(IoInterface* me, int32_t, uint8_t level) { controller::io::applyFullLoad(me, level); }

void minLoad(IoInterface* me, int32_t point, uint8_t level) {
    // ElevatorControl may claim the change for its sync travel. A non-zero answer ends the
    // handling, and neither GroupControl nor Supervision hears of it.
    if (me->itsElevatorControl &&
        ElevatorControl_checkSyncTravel(me->itsElevatorControl, SYNC_TRAVEL_MIN_LOAD_HOOK, point) != 0) {
        return;
    }
    // Tests no level: with acd 0, both the appearance and the disappearance of the minimum load
    // send the disable event.
    if (storeParam.acd == 0) controller::send(me->itsGroupControl, evElevatorDisable_create());
    sendSignal(me->itsSupervision, point, level);
}

// The keys of the operating panel.
struct KeyRow {
    int32_t point;
    EventMaker pressed;
    // False for a key that acts on the press alone; its release then sends nothing to the menu.
    bool reportsRelease;
};

constexpr KeyRow KEYS[] = {
    {IN_KEY_DOWN, [] { return static_cast<void*>(evKeyDown_create()); }, true},
    {IN_KEY_ESC, [] { return static_cast<void*>(evKeyEsc_create()); }, true},
    {IN_KEY_MANUAL_UP, [] { return static_cast<void*>(evKeyTravelUp_create()); }, true},
    {IN_KEY_MANUAL_DOWN, [] { return static_cast<void*>(evKeyTravelDown_create()); }, true},
    {IN_KEY_TOGGLE, [] { return static_cast<void*>(evKeyCallLock_create()); }, false},
    {IN_KEY_OK, [] { return static_cast<void*>(evKeyOk_create()); }, true},
    {IN_KEY_UP, [] { return static_cast<void*>(evKeyUp_create()); }, true},
};

void panelKey(IoInterface* me, int32_t point, uint8_t level) {
    if (!me->itsLcdMenu) return;
    for (const KeyRow& key : KEYS) {
        if (key.point != point) continue;
        if (level == 1) {
            // The key's own event goes ahead of the general pressed event. The release event names
            // no key, so the menu cannot tell from it which one was let go.
            controller::send(me->itsLcdMenu, key.pressed());
            controller::send(me->itsLcdMenu, evKeyPressed_create());
        } else if (key.reportsRelease) {
            controller::send(me->itsLcdMenu, evKeyReleased_create());
        }
    }
}

// NOTE: rows are sorted and disjoint; a point without a row sends nothing.
struct DispatchRow {
    int32_t first;
    int32_t last;
    void (*handle)(IoInterface* me, int32_t point, uint8_t level);
};

// A new row must be inserted in point order. Points in the gaps, such as 14 or 88, get a null
// handler and are not dispatched.
constexpr DispatchRow DISPATCH_TABLE[] = {
    {1, 1, powerSupply},
    {2, 3, signalToSupervision},
    {10, 13, signalToSupervision},
    {15, 15, signalToSupervision},
    {16, 16, mainCarDoorContact},
    {17, 17, secondaryCarDoorContact},
    {IN_SHAFT_DOOR_FIRST, IN_SHAFT_DOOR_LAST, landingSwingDoor},
    {34, 34, swingDoor},
    {35, 35, mainDoorLock},
    {36, 36, secondaryDoorLock},
    {53, 53, signalToSupervision},
    {56, 71, carButton},
    {72, 75, doorButton},
    {81, 81, overbridgeRelay},
    {82, 82, carDoorOpened},
    {83, 83, carDoorClosed},
    {84, 84, carDoorReverse},
    {85, 85, carDoorOpened},
    {86, 86, carDoorClosed},
    {87, 87, carDoorReverse},
    {89, 89, alarmButton},
    {90, 97, cabinExtraInput},
    {98, 105, signalToSupervision},
    {117, 148, landingCall},
    {149, 180, floorExtraInput},
    {231, 233, signalToSupervision},
    {238, 239, controlExtraInput},
    {241, 241, mainsPower},
    {242, 242, fullLoad},
    {243, 243, signalToSupervision},
    {244, 244, minLoad},
    {245, 247, signalToSupervision},
    {248, 250, controlExtraInput},
    {252, 256, panelKey},
    {258, 259, panelKey},
    {263, 263, signalToSupervision},
    {270, 270, signalToSupervision},
    {272, 273, signalToSupervision},
};

// Starting from 0 means that point 0 can have no row. The final comparison keeps pointHandlers
// from writing beyond its array.
constexpr bool isSortedAndDisjoint() {
    int32_t previous = 0;
    for (const DispatchRow& row : DISPATCH_TABLE) {
        if (row.first <= previous || row.last < row.first) return false;
        previous = row.last;
    }
    return previous <= LAST_TABLE_POINT;
}
// Overlapping rows would otherwise let the later one silently replace the earlier one's handler
// when the array is filled.
static_assert(isSortedAndDisjoint());

using Handler = void (*)(IoInterface* me, int32_t point, uint8_t level);

// The handler of every point 0..LAST_TABLE_POINT by the rows, null for a point without a row.
struct PointHandlers {
    Handler of[LAST_TABLE_POINT + 1] = {};
};

constexpr PointHandlers pointHandlers() {
    PointHandlers handlers;
    for (const DispatchRow& row : DISPATCH_TABLE) {
        for (int32_t point = row.first; point <= row.last; ++point) handlers.of[point] = row.handle;
    }
    return handlers;
}

// Built at compile time, so dispatching costs one array access instead of a search through the
// rows. readPoints also derives from it which points have a handler.
constexpr PointHandlers POINT_HANDLERS = pointHandlers();

void dispatchTable(IoInterface* me, int32_t point, uint8_t level) {
    if (point < 0 || point > LAST_TABLE_POINT) return;
    if (const Handler handle = POINT_HANDLERS.of[point]) handle(me, point, level);
}

void reportSafetyCircuit(IoInterface* me, int32_t point, uint8_t level) {
    if ((point < 1 || point > LAST_SAFETY_POINT) && point != IN_RECALL_SAFETY_CIRCUIT) return;
    // Supervision hears of an opening only, with the point turned into its chain order. The menu
    // is told at both levels, since a closing contact changes its display too.
    if (level == 0 && point <= LAST_SAFETY_POINT) {
        controller::send(me->itsSupervision, evSafetyCircuitOpen_create(chainOrder(point)));
    }
    controller::send(me->itsLcdMenu, evSafetyCircuitOpen_create(REDRAW_ORDER));
}

// The drive board's words of the temperature inputs reach Supervision whatever their level.
void reportBoardWords(IoInterface* me, int32_t point) {
    // The mapping takes three words; the temperature inputs set bits in the first one and leave
    // the others 0.
    uint32_t words[3] = {0, 0, 0};
    // The same input reports a different bit depending on whether the car is standing or moving at
    // the moment of the change.
    if (point == IN_MOTOR_TEMP) {
        words[0] =
            carDirection == CAR_DIRECTION_STANDING ? BOARD_WORD_MOTOR_TEMP_STANDING : BOARD_WORD_MOTOR_TEMP_MOVING;
    } else if (point == IN_TEMP_OIL) {
        words[0] = BOARD_WORD_OIL_TEMP;
    } else {
        return;
    }
    if (me->itsSupervision) Supervision_mapBoardErrorBits(me->itsSupervision, words);
}

// One comparison covers both directions, because the up calls run right up to the base of the down
// calls.
bool isLandingCall(int32_t point) { return point > IN_CALL_UP_NODE && point <= IN_CALL_DOWN_NODE + IO_NODE_COUNT; }
bool isFloorExtraInput(int32_t point) {
    return point > IN_FLOOR_EXTRA_BASE && point <= IN_FLOOR_EXTRA_BASE + IO_FLOOR_EXTRA_COUNT;
}

// Passes the value on as it was received. The level conversion of IoInterface_inputChanged is not
// applied on this path.
void sendGroupLandingCall(IoInterface* me, int32_t point, int32_t value) {
    const bool up = point <= IN_CALL_DOWN_NODE;
    const FloorNodeEntry& entry = floorNode(point - (up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE));
    controller::send(me->itsGroupControl, evGroupLandingCall_create(static_cast<uint8_t>(entry.flrNo), entry.flrSi,
                                                                    up ? GROUP_CALL_UP : GROUP_CALL_DOWN, value));
}

}  // namespace

void controller::io::applyFullLoad(IoInterface* me, int32_t level) {
    controller::send(me->itsElevatorControl, evPosSetFloorChanged_create());
    // With AutTmOpn 4 the doors stay open for 20000 ms under full load and 4000 ms otherwise. Any
    // level other than 1 restores the normal time.
    const int32_t ms = openTimeMs(storeParam.AutTmOpn, level == 1 ? FULL_LOAD_OPEN_TIME_MS : NORMAL_OPEN_TIME_MS);
    if (me->itsElevatorControl) {
        ElevatorControl_setRightDoorOpenTime(me->itsElevatorControl, ms);
        ElevatorControl_setLeftDoorOpenTime(me->itsElevatorControl, ms);
    }
    IoInterface_setOutputFunction(me, OUTFN_FULLOAD_IND, level == 1 ? 1 : 0);
}

uint32_t IoInterface_guiInput(IoInterface* me, uint8_t sourceElevator, int32_t point, int32_t value) {
    if (!me || !RiCReactive_isStarted(&me->ric_reactive)) return 0;
    const int32_t own = storeParam.elevid;
    // The host's own panels are this elevator whatever its identity: after an identity change in the menu
    // their changes still come under the host's number and count as the identity's until the restart.
    const bool fromHost = me->hostElevator != 0 && sourceElevator == me->hostElevator;
    const int32_t source = fromHost ? own : sourceElevator;
    // The elevator that owns the group's buttons handles its own changes directly, landing calls
    // included; the group rules below then concern the remaining cases.
    if (source == own && storeParam.locCB == own) return IoInterface_inputChanged(me, point, value);
    // An elevator outside the group of three serves its own landing calls only, and only it.
    const bool inGroup = own >= 1 && own <= GROUP_ELEVATORS;
    // Elevator 4, for example, takes landing calls from itself and drops those of any other
    // source, whatever locCB says.
    if (!inGroup && isLandingCall(point)) return source == own ? IoInterface_inputChanged(me, point, value) : 0;
    if (isLandingCall(point) && source > GROUP_ELEVATORS) return 0;
    // A landing call of an elevator that does not own the group's buttons goes to group control.
    if (storeParam.locCB != source && isLandingCall(point)) {
        sendGroupLandingCall(me, point, value);
        return 0;
    }
    // No landing call gets here from this elevator: it was either handled directly or passed to
    // group control above.
    if (source == own) return IoInterface_inputChanged(me, point, value);
    // With grpEXIN1 set to 1, another elevator's floor extra inputs act as if they were this
    // one's. Its other inputs are ignored.
    if (storeParam.grpEXIN1 == 1 && isFloorExtraInput(point)) return IoInterface_inputChanged(me, point, value);
    return 0;
}

namespace {

// The points whose change IoInterface_inputChanged reads whatever the slots: the safety reports (and the traced
// door contacts among them), the 220 V relay, the board words and the dispatch rows.
struct ReadPoints {
    bool of[IO_LAST_POINT + 1] = {};
};

constexpr ReadPoints readPoints() {
    ReadPoints read;
    for (int32_t point = 0; point <= IO_LAST_POINT; ++point) {
        // Mirrors the fixed point tests of IoInterface_inputChanged. A new test there needs its
        // point added here, or IoInterface_areRewritesInert would call a change inert that has an
        // effect. Numbers that are no point count as read, which gives the cautious answer.
        read.of[point] = !IoPoints_isPoint(point) || point <= LAST_SAFETY_POINT || point == IN_RECALL_SAFETY_CIRCUIT ||
                         point == IN_RELAY_220V || point == IN_MOTOR_TEMP || point == IN_TEMP_OIL ||
                         (point <= LAST_TABLE_POINT && POINT_HANDLERS.of[point] != nullptr);
    }
    return read;
}

constexpr ReadPoints READ_POINTS = readPoints();

}  // namespace

bool IoInterface_areRewritesInert(int32_t first, int32_t last) {
    for (int32_t point = first; point <= last; ++point) {
        if (point < 0 || point > IO_LAST_POINT || READ_POINTS.of[point]) return false;
    }
    // The slot assignments are parameters and can change at run time, so they are asked for here
    // and cannot be part of the constant table.
    return controller::io::arePlainTerminals(first, last);
}

uint32_t IoInterface_inputChanged(IoInterface* me, int32_t point, int32_t rawValue) {
    // Traced with the raw value and ahead of the start-up test, so these contacts show up in the
    // trace even when nothing is dispatched.
    if (point == IN_CAR_DOOR_SEC_CLOSED || point == IN_CAR_DOOR_MAIN_LOCKED || point == IN_CAR_DOOR_SEC_LOCKED) {
        LcdMenu_trace(me->itsLcdMenu, "Id=%d=%d", TRACE_INPUT, static_cast<int>(point), static_cast<int>(rawValue));
        LcdMenu_trace(me->itsLcdMenu, "Id=%d=%d", TRACE_INPUT_ID, static_cast<int>(point), static_cast<int>(rawValue));
    }
    // Computed for each change, including those outside the dispatch window, where no event uses
    // the result.
    const auto level = static_cast<uint8_t>(controller::io::changeLevel(point, rawValue) & 0xFF);

    if (me->startupSeconds >= FIRST_DISPATCH_SECOND && me->startupSeconds <= LAST_DISPATCH_SECOND) {
        // Works on the terminal as wired, before any slot mapping: a safety point is reported even
        // if its terminal turns out to carry a function or to be taken over.
        reportSafetyCircuit(me, point, level);
        if (point == IN_RELAY_220V && level == 1) IoInterface_lowTopPitHook(me, IO_HOOK_RESET_INPUT, 0);

        const controller::io::TerminalChange change = controller::io::mapTerminalChange(me, point);
        switch (change.meaning) {
        // A function terminal ends here. It reaches neither the dispatch table nor the board
        // words.
        case ChangeMeaning::Function:
            sendInputFunction(me, static_cast<int32_t>(storeParam3.ExInp[change.slot]), level, NO_FLOOR, DOOR_SIDE_NONE,
                              true);
            return 0;
        case ChangeMeaning::TakenOver:
            // The point's own terminal belongs to a slot now: its change means nothing.
            return 0;
        case ChangeMeaning::StandardPoint:
            // From here on the change counts as one of the standard point, both for the dispatch
            // table and for the board words at the end.
            point = change.point;
            break;
        case ChangeMeaning::OwnPoint:
            break;
        }
        // ElevatorControl gets this contact's plain signal at both levels, ahead of the door
        // events that the dispatch row may add.
        if (point == IN_CAR_DOOR_SEC_CLOSED) sendSignal(me->itsElevatorControl, point, level);
        dispatchTable(me, point, level);
    }
    // Also runs outside the dispatch window, where the point is still the unmapped one.
    reportBoardWords(me, point);
    return 0;
}
