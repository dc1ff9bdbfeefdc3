#include "controller/car/GroupControl.h"

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(GroupControl, GROUPCONTROL_LINKS)

void GroupControl_init(GroupControl* me, RiCTask* task) {
    *me = GroupControl{};
    controller::initHeader(&me->ric_reactive, me, task, &GroupControl_ops);
    GroupControl_initRelations(me);
    GroupControl_initStatechart(me);
}

void GroupControl_initStatechart(GroupControl* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void GroupControl_enterInitialState(GroupControl* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool GroupControl_isInRoot(const GroupControl* me) { return me->rootState_subState == 1; }

int GroupControl_dispatchEvent(GroupControl* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
