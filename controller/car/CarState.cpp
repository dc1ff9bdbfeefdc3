#include "controller/car/CarState.h"

// The values at program start; the drive's start and ControlFunction_init set them again.
int8_t carFloor = 1;
uint32_t carDirection = CAR_DIRECTION_STANDING;
uint32_t carZone = CAR_ZONE_INFLOOR;
float floorDistance = 0.0f;
float carSpeed = 0.0f;
uint8_t noNextFloor = 0;
uint32_t fullLoad = 0;
int8_t openSwgAt = 0;
uint8_t groupMode = 0;
uint32_t doorMoveBlocked = 0;
uint32_t hereLampHold = 0;
uint32_t carNodeActive = 0;
