// The queries of GroupControl's landing-call store: what is stored at a floor and the searches for the next
// call floor that car control's target choice runs.
#include "controller/car/CarState.h"
#include "controller/car/GroupControlStore.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

using namespace group_store;

namespace {

// Direction codes of the searches: 2 up, 1 down.
bool isSearchDir(int32_t dir) { return dir == GROUPCONTROL_DIR_UP || dir == GROUPCONTROL_DIR_OWN_DOWN; }

int32_t sidesCode(bool main, bool secondary) {
    if (main && secondary) return DOOR_SIDE_BOTH;
    if (main) return DOOR_SIDE_MAIN;
    return secondary ? DOOR_SIDE_SECONDARY : DOOR_SIDE_NONE;
}

using FloorTest = bool (*)(const GroupControl* me, bool up, int32_t floor);

// The minimum state HERE also lets the higher states through: a call given by the group, or one
// both registered here and given, counts like one registered here alone.
bool hasCallOfDir(const GroupControl* me, bool up, int32_t floor) {
    return hasCall(me, up, floor, GROUPCONTROL_CALL_HERE);
}

// fromFloor itself or the nearest floor beyond it in the search direction that passes `test`; 0 none.
int8_t searchFrom(const GroupControl* me, int32_t dir, int8_t fromFloor, FloorTest test) {
    // While calls are suspended, by full load or a priority state, the search reports no floor
    // though the store keeps its calls.
    if (!me || !isSearchDir(dir) || callsSuspended(me)) return 0;
    const bool up = dir == GROUPCONTROL_DIR_UP;
    const int32_t last = GroupControl_lastStoreFloor();
    if (up) {
        // Only the near end is clamped. With last = 8, an up search from 0 starts at 1, while one
        // from 9 tests nothing and returns 0.
        for (int32_t floor = fromFloor < 1 ? 1 : fromFloor; floor <= last; ++floor) {
            if (test(me, true, floor)) return static_cast<int8_t>(floor);
        }
    } else {
        // Mirror of the up case: with last = 8, a search from 12 starts at 8 and runs down to 1.
        for (int32_t floor = fromFloor > last ? last : fromFloor; floor >= 1; --floor) {
            if (test(me, false, floor)) return static_cast<int8_t>(floor);
        }
    }
    return 0;
}

// Calls of the opposite direction: up finds the highest down call from the top down to limit, down the
// lowest up call from floor 1 up to limit.
int8_t searchReverse(const GroupControl* me, int32_t dir, int8_t limit, FloorTest test) {
    if (!me || !isSearchDir(dir) || callsSuspended(me)) return 0;
    const int32_t last = GroupControl_lastStoreFloor();
    if (dir == GROUPCONTROL_DIR_UP) {
        // The limit floor itself is tested. With last = 8 and limit = 5 the down calls are tried
        // in the order 8, 7, 6, 5; a limit below 1 ends the scan at floor 1.
        for (int32_t floor = last; floor >= 1 && floor >= limit; --floor) {
            if (test(me, false, floor)) return static_cast<int8_t>(floor);
        }
    } else {
        for (int32_t floor = 1; floor <= last && floor <= limit; ++floor) {
            if (test(me, true, floor)) return static_cast<int8_t>(floor);
        }
    }
    return 0;
}

}  // namespace

// True also on a null object or another direction code. Down is GROUPCONTROL_DIR_DOWN here,
// whereas the searches and GroupControl_getGroupRequest take GROUPCONTROL_DIR_OWN_DOWN.
bool GroupControl_hasNoGroupRequest(const GroupControl* me, int8_t floor, int32_t dir) {
    if (!me || (dir != GROUPCONTROL_DIR_UP && dir != GROUPCONTROL_DIR_DOWN)) return true;
    return !hasGroupRequest(me, dir == GROUPCONTROL_DIR_UP, floor);
}

uint8_t GroupControl_getGroupRequest(const GroupControl* me, int8_t floor, int32_t dir, int32_t side) {
    if (!me || !isSearchDir(dir) || !isSide(side) || !isFloor(floor)) return 0;
    return groupRequests(me, dir == GROUPCONTROL_DIR_UP, side)[floor];
}

// The store is asked by an up flag, hence the negation. Suspension is not checked, so a call here
// is reported even while the searches return 0.
bool GroupControl_hasCallAtCurrentFloor(const GroupControl* me, bool down) {
    return me && hasCall(me, !down, carFloor, GROUPCONTROL_CALL_HERE);
}

// The queue model ignores dir, as its slots hold only a floor and a side. The collective models
// read the call arrays for the directions dir admits.
int32_t GroupControl_getCallSidesHere(const GroupControl* me, int32_t dir) {
    if (!me || model() < MODEL_QUEUE) return DOOR_SIDE_NONE;
    if (model() == MODEL_QUEUE) {
        bool main = false;
        bool secondary = false;
        for (int slot = 0; slot < GROUPCONTROL_QUEUE_SLOTS; ++slot) {
            // Floor 0 marks an empty slot; without the first test it would match a carFloor of 0.
            if (me->queueFloor[slot] == 0 || me->queueFloor[slot] != carFloor) continue;
            main = main || me->queueSide[slot] == DOOR_SIDE_MAIN;
            secondary = secondary || me->queueSide[slot] == DOOR_SIDE_SECONDARY;
        }
        return sidesCode(main, secondary);
    }
    // carFloor indexes the call arrays below, so it must be a store floor before hasSide runs.
    if (!isFloor(carFloor) || (dir != GROUPCONTROL_DIR_EITHER && !isSearchDir(dir))) return DOOR_SIDE_NONE;
    const auto hasSide = [&](int32_t side) {
        // GROUPCONTROL_DIR_EITHER passes both direction tests. With an up call on the main side
        // and a down call on the secondary side it yields DOOR_SIDE_BOTH, while
        // GROUPCONTROL_DIR_UP yields DOOR_SIDE_MAIN.
        const bool up =
            dir != GROUPCONTROL_DIR_OWN_DOWN && callStates(me, true, side)[carFloor] >= GROUPCONTROL_CALL_HERE;
        const bool down = dir != GROUPCONTROL_DIR_UP && callStates(me, false, side)[carFloor] >= GROUPCONTROL_CALL_HERE;
        return up || down;
    };
    return sidesCode(hasSide(DOOR_SIDE_MAIN), hasSide(DOOR_SIDE_SECONDARY));
}

int8_t GroupControl_findCallFloor(const GroupControl* me, int32_t dir, int8_t fromFloor) {
    return searchFrom(me, dir, fromFloor, hasCallOfDir);
}

// Same walk as GroupControl_findCallFloor, but over the open requests of the group that no take
// has yet turned into a call of this car.
int8_t GroupControl_findGroupRequestFloor(const GroupControl* me, int32_t dir, int8_t fromFloor) {
    return searchFrom(me, dir, fromFloor, hasGroupRequest);
}

int8_t GroupControl_findReverseCall(const GroupControl* me, int32_t dir, int8_t limit) {
    return searchReverse(me, dir, limit, hasCallOfDir);
}

int8_t GroupControl_findReverseGroupRequest(const GroupControl* me, int32_t dir, int8_t limit) {
    return searchReverse(me, dir, limit, hasGroupRequest);
}

int8_t GroupControl_getNextQueuedFloor(const GroupControl* me) {
    if (!me || callsSuspended(me)) return 0;
    // Slot 0 holds the oldest queued call, because new calls fill the first free slot and
    // packQueue keeps the order. An empty queue gives 0.
    if (model() != MODEL_DIRECT) return static_cast<int8_t>(me->queueFloor[0]);
    for (int32_t floor = GroupControl_lastStoreFloor(); floor >= 1; --floor) {
        // Only the exact state HERE counts, as GroupControl_registerDownCall stores it; the
        // highest such floor wins.
        if (me->callStateDownMain[floor] == GROUPCONTROL_CALL_HERE ||
            me->callStateDownSecondary[floor] == GROUPCONTROL_CALL_HERE) {
            return static_cast<int8_t>(floor);
        }
    }
    return 0;
}

// Returns the input code of the landing button at the car's floor, or 0 when a call of that
// direction and side is already stored or no node matches. Any direction but GROUPCONTROL_DIR_UP
// is treated as down.
int32_t GroupControl_getFreeLandingCallButton(const GroupControl* me, int32_t side, int32_t dir) {
    if (!me || !isSide(side) || !isFloor(carFloor)) return 0;
    const bool up = dir == GROUPCONTROL_DIR_UP;
    if (callStates(me, up, side)[carFloor] != GROUPCONTROL_CALL_NONE) return 0;
    for (int32_t node = 1; node < FLOOR_NODE_ENTRIES; ++node) {
        const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
        // The first matching node decides: a match at node 5 for an up call returns
        // IN_CALL_UP_NODE + 5.
        if (entry.flrNo == carFloor && entry.flrSi == side) return (up ? IN_CALL_UP_NODE : IN_CALL_DOWN_NODE) + node;
    }
    return 0;
}
