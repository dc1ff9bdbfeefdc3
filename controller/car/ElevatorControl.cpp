#include "controller/car/ElevatorControl.h"

#include "controller/car/ControlFunction.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(ElevatorControl, ELEVATORCONTROL_LINKS)

void ElevatorControl_init(ElevatorControl* me, RiCTask* task) {
    *me = ElevatorControl{};
    controller::initHeader(&me->ric_reactive, me, task, &ElevatorControl_ops);
    me->lastTravelDir = 2;
    ElevatorControl_initRelations(me);
    ElevatorControl_initStatechart(me);
}

void ElevatorControl_initStatechart(ElevatorControl* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void ElevatorControl_enterInitialState(ElevatorControl* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool ElevatorControl_isInRoot(const ElevatorControl* me) { return me->rootState_subState == 1; }

int ElevatorControl_dispatchEvent(ElevatorControl* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
