// The BatteryTravel region: it watches the mains every 2 s; when they fail with a battery travel configured
// it switches the battery-travel outputs on after 3 s, and when they return it restores the drive speed.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/ElevatorControlDoor.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionManualTravel.h"
#include "controller/supervision/SupervisionTravel.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr uint32_t DRIVE_PARAM_SPEED = 35;
constexpr float BATTERY_SPEED = 0.3f;            // the drive's speed limit on battery power
constexpr int8_t BATTERY_TRAVEL_EVACUATION = 2;  // Battrvl: lowered speed, travel to floor 1

// How MainsWatch is entered.
enum class MainsEntry : uint8_t {
    START,        // at start: nothing is known of the supply before the host has set its inputs
    WATCH,        // the 2 s round
    MAINS_RETURN  // from BatteryTravelActive
};

void mainsWatchStep(Supervision* me) {
    const bool phaseFailure = supvInput(me, IN_PHASE_CONTROL) == 1 ||
                              IoInterface_phaseFailHook(me->itsIoInterface, IO_HOOK_POWER_CHECK, 0) == 1;
    if (phaseFailure && supvInput(me, IN_POWER_SUPPLY) == 0 && storeParam.Battrvl > 0) {
        controller::send(me, evPowerFailure_create());
    }
}

// The simulated supply feedback: input 1 mirrored into the phase control and the charging supply.
void mirrorSupply(Supervision* me) {
    const bool mains = supvInput(me, IN_POWER_SUPPLY) != 0;
    Supervision_setInput(IN_PHASE_CONTROL, mains ? 0 : 1);
    Supervision_setInput(IN_MAINS_POWER, mains ? 1 : 0);
}

void enterMainsWatch(Supervision* me, MainsEntry entry) {
    me->batteryTravelActive_subState = 0;
    controller::enterState(me->batteryTravel_subState, me->batteryTravel_active, Supervision_MainsWatch);
    if (entry != MainsEntry::START) mainsWatchStep(me);
    me->batteryTravelMode = 0;
    Supervision_writeOutput(me, OUT_BATTERY_TRAVEL, 0);
    // The indicator goes off with the battery travel, wherever the car stands.
    if (entry == MainsEntry::MAINS_RETURN) Supervision_setOutputFunction(me, OUTFN_BATTRAV_IND, 0);
    if (entry != MainsEntry::START) mirrorSupply(me);
    me->savedDriveSpeed = 0.0f;
    supv::schedule(me, Supervision_MAINS_WATCH_TIMEOUT);
}

void enterActiveState(Supervision* me, int32_t state) {
    me->batteryTravel_subState = Supervision_BatteryTravelActive;
    me->batteryTravelActive_subState = state;
    me->batteryTravel_active = state;
}

// Battrvl 1 switches the battery on only out of the floor's level zones (UNDER, OVER) or in INOVER.
bool needsBatteryDrive() { return carZone == CAR_ZONE_UNDER || carZone == CAR_ZONE_OVER || carZone == CAR_ZONE_INOVER; }

void startBatteryTravel(Supervision* me) {
    enterActiveState(me, Supervision_BatteryTravelRunning);
    me->batteryTravelMode = static_cast<uint8_t>(storeParam.Battrvl);
    if (storeParam.Battrvl != BATTERY_TRAVEL_EVACUATION) {
        if (needsBatteryDrive()) {
            Supervision_writeOutput(me, OUT_BATTERY_TRAVEL, 1);
            Supervision_setOutputFunction(me, OUTFN_BATTRAV_IND, 1);
        }
    } else {
        const bool atBottomFloor = carFloor == 1 && (carZone == CAR_ZONE_INUNDER || carZone == CAR_ZONE_INFLOOR);
        if (atBottomFloor) {
            controller::send(me->itsElevatorControl, evOpenDoor_create(DOOR_SIDE_BOTH, OPEN_REASON_AUTOMATIC));
        } else {
            Supervision_writeOutput(me, OUT_BATTERY_TRAVEL, 1);
            const float speed = PlatformReadDriveFloat(DRIVE_PARAM_SPEED);
            if (speed > BATTERY_SPEED) {
                me->savedDriveSpeed = speed;
                PlatformWriteDriveParam(DRIVE_PARAM_SPEED, BATTERY_SPEED);
            }
        }
        Supervision_setOutputFunction(me, OUTFN_BATTRAV_IND, 1);
    }
    LcdMenu_trace(me->itsLcdMenu, "BatteryTravel ACT", 1);
    LcdMenu_trace(me->itsLcdMenu, "hast=%f ACT", 1, static_cast<double>(PlatformReadDriveFloat(DRIVE_PARAM_SPEED)));
}

void mainsReturned(Supervision* me) {
    if (me->batteryTravelActive_subState == Supervision_BatteryTravelDelay) {
        controller::cancelTimeout(me, Supervision_BATTERY_TRAVEL_DELAY_TIMEOUT);
    }
    if (me->savedDriveSpeed > 0.0f) PlatformWriteDriveParam(DRIVE_PARAM_SPEED, me->savedDriveSpeed);
    enterMainsWatch(me, MainsEntry::MAINS_RETURN);
}

}  // namespace

void Supervision_batteryTravelEntry(Supervision* me) { enterMainsWatch(me, MainsEntry::START); }

int Supervision_batteryTravelDispatch(Supervision* me, int16_t id) {
    if (me->batteryTravel_subState == Supervision_MainsWatch) {
        if (controller::isTimeout(me, id, Supervision_MAINS_WATCH_TIMEOUT)) {
            enterMainsWatch(me, MainsEntry::WATCH);
            return 1;
        }
        if (id != evPowerFailure_id) return 0;
        controller::cancelTimeout(me, Supervision_MAINS_WATCH_TIMEOUT);
        enterActiveState(me, Supervision_BatteryTravelDelay);
        supv::schedule(me, Supervision_BATTERY_TRAVEL_DELAY_TIMEOUT);
        return 1;
    }
    if (me->batteryTravel_subState != Supervision_BatteryTravelActive) return 0;
    if (Supervision_isInputSignal(me, id, IN_POWER_SUPPLY, 1)) {
        mainsReturned(me);
        return 1;
    }
    if (me->batteryTravelActive_subState != Supervision_BatteryTravelDelay ||
        !controller::isTimeout(me, id, Supervision_BATTERY_TRAVEL_DELAY_TIMEOUT)) {
        return 0;
    }
    startBatteryTravel(me);
    return 1;
}
