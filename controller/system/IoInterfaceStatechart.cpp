// IoInterface's root: the start actions and the fixed order of its twelve regions.
#include "controller/car/DoorCodes.h"
#include "controller/system/IoInterfaceStatechart.h"

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// NOTE: entry and dispatch follow this order; SpecialInputs before LandingSignals lets a car door open
// before the landing swing door on the same input function.
constexpr controller::Region<IoInterface> REGIONS[] = {
    {IoInterface_StartUpEntry, IoInterface_StartUpDispatch},
    {IoInterface_EmergencyPowerEntry, IoInterface_EmergencyPowerDispatch},
    {IoInterface_CabinLightEntry, IoInterface_CabinLightDispatch},
    {IoInterface_FloorNodeConfigEntry, IoInterface_FloorNodeConfigDispatch},
    {IoInterface_FloorZoneBuzzerEntry, IoInterface_FloorZoneBuzzerDispatch},
    {IoInterface_SpecialInputsEntry, IoInterface_SpecialInputsDispatch},
    {IoInterface_LandingSignalsEntry, IoInterface_LandingSignalsDispatch},
    {IoInterface_FireServiceEntry, IoInterface_FireServiceDispatch},
    {IoInterface_CallInputsEntry, IoInterface_CallInputsDispatch},
    {IoInterface_PriorityServiceEntry, IoInterface_PriorityServiceDispatch},
    {IoInterface_IntervalTimersEntry, IoInterface_IntervalTimersDispatch},
    {IoInterface_LowTopCheckEntry, IoInterface_LowTopCheckDispatch},
};

constexpr uint8_t REL_INSP_MAX = 1;
constexpr uint32_t DRIVE_PARAM_INSTALLATION_SPEED_UP = 24;
constexpr uint32_t DRIVE_PARAM_INSTALLATION_SPEED_DOWN = 51;
constexpr uint8_t AUT_RETURN_MINUTES_NONE = 100;  // autReturnMinutes from 100 on holds no older-layout time
constexpr int32_t SECONDS_PER_MINUTE = 60;

}  // namespace

void IoInterface_initStatechart(IoInterface* me) {
#define STATE_WORD(name) me->name = 0;
#include "controller/system/IoInterfaceStatechart.def"
}

void IoInterface_enterInitialState(IoInterface* me) { IoInterface_rootEntry(me); }

bool IoInterface_isInRoot(const IoInterface* me) { return me->rootState_subState == 1; }

int IoInterface_dispatchEvent(IoInterface* me, int16_t id) { return controller::dispatchRegions(me, id, REGIONS); }

void IoInterface_scheduleTimeout(IoInterface* me, IoInterfaceTimeout timeout) {
    controller::scheduleTimeout(me, IoInterface_timeoutMs(timeout), timeout);
}

void IoInterface_rootEntry(IoInterface* me) {
    me->fireRecallState = FIRE_RECALL_NONE;
    me->firemanState = FIREMAN_NONE;
    me->firemanFloor = 0;
    me->priorityState = 0;
    me->evacuationRequest = 0;
    me->prioritySide = DOOR_SIDE_NONE;

    // Regulated up speed needs the drive; without it in installation mode the option is dropped.
    if (ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::INSTALLATION &&
        !ControlFunction_isDriveReady(me->itsControlFunction)) {
        storeParam.rgUpSpd = 0;
    }
    if (storeParam.relInsp > REL_INSP_MAX) storeParam.relInsp = REL_INSP_MAX;
    PlatformWriteDriveParam(DRIVE_PARAM_INSTALLATION_SPEED_UP, static_cast<float>(storeParam.NEvlUp));
    PlatformWriteDriveParam(DRIVE_PARAM_INSTALLATION_SPEED_DOWN, static_cast<float>(storeParam.NEvlDw));
    openSwgAt = 0;

    // The older layout kept the automatic-return time in minutes.
    if (storeParam.autReturnMinutes < AUT_RETURN_MINUTES_NONE) {
        storeParam.autReturnTime = storeParam.autReturnMinutes * SECONDS_PER_MINUTE;
        storeParam.autReturnMinutes = AUT_RETURN_MINUTES_NONE;
    }

    controller::enterRegions(me, REGIONS);
}
