#include "controller/system/CarSimulator.h"

#include "controller/car/ControlFunction.h"

CONTROLLER_CLASS_DEFINE(CarSimulator, CARSIMULATOR_LINKS)

void CarSimulator_init(CarSimulator* me, RiCTask* task) {
    *me = CarSimulator{};
    controller::initHeader(&me->ric_reactive, me, task, &CarSimulator_ops);
    CarSimulator_initRelations(me);
    CarSimulator_initStatechart(me);
}

void CarSimulator_initStatechart(CarSimulator* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void CarSimulator_enterInitialState(CarSimulator* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool CarSimulator_isInRoot(const CarSimulator* me) { return me->rootState_subState == 1; }

int CarSimulator_dispatchEvent(CarSimulator* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
