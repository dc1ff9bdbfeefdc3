// Region SelfMonitoring of ElevatorControl: the periodic test of the UCM valve and the VMD valve of the
// hydraulic unit while the car stands at floor 1. A test sequence waits a minute, opens the UCM valve for
// 5 s with the travel relay on, pauses 2 s, opens the VMD valve for 5 s, and then rests 15 minutes.
// IoInterface's UCM hook watches the car: when it sinks, the hook registers the error and stops the test.
#include "controller/car/ElevatorControlStates.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

#define TIMEOUT(name, number, ms) constexpr uint32_t name##_MS = ms;
#include "controller/car/ElevatorControlSelfMonitoring.def"

constexpr int32_t OUT_UCM_VALVE = 298;      // valve of the UCM test
constexpr uint32_t USER_LEVEL_SERVICE = 3;  // from this level a travel ends the rest period
constexpr int TRACE_LEVEL = 1;

void trace(const ElevatorControl* me, const char* text) { LcdMenu_trace(me->itsLcdMenu, "%s", TRACE_LEVEL, text); }

void setLeaf(ElevatorControl* me, int32_t state) { me->selfMonitoring_active = state; }

void enterIdle(ElevatorControl* me) {
    me->SelfMonitoring_subState = ElevatorControl_IdleSelfMonitoring;
    setLeaf(me, ElevatorControl_IdleSelfMonitoring);
    trace(me, "Idle Self Monitoring");
}

void enterStartDelay(ElevatorControl* me) {
    me->StartMonitoring_subState = ElevatorControl_MonitoringStartDelay;
    setLeaf(me, ElevatorControl_MonitoringStartDelay);
    controller::scheduleTimeout(me, MONITORING_START_MS, ElevatorControl_MONITORING_START_TIMEOUT);
}

// The poll of the UCM test: the valve closes as soon as the car has sunk.
void enterUcmPoll(ElevatorControl* me) {
    me->UcmValveTest_subState = ElevatorControl_UcmPoll;
    setLeaf(me, ElevatorControl_UcmPoll);
    if (IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_UCM_SINK_VALVE) != 0) {
        IoInterface_writeOutput(me->itsIoInterface, OUT_UCM_VALVE, 0);
    }
    controller::scheduleTimeout(me, UCM_POLL_MS, ElevatorControl_UCM_POLL_TIMEOUT);
}

void enterUcmValveTest(ElevatorControl* me) {
    me->StartMonitoring_subState = ElevatorControl_UcmValveTest;
    IoInterface_writeOutput(me->itsIoInterface, OUT_TRAVEL_RELAY, 1);
    IoInterface_writeOutput(me->itsIoInterface, OUT_UCM_VALVE, 1);
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_LOCK_SWGDOOR, 1);
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_PHTCL_TRAVEL, 1);
    controller::scheduleTimeout(me, UCM_TEST_MS, ElevatorControl_UCM_TEST_TIMEOUT);
    enterUcmPoll(me);
}

void exitUcmValveTest(ElevatorControl* me) {
    controller::cancelTimeout(me, ElevatorControl_UCM_POLL_TIMEOUT);
    controller::cancelTimeout(me, ElevatorControl_UCM_TEST_TIMEOUT);
    me->UcmValveTest_subState = 0;
}

void enterPause(ElevatorControl* me) {
    me->StartMonitoring_subState = ElevatorControl_UcmValveTestPause;
    setLeaf(me, ElevatorControl_UcmValveTestPause);
    controller::scheduleTimeout(me, UCM_PAUSE_MS, ElevatorControl_UCM_PAUSE_TIMEOUT);
}

// The poll of the VMD test: the relay drops as soon as the car has sunk.
void enterVmdPoll(ElevatorControl* me) {
    me->VmdValveTest_subState = ElevatorControl_VmdPoll;
    setLeaf(me, ElevatorControl_VmdPoll);
    if (IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_UCM_SINK_STOP) == 1) {
        IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_UCM_RELAY, 0);
    }
    controller::scheduleTimeout(me, VMD_POLL_MS, ElevatorControl_VMD_POLL_TIMEOUT);
}

void enterVmdValveTest(ElevatorControl* me) {
    me->StartMonitoring_subState = ElevatorControl_VmdValveTest;
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_UCM_RELAY, 1);
    controller::scheduleTimeout(me, VMD_TEST_MS, ElevatorControl_VMD_TEST_TIMEOUT);
    enterVmdPoll(me);
}

// The end of a sequence, from any of its states: the active test's outputs off and its timeouts cancelled,
// then the hook's pending test cleared and the travel relay and the common outputs off.
void endSequence(ElevatorControl* me) {
    switch (static_cast<ElevatorControlSelfMonitoringState>(me->StartMonitoring_subState)) {
    case ElevatorControl_MonitoringStartDelay:
        controller::cancelTimeout(me, ElevatorControl_MONITORING_START_TIMEOUT);
        break;
    case ElevatorControl_UcmValveTest:
        IoInterface_writeOutput(me->itsIoInterface, OUT_UCM_VALVE, 0);
        exitUcmValveTest(me);
        break;
    case ElevatorControl_UcmValveTestPause:
        controller::cancelTimeout(me, ElevatorControl_UCM_PAUSE_TIMEOUT);
        break;
    case ElevatorControl_VmdValveTest:
        IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_UCM_RELAY, 0);
        controller::cancelTimeout(me, ElevatorControl_VMD_POLL_TIMEOUT);
        controller::cancelTimeout(me, ElevatorControl_VMD_TEST_TIMEOUT);
        me->VmdValveTest_subState = 0;
        break;
    // not a step of StartMonitoring
    case ElevatorControl_SelfMonitoring:
    case ElevatorControl_StartMonitoring:
    case ElevatorControl_IdleSelfMonitoring:
    case ElevatorControl_MonitoringRest:
    case ElevatorControl_UcmPoll:
    case ElevatorControl_VmdPoll:
        break;
    }
    me->StartMonitoring_subState = 0;
    IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_UCM_DISARM);
    IoInterface_writeOutput(me->itsIoInterface, OUT_TRAVEL_RELAY, 0);
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_LOCK_SWGDOOR, 0);
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_PHTCL_TRAVEL, 0);
}

void enterRest(ElevatorControl* me) {
    me->SelfMonitoring_subState = ElevatorControl_MonitoringRest;
    setLeaf(me, ElevatorControl_MonitoringRest);
    controller::scheduleTimeout(me, MONITORING_REST_MS, ElevatorControl_MONITORING_REST_TIMEOUT);
}

// Transitions of StartMonitoring itself, after its sub-states declined the event.
int dispatchStartMonitoring(ElevatorControl* me, int16_t id) {
    if (id != evStopSelfMonitoring_id) return 0;
    endSequence(me);
    enterIdle(me);
    return 1;
}

}  // namespace

void ElevatorControl_selfMonitoringEntry(ElevatorControl* me) {
    me->selfMonitoring_subState = ElevatorControl_SelfMonitoring;
    enterIdle(me);
}

int ElevatorControl_selfMonitoringDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlSelfMonitoringState>(me->selfMonitoring_active)) {
    // IdleSelfMonitoring: IoInterface asks for a test sequence.
    case ElevatorControl_IdleSelfMonitoring:
        if (id != evStartSelfMonitoring_id) return 0;
        me->SelfMonitoring_subState = ElevatorControl_StartMonitoring;
        trace(me, "Start Monitoring");
        enterStartDelay(me);
        return 1;
    // MonitoringStartDelay: the minute before the test is over.
    case ElevatorControl_MonitoringStartDelay:
        if (!controller::isTimeout(me, id, ElevatorControl_MONITORING_START_TIMEOUT)) {
            return dispatchStartMonitoring(me, id);
        }
        controller::cancelTimeout(me, ElevatorControl_MONITORING_START_TIMEOUT);
        enterUcmValveTest(me);
        return 1;
    // UcmPoll: the next poll of the UCM test, or the end of the test.
    case ElevatorControl_UcmPoll:
        if (controller::isTimeout(me, id, ElevatorControl_UCM_POLL_TIMEOUT)) {
            controller::cancelTimeout(me, ElevatorControl_UCM_POLL_TIMEOUT);
            enterUcmPoll(me);
            return 1;
        }
        if (controller::isTimeout(me, id, ElevatorControl_UCM_TEST_TIMEOUT)) {
            IoInterface_writeOutput(me->itsIoInterface, OUT_UCM_VALVE, 0);
            exitUcmValveTest(me);
            enterPause(me);
            return 1;
        }
        return dispatchStartMonitoring(me, id);
    // UcmValveTestPause: the pause before the VMD test is over.
    case ElevatorControl_UcmValveTestPause:
        if (!controller::isTimeout(me, id, ElevatorControl_UCM_PAUSE_TIMEOUT)) {
            return dispatchStartMonitoring(me, id);
        }
        controller::cancelTimeout(me, ElevatorControl_UCM_PAUSE_TIMEOUT);
        enterVmdValveTest(me);
        return 1;
    // VmdPoll: the next poll of the VMD test, or the end of the sequence.
    case ElevatorControl_VmdPoll:
        if (controller::isTimeout(me, id, ElevatorControl_VMD_POLL_TIMEOUT)) {
            controller::cancelTimeout(me, ElevatorControl_VMD_POLL_TIMEOUT);
            enterVmdPoll(me);
            return 1;
        }
        if (controller::isTimeout(me, id, ElevatorControl_VMD_TEST_TIMEOUT)) {
            endSequence(me);
            enterRest(me);
            return 1;
        }
        return dispatchStartMonitoring(me, id);
    // MonitoringRest: the rest period is over, or a travel at service level ends it.
    case ElevatorControl_MonitoringRest: {
        const bool serviceTravel =
            id == evCarPositionChanged_id && LcdMenu_getUserLevel(me->itsLcdMenu) >= USER_LEVEL_SERVICE;
        if (!serviceTravel && !controller::isTimeout(me, id, ElevatorControl_MONITORING_REST_TIMEOUT)) return 0;
        controller::cancelTimeout(me, ElevatorControl_MONITORING_REST_TIMEOUT);
        enterIdle(me);
        return 1;
    }
    // composites: never the active state
    case ElevatorControl_SelfMonitoring:
    case ElevatorControl_StartMonitoring:
    case ElevatorControl_UcmValveTest:
    case ElevatorControl_VmdValveTest:
        return 0;
    }
    return 0;
}

bool ElevatorControl_isInStartMonitoring(const ElevatorControl* me) {
    return me->SelfMonitoring_subState == ElevatorControl_StartMonitoring;
}
bool ElevatorControl_isInUcmValveTestPause(const ElevatorControl* me) {
    return me->StartMonitoring_subState == ElevatorControl_UcmValveTestPause;
}
bool ElevatorControl_isInVmdValveTest(const ElevatorControl* me) {
    return me->StartMonitoring_subState == ElevatorControl_VmdValveTest;
}
bool ElevatorControl_isInUcmValveTest(const ElevatorControl* me) {
    return me->StartMonitoring_subState == ElevatorControl_UcmValveTest;
}
bool ElevatorControl_isInIdleSelfMonitoring(const ElevatorControl* me) {
    return me->SelfMonitoring_subState == ElevatorControl_IdleSelfMonitoring;
}
