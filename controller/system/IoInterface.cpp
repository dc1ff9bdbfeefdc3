/*
 * Sets up the part that stands for the input and output points and gives the other parts access to
 * some of its fields. Initialisation clears the object, ties it to its task, then prepares links
 * and statechart, and last the parameter records and globals, which lie outside the object. The
 * small accessors need a non-null object; the elevator number setter also works without one.
 */
#include "controller/system/IoInterface.h"

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/params/ParameterRecords.h"

CONTROLLER_CLASS_DEFINE(IoInterface, IOINTERFACE_LINKS)

namespace {

constexpr int32_t OPEN_SWING_DOOR_NONE = 100;  // above every chain position

}  // namespace

void IoInterface_init(IoInterface* me, RiCTask* task) {
    *me = IoInterface{};
    // The assignment above wipes the whole object, header and links included, so every other step
    // has to follow it.
    controller::initHeader(&me->ric_reactive, me, task, &IoInterface_ops);
    me->lowTopSide = 3;
    me->redirectSlot = 0;
    me->openSwgOrder = OPEN_SWING_DOOR_NONE;
    IoInterface_initRelations(me);
    IoInterface_initStatechart(me);
    ParameterRecords_setDefaults();
    IoInterface_resetGlobals();
}

void IoInterface_initStates(IoInterface* me) { IoInterface_initStatechart(me); }

void IoInterface_setElevatorNumber(IoInterface* me, uint8_t number) {
    storeParam.elevid = static_cast<int8_t>(number);
    // Without an object the number still reaches the stored parameters; only the instance copy and
    // the notice to the group control are skipped.
    if (!me) return;
    me->hostElevator = number;
    // Told last, when both copies already hold the new number.
    GroupControl_elevatorNumberKnown(me->itsGroupControl);
}

uint8_t IoInterface_getNodeCount(const IoInterface* me) { return me->nodeCount; }
uint8_t IoInterface_getEvacuationRequest(const IoInterface* me) { return me->evacuationRequest; }
void IoInterface_setEvacuationRequest(IoInterface* me, uint8_t value) { me->evacuationRequest = value; }
int32_t IoInterface_getPrioritySide(const IoInterface* me) { return me->prioritySide; }
FireRecallState IoInterface_getFireRecallState(const IoInterface* me) { return me->fireRecallState; }
void IoInterface_setFireRecallState(IoInterface* me, FireRecallState value) { me->fireRecallState = value; }
FiremanState IoInterface_getFiremanState(const IoInterface* me) { return me->firemanState; }
int8_t IoInterface_getPriorityState(const IoInterface* me) { return me->priorityState; }
void IoInterface_setPriorityState(IoInterface* me, int8_t value) { me->priorityState = value; }
