// GroupControl: one of the nine parts of ElevatorSystem.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"

#define GROUPCONTROL_LINKS(X) X(GroupControl, IoInterface) X(GroupControl, ElevatorControl) X(GroupControl, Supervision) X(GroupControl, ControlFunction) X(GroupControl, LcdMenu)

struct GroupControl {
    RiCReactive ric_reactive;
    GROUPCONTROL_LINKS(CONTROLLER_LINK_FIELD)
    int32_t rootState_subState;
    int32_t rootState_active;
};

CONTROLLER_CLASS_DECLARE(GroupControl)
GROUPCONTROL_LINKS(CONTROLLER_LINK_DECLARE)
bool GroupControl_isInRoot(const GroupControl* me);
bool GroupControl_isInElevatorEnable(const GroupControl* me);

// The landing-call store's operations car control calls. Placeholders until the store is built
// (GroupControlPlaceholders.cpp): no call is stored, so every search finds none.
// Direction codes: the searches 2 up, 1 down; takeCall, allocateCall, hasNoGroupRequest 2 up, 3 down.
int32_t GroupControl_findCallFloor(const GroupControl* me, int32_t dir, int32_t fromFloor);
int32_t GroupControl_findGroupRequestFloor(const GroupControl* me, int32_t dir, int32_t fromFloor);
int32_t GroupControl_findReverseCall(const GroupControl* me, int32_t dir, int32_t limit);
int32_t GroupControl_findReverseGroupRequest(const GroupControl* me, int32_t dir, int32_t limit);
int32_t GroupControl_getNextQueuedFloor(const GroupControl* me);
int32_t GroupControl_allocateCall(GroupControl* me, int32_t floor, int32_t dirCode);
void GroupControl_takeCall(GroupControl* me, int32_t floor, int32_t dirCode);
bool GroupControl_hasNoGroupRequest(const GroupControl* me, int32_t floor, int32_t dirCode);
void GroupControl_clearCalls(GroupControl* me, int32_t which, int32_t dir);
void GroupControl_releaseOppositeCalls(GroupControl* me, int32_t floor, int32_t dir);
void GroupControl_registerDownCall(GroupControl* me, int32_t floor, int32_t side);
bool GroupControl_hasCallAtCurrentFloor(const GroupControl* me, bool down);
uint8_t GroupControl_getGroupRequest(const GroupControl* me, int32_t floor, int32_t dir, int32_t side);
int32_t GroupControl_getCallSidesHere(const GroupControl* me, int32_t dir);
void GroupControl_advancePrioNo(GroupControl* me);
