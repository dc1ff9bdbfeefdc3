// Region group service of GroupControl: ElevatorDisable while the elevator may not serve landing calls (the
// initial state) and ElevatorEnable with its five sub-regions while it may.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr controller::Region<GroupControl> ENABLE_REGIONS[] = {
#define GROUPCONTROL_ENABLE_ROW(region) {GroupControl_##region##Entry, GroupControl_##region##Dispatch},
    GROUPCONTROL_ENABLE_REGIONS(GROUPCONTROL_ENABLE_ROW)
#undef GROUPCONTROL_ENABLE_ROW
};

constexpr int32_t TRACE_LEVEL = 1;
constexpr uint32_t QUERY_SPECIAL_TARGET_FLOOR = 80;
constexpr int8_t FIRE_DOOR_OPEN = 2;

void setFunction(GroupControl* me, int32_t function, int32_t value) {
    if (me->itsIoInterface) IoInterface_setOutputFunction(me->itsIoInterface, function, value);
}

void tellService(GroupControl* me, bool enabled) {
    if (enabled) {
        controller::send(me->itsElevatorControl, evElevatorEnable_create());
        controller::send(me->itsIoInterface, evElevatorEnable_create());
    } else {
        controller::send(me->itsElevatorControl, evElevatorDisable_create());
        controller::send(me->itsIoInterface, evElevatorDisable_create());
    }
}

bool outOfFunction(GroupControl* me) {
    IoInterface* io = me->itsIoInterface;
    if (!io) return false;
    return IoInterface_getFiremanState(io) == FIREMAN_NONE && IoInterface_getFireRecallState(io) == FIRE_RECALL_NONE &&
           IoInterface_fireNodesOnline(io) && Supervision_isInNodeCommRunning(me->itsSupervision) &&
           !io_status::isActive(io, INFN_EMRGPOW_DSBL) && !io_status::isActive(io, INFN_PRIORITY) &&
           !io_status::isActive(io, INFN_PARK_OP_DOOR);
}

// A car standing with a landing call as its order drops the order.
void clearLandingOrder(GroupControl* me) {
    ElevatorControl* car = me->itsElevatorControl;
    if (car && carDirection == CAR_DIRECTION_STANDING &&
        ElevatorControl_getTravelReason(car) == TRAVEL_REASON_LANDING_CALL) {
        ElevatorControl_clearOrder(car);
        controller::send(car, evDestB_create());
    }
}

// The calls of this elevator are cancelled; the calls the group gave it go back to the group first, and the
// peers hear so at once.
void cancelCalls(GroupControl* me) {
    ElevatorControl* car = me->itsElevatorControl;
    // In the emergency-stop call block the calls wait for this car, unless another car of the group is in
    // service: then that one serves them, their lamps lit.
    if (car && ElevatorControl_isInEmStopBlockCall(car)) return group_control::handOverInCallBlock(me);
    // While a peer is in service it serves the calls of this car; their lamps stay lit.
    if (GroupControl_handCallsToGroup(me, false)) return clearLandingOrder(me);
    group_store::returnGivenCalls(me, 0, 0);
    GroupControl_sendGroupMessage(me);
    // Without a peer in service nobody serves the calls: their lamps go out. On the other elevators' panels
    // only the lamps of the calls stored here: the others were lit by an elevator that has the call (a copy
    // just started knows none, and must not put out the lamps of the group it joins).
    const bool alone = GroupControl_hasNoPeerInGroup(me);
    if (alone) group_store::switchOffRequestLamps(me);
    GroupControl_clearCalls(me, GROUPCONTROL_CLEAR_ALL, GROUPCONTROL_DIR_EITHER);
    clearLandingOrder(me);
    if (alone) group_store::switchOffOwnCallLamps(me);
}

}  // namespace

void group_control::handOverInCallBlock(GroupControl* me) {
    ElevatorControl* car = me->itsElevatorControl;
    if (!car || !ElevatorControl_isInEmStopBlockCall(car)) return;
    if (GroupControl_handCallsToGroup(me, true)) clearLandingOrder(me);
}

namespace {

void fireFloorDoorCheck(GroupControl* me) {
    if (carFloor != me->callFloor || !CarState_isDoorZone(carZone) || !me->itsIoInterface) return;
    if (IoInterface_queryOperatingMode(me->itsIoInterface, QUERY_SPECIAL_TARGET_FLOOR) !=
        static_cast<uint32_t>(carFloor))
        return;
    if (storeParam.kpLDrOpFi == FIRE_DOOR_OPEN && me->callSide == DOOR_SIDE_SECONDARY) {
        controller::send(me->itsElevatorControl, evOpenDoor_create(DOOR_SIDE_SECONDARY, OPEN_REASON_LANDING_CALL));
    } else if (storeParam.kpRDrOpFi == FIRE_DOOR_OPEN && me->callSide == DOOR_SIDE_MAIN) {
        controller::send(me->itsElevatorControl, evOpenDoor_create(DOOR_SIDE_MAIN, OPEN_REASON_LANDING_CALL));
    }
}

void enterDisable(GroupControl* me) {
    me->groupService_subState = GroupControl_ElevatorDisable;
    tellService(me, false);
    if (me->itsIoInterface) IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_UCM_REQUEST_END);
    cancelCalls(me);
    setFunction(me, OUTFN_OCCUPIED, 1);
    setFunction(me, OUTFN_OUT_OF_SERV, 1);
    for (const int32_t kind : {IO_LAMP_ARROW_UP, IO_LAMP_ARROW_DOWN}) {
        group_store::setLamp(me, carFloor, DOOR_SIDE_MAIN, kind, 0);
        group_store::setLamp(me, carFloor, DOOR_SIDE_SECONDARY, kind, 0);
    }
    setFunction(me, OUTFN_DIRECTION_UP, 0);
    setFunction(me, OUTFN_DIRECTION_DW, 0);
    group_store::setLamp(me, carFloor, DOOR_SIDE_MAIN, IO_LAMP_ARRIVAL, 0);
    group_store::setLamp(me, carFloor, DOOR_SIDE_SECONDARY, IO_LAMP_ARRIVAL, 0);
    if (me->itsIoInterface && IoInterface_readInput(me->itsIoInterface, IN_MAINS_POWER) == 0)
        setFunction(me, OUTFN_OCCUPIED, 0);
    LcdMenu_trace(me->itsLcdMenu, "Elevator Disable", TRACE_LEVEL);
    setFunction(me, OUTFN_OUT_OF_FUNC, outOfFunction(me) ? 1 : 0);
    me->ElevatorDisable_subState = GroupControl_DisabledWaiting;
    me->groupService_active = GroupControl_DisabledWaiting;
    fireFloorDoorCheck(me);
}

void exitDisable(GroupControl* me) {
    ElevatorControl* car = me->itsElevatorControl;
    if (car && ElevatorControl_isInIdleSettravel(car)) setFunction(me, OUTFN_OCCUPIED, 0);
    me->ElevatorDisable_subState = 0;
}

void enterEnable(GroupControl* me) {
    controller::enterState(me->groupService_subState, me->groupService_active, GroupControl_ElevatorEnable);
    tellService(me, true);
    setFunction(me, OUTFN_OUT_OF_FUNC, 0);
    LcdMenu_trace(me->itsLcdMenu, "Elevator Enable", TRACE_LEVEL);
    for (const controller::Region<GroupControl>& region : ENABLE_REGIONS) region.entry(me);
}

void exitEnable(GroupControl* me) {
#define GROUPCONTROL_ENABLE_EXIT(region) GroupControl_##region##Exit(me);
    GROUPCONTROL_ENABLE_REGIONS(GROUPCONTROL_ENABLE_EXIT)
#undef GROUPCONTROL_ENABLE_EXIT
}

// A landing call while out of service can only open the door at the fire-service floor.
template <class Ev>
void takeDisabledCall(GroupControl* me) {
    const Ev* ev = controller::currentEvent<Ev>(me);
    me->callFloor = static_cast<int8_t>(ev->floor);
    me->callSide = ev->side;
    me->callDir = ev->dir;
    fireFloorDoorCheck(me);
}

int dispatchDisable(GroupControl* me, int16_t id) {
    if (id == evLandingCall_id && controller::currentEvent<evLandingCall>(me)->floor >= 1) {
        takeDisabledCall<evLandingCall>(me);
        const evLandingCall* ev = controller::currentEvent<evLandingCall>(me);
        if (ev->value == 1) group_control::handPressToGroup(me, me->callFloor, me->callSide, me->callDir);
        return 1;
    }
    if (id == evGroupLandingCall_id) {
        const evGroupLandingCall* ev = controller::currentEvent<evGroupLandingCall>(me);
        if (ev->value == 1 && ev->floor >= 1) {
            takeDisabledCall<evGroupLandingCall>(me);
            return 1;
        }
    }
    if (id == evElevatorEnable_id) {
        exitDisable(me);
        enterEnable(me);
        return 1;
    }
    if (id == evCarStopped_id) {
        exitDisable(me);
        enterDisable(me);
        return 1;
    }
    return 0;
}

int dispatchEnable(GroupControl* me, int16_t id) {
    int result = 0;
    for (const controller::Region<GroupControl>& region : ENABLE_REGIONS) {
        if (region.dispatch(me, id) == 0) continue;
        result = 1;
        if (me->groupService_subState != GroupControl_ElevatorEnable) return 1;
    }
    if (result != 0 || id != evElevatorDisable_id) return result;
    exitEnable(me);
    enterDisable(me);
    return 1;
}

}  // namespace

void GroupControl_groupServiceEntry(GroupControl* me) { enterDisable(me); }

int GroupControl_groupServiceDispatch(GroupControl* me, int16_t id) {
    switch (static_cast<GroupControlGroupServiceState>(me->groupService_subState)) {
    case GroupControl_ElevatorDisable:
        return dispatchDisable(me, id);
    case GroupControl_ElevatorEnable:
        return dispatchEnable(me, id);
    }
    return 0;
}
