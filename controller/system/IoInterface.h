// IoInterface: one of the nine parts of ElevatorSystem, the controller's side of every input and output
// point. Its plain operations are declared in the headers included at the end; its statechart is in
// IoInterfaceStatechart.h.
#pragma once

#include <cstdint>

#include "controller/system/ControllerClass.h"
#include "controller/system/params/ParameterRecords.h"

#define IOINTERFACE_LINKS(X)         \
    X(IoInterface, Battery)          \
    X(IoInterface, ElevatorControl)  \
    X(IoInterface, CarDoorSimulator) \
    X(IoInterface, ControlFunction)  \
    X(IoInterface, LcdMenu)          \
    X(IoInterface, Supervision)      \
    X(IoInterface, GroupControl)

// fireRecallState: the fire recall.
enum FireRecallState : int32_t {
    FIRE_RECALL_NONE = 0,
    FIRE_RECALL_RUNNING = 1,
    FIRE_RECALL_AT_FLOOR = 2,     // the car stands at the recall floor in the door zone
    FIRE_RECALL_DOOR_OPENED = 3,  // a door has been opened there
};
// firemanState: on the way to the fireman floor, or at it with "FireMan v1".."FireMan v3".
enum FiremanState : int32_t {
    FIREMAN_NONE = 0,
    FIREMAN_ON_THE_WAY = 1,
    FIREMAN_V1 = 2,
    FIREMAN_V2 = 3,
    FIREMAN_V3 = 4,
};

struct IoInterface {
    RiCReactive ric_reactive;
    uint8_t nodeCount;          // highest chain position of the floor-node table
    uint8_t evacuationRequest;  // evacuation travel requested after emergency power
    int32_t prioritySide;       // side of the priority call
    int32_t regionWord;         // working word of a region
    int32_t time1Interval;      // interval timers, in units of 100 ms
    int32_t time2Interval;
    int32_t time3Interval;
    int32_t lastInputFunction;  // input function of the last evInputFunction taken by the regions
    FireRecallState fireRecallState;
    FiremanState firemanState;
    uint8_t firemanFloor;
    uint8_t lastInputFloor;
    uint8_t lowTopFloor;     // floor of the latched low-top or low-pit input
    int32_t lowTopFunction;  // its input function (30..33)
    int32_t lowTopSide;      // its side, 3 when none
    int32_t redirectSlot;    // programmable input slot of the last function terminal
    int8_t priorityState;    // 0 none, 1 at the priority floor, floor + 10 on the way there
    int32_t lastInputSide;
    int32_t lastInputLevel;
    int8_t startupSeconds;  // seconds since the start-up region was entered, 0..20
    int32_t openSwgOrder;   // chain position of the open landing swing door in openSwgAt; 100 at start
    uint8_t hostElevator;   // the host's instance number, the source of its own panels' changes; 0 unknown
    FloorNodeEntry knownNodes[FLOOR_NODE_ENTRIES];  // the floor-node table as the last recompute found it
    IOINTERFACE_LINKS(CONTROLLER_LINK_FIELD)
    // --- state words (statechart) ---
#define STATE_WORD(name) int32_t name;
#include "controller/system/IoInterfaceStatechart.def"
    // --- end state words ---
};

CONTROLLER_CLASS_DECLARE(IoInterface)
IOINTERFACE_LINKS(CONTROLLER_LINK_DECLARE)
bool IoInterface_isInRoot(const IoInterface* me);
// Every state word 0, as after init.
void IoInterface_initStates(IoInterface* me);

uint8_t IoInterface_getNodeCount(const IoInterface* me);
uint8_t IoInterface_getEvacuationRequest(const IoInterface* me);
void IoInterface_setEvacuationRequest(IoInterface* me, uint8_t value);
int32_t IoInterface_getPrioritySide(const IoInterface* me);
FireRecallState IoInterface_getFireRecallState(const IoInterface* me);
void IoInterface_setFireRecallState(IoInterface* me, FireRecallState value);
FiremanState IoInterface_getFiremanState(const IoInterface* me);
int8_t IoInterface_getPriorityState(const IoInterface* me);
void IoInterface_setPriorityState(IoInterface* me, int8_t value);
// The host's instance number: the elevator number, and the source of the host's own input changes for as
// long as the copy runs (an identity chosen in the menu later does not change it).
void IoInterface_setElevatorNumber(IoInterface* me, uint8_t number);

// The plain operations, by purpose.
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceGroupMessage.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatus.h"
