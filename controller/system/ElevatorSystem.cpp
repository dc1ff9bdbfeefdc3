/*
 * Builds a complete elevator controller as one object: nine parts embedded by value, all on the
 * same task. Initialisation sets up the parts, then links them in pairs; starting runs through the
 * same part list, and cleanup walks it backwards. The object's own statechart has one root state
 * that takes no event, so the behaviour lies in the parts and their links.
 */
#include "controller/system/ElevatorSystem.h"

#include <cstdlib>

namespace {

// `owner` is the `me` that ElevatorSystem_init passes to RiCReactive_init, so the cast back from
// void* must stay matched to that call.
int opsDispatch(void* owner, int16_t id) {
    return ElevatorSystem_dispatchEvent(static_cast<ElevatorSystem*>(owner), id);
}
void opsEnter(void* owner) { ElevatorSystem_enterInitialState(static_cast<ElevatorSystem*>(owner)); }
void opsDestroy(void* owner) { ElevatorSystem_destroy(static_cast<ElevatorSystem*>(owner)); }

// The parts in construction and start order; cleanup walks it backwards.
// clang-format off
#define ELEVATORSYSTEM_PARTS(X)           \
    X(Battery, battery)                   \
    X(CarDoorSimulator, carDoorSimulator) \
    X(CarSimulator, carSimulator)         \
    X(ElevatorControl, elevatorControl)   \
    X(ControlFunction, controlFunction)   \
    X(IoInterface, ioInterface)           \
    X(LcdMenu, lcdMenu)                   \
    X(Supervision, supervision)           \
    X(GroupControl, groupControl)
// clang-format on

}  // namespace

const RiCReactiveOps ElevatorSystem_ops = {opsDispatch, opsEnter, nullptr, opsDestroy, nullptr,
                                           nullptr,     nullptr,  nullptr, nullptr};

void ElevatorSystem_init(ElevatorSystem* me, RiCTask* task) {
    RiCReactive_init(&me->ric_reactive, me, task, &ElevatorSystem_ops);
    RiCReactive_setOwnsThread(&me->ric_reactive, 0);
    // Needs the header bound first, because buildParts takes the parts' task from it.
    ElevatorSystem_buildParts(me);
    ElevatorSystem_initStatechart(me);
}

void ElevatorSystem_buildParts(ElevatorSystem* me) {
    RiCTask* task = me->ric_reactive.task;
// Every part is initialised before the first link is made, since a link call writes into both
// partners.
#define X(C, part) C##_init(&me->part, task);
    ELEVATORSYSTEM_PARTS(X)
#undef X
    // NOTE: the order of the links is fixed; rows 3/4 and 13/14 link the same pair twice.
    ElevatorControl_setIoInterface(&me->elevatorControl, &me->ioInterface);
    ControlFunction_setCarSimulator(&me->controlFunction, &me->carSimulator);
    IoInterface_setGroupControl(&me->ioInterface, &me->groupControl);
    // Repeating a pair from the other side ends in the same state: the set first drops and then
    // restores both pointers, so ioInterface and groupControl still point at each other.
    GroupControl_setIoInterface(&me->groupControl, &me->ioInterface);
    ElevatorControl_setGroupControl(&me->elevatorControl, &me->groupControl);
    ElevatorControl_setControlFunction(&me->elevatorControl, &me->controlFunction);
    ElevatorControl_setLcdMenu(&me->elevatorControl, &me->lcdMenu);
    Supervision_setGroupControl(&me->supervision, &me->groupControl);
    Supervision_setLcdMenu(&me->supervision, &me->lcdMenu);
    ControlFunction_setSupervision(&me->controlFunction, &me->supervision);
    ElevatorControl_setSupervision(&me->elevatorControl, &me->supervision);
    LcdMenu_setIoInterface(&me->lcdMenu, &me->ioInterface);
    IoInterface_setSupervision(&me->ioInterface, &me->supervision);
    Supervision_setIoInterface(&me->supervision, &me->ioInterface);
    ControlFunction_setLcdMenu(&me->controlFunction, &me->lcdMenu);
    ControlFunction_setGroupControl(&me->controlFunction, &me->groupControl);
    IoInterface_setCarDoorSimulator(&me->ioInterface, &me->carDoorSimulator);
    LcdMenu_setGroupControl(&me->lcdMenu, &me->groupControl);
    LcdMenu_setBattery(&me->lcdMenu, &me->battery);
    ControlFunction_setIoInterface(&me->controlFunction, &me->ioInterface);
    Battery_setIoInterface(&me->battery, &me->ioInterface);
    Supervision_setBattery(&me->supervision, &me->battery);
    Battery_setElevatorControl(&me->battery, &me->elevatorControl);
    CarDoorSimulator_setElevatorControl(&me->carDoorSimulator, &me->elevatorControl);
}

void ElevatorSystem_cleanUpRelations(ElevatorSystem* me) {
    // Parts are cleaned up, not destroyed: they lie inside this object's memory, and a part's
    // destroy would call free on it. This list is written by hand, so a part added to
    // ELEVATORSYSTEM_PARTS needs its line here too, in reverse position.
    GroupControl_cleanup(&me->groupControl);
    Supervision_cleanup(&me->supervision);
    LcdMenu_cleanup(&me->lcdMenu);
    IoInterface_cleanup(&me->ioInterface);
    ControlFunction_cleanup(&me->controlFunction);
    ElevatorControl_cleanup(&me->elevatorControl);
    CarSimulator_cleanup(&me->carSimulator);
    CarDoorSimulator_cleanup(&me->carDoorSimulator);
    Battery_cleanup(&me->battery);
}

void ElevatorSystem_cleanup(ElevatorSystem* me) {
    if (!me) return;
    RiCReactive_cleanup(&me->ric_reactive);
    ElevatorSystem_cleanUpRelations(me);
}

ElevatorSystem* ElevatorSystem_create(RiCTask* task) {
    auto* me = static_cast<ElevatorSystem*>(std::calloc(1, sizeof(ElevatorSystem)));
    if (!me) return nullptr;
    ElevatorSystem_init(me, task);
    RiCReactive_setHeapAllocated(&me->ric_reactive, 1);
    return me;
}

// Only for objects from ElevatorSystem_create, because the memory goes to std::free; null is
// accepted.
void ElevatorSystem_destroy(ElevatorSystem* me) {
    if (me) ElevatorSystem_cleanup(me);
    std::free(me);
}

bool ElevatorSystem_startBehavior(ElevatorSystem* me) {
    if (!me) return false;
    bool started = true;
// The call stands left of `&&`, so a failed part does not keep later ones from starting. If
// battery fails, the other eight are still started and the result is false; false therefore
// doesn't mean that nothing runs.
#define X(C, part) started = C##_startBehavior(&me->part) && started;
    ELEVATORSYSTEM_PARTS(X)
#undef X
    return RiCReactive_startBehavior(&me->ric_reactive) && started;
}

// 0 means not yet entered: isInRoot stays false until enterInitialState writes 1.
void ElevatorSystem_initStatechart(ElevatorSystem* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void ElevatorSystem_enterInitialState(ElevatorSystem* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool ElevatorSystem_isInRoot(const ElevatorSystem* me) { return me->rootState_subState == 1; }

// The composite's single state takes no event.
int ElevatorSystem_dispatchEvent(ElevatorSystem*, int16_t) { return 0; }

// The getters return addresses inside the system object, so the pointers end with it and must not
// be freed separately.
#define X(C, part) \
    C* ElevatorSystem_get##C(ElevatorSystem* me) { return me ? &me->part : nullptr; }
ELEVATORSYSTEM_PARTS(X)
#undef X
