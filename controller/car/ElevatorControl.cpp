#include "controller/car/ElevatorControl.h"

#include <cstdlib>
#include <ctime>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoPoints.h"

CONTROLLER_CLASS_DEFINE(ElevatorControl, ELEVATORCONTROL_LINKS)

void ElevatorControl_init(ElevatorControl* me, RiCTask* task) {
    *me = ElevatorControl{};
    controller::initHeader(&me->ric_reactive, me, task, &ElevatorControl_ops);
    me->autoTravelTime = 5;
    me->doorClosed = 1;
    me->doorLeftClosed = 1;
    me->doorMoveAccept = 1;
    me->doorRightClosed = 1;
    me->retargetAllowed = 1;
    me->groupCallState = 1;
    me->lastTravelDir = ELEVATORCONTROL_DIR_UP;
    me->sourceSide = DOOR_SIDE_NONE;
    me->travelMode = TRAVEL_NONE;
    me->allocationDelay = ElevatorControl_allocationDelayFor(storeParam.elevid);
    ElevatorControl_initRelations(me);
    ElevatorControl_initStatechart(me);
    // The random test travels draw from the process-wide generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The car starts in the door zone. The host hands the change to the controller only once its entry is wired.
    GuiSetInput(IN_DOOR_ZONE, 1);
}
