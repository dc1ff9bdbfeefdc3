// Sub-region landing calls of ElevatorEnable: each landing-call press is ignored, answered by opening the
// door of the car standing at the floor, registered for this elevator or handed to the group.
#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using group_store::model;

namespace {

constexpr int32_t TRACE_LEVEL = 1;
constexpr int32_t SERVICE_UNAVAILABLE = GROUPCONTROL_SERVICE_UNAVAILABLE;
constexpr int GROUP_ELEVATORS = 3;

struct Call {
    int8_t floor;
    int32_t side;
    int32_t dir;
};

void enter(GroupControl* me, GroupControlLandingCallsState state) {
    controller::enterState(me->landingCalls_subState, me->landingCalls_active, state);
}

void enterTransient(GroupControl* me, GroupControlLandingCallsState state) {
    group_control::enterTransient(me, me->landingCalls_subState, me->landingCalls_active, state);
}

void registerCall(GroupControl* me, const Call& call, int32_t dir) {
    controller::send(me, evRegisterCall_create(static_cast<uint8_t>(call.floor), call.side, dir));
}

void registerGroupCall(GroupControl* me, const Call& call, int32_t dir) {
    controller::send(me, evRegisterGroupCall_create(static_cast<uint8_t>(call.floor), call.side, dir));
}

bool doorOpensOnCall(int32_t side) {
    const int8_t type = side == DOOR_SIDE_MAIN ? storeParam.DrR : storeParam.DrL;
    return storeParam.SwgDrOpCls == 1 || DoorType_isAutomatic(type);
}

// The floor's "Disable Flr" input (floors 1..8 have one; codes 9 and 10 are other functions), "Disable
// Call/Fl" at its node or a blocked landing call.
bool isDisabled(GroupControl* me, const Call& call) {
    IoInterface* io = me->itsIoInterface;
    if (!io) return false;
    const bool floorDisabled =
        call.floor <= INFN_DISABLE_FLR_8 && io_status::isActive(io, INFN_DISABLE_FLR_1 + call.floor - 1);
    return floorDisabled ||
           IoInterface_isFloorInputFunction(io, INFN_DISABLE_CALL_FL, io_status::LEVEL_ACTIVE, call.floor, call.side) ||
           IoInterface_isLandingCallBlocked(io, call.floor, call.side);
}

bool isStandingAt(const Call& call) { return carFloor == call.floor && CarState_isDoorZone(carZone); }

int32_t nextDirection(const GroupControl* me) {
    return me->itsElevatorControl ? ElevatorControl_getNextD(me->itsElevatorControl) : ELEVATORCONTROL_DIR_NONE;
}

bool isTravelling(const GroupControl* me) {
    return me->itsElevatorControl && ElevatorControl_isTravelling(me->itsElevatorControl);
}

void openDoor(GroupControl* me, int32_t side) {
    controller::send(me->itsElevatorControl, evOpenDoor_create(side, OPEN_REASON_LANDING_CALL));
    controller::send(me->itsElevatorControl, evOpenSwingDoor_create(side, OPEN_REASON_LANDING_CALL));
}

void keepDirection(GroupControl* me, int32_t dir) {
    if (storeParam.ctrlstm != group_store::MODEL_COLLECTIVE) return;
    ElevatorControl_setNextDIfNone(me->itsElevatorControl, dir);
    controller::send(me, evRefresh_create());
}

void setGateOpen(GroupControl* me, int32_t value) {
    if (me->itsIoInterface) IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_GATE_OPEN, value);
}

void localAcceptance(GroupControl* me, Call call) {
    if (call.dir == GROUPCONTROL_DIR_KEY_SWITCH || !isDisabled(me, call)) {
        if (call.dir == GROUPCONTROL_DIR_KEY_SWITCH) call.dir = GROUPCONTROL_DIR_OWN_DOWN;
        ElevatorControl* car = me->itsElevatorControl;
        const int32_t next = nextDirection(me);
        const bool collective = model() == group_store::MODEL_COLLECTIVE;
        if (isTravelling(me)) {
            registerCall(me, call, call.dir);
        } else if (!isStandingAt(call)) {
            registerCall(me, call, call.dir);
            if (car && ElevatorControl_isAnyDoorOpen(car)) setGateOpen(me, 1);
        } else if (next == ELEVATORCONTROL_DIR_UP && call.dir == GROUPCONTROL_DIR_OWN_DOWN && collective) {
            registerCall(me, call, GROUPCONTROL_DIR_OWN_DOWN);
        } else if (next == ELEVATORCONTROL_DIR_DOWN && call.dir == GROUPCONTROL_DIR_OWN_UP && collective) {
            registerCall(me, call, GROUPCONTROL_DIR_OWN_UP);
        } else if (!doorOpensOnCall(call.side)) {
            if (carZone != CAR_ZONE_INFLOOR) registerCall(me, call, call.dir);
        } else if (!car || ElevatorControl_mayOpenDoor(car, call.side) != 1) {
            registerCall(me, call, call.dir);
        } else {
            GroupControl_noteOpeningForCall(me, call.side, call.dir);
            openDoor(me, call.side);
            if (call.side == DOOR_SIDE_SECONDARY)
                controller::send(car, evCloseSwingDoorSide2_create());
            else
                controller::send(car, evCloseSwingDoorSide1_create());
            if (ElevatorControl_isDoorClosed(car)) controller::send(me, evFlashCallAck_create());
            keepDirection(me, call.dir);
            controller::send(me->itsIoInterface, evCabinLightOn_create());
        }
    }
    LcdMenu_trace(me->itsLcdMenu, "I TurnDoor Call", TRACE_LEVEL);
}

// A peer standing at the floor with that door open or openable answers the press: it receives the same
// press and opens its door there, or registers the call itself when it is leaving. The lamps stay as they
// are: only a car whose door opens for a call puts its lamp out, so a peer's record that is already old
// (its door closing as it leaves) cannot put out the lamp of the call it registers. Should that peer be lost
// before its door is seen open, the press stands in the group again.
void toGroupUnlessPeerThere(GroupControl* me, const Call& call, int32_t dir) {
    if (GroupControl_checkPeerDoorsAtFloor(me, call.floor, dir, call.side, false) != GROUPCONTROL_NO_PEER)
        group_control::leaveToPeerAt(me, call.floor, dir, call.side);
    else if (!group_control::heardByRunningCopies(me))
        registerGroupCall(me, call, call.dir);
}

void groupAcceptanceAtFloor(GroupControl* me, const Call& call) {
    ElevatorControl* car = me->itsElevatorControl;
    const int32_t next = nextDirection(me);
    const bool collective = model() == group_store::MODEL_COLLECTIVE;
    if (next == ELEVATORCONTROL_DIR_UP && call.dir == GROUPCONTROL_DIR_DOWN && collective) {
        return toGroupUnlessPeerThere(me, call, GROUPCONTROL_DIR_DOWN);
    }
    if (next == ELEVATORCONTROL_DIR_DOWN && call.dir == GROUPCONTROL_DIR_UP && collective) {
        return toGroupUnlessPeerThere(me, call, GROUPCONTROL_DIR_UP);
    }
    if (!doorOpensOnCall(call.side)) {
        if (carZone != CAR_ZONE_INFLOOR) registerGroupCall(me, call, call.dir);
        return;
    }
    const int32_t peer = GroupControl_checkPeerDoorsAtFloor(me, call.floor, call.dir, call.side, false);
    if (fullLoad == 1) registerGroupCall(me, call, call.dir);
    if (!car) return registerGroupCall(me, call, call.dir);
    const DoorStatus doorStatus =
        call.side == DOOR_SIDE_MAIN ? ElevatorControl_getDoorStatusR(car) : ElevatorControl_getDoorStatusL(car);
    if (ElevatorControl_mayOpenDoor(car, call.side) != 1) {
        // That door closed, this car's records say it may not open there: the running copies did not leave a
        // press heard meanwhile to it.
        if (doorStatus != DOOR_STATUS_CLOSED || !group_control::heardByRunningCopies(me))
            registerGroupCall(me, call, call.dir);
        return;
    }
    // Of several cars at the floor the one with the smaller PrioNo opens; on the secondary side an equal
    // PrioNo opens too. Each compares the PrioNo it last sent, which the others hold, not its own of now: the
    // arbitration changes that with every record, and weighing a newer own against an older one of the other
    // both cars gave way.
    const bool first = peer == GROUPCONTROL_NO_PEER ||
                       (call.side == DOOR_SIDE_SECONDARY ? me->sentPrioNo <= peer : me->sentPrioNo < peer);
    const bool extend =
        GroupControl_checkPeerDoorsAtFloor(me, call.floor, call.dir, call.side, true) == GROUPCONTROL_PEER_DOOR_OPEN &&
        doorStatus == 0 && storeParam.grOpExt == 1;
    // Giving way, this car leaves the press to the peer that opens there: should that peer be lost before its
    // door is seen open, the press stands in the group again.
    if (!first && !extend) return group_control::leaveToPeerAt(me, call.floor, call.dir, call.side);
    GroupControl_noteOpeningForCall(me, call.side, call.dir);
    openDoor(me, call.side);
    keepDirection(me, call.dir);
}

void groupAcceptance(GroupControl* me, const Call& call) {
    const bool downAtBottom =
        call.dir == GROUPCONTROL_DIR_DOWN && call.floor == 1 && storeParam.ctrlstm == group_store::MODEL_COLLECTIVE;
    if (!isDisabled(me, call) && !downAtBottom) {
        if (isTravelling(me) || !isStandingAt(call))
            toGroupUnlessPeerThere(me, call, call.dir);
        else
            groupAcceptanceAtFloor(me, call);
    }
    LcdMenu_trace(me->itsLcdMenu, "I TurnDoor Group Call", TRACE_LEVEL);
}

// Copies the event into callFloor, callSide and callDir.
template <class Ev>
Call takeCall(GroupControl* me) {
    const Ev* ev = controller::currentEvent<Ev>(me);
    me->callFloor = static_cast<int8_t>(ev->floor);
    me->callSide = ev->side;
    me->callDir = ev->dir;
    return {me->callFloor, me->callSide, me->callDir};
}

int landingCall(GroupControl* me) {
    const evLandingCall* ev = controller::currentEvent<evLandingCall>(me);
    if (ev->floor < 1) return 0;
    const int32_t value = ev->value;
    const Call call = takeCall<evLandingCall>(me);
    if (value != 1) {
        enterTransient(me, GroupControl_CallReleased);
        setGateOpen(me, 0);
        return 1;
    }
    enterTransient(me, GroupControl_LocalCallCheck);
    // A car held by an open safety-chain contact (the emergency stop in the car) serves no press: while a
    // peer is in service the group has it.
    if (doorMoveBlocked == 1 && group_control::handPressToGroup(me, call.floor, call.side, call.dir)) return 1;
    localAcceptance(me, call);
    return 1;
}

int groupLandingCall(GroupControl* me) {
    const evGroupLandingCall* ev = controller::currentEvent<evGroupLandingCall>(me);
    if (ev->floor < 1) return 0;
    // A release is not taken; like the release of a call of this elevator's own, it puts out "Gate Open",
    // which a group call accepted here lights as well.
    if (ev->value != 1) {
        setGateOpen(me, 0);
        return 0;
    }
    // An elevator outside the group of three takes no group calls: another car serves them.
    if (storeParam.elevid < 1 || storeParam.elevid > GROUP_ELEVATORS) return 0;
    const Call call = takeCall<evGroupLandingCall>(me);
    const int8_t solitary = storeParam.locFlr;
    ElevatorControl* car = me->itsElevatorControl;
    if (GroupControl_getServiceClass(me) == SERVICE_UNAVAILABLE) {
        if (car && ElevatorControl_getSetFloor(car) > 0) return 1;
    } else if (!(solitary == 1 && call.floor == 2 && call.dir == GROUPCONTROL_DIR_DOWN) &&
               !(solitary > 0 && call.floor == solitary) &&
               !((model() == group_store::MODEL_QUEUE || model() == group_store::MODEL_DIRECT) && groupMode == 0)) {
        enterTransient(me, GroupControl_GroupCallReview);
        groupAcceptance(me, call);
        return 1;
    }
    enterTransient(me, GroupControl_LocalCallCheck);
    localAcceptance(me, call);
    return 1;
}

}  // namespace

bool group_control::handPressToGroup(GroupControl* me, int8_t floor, int32_t side, int32_t dir) {
    const bool collective = model() == group_store::MODEL_COLLECTIVE || model() == group_store::MODEL_ENTRANCE;
    if (!collective || groupMode != 1 || GroupControl_hasNoPeerInGroup(me)) return false;
    if (storeParam.elevid < 1 || storeParam.elevid > GROUP_ELEVATORS) return false;
    if (floor > GroupControl_lastStoreFloor() || !group_store::isSide(side)) return false;
    const bool up = dir == GROUPCONTROL_DIR_OWN_UP;
    const Call call{floor, side, up ? GROUPCONTROL_DIR_UP : GROUPCONTROL_DIR_DOWN};
    const bool downAtBottom = !up && floor == 1 && model() == group_store::MODEL_COLLECTIVE;
    if ((dir != GROUPCONTROL_DIR_KEY_SWITCH && isDisabled(me, call)) || downAtBottom) return true;
    // The peers do not hear this panel's buttons, not even a peer standing at the floor or driving there for
    // the call of the other side: the press reaches them only as this elevator's request on its own side,
    // handed over as a call of this elevator's own.
    int8_t& state = group_store::callStates(me, up, side)[floor];
    state = state >= GROUPCONTROL_CALL_GIVEN ? GROUPCONTROL_CALL_BOTH : GROUPCONTROL_CALL_HERE;
    group_store::handOver(me, floor, up, side, true);
    group_store::setLamp(me, floor, side, up ? IO_LAMP_ACK_UP : IO_LAMP_ACK_DOWN, 1);
    controller::send(me, evFlashCallAck_create());
    GroupControl_sendGroupMessage(me);
    return true;
}

void GroupControl_landingCallsEntry(GroupControl* me) { enter(me, GroupControl_LandingCallIdle); }

int GroupControl_landingCallsDispatch(GroupControl* me, int16_t id) {
    switch (static_cast<GroupControlLandingCallsState>(me->landingCalls_active)) {
    case GroupControl_LandingCallIdle:
        if (id == evLandingCall_id) return landingCall(me);
        if (id == evGroupLandingCall_id) return groupLandingCall(me);
        return 0;
    case GroupControl_LocalCallCheck:
    case GroupControl_CallReleased:
    case GroupControl_GroupCallReview:
        if (id != RiC_NULL_EVENT_ID) return 0;
        group_control::leaveTransient(me);
        enter(me, GroupControl_LandingCallIdle);
        return 1;
    }
    return 0;
}

void GroupControl_landingCallsExit(GroupControl* me) {
    const int32_t state = me->landingCalls_active;
    if (state == GroupControl_LocalCallCheck || state == GroupControl_CallReleased ||
        state == GroupControl_GroupCallReview) {
        group_control::leaveTransient(me);
    }
    me->landingCalls_subState = 0;
    me->landingCalls_active = 0;
}

bool group_control::answersRequestAtFloor(GroupControl* me, int32_t floor, bool up, int32_t side) {
    ElevatorControl* car = me->itsElevatorControl;
    const Call call{static_cast<int8_t>(floor), side, up ? GROUPCONTROL_DIR_UP : GROUPCONTROL_DIR_DOWN};
    if (!car || !group_store::servesGroupCalls(me) || isTravelling(me) || !isStandingAt(call) || fullLoad == 1)
        return false;
    const DoorStatus door =
        side == DOOR_SIDE_MAIN ? ElevatorControl_getDoorStatusR(car) : ElevatorControl_getDoorStatusL(car);
    if (nextDirection(me) != ELEVATORCONTROL_DIR_NONE || door == DOOR_STATUS_CLOSED || !doorOpensOnCall(side) ||
        ElevatorControl_mayOpenDoor(car, side) != 1)
        return false;
    openDoor(me, side);
    ElevatorControl_setNextDIfNone(car, call.dir);
    controller::send(me, evRefresh_create());
    return true;
}

// A press read among the records queued during a stall of this copy, while a peer is in group service: the
// running copies heard it as it was made, where this car's records showed it as it stands now, and
// registered or served it; what of it still stands comes back with their next records. The press is not
// registered here where they did not leave it to this car: it would light its lamp again for a call served
// meanwhile, and that lamp go out with no car at the floor.
bool group_control::heardByRunningCopies(const GroupControl* me) {
    return group_control::readsStallBacklog(me) && !GroupControl_hasNoPeerInGroup(me);
}
