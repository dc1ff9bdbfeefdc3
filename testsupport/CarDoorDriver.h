// Test support: brings the car doors of a started system into service and drives one door open for real,
// through the open request, the door relays and the simulated door's contacts.
#pragma once

#include <cstdint>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/events/Events.h"
#include "testsupport/SystemFixture.h"

namespace car_doors {

constexpr int8_t BOTH_SIDES_FLOOR = 2;  // the simulated installation's floor with doors on both sides
constexpr int32_t AUTOMATIC_OPENING = 3;
constexpr int OPEN_TICKS_LIMIT = 40;

inline ElevatorControl* carControl(SystemHarness& sys) { return ElevatorSystem_getElevatorControl(sys.system); }

inline void sendToCarControl(SystemHarness& sys, void* event) {
    {
        const CEntryLock lock(sys.entry);
        controller::send(carControl(sys), event);
    }
    sys.fw.runUntilIdle();
}

// The car node answers and the car stands level at the floor with both door sides: both doors close
// under their close relays.
inline void bringIntoService(SystemHarness& sys) {
    carNodeActive = 1;
    carFloor = BOTH_SIDES_FLOOR;
    carZone = CAR_ZONE_INFLOOR;
    carDirection = CAR_DIRECTION_STANDING;
    sendToCarControl(sys, evCarNodeRestored_create());
}

// Opens the door of `side` (0 left, 1 right) with an automatic opening; true when it reached open.
inline bool openDoor(SystemHarness& sys, int32_t side) {
    sendToCarControl(sys, evOpenDoor_create(side, AUTOMATIC_OPENING));
    const auto isOpen = [&sys, side] {
        return side == 1 ? ElevatorControl_isInDoorOpenRight(carControl(sys))
                         : ElevatorControl_isInDoorOpenLeft(carControl(sys));
    };
    return sys.fw.ticksUntil(isOpen, OPEN_TICKS_LIMIT) >= 0;
}

}  // namespace car_doors
