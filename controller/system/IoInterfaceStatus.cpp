// IoInterface's status queries: the special operating mode, blocking input errors, the fire nodes, the
// landing-call block and the full-load latch.
#include "controller/system/IoInterfaceStatus.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInputInternal.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

using io_status::isActive;
using io_status::isInactive;

namespace {

constexpr uint8_t BATTERY_TRAVEL_EVACUATION = 2;
constexpr int8_t FLOOR_ONE = 1;
constexpr int8_t PRIORITY_ON_THE_WAY = 11;  // priorityState from here on: floor + 10, on the way there
// Stands in for a floor number while INFN_FIRE_BLOCK is active. fireRecallTarget sets it early, so
// a running recall or a fire input at level 1 still replaces it with a real floor.
constexpr uint32_t FIRE_BLOCK_TARGET = 200;

// The error numbers that stand for the special operating modes.
constexpr uint32_t MODE_FULL_LOAD = 71;
constexpr uint32_t MODE_OPEN_SWING_EMSTOP = 107;
constexpr uint32_t MODE_FIRE_RECALL = 128;
constexpr uint32_t MODE_OVERLOAD_EXT = 135;
constexpr uint32_t MODE_FULL_LOAD_EXT = 136;
constexpr uint32_t MODE_MIN_LOAD_EXT = 137;
constexpr uint32_t MODE_FIREMAN = 139;
constexpr uint32_t MODE_FIRE_NODES_OFFLINE = 158;
constexpr uint32_t MODE_EMERGENCY_POWER = 174;
constexpr uint32_t MODE_PRIORITY = 175;
constexpr uint32_t MODE_DISABLED = 176;
constexpr uint32_t MODE_PARK_OPEN_DOOR = 177;

constexpr int8_t LOW_CONTACT_FLOORS = 8;
constexpr int32_t PHASE_FAIL_SCAN_VALUE = 6;

// NOTE: checked in this order on every floor; the first contact at level 0 wins.
struct LowContactCheck {
    // The same contact function is listed once for each door side, because the floor query needs
    // the side as well as the function.
    int32_t side;
    int32_t function;
    ErrorNumber base;  // error = base + floor; 0: the fixed low-pit error
};
// The door contacts come before the plain ones, and within each group the main side comes before
// the secondary side. If both sides of floor 3 have INFN_LOWTOP_DOOR at level 0, the result is
// ERR_V10 + 3, not ERR_V20 + 3.
constexpr LowContactCheck LOW_CONTACT_CHECKS[] = {
    {DOOR_SIDE_MAIN, INFN_LOWTOP_DOOR, ERR_V10},      {DOOR_SIDE_MAIN, INFN_LOWPIT_DOOR, 0},
    {DOOR_SIDE_SECONDARY, INFN_LOWTOP_DOOR, ERR_V20}, {DOOR_SIDE_SECONDARY, INFN_LOWPIT_DOOR, 0},
    {DOOR_SIDE_MAIN, INFN_LOWTOP, ERR_V10},           {DOOR_SIDE_MAIN, INFN_LOWPIT, 0},
    {DOOR_SIDE_SECONDARY, INFN_LOWTOP, ERR_V20},      {DOOR_SIDE_SECONDARY, INFN_LOWPIT, 0},
};
// Built from the check table at compile time, so the quick test in IoInterface_checkInputErrors
// covers exactly the functions that its floor loop looks for. A check added to the table is picked
// up here without further change.
constexpr auto LOW_CONTACT_FUNCTIONS = [] {
    std::array<int32_t, std::size(LOW_CONTACT_CHECKS)> functions{};
    for (std::size_t i = 0; i < functions.size(); ++i) functions[i] = LOW_CONTACT_CHECKS[i].function;
    return functions;
}();

// The input functions of fire recall and fireman service.
constexpr int32_t FIRE_FUNCTIONS[] = {
    INFN_FIRE_RECALL_1, INFN_FIRE_RECALL_2, INFN_FIRE_RECALL_3, INFN_BR1_FIRE,
    INFN_BR1_FIRE_2,    INFN_FIREMAN_V1,    INFN_FIREMAN_V2,    INFN_FIREMAN_V3,
};

// The answers of the operating-mode query.
struct OperatingMode {
    // All zero is the answer for normal service. evaluateOperatingMode returns it unchanged while
    // the drive is not in normal operation.
    uint32_t mode = 0;
    uint32_t hold = 0;
    uint32_t active = 0;
    uint32_t door = 0;
    uint32_t target = 0;
};

bool isDriveNormal(IoInterface* me) {
    return ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
           ControlFunction_isDriveReady(me->itsControlFunction);
}

bool isCarDoorOpen(const IoInterface* me) {
    return ElevatorControl_isInDoorOpenRight(me->itsElevatorControl) ||
           ElevatorControl_isInDoorOpenLeft(me->itsElevatorControl);
}

// The door sides of the car's floor; no door for a floor outside the table.
uint8_t carFloorDoorSides() {
    // The slot test comes first because carFloor is used as an array index.
    return CarState_isFloorSlot(carFloor) ? floorDoorSides[carFloor] : static_cast<uint8_t>(DOOR_SIDE_NONE);
}

// Runs while the priority input is active or a priority call is in progress. It only ever sets
// hold, so a hold from an earlier step survives the early return.
void applyPriority(IoInterface* me, uint32_t query, OperatingMode& m) {
    m.mode = MODE_PRIORITY;
    // The input alone takes the elevator out of service. Once priorityState is above 0, this step
    // no longer sets active.
    if (me->priorityState == 0) m.active = 1;
    const bool returnDisabled = ElevatorControl_isInReturnDisable(me->itsElevatorControl);
    // No door is held here while the car has a floor to go to, while the return is disabled away
    // from floor 1, or while the car is on its way. A priorityState of 13, for example, means on
    // the way to floor 3.
    if (ElevatorControl_getSetFloor(me->itsElevatorControl) != 0 || (returnDisabled && carFloor != FLOOR_ONE) ||
        me->priorityState >= PRIORITY_ON_THE_WAY) {
        return;
    }
    // The door of the priority call's side is held; an unknown side holds both.
    if (me->prioritySide == DOOR_SIDE_MAIN) {
        if (query == IO_QUERY_HOLD_MAIN) m.hold = 1;
    } else if (me->prioritySide == DOOR_SIDE_SECONDARY) {
        if (query == IO_QUERY_HOLD_SECOND) m.hold = 1;
    } else {
        m.hold = 1;
    }
}

// Later assignments overwrite earlier ones, so the order below is the ranking. With a set floor of
// 4 and the fire block active the target is first 4, then 200; if INFN_FIRE_RECALL_2 is also
// active, it ends as FrSrvcFlr2.
uint32_t fireRecallTarget(IoInterface* me) {
    const int8_t setFloor = ElevatorControl_getSetFloor(me->itsElevatorControl);
    // Without a set floor the target is the car's own floor, so applyFireRecall treats the car as
    // already arrived.
    uint32_t target = static_cast<uint32_t>(setFloor > 0 ? setFloor : carFloor);
    if (isActive(me, INFN_FIRE_BLOCK)) target = FIRE_BLOCK_TARGET;
    if (me->fireRecallState == FIRE_RECALL_RUNNING) target = static_cast<uint32_t>(storeParam.FrSrvcFlr);
    if (isActive(me, INFN_BR1_FIRE)) {
        target = static_cast<uint32_t>(storeParam.FrSrvcFlr);
    } else if (isActive(me, INFN_BR1_FIRE_2)) {
        target = static_cast<uint32_t>(storeParam.FrSrvcFlr2);
    }
    // The recall that is active (at level 1, as it started the recall) chooses its floor.
    if (isActive(me, INFN_FIRE_RECALL_1)) {
        target = static_cast<uint32_t>(storeParam.FrSrvcFlr);
    } else if (isActive(me, INFN_FIRE_RECALL_2)) {
        target = static_cast<uint32_t>(storeParam.FrSrvcFlr2);
    } else if (isActive(me, INFN_FIRE_RECALL_3)) {
        target = static_cast<uint32_t>(storeParam.FrSrvcFlr3);
    }
    return target;
}

void applyFireRecall(IoInterface* me, uint32_t query, OperatingMode& m) {
    m.mode = MODE_FIRE_RECALL;
    m.active = 1;
    // Fire recall drops every hold that the earlier steps asked for, overload included, so the
    // doors are no longer kept open by them.
    m.hold = 0;
    m.target = fireRecallTarget(me);
    // FIRE_RECALL_DOOR_OPENED keeps the door answer alive even when the target no longer equals
    // the car's floor.
    if (m.target == static_cast<uint32_t>(carFloor) || me->fireRecallState == FIRE_RECALL_DOOR_OPENED) {
        const uint8_t sides = carFloorDoorSides();
        // On a floor with a single door side either keep-open parameter is enough, and both door
        // queries get the same answer.
        if (sides == DOOR_SIDE_SECONDARY || sides == DOOR_SIDE_MAIN) {
            if (storeParam.kpRDrOpFi == 1 || storeParam.kpLDrOpFi == 1) m.door = 1;
        } else {
            // Otherwise each query follows its own parameter: kpRDrOpFi for the main side,
            // kpLDrOpFi for the second side.
            if (query == IO_QUERY_DOOR_MAIN && storeParam.kpRDrOpFi == 1) m.door = 1;
            if (query == IO_QUERY_DOOR_SECOND && storeParam.kpLDrOpFi == 1) m.door = 1;
        }
    }
    // With a recall floor of 0 the door answer does not depend on where the car is.
    if (storeParam.FrSrvcFlr == 0 && storeParam.kpRDrOpFi == 1) m.door = 1;
}

// The answers to `query`. What decides the mode alone is looked at only when the mode is asked: those are
// reads without effect, and every other answer comes out the same without them.
OperatingMode evaluateOperatingMode(IoInterface* me, uint32_t query) {
    const controller::io::InputFunctionScan scan;
    // The steps below run from the weakest mode to the strongest, since each one overwrites mode;
    // fireman service comes last and wins. Hold accumulates instead, except that unreleased
    // emergency power and fire recall clear it. Moving a step changes which mode is reported and
    // which holds survive.
    OperatingMode m;
    if (!isDriveNormal(me)) return m;
    const bool modeAsked = query == IO_QUERY_MODE;

    // Needs both the live input and the latch. IoInterface_updateFullLoad leaves the latch alone
    // during travel, so an input that first appears while the car moves does not report full load.
    if (modeAsked && IoInterface_readInput(me, IN_FULL_LOAD) == 1 && fullLoad == 1) m.mode = MODE_FULL_LOAD;
    // Not limited to the mode query, because it decides hold and also switches an output off.
    if (Supervision_getBatteryTravelMode(me->itsSupervision) == BATTERY_TRAVEL_EVACUATION && carFloor == FLOOR_ONE &&
        CarState_isDoorZone(carZone)) {
        m.hold = 1;
        if (isCarDoorOpen(me)) IoInterface_setOutputFunction(me, OUTFN_BATTRAV_IND, 0);
    }
    // Most installations assign few of the mode functions: the questions of the others are spared.
    const AssignedInputFunctions assigned = IoInterface_assignedInputFunctions(me);
    // A function that mayBeAssigned rules out counts neither as active nor as inactive, so a
    // missing input cannot trigger the level 0 test below.
    const auto active = [me, &assigned](int32_t function) {
        return assigned.mayBeAssigned(function) && io_status::isActive(me, function);
    };
    const auto inactive = [me, &assigned](int32_t function) {
        return assigned.mayBeAssigned(function) && io_status::isInactive(me, function);
    };
    // This function acts at level 0. The hold applies at once, but the mode is reported only when
    // a car door is open.
    if (inactive(INFN_OPENSWG_PLUS_EMST)) {
        m.hold = 1;
        if (isCarDoorOpen(me)) m.mode = MODE_OPEN_SWING_EMSTOP;
    }
    if (active(INFN_PRIORITY) || me->priorityState > 0) applyPriority(me, query, m);
    if (active(INFN_PARK_OP_DOOR)) {
        m.mode = MODE_PARK_OPEN_DOOR;
        m.active = 1;
        // While the return is disabled, the door is held only at floor 1.
        if (!(ElevatorControl_isInReturnDisable(me->itsElevatorControl) && carFloor != FLOOR_ONE)) m.hold = 1;
    }
    if (active(INFN_DISABLE_OPDO)) {
        m.mode = MODE_DISABLED;
        m.active = 1;
        // An EvFlr of 0 matches every floor. With EvFlr 3 the door is held at floor 3 if acd is
        // set, and at floor 1 if acd is 0.
        const bool atEvacuationFloor = storeParam.EvFlr == 0 || storeParam.EvFlr == carFloor;
        if ((storeParam.acd == 0 && carFloor == FLOOR_ONE) || (storeParam.acd != 0 && atEvacuationFloor)) m.hold = 1;
    }
    if (active(INFN_DISABLE_LIFT)) {
        m.mode = MODE_DISABLED;
        m.active = 1;
    }
    if (active(INFN_EMRGPOW_DSBL)) {
        m.mode = MODE_EMERGENCY_POWER;
        // The release input leaves only the mode number: active and hold then stay as the earlier
        // steps set them.
        if (!active(INFN_EMRGPOW_REL)) {
            m.active = 1;
            // Holds from earlier steps end here; the door stays open only at the evacuation floor
            // and only if kpDrOpEv is 1.
            m.hold = 0;
            if ((carFloor == storeParam.EvFlr || storeParam.EvFlr == 0) && storeParam.kpDrOpEv == 1) m.hold = 1;
        }
    }
    if (modeAsked && active(INFN_FULLOAD_EXT) && fullLoad == 1) m.mode = MODE_FULL_LOAD_EXT;
    // Evaluated for every query, unlike the full-load and minimum-load steps, because overload
    // also holds the door.
    if (active(INFN_OVERLOAD_EXT)) {
        m.mode = MODE_OVERLOAD_EXT;
        m.hold = 1;
    }
    if (modeAsked && active(INFN_MINLOAD_EXT)) m.mode = MODE_MIN_LOAD_EXT;
    if (modeAsked && !IoInterface_fireNodesOnline(me)) m.mode = MODE_FIRE_NODES_OFFLINE;
    if (me->fireRecallState != FIRE_RECALL_NONE) applyFireRecall(me, query, m);
    if (me->firemanState != FIREMAN_NONE) {
        m.mode = MODE_FIREMAN;
        m.active = 1;
        m.target = me->firemanFloor;
        // Replaces the door answer of a fire recall: the door may open only when no floor is set
        // and the car is not on its way.
        m.door = ElevatorControl_getSetFloor(me->itsElevatorControl) == 0 && me->firemanState != FIREMAN_ON_THE_WAY;
    }
    return m;
}

}  // namespace

// Every call evaluates the inputs afresh and nothing is kept between calls, so two queries in a
// row can see different input levels.
uint32_t IoInterface_queryOperatingMode(IoInterface* me, uint32_t query) {
    const OperatingMode m = evaluateOperatingMode(me, query);
    switch (query) {
    case IO_QUERY_MODE:
        return m.mode;
    case IO_QUERY_HOLD_MAIN:
    case IO_QUERY_HOLD_SECOND:
        return m.hold;
    case IO_QUERY_ACTIVE:
        return m.active;
    case IO_QUERY_DOOR_SECOND:
    case IO_QUERY_DOOR_MAIN:
        return m.door;
    case IO_QUERY_TARGET_FLOOR:
        return m.target;
    default:
        return 0;
    }
}

// The first situation found is returned, so the order of the tests ranks the errors. The
// phase-fail hook is asked only when none of them applies.
ErrorNumber IoInterface_checkInputErrors(IoInterface* me) {
    const controller::io::InputFunctionScan scan;
    if (isActive(me, INFN_PHCELL_SUPV) && Supervision_isInIdle(me->itsSupervision)) return ERR_L7;
    if (isInactive(me, INFN_HID_DOCONT) && ElevatorControl_isDoorClosed(me->itsElevatorControl)) {
        return ERR_V8;
    }
    if (isActive(me, INFN_CONTCARPANEL)) return ERR_V2;
    // Most installations have no low contact on a floor node: the floors are looked at only when one has.
    if (IoInterface_floorInputsOfAny(LOW_CONTACT_FUNCTIONS) != 0 && isDriveNormal(me)) {
        for (int8_t floor = 1; floor <= LOW_CONTACT_FLOORS; ++floor) {
            // At the car's own floor a contact at level 0 is no error.
            if (floor == carFloor) continue;
            for (const LowContactCheck& check : LOW_CONTACT_CHECKS) {
                if (!IoInterface_isFloorInputFunction(me, check.function, io_status::LEVEL_INACTIVE, floor,
                                                      check.side)) {
                    continue;
                }
                // Low-pit contacts give the same error on every floor; the others carry the floor
                // in the number, so floor 5 on the secondary side gives ERR_V20 + 5.
                if (check.base == 0) return ERR_V3;
                return check.base + static_cast<ErrorNumber>(floor);
            }
        }
    }
    return IoInterface_phaseFailHook(me, IO_HOOK_ERROR_SCAN, PHASE_FAIL_SCAN_VALUE);
}

bool IoInterface_fireNodesOnline(IoInterface* me) {
    // Without a ready drive or running node polling the online inputs are not consulted, and no
    // node is reported offline.
    if (!ControlFunction_isDriveReady(me->itsControlFunction) || !Supervision_isInNodeCommRunning(me->itsSupervision)) {
        return true;
    }
    const controller::io::InputFunctionScan scan;
    uint32_t fireInputs = IoInterface_floorInputsOfAny(FIRE_FUNCTIONS);
    // Each pass clears the lowest set bit. For the mask 10100 in binary the first pass looks at
    // extra input 3 and the second at extra input 5. The test for 0 also protects __builtin_ctz,
    // which is undefined for 0.
    for (; fireInputs != 0; fireInputs &= fireInputs - 1) {
        const int32_t node = IoPoints_nodeOfFloorExtra(__builtin_ctz(fireInputs) + 1);
        // A table entry without a floor number is skipped, so an unused node cannot report a
        // failure.
        if (storeParam.floorNodeTable[node].flrNo > 0 && IoInterface_readInput(me, IN_NODE_ACTIVE + node) == 0) {
            return false;
        }
    }
    return true;
}

bool IoInterface_isLandingCallBlocked(IoInterface* me, int8_t floor, int32_t side) {
    // While this function is active it decides alone; the hooks and the phase-control input below
    // are not asked.
    if (isActive(me, INFN_DISABLE_FL_CALL)) {
        // The floors to block are those whose node carries "Disable Call/Fl"; without such a node, all.
        return IoInterface_isFloorInputFunction(me, INFN_DISABLE_CALL_FL, IO_LEVEL_ANY, floor, side) ||
               !io_status::isAssigned(me, INFN_DISABLE_CALL_FL);
    }
    if (IoInterface_ucmHook(me, IO_HOOK_LANDING_CALL_BLOCK) == 1 ||
        IoInterface_ucmRelayHook(me, IO_HOOK_LANDING_CALL_BLOCK, 0) == 1) {
        return false;
    }
    return GuiGetInput(IN_PHASE_CONTROL) == 1;
}

void IoInterface_updateFullLoad(IoInterface* me) {
    // During travel the latch keeps the value from the last standstill, so load signals that
    // change on the way have no effect.
    if (carDirection != CAR_DIRECTION_STANDING) return;
    // The conditional applies to the whole || expression: either input alone sets the latch, and
    // it clears when both are gone.
    fullLoad = IoInterface_readInput(me, IN_FULL_LOAD) == 1 || isActive(me, INFN_FULLOAD_EXT) ? 1 : 0;
}
