// ElevatorSystem: the top composite of the controller. It embeds the nine parts, builds them on its task,
// links every pair that talks in both directions, starts them in order and cleans them up in reverse.
#pragma once

#include <cstdint>

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/CarSimulator.h"
#include "controller/system/IoInterface.h"

// NOTE: the order of the parts is also their construction and start order.
struct ElevatorSystem {
    RiCReactive ric_reactive;
    Battery battery;
    CarDoorSimulator carDoorSimulator;
    CarSimulator carSimulator;
    ElevatorControl elevatorControl;
    ControlFunction controlFunction;
    IoInterface ioInterface;
    LcdMenu lcdMenu;
    Supervision supervision;
    GroupControl groupControl;
    int32_t rootState_subState;
    int32_t rootState_active;
};

void ElevatorSystem_init(ElevatorSystem* me, RiCTask* task);
void ElevatorSystem_cleanup(ElevatorSystem* me);
ElevatorSystem* ElevatorSystem_create(RiCTask* task);  // null when memory is short
void ElevatorSystem_destroy(ElevatorSystem* me);
void ElevatorSystem_buildParts(ElevatorSystem* me);
void ElevatorSystem_cleanUpRelations(ElevatorSystem* me);
bool ElevatorSystem_startBehavior(ElevatorSystem* me);
void ElevatorSystem_initStatechart(ElevatorSystem* me);
void ElevatorSystem_enterInitialState(ElevatorSystem* me);
int ElevatorSystem_dispatchEvent(ElevatorSystem* me, int16_t id);
bool ElevatorSystem_isInRoot(const ElevatorSystem* me);
extern const RiCReactiveOps ElevatorSystem_ops;

Battery* ElevatorSystem_getBattery(ElevatorSystem* me);
CarDoorSimulator* ElevatorSystem_getCarDoorSimulator(ElevatorSystem* me);
CarSimulator* ElevatorSystem_getCarSimulator(ElevatorSystem* me);
ElevatorControl* ElevatorSystem_getElevatorControl(ElevatorSystem* me);
ControlFunction* ElevatorSystem_getControlFunction(ElevatorSystem* me);
IoInterface* ElevatorSystem_getIoInterface(ElevatorSystem* me);
LcdMenu* ElevatorSystem_getLcdMenu(ElevatorSystem* me);
Supervision* ElevatorSystem_getSupervision(ElevatorSystem* me);
GroupControl* ElevatorSystem_getGroupControl(ElevatorSystem* me);
