#include "controller/supervision/Supervision.h"

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(Supervision, SUPERVISION_LINKS)

void Supervision_init(Supervision* me, RiCTask* task) {
    *me = Supervision{};
    controller::initHeader(&me->ric_reactive, me, task, &Supervision_ops);
    Supervision_initRelations(me);
    Supervision_initStatechart(me);
}

void Supervision_initStatechart(Supervision* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void Supervision_enterInitialState(Supervision* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool Supervision_isInRoot(const Supervision* me) { return me->rootState_subState == 1; }

int Supervision_dispatchEvent(Supervision* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
