#include "controller/supervision/Battery.h"

#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(Battery, BATTERY_LINKS)

void Battery_init(Battery* me, RiCTask* task) {
    *me = Battery{};
    controller::initHeader(&me->ric_reactive, me, task, &Battery_ops);
    Battery_initRelations(me);
    Battery_initStatechart(me);
}

void Battery_initStatechart(Battery* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void Battery_enterInitialState(Battery* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool Battery_isInRoot(const Battery* me) { return me->rootState_subState == 1; }

int Battery_dispatchEvent(Battery* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
