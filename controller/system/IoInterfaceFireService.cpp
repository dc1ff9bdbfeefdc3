// FireService: fire recall ("Fire Recall 1".."BR1  Fire 2"), its reset ("FireMan.Reset") and fireman service
// ("FireMan v1".."FireMan v3", "FireMan ext. PB"). The region has no lasting state of its own: the services
// live in fireRecallState, firemanState and firemanFloor, and their orders go to car control as travel
// commands and door requests.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceServiceRegions.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoInterfaceStatusLevels.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace io_special;
using io_status::isActive;

namespace {

constexpr uint8_t FIREMAN_FLOOR_LIMIT = 100;  // an input floor from here on leaves the fireman floor as it is

constexpr int8_t LAST_HERE_LAMP_FLOOR = 5;
constexpr uint32_t MS_PER_SECOND = 1000;

// NOTE: in this order: a recall ends only when none of them is active any more.
constexpr int32_t RECALL_FUNCTIONS[] = {INFN_BR1_FIRE,      INFN_BR1_FIRE_2,    INFN_FIRE_RECALL_1,
                                        INFN_FIRE_RECALL_2, INFN_FIRE_RECALL_3, INFN_FIRE_BLOCK};

bool isRecallFunction(int32_t f) { return f >= INFN_FIRE_RECALL_1 && f <= INFN_BR1_FIRE_2; }
bool isFiremanFunction(int32_t f) { return f >= INFN_FIREMAN_V1 && f <= INFN_FIREMAN_V3; }

void send(IoInterface* me, void* event) { controller::send(me->itsElevatorControl, event); }
void openDoor(IoInterface* me, int32_t side, int32_t reason) { send(me, evOpenDoor_create(side, reason)); }

// The car stands in the door zone of the recall floor: the doors the settings ask for open there.
void openRecallDoors(IoInterface* me, int32_t recallFloor) {
    const bool atRecallFloor = carFloor == recallFloor;
    const bool atInputFloor = atRecallFloor && recallFloor == me->lastInputFloor;
    if ((storeParam.kpRDrOpFi == 1 && atRecallFloor) || (me->lastInputSide == DOOR_SIDE_MAIN && atInputFloor)) {
        openDoor(me, DOOR_SIDE_MAIN, OPEN_REASON_AUTOMATIC);
        me->fireRecallState = FIRE_RECALL_DOOR_OPENED;
    }
    if ((storeParam.kpLDrOpFi == 1 && atRecallFloor) || (me->lastInputSide == DOOR_SIDE_SECONDARY && atInputFloor)) {
        openDoor(me, DOOR_SIDE_SECONDARY, OPEN_REASON_AUTOMATIC);
        me->fireRecallState = FIRE_RECALL_DOOR_OPENED;
    }
    if (recallFloor == 0 && storeParam.kpRDrOpFi == 1) openDoor(me, DOOR_SIDE_BOTH, OPEN_REASON_AUTOMATIC);
    const int32_t openMs = storeParam.drTmCls * static_cast<int32_t>(MS_PER_SECOND);
    ElevatorControl_setRightDoorOpenTime(me->itsElevatorControl, openMs);
    ElevatorControl_setLeftDoorOpenTime(me->itsElevatorControl, openMs);
    send(me, evRestartDoorOpenTime_create());
}

void startRecall(IoInterface* me) {
    ElevatorControl_clearCalls(me->itsElevatorControl, CLEAR_ALL_CALLS);
    if (me->fireRecallState == FIRE_RECALL_NONE) me->fireRecallState = FIRE_RECALL_RUNNING;
    const int32_t recallFloor = static_cast<int32_t>(IoInterface_queryOperatingMode(me, IO_QUERY_TARGET_FLOOR));
    disableGroup(me);
    IoInterface_setOutputFunction(me, OUTFN_FIRE_IND, 1);
    if (carDirection == CAR_DIRECTION_STANDING) {
        if (isInDoorZoneAt(recallFloor)) {
            me->fireRecallState = FIRE_RECALL_AT_FLOOR;
            IoInterface_setOutputFunction(me, OUTFN_EVAC_FINISH, 1);
            if (carFloor >= 1 && carFloor <= LAST_HERE_LAMP_FLOOR) {
                IoInterface_setOutputFunction(me, OUTFN_HERELAMP_1 - 1 + carFloor, 1);
            }
        }
        openRecallDoors(me, recallFloor);
    } else if (recallFloor < 1) {
        send(me, evTravelCommand_create(COMMAND_NEXT_FLOOR));
    } else {
        commandServiceTravel(me, recallFloor, "Fire recall");
    }
    send(me, evRefresh_create());
}

void endRecall(IoInterface* me) {
    IoInterface_setOutputFunction(me, OUTFN_FIRE_IND, 0);
    me->fireRecallState = FIRE_RECALL_NONE;
    releaseGroup(me);
}

// A released recall input ends the recall only when no reset input exists and no recall input is active.
void releaseRecall(IoInterface* me) {
    if (io_status::isAssigned(me, INFN_FIREMAN_RESET)) return;
    for (int32_t function : RECALL_FUNCTIONS) {
        if (isActive(me, function)) return;
    }
    endRecall(me);
    send(me, evRefresh_create());
}

// The fireman floor and state from the input; a moving car is sent there.
void computeFireman(IoInterface* me) {
    if (me->lastInputFloor == 0) {
        me->firemanFloor = static_cast<uint8_t>(storeParam.FrSrvcFlr);
    } else if (me->lastInputFloor < FIREMAN_FLOOR_LIMIT) {
        me->firemanFloor = me->lastInputFloor;
    }
    const bool stands = carDirection == CAR_DIRECTION_STANDING || ElevatorControl_isInRelevel(me->itsElevatorControl);
    if (isInDoorZoneAt(me->firemanFloor) && stands) {
        me->firemanState = static_cast<FiremanState>(FIREMAN_V1 + (me->lastInputFunction - INFN_FIREMAN_V1));
    } else {
        me->firemanState = FIREMAN_ON_THE_WAY;
    }
    if (carDirection != CAR_DIRECTION_STANDING) commandServiceTravel(me, me->firemanFloor, "Fireman");
}

void startFireman(IoInterface* me) {
    if (me->firemanState == FIREMAN_NONE) {
        ElevatorControl_clearCalls(me->itsElevatorControl, CLEAR_ALL_CALLS);
        computeFireman(me);
    } else if (me->firemanState == FIREMAN_ON_THE_WAY) {
        computeFireman(me);
    } else if (carFloor != me->firemanFloor) {
        me->firemanState = FIREMAN_ON_THE_WAY;
    }
    IoInterface_setOutputFunction(me, OUTFN_FIRECTRL_IND, 1);
    send(me, evRefresh_create());
    disableGroup(me);
    if (carFloor != me->firemanFloor) return;
    if (me->lastInputSide == DOOR_SIDE_MAIN || me->lastInputSide == DOOR_SIDE_NONE) {
        openDoor(me, DOOR_SIDE_MAIN, OPEN_REASON_FIRE_SERVICE);
    } else if (me->lastInputSide == DOOR_SIDE_SECONDARY) {
        openDoor(me, DOOR_SIDE_SECONDARY, OPEN_REASON_FIRE_SERVICE);
    }
}

void endFireman(IoInterface* me) {
    if (isInDoorZoneAt(me->firemanFloor)) {
        me->firemanState = FIREMAN_NONE;
        IoInterface_setOutputFunction(me, OUTFN_FIRECTRL_IND, 0);
        me->firemanFloor = 0;
        openDoor(me, DOOR_SIDE_BOTH, OPEN_REASON_AUTOMATIC);
    }
    send(me, evRefresh_create());
}

// The external fireman button starts or ends "FireMan v2" at the recall floor.
void firemanButton(IoInterface* me, int32_t level) {
    if (level == 1) {
        ElevatorControl_resendStoredCall(me->itsElevatorControl);
        if ((me->fireRecallState == FIRE_RECALL_AT_FLOOR || me->fireRecallState == FIRE_RECALL_DOOR_OPENED) &&
            me->firemanState == FIREMAN_NONE) {
            controller::send(me, evInputFunction_create(INFN_FIREMAN_V2, 1, 0, DOOR_SIDE_NONE));
        }
    } else if (me->firemanState == FIREMAN_V2 && ElevatorControl_getSetFloor(me->itsElevatorControl) == 0) {
        controller::send(me, evInputFunction_create(INFN_FIREMAN_V2, 0, 0, DOOR_SIDE_NONE));
    }
}

void handleInput(IoInterface* me) {
    const int32_t f = me->lastInputFunction;
    const int32_t level = me->lastInputLevel;
    if (isRecallFunction(f)) {
        if (level == 1) startRecall(me);
        if (level == 0) releaseRecall(me);
    } else if (f == INFN_FIREMAN_RESET) {
        if (level == 1 && !isActive(me, INFN_BR1_FIRE)) endRecall(me);
    } else if (isFiremanFunction(f)) {
        if (level == 1) startFireman(me);
        if (level == 0) endFireman(me);
    } else if (f == INFN_FIREMAN_EXT_PB) {
        firemanButton(me, level);
    }
}

constexpr InputRegion REGION = {&IoInterface::FireService_subState, &IoInterface::FireService_active,
                                IoInterface_FireIdle, IoInterface_FireInputTaken, handleInput};

}  // namespace

void IoInterface_FireServiceEntry(IoInterface* me) {
    controller::enterState(me->FireService_subState, me->FireService_active, IoInterface_FireIdle);
}

int IoInterface_FireServiceDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceFireServiceState>(me->FireService_active)) {
    // FireIdle, FireInputTaken: every input function is taken and handled; the null step rests again.
    case IoInterface_FireIdle:
    case IoInterface_FireInputTaken:
        return dispatchInputRegion(me, id, REGION);
    }
    return 0;
}
