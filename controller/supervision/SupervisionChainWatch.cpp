// The SafetyChainWatch region: 200 ms after an input change it looks for the first open contact of the car's
// part of the safety chain, takes the elevator out of service and blocks the car doors while one is open.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/supervision/SupervisionManualTravel.h"
#include "controller/supervision/SupervisionTravel.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// The inputs whose change starts the settling time.
constexpr int32_t LAST_CHAIN_INPUT = 231;

// An open contact: it is at 0 behind a closed one.
struct ChainContact {
    int32_t before;
    int32_t contact;
    bool stopsTravel;  // takes the elevator out of group service and stops the supervised travel
};
constexpr ChainContact CHAIN_CONTACTS[] = {
    {IN_POWER_SUPPLY, IN_EM_STOP_PIT, true},
    {IN_SLACK_ROPE_CAR, IN_EM_STOP_CAR_ROOF, true},
    {IN_EM_STOP_CAR_ROOF, IN_EM_STOP_IN_CAR, false},  // the emergency stop in the car blocks the doors only
    {IN_EM_TRAP_DOOR, IN_INSPECTION_HANDLE, true},
};

bool is(const Supervision* me, int32_t point, int32_t value) { return supvInput(me, point) == value; }

void stopSupervisedTravel(Supervision* me) {
    Supervision_stopTravelSelf(me);
    me->setFloor = 0;
}

void blockDoors(Supervision* me) {
    if (storeParam.relInsp == 1) {
        controller::send(me->itsElevatorControl, evCancelDoorOpening_create());
        doorMoveBlocked = 1;
    }
    Supervision_setOutputFunction(me, OUTFN_DOOR_MOVE_REL, 0);
}

void releaseDoors(Supervision* me) {
    if (doorMoveBlocked == 1) {
        doorMoveBlocked = 0;
        controller::send(me->itsElevatorControl, evRecloseDoorLeft_create());
        controller::send(me->itsElevatorControl, evRecloseDoorRight_create());
    }
    Supervision_setOutputFunction(me, OUTFN_DOOR_MOVE_REL, 1);
}

// The chain is looked at only while the car node answers and the chain is cut before the inspection
// handle's contact; otherwise the doors are released.
void chainCheck(Supervision* me) {
    if (carNodeActive != 1 || !is(me, IN_INSPECTION_HANDLE, 0)) return releaseDoors(me);
    for (const ChainContact& c : CHAIN_CONTACTS) {
        if (!is(me, c.before, 1) || !is(me, c.contact, 0)) continue;
        if (c.stopsTravel) {
            Supervision_disableInGroup(me);
            stopSupervisedTravel(me);
        }
        return blockDoors(me);
    }
    if (!is(me, IN_POWER_SUPPLY, 0)) return releaseDoors(me);
    // Mains gone: a battery travel keeps running.
    Supervision_disableInGroup(me);
    if (me->batteryTravelMode == 0) stopSupervisedTravel(me);
}

void enterWatching(Supervision* me) {
    controller::enterState(me->safetyChainWatch_subState, me->safetyChainWatch_active, Supervision_ChainWatching);
    chainCheck(me);
}

bool startsSettling(const Supervision* me, int16_t id) {
    int32_t point = 0;
    int32_t value = 0;
    if (!Supervision_inputSignal(me, id, &point, &value)) return false;
    return (point >= IN_POWER_SUPPLY && point <= LAST_CHAIN_INPUT) || point == IN_PHASE_CONTROL;
}

}  // namespace

void Supervision_safetyChainWatchEntry(Supervision* me) { enterWatching(me); }

int Supervision_safetyChainWatchDispatch(Supervision* me, int16_t id) {
    if (me->safetyChainWatch_subState == Supervision_ChainWatching) {
        if (!startsSettling(me, id)) return 0;
        controller::enterState(me->safetyChainWatch_subState, me->safetyChainWatch_active, Supervision_ChainSettling);
        supv::schedule(me, Supervision_CHAIN_SETTLING_TIMEOUT);
        return 1;
    }
    if (me->safetyChainWatch_subState != Supervision_ChainSettling) return 0;
    if (!controller::isTimeout(me, id, Supervision_CHAIN_SETTLING_TIMEOUT)) return 0;
    enterWatching(me);
    return 1;
}
