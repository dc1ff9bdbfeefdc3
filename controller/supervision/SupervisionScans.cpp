// The safety-circuit scans: the first open contact of the chain, the landing doors and locks of the floor
// nodes, the error of a reported chain cut, the floor-node communication, and what the menu shows of the
// conditions present at standstill.
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/supervision/SupervisionChecks.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/params/ParameterRecords.h"

using namespace supv;

namespace {

constexpr int32_t LANDING_DOORS = 0;  // mode of Supervision_scanLandingDoors: door contacts
constexpr int32_t LANDING_LOCKS = 1;  // lock contacts

// The chain of the car node, inputs 6 to 15, with the error of each open contact.
struct ChainContact {
    int32_t point;
    ErrorNumber error;
};
constexpr ChainContact CAR_CHAIN[] = {
    {IN_FINAL_LIMIT_SHAFT, ERR_J6}, {IN_FINAL_LIMIT_CAR, ERR_L2},  {IN_SAFETY_GEAR, ERR_J5},
    {IN_SLACK_ROPE_CAR, ERR_J3},    {IN_EM_STOP_CAR_ROOF, ERR_G2}, {IN_EM_STOP_IN_CAR, ERR_G1},
    {IN_SILL_FLAP, ERR_J2},         {IN_ROOF_FLAP, ERR_J1},        {IN_EM_TRAP_DOOR, ERR_G7},
};

// The error of chain order 1 to 17.
constexpr ErrorNumber HEAD_ORDER_ERRORS[] = {ERR_B7, ERR_B1, ERR_B2, ERR_B8, ERR_F6, ERR_J6, ERR_L2, ERR_J5, ERR_J3,
                                             ERR_G2, ERR_G1, ERR_J2, ERR_J1, ERR_G7, ERR_G4, ERR_G5, ERR_G6};
constexpr uint8_t FIRST_DOOR_ORDER = IN_SHAFT_DOOR_FIRST;  // a shaft door's order is its contact's point
constexpr uint8_t LAST_DOOR_ORDER = IN_SHAFT_DOOR_LAST;
constexpr uint8_t FIRST_LOCK_ORDER = 37;
constexpr uint8_t LAST_LOCK_ORDER = 52;

bool is(const Supervision* me, int32_t point, int32_t value) { return supvInput(me, point) == value; }

// The node at position k (1..16) of the node list; 0 when the list has ended or the entry names no node.
int32_t listedNode(int32_t k) {
    const auto node = static_cast<int32_t>(storeParam.flrId[k]);
    return node >= 1 && node <= NODE_COUNT ? node : 0;
}
bool listEnds(int32_t k) { return static_cast<int32_t>(storeParam.flrId[k]) < 1; }

// The family number of a node's floor and side: `main` + floor on side 1, `second` + floor on the other
// side. A floor outside the families gives `fallback`, never a neighbouring family's number.
ErrorNumber familyError(int32_t node, ErrorNumber main, ErrorNumber second, ErrorNumber fallback) {
    if (node < 1 || node > NODE_COUNT) return fallback;
    const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
    if (entry.flrNo < 1 || entry.flrNo > FAMILY_FLOORS) return fallback;
    return (entry.flrSi == 1 ? main : second) + static_cast<ErrorNumber>(entry.flrNo - 1);
}
ErrorNumber doorError(int32_t node) { return familyError(node, ERR_M1, ERR_X1, ERR_R8); }
ErrorNumber lockError(int32_t node) { return familyError(node, ERR_N1, ERR_Y1, ERR_G3); }
ErrorNumber commError(int32_t node) { return familyError(node, ERR_O1, ERR_Z1, ERR_Z9); }

bool nodeAnswers(const Supervision* me, int32_t node) { return is(me, IN_NODE_ACTIVE + node, 1); }

bool machineRoomNodes() { return storeParam.noFlNdsMR != 0; }

// The car doors and the landing doors of step 4 of the safety scan.
ErrorNumber scanDoors(Supervision* me, CheckPhase phase) {
    const bool idle = phase == CHECK_PHASE_IDLE;
    const bool outsideZone = carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER;
    if (idle && !ElevatorControl_isDoorClosed(me->itsElevatorControl) && !outsideZone) return 0;
    if (carNodeActive == 1) {
        if (is(me, IN_CAR_DOOR_MAIN_CLOSED, 0) && ElevatorControl_isInDoorClosedRight(me->itsElevatorControl)) {
            return ERR_G5;
        }
        if (is(me, IN_CAR_DOOR_SEC_CLOSED, 0) && ElevatorControl_isInDoorClosedLeft(me->itsElevatorControl) &&
            ElevatorControl_isInDoorClosedRight(me->itsElevatorControl)) {
            return ERR_G6;
        }
    }
    const bool swingDoors = DoorType_isSwing(storeParam.DrR) || DoorType_isSwing(storeParam.DrL);
    const bool swingOpen = is(me, IN_SWING_DOOR, 0);
    if (!swingDoors) return !idle && swingOpen ? ErrorNumber{ERR_R8} : 0;
    if (idle && !outsideZone) return 0;
    ErrorNumber open = 0;
    if (!Supervision_scanLandingDoors(me, LANDING_DOORS, &open) && swingOpen) return open;
    return !idle && swingOpen ? ErrorNumber{ERR_R8} : 0;
}

// The car-door locks and the landing locks of step 5, only while the travel relay is on.
ErrorNumber scanLocks(Supervision* me) {
    if (me->travelState != TRAVEL_STATE_RELAY_ON && me->travelState != TRAVEL_STATE_OVERBRIDGED) return 0;
    ErrorNumber open = 0;
    if (carNodeActive != 1) return Supervision_scanLandingDoors(me, LANDING_LOCKS, &open) ? 0 : open;
    if (is(me, IN_CAR_DOOR_MAIN_LOCKED, 0)) return ERR_G8;
    if (is(me, IN_CAR_DOOR_SEC_LOCKED, 0)) return ERR_G9;
    if (is(me, IN_SAFETY_CIRCUIT_OK, 0)) return Supervision_scanLandingDoors(me, LANDING_LOCKS, &open) ? ERR_G3 : open;
    return 0;
}

}  // namespace

ErrorNumber Supervision_scanSafetyCircuitStart(Supervision* me, CheckPhase phase) {
    if (is(me, IN_POWER_SUPPLY, 0)) {
        if (!is(me, IN_PHASE_CONTROL, 1)) return ERR_B7;
        return is(me, IN_MAINS_POWER, 0) ? ERR_P3 : ERR_B7;
    }
    if (is(me, IN_EM_STOP_MACHINE_ROOM, 0)) return ERR_B1;
    if (is(me, IN_EM_STOP_PIT, 0)) return ERR_B2;
    if (is(me, IN_SLACK_ROPE_PIT, 0)) return ERR_B8;
    if (!is(me, IN_RECALL_HANDLE, 0)) return 0;
    // In recall the open recall-handle contact is expected at standstill.
    return phase == CHECK_PHASE_IDLE && !is(me, IN_RECALL_SWITCH, 1) ? 0 : ErrorNumber{ERR_F6};
}

ErrorNumber Supervision_scanSafetyCircuit(Supervision* me, CheckPhase phase) {
    const bool recallIdle = phase == CHECK_PHASE_IDLE && is(me, IN_RECALL_SWITCH, 0);
    const bool inspIdle = phase == CHECK_PHASE_IDLE && is(me, IN_NORMAL_INSPECTION, 0);
    if (ErrorNumber e = Supervision_scanSafetyCircuitStart(me, phase)) return e;
    if (carNodeActive == 1 && !recallIdle) {
        for (const ChainContact& contact : CAR_CHAIN) {
            if (is(me, contact.point, 0)) return contact.error;
        }
        if (is(me, IN_INSPECTION_HANDLE, 0) && !inspIdle) return ERR_G4;
    }
    if (!recallIdle && !inspIdle) {
        if (ErrorNumber e = scanDoors(me, phase)) return e;
    }
    return scanLocks(me);
}

// True when nothing is open; else *out is the error of the first open door (mode 0) or lock (mode 1).
bool Supervision_scanLandingDoors(Supervision* me, uint32_t mode, ErrorNumber* out) {
    const bool locks = mode == LANDING_LOCKS;
    if (machineRoomNodes()) {
        const bool open = is(me, locks ? IN_SHAFT_LOCKS_MACHINE_ROOM : IN_SHAFT_DOORS_MACHINE_ROOM, 0);
        if (open && out) *out = locks ? ERR_R9 : ERR_R8;
        return !open;
    }
    for (int32_t k = 1; k <= NODE_COUNT && !listEnds(k); ++k) {
        const int32_t node = listedNode(k);
        if (node == 0) continue;
        if (locks) {
            // The locks of nodes that do not answer are passed over.
            if (!is(me, IN_SHAFT_DOOR_LOCK_NODE + node, 0) || !nodeAnswers(me, node)) continue;
            if (out) *out = lockError(node);
            return false;
        }
        if (!is(me, IN_SHAFT_DOOR_NODE + node, 0)) continue;
        // The first open door ends the walk; a node that does not answer reports nothing.
        if (!nodeAnswers(me, node)) return true;
        if (out) *out = doorError(node);
        return false;
    }
    return true;
}

ErrorNumber Supervision_safetyChainCutError(Supervision* me) {
    const uint8_t order = me->safetyChainCut;
    if (order >= 1 && order <= std::size(HEAD_ORDER_ERRORS)) return HEAD_ORDER_ERRORS[order - 1];
    if (order >= FIRST_DOOR_ORDER && order <= LAST_DOOR_ORDER) {
        return storeParam.noFlNdsMR >= 1 ? ERR_R8 : doorError(listedNode(order - (FIRST_DOOR_ORDER - 1)));
    }
    if (order == IN_SWING_DOOR) return ERR_R8;
    if (order == IN_CAR_DOOR_MAIN_LOCKED) return ERR_G8;
    if (order == IN_CAR_DOOR_SEC_LOCKED) return ERR_G9;
    if (order >= FIRST_LOCK_ORDER && order <= LAST_LOCK_ORDER) {
        return storeParam.noFlNdsMR >= 1 ? ERR_R9 : lockError(listedNode(order - (FIRST_LOCK_ORDER - 1)));
    }
    if (order == IN_SAFETY_CIRCUIT_OK) return ERR_G3;
    return 0;
}

ErrorNumber Supervision_scanFloorNodes(Supervision* me) {
    if (storeParam.noFlNdsMR == 1) return is(me, IN_MACHINE_ROOM_NODE_1, 1) ? 0 : ErrorNumber{ERR_Z9};
    if (machineRoomNodes()) {
        const bool first = is(me, IN_MACHINE_ROOM_NODE_1, 1);
        const bool second = is(me, IN_MACHINE_ROOM_NODE_2, 1);
        if (first && second) return 0;
        if (!first && !second) return ERR_Z9;
        return first ? ERR_O2 : ERR_O1;
    }
    // The first failing node is kept; a node outside the families reports the general node error.
    ErrorNumber failure = 0;
    bool anyAnswered = false;
    bool anyListed = false;
    for (int32_t k = 1; k <= NODE_COUNT && !listEnds(k); ++k) {
        const int32_t node = listedNode(k);
        if (node == 0) continue;
        anyListed = true;
        if (nodeAnswers(me, node)) {
            anyAnswered = true;
        } else if (failure == 0) {
            failure = commError(node);
        }
    }
    // An empty node list has no node that could fail.
    if (!anyListed) return 0;
    return anyAnswered ? failure : ERR_Z9;
}

bool Supervision_areSecFuncNodesOnline(Supervision* me) {
    if (!ControlFunction_isDriveReady(me->itsControlFunction)) return true;
    for (int32_t node = 1; node <= NODE_COUNT; ++node) {
        if (storeParam.floorNodeTable[node].flrNo <= 0) continue;
        for (const int32_t extra : {2 * node - 1, 2 * node}) {
            const int32_t function = storeParam.EXINFlr[extra];
            const bool secFunc = function == INFN_LOWPIT || function == INFN_LOWPIT_DOOR ||
                                 function == INFN_LOWTOP_DOOR || function == INFN_LOWTOP;
            if (secFunc && is(me, IN_NODE_ACTIVE + node, 0)) return false;
        }
    }
    return true;
}

ErrorNumber Supervision_scanIdleErrors(Supervision* me) {
    if (me->checkPhase == CHECK_PHASE_IDLE) {
        if (is(me, IN_RELAY_220V, 1) || is(me, IN_RECALL_SAFETY_CIRCUIT, 1)) return ERR_B6;
        if (is(me, IN_RELAY_24V, 1)) return ERR_B5;
        if (!is(me, IN_PHASE_CONTROL, 1)) {
            if (is(me, IN_TOP_OF_RAMP, 1)) return is(me, IN_SW201, 1) ? ERR_O9 : ERR_A6;
            if (is(me, IN_THYRISTOR, 1)) return ERR_A2;
            if (is(me, IN_OVERBRIDGE_RELAY, 1) && carNodeActive == 1) return ERR_U8;
        } else if (!is(me, IN_POWER_SUPPLY, 0) || !is(me, IN_MAINS_POWER, 0)) {
            return ERR_A5;
        }
    }
    if (is(me, IN_MOTOR_TEMP, 1)) return ERR_A1;
    if (is(me, IN_TEMP_MACHINE_ROOM, 1)) return ERR_F7;
    if (is(me, IN_TEMP_OIL, 1)) return ERR_A3;
    if (const uint8_t overload = IoInterface_overloadHook(me->itsIoInterface, IO_HOOK_ERROR_SCAN)) return overload;
    if (is(me, IN_MIN_LOAD, 1)) return ERR_A4;
    if (me->pcConnected == 1) return ERR_PC;
    if (!is(me, IN_NORMAL_INSPECTION, 0) || storeParam.blckDist != 1) return 0;
    if (!ControlFunction_isDriveReady(me->itsControlFunction)) return 0;
    return carNodeActive == 1 ? ErrorNumber{ERR_SHOW_INSP_DIST} : 0;
}
