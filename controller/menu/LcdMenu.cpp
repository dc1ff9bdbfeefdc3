#include "controller/menu/LcdMenu.h"

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(LcdMenu, LCDMENU_LINKS)

void LcdMenu_init(LcdMenu* me, RiCTask* task) {
    *me = LcdMenu{};
    controller::initHeader(&me->ric_reactive, me, task, &LcdMenu_ops);
    LcdMenu_initRelations(me);
    LcdMenu_initStatechart(me);
}

void LcdMenu_initStatechart(LcdMenu* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void LcdMenu_enterInitialState(LcdMenu* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool LcdMenu_isInRoot(const LcdMenu* me) { return me->rootState_subState == 1; }

int LcdMenu_dispatchEvent(LcdMenu* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
