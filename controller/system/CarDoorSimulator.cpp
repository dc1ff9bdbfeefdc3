#include "controller/system/CarDoorSimulator.h"

#include "controller/car/ElevatorControl.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(CarDoorSimulator, CARDOORSIMULATOR_LINKS)

void CarDoorSimulator_init(CarDoorSimulator* me, RiCTask* task) {
    *me = CarDoorSimulator{};
    controller::initHeader(&me->ric_reactive, me, task, &CarDoorSimulator_ops);
    CarDoorSimulator_initRelations(me);
    CarDoorSimulator_initStatechart(me);
}

void CarDoorSimulator_initStatechart(CarDoorSimulator* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void CarDoorSimulator_enterInitialState(CarDoorSimulator* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool CarDoorSimulator_isInRoot(const CarDoorSimulator* me) { return me->rootState_subState == 1; }

int CarDoorSimulator_dispatchEvent(CarDoorSimulator* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}
