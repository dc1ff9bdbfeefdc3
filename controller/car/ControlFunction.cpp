#include "controller/car/ControlFunction.h"

#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarSimulator.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(ControlFunction, CONTROLFUNCTION_LINKS)

void ControlFunction_init(ControlFunction* me, RiCTask* task) {
    *me = ControlFunction{};
    controller::initHeader(&me->ric_reactive, me, task, &ControlFunction_ops);
    ControlFunction_initRelations(me);
    ControlFunction_initStatechart(me);
}

void ControlFunction_initStatechart(ControlFunction* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void ControlFunction_enterInitialState(ControlFunction* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool ControlFunction_isInRoot(const ControlFunction* me) { return me->rootState_subState == 1; }

int ControlFunction_dispatchEvent(ControlFunction* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
