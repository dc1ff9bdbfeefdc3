// Region call registration of GroupControl: a call this elevator accepted for itself (evRegisterCall) or one
// handed to the group (evRegisterGroupCall) enters the store of the call model, lights its lamp and tells car
// control.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace group_store;

namespace {

constexpr int32_t TRACE_LEVEL = 1;

void enter(GroupControl* me, GroupControlCallRegistrationState state) {
    controller::enterState(me->callRegistration_subState, me->callRegistration_active, state);
}

void flash(GroupControl* me) { controller::send(me, evFlashCallAck_create()); }

// A registered state stays given when it was: 0/1 become 1, 2/3 become 3.
void registerHere(int8_t& state) {
    state = state >= GROUPCONTROL_CALL_GIVEN ? GROUPCONTROL_CALL_BOTH : GROUPCONTROL_CALL_HERE;
}

bool isEntranceFloor(const GroupControl* me) {
    return model() == MODEL_ENTRANCE && me->callFloor == storeParam.EntrFlr;
}

// With an entrance floor every call above it counts as a down call, every call below it as an up call.
int32_t entranceDir(const GroupControl* me, int32_t dir, int32_t upCode, int32_t downCode) {
    if (model() != MODEL_ENTRANCE) return dir;
    if (storeParam.EntrFlr > 0 && me->callFloor > storeParam.EntrFlr && dir == upCode) return downCode;
    if (me->callFloor < storeParam.EntrFlr && dir == downCode) return upCode;
    return dir;
}

void registerDirect(GroupControl* me) {
    ElevatorControl* car = me->itsElevatorControl;
    if (carDirection == CAR_DIRECTION_STANDING) {
        controller::send(car, evLandingCallOrder_create(static_cast<uint8_t>(me->callFloor), me->callSide));
    }
    if (car && ElevatorControl_getTravelReason(car) == TRAVEL_REASON_LANDING_CALL &&
        ElevatorControl_getSetFloor(car) == me->callFloor) {
        flash(me);
    }
}

void registerQueued(GroupControl* me) {
    flash(me);
    for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) {
        if (me->queueFloor[slot] == me->callFloor && me->queueSide[slot] == me->callSide) return;
    }
    for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) {
        if (me->queueFloor[slot] != 0) continue;
        me->queueFloor[slot] = static_cast<uint8_t>(me->callFloor);
        me->queueSide[slot] = me->callSide;
        setLamp(me, me->callFloor, me->callSide, IO_LAMP_ACK_DOWN, 1);
        controller::send(me->itsElevatorControl, evDestB_create());
        if (me->itsElevatorControl && ElevatorControl_getSetFloor(me->itsElevatorControl) == me->callFloor) {
            IoInterface_setFloorOutputFunction(me->itsIoInterface, OUTFN_LIFT_COMMING, 1, me->callFloor, me->callSide);
        }
        return;
    }
    LcdMenu_trace(me->itsLcdMenu, "Call queue full, floor %d dropped", TRACE_LEVEL, me->callFloor);
}

void registerCollective(GroupControl* me) {
    flash(me);
    setLamp(me, me->callFloor, me->callSide, me->callDir, 1);
    int32_t dir = me->callDir;
    if (dir == GROUPCONTROL_DIR_DOWN) dir = GROUPCONTROL_DIR_OWN_DOWN;
    if (dir == GROUPCONTROL_DIR_UP) dir = GROUPCONTROL_DIR_OWN_UP;
    dir = entranceDir(me, dir, GROUPCONTROL_DIR_OWN_UP, GROUPCONTROL_DIR_OWN_DOWN);
    if (dir == GROUPCONTROL_DIR_OWN_DOWN || isEntranceFloor(me))
        registerHere(callStates(me, false, me->callSide)[me->callFloor]);
    if (dir == GROUPCONTROL_DIR_OWN_UP || isEntranceFloor(me))
        registerHere(callStates(me, true, me->callSide)[me->callFloor]);
    controller::send(me->itsElevatorControl, evDestB_create());
}

void registerCall(GroupControl* me) {
    switch (model()) {
    case MODEL_DIRECT:
        return registerDirect(me);
    case MODEL_QUEUE:
        return registerQueued(me);
    case MODEL_COLLECTIVE:
    case MODEL_ENTRANCE:
        return registerCollective(me);
    default:
        return;
    }
}

void registerGroupCall(GroupControl* me) {
    if (model() != MODEL_COLLECTIVE && model() != MODEL_ENTRANCE) return;
    flash(me);
    if (!GroupControl_isNotPeerTarget(me, me->callFloor, me->callDir)) {  // a peer already drives there
        group_control::leaveToDrivingPeer(me, me->callFloor, me->callDir, me->callSide);
        return;
    }
    // A press at a peer's panel read as this copy runs again after a stall is as old as the stall: the peers in
    // service heard it then, and their records read since tell what became of it (a request they publish, a
    // call they took, a door they opened for it). A car standing at the floor still answers it; one travelling
    // through the floor's door zone does not.
    const bool standsThere =
        carFloor == me->callFloor && CarState_isDoorZone(carZone) && carDirection == CAR_DIRECTION_STANDING;
    if (group_control::heardByRunningCopies(me) && !standsThere) return;
    setLamp(me, me->callFloor, me->callSide, me->callDir, 1);
    const int32_t dir = entranceDir(me, me->callDir, GROUPCONTROL_DIR_UP, GROUPCONTROL_DIR_DOWN);
    if (dir == GROUPCONTROL_DIR_DOWN || isEntranceFloor(me)) groupRequests(me, false, me->callSide)[me->callFloor] = 1;
    if (dir == GROUPCONTROL_DIR_UP || isEntranceFloor(me)) groupRequests(me, true, me->callSide)[me->callFloor] = 1;
    controller::send(me->itsElevatorControl, evPosSetFloorChanged_create());
}

// Copies the call into callFloor, callSide, callDir; a floor or side the store cannot hold is traced and
// dropped.
template <class Ev>
bool takeCall(GroupControl* me) {
    const Ev* ev = controller::currentEvent<Ev>(me);
    if (!isFloor(ev->floor) || !isSide(ev->side)) {
        LcdMenu_trace(me->itsLcdMenu, "Landing call dropped: floor %d side %d", TRACE_LEVEL, ev->floor,
                      static_cast<int>(ev->side));
        return false;
    }
    me->callFloor = static_cast<int8_t>(ev->floor);
    me->callSide = ev->side;
    me->callDir = ev->dir;
    return true;
}

}  // namespace

void GroupControl_callRegistrationEntry(GroupControl* me) { enter(me, GroupControl_RegistrationIdle); }

int GroupControl_callRegistrationDispatch(GroupControl* me, int16_t id) {
    switch (static_cast<GroupControlCallRegistrationState>(me->callRegistration_active)) {
    case GroupControl_RegistrationIdle:
        if (id == evRegisterCall_id) {
            if (!takeCall<evRegisterCall>(me)) return 1;
            group_control::enterTransient(me, me->callRegistration_subState, me->callRegistration_active,
                                          GroupControl_CallRegistered);
            registerCall(me);
            return 1;
        }
        if (id == evRegisterGroupCall_id) {
            if (!takeCall<evRegisterGroupCall>(me)) return 1;
            group_control::enterTransient(me, me->callRegistration_subState, me->callRegistration_active,
                                          GroupControl_GroupCallRegistered);
            registerGroupCall(me);
            return 1;
        }
        return 0;
    case GroupControl_CallRegistered:
    case GroupControl_GroupCallRegistered:
        if (id != RiC_NULL_EVENT_ID) return 0;
        group_control::leaveTransient(me);
        enter(me, GroupControl_RegistrationIdle);
        return 1;
    }
    return 0;
}
