// Periphery operations of ElevatorControl (automatic return, low-top check, alarm forward, synchronisation
// travel, self-monitoring) whose regions are not built yet: neutral answers, replaced when they are built.
#include "controller/car/ElevatorControl.h"

uint8_t ElevatorControl_isAutReturnActive(const ElevatorControl* me) { return me->autReturnActive; }
int32_t ElevatorControl_getLowTopCheckSide(const ElevatorControl* me) { return me->lowTopCheckSide; }
void ElevatorControl_setLowTopChecked(ElevatorControl* me, uint32_t value) { me->lowTopChecked = value; }
void ElevatorControl_clearLowTopCheckSide(ElevatorControl* me) { me->lowTopCheckSide = 0; }
// No alarm forward is kept yet: nothing to reset.
void ElevatorControl_resetAlarmForward(ElevatorControl* /*me*/) {}
// No synchronisation travel is ever due yet: the hook does nothing.
int32_t ElevatorControl_checkSyncTravel(ElevatorControl* /*me*/, int32_t /*selector*/, int32_t /*value*/) { return 0; }
// Self-monitoring and automatic return not built yet: none of their states is active.
bool ElevatorControl_isInStartMonitoring(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInUcmValveTestPause(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInVmdValveTest(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInUcmValveTest(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInIdleSelfMonitoring(const ElevatorControl* /*me*/) { return false; }
bool ElevatorControl_isInReturnDisable(const ElevatorControl* /*me*/) { return false; }
