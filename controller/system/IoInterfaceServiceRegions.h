// What the regions of IoInterface that interpret input functions share: the last input function taken, the
// door zone, the release of the group service and the service travels they order from car control.
#pragma once

#include <cstdint>

#include "controller/car/DoorCodes.h"
#include "controller/system/IoInterface.h"

namespace io_special {

constexpr int32_t CLEAR_ALL_CALLS = 4;      // ElevatorControl_clearCalls
constexpr int32_t COMMAND_NEXT_FLOOR = 23;  // travel command: stop at the next possible floor

// Stores the arguments of the evInputFunction being dispatched in the last-input attributes; false for
// any other event.
bool takeInputFunction(IoInterface* me, int16_t id);

// The car is in the door zone (INFLOOR, INUNDER or INOVER) at `floor`.
bool isInDoorZoneAt(int32_t floor);

// Sends evElevatorEnable to GroupControl when Supervision allows the elevator back into group service.
void releaseGroup(IoInterface* me);
void disableGroup(IoInterface* me);

// The service travel towards `floor` of a car on its way, as the fire and priority services order it:
// moving down, the floor when it is at or below the car, moving up, when it is at or above; otherwise the
// stop at the next possible floor. A floor ahead that has no service-travel code (outside 1..topFloor, or
// above the highest code) gives no command and is traced with `service`.
void commandServiceTravel(IoInterface* me, int32_t floor, const char* service);
// True when `floor` can be ordered as a service travel; traces the refusal with `service`.
bool isServiceFloor(IoInterface* me, int32_t floor, const char* service);

// A region (or sub-region) that takes every evInputFunction in its resting state `idle`, stores its
// arguments, handles it in the transient state `taken` and rests again on the null step; an evInputFunction
// that reaches `taken` is handled the same way. Answers 1 when the event was taken.
struct InputRegion {
    int32_t IoInterface::*subState;
    int32_t IoInterface::*active;
    int32_t idle;
    int32_t taken;
    void (*handle)(IoInterface* me);
};
int dispatchInputRegion(IoInterface* me, int16_t id, const InputRegion& region);

}  // namespace io_special
