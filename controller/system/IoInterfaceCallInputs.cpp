// CallInputs: the landing-call input functions ("Call floor 1".."Call floor 7", "Call on FloorNd",
// "Call w. keysw.") become landing calls for GroupControl.
#include "controller/car/CarState.h"
#include "controller/car/GroupControl.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceServiceRegions.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/events/Events.h"

using namespace io_special;

namespace {

constexpr int32_t DIRECTION_CALL = 1;
constexpr int32_t DIRECTION_KEY_SWITCH = 9;

// Floor, side and level come from the last-input fields, so a caller must have them right before
// calling. The level is passed on untested.
void landingCall(IoInterface* me, int32_t direction) {
    controller::send(me->itsGroupControl,
                     evLandingCall_create(me->lastInputFloor, me->lastInputSide, direction, me->lastInputLevel));
}

void handleInput(IoInterface* me) {
    const int32_t f = me->lastInputFunction;
    if (f >= INFN_CALL_FLOOR_1 && f <= INFN_CALL_FLOOR_7) {
        // Relies on the seven floor codes being consecutive: "Call floor 3" is the first code plus
        // 2, which gives floor 3. The shared field is overwritten because landingCall reads it,
        // and it keeps this floor afterwards.
        me->lastInputFloor = static_cast<uint8_t>(f - INFN_CALL_FLOOR_1 + 1);
        const uint8_t sides = floorDoorSides[me->lastInputFloor];
        // A landing call names one side, so a floor with doors on both sides is called on the main
        // side.
        me->lastInputSide = sides == DOOR_SIDE_BOTH ? static_cast<uint8_t>(DOOR_SIDE_MAIN) : sides;
        landingCall(me, DIRECTION_CALL);
    } else if (f == INFN_CALL_ON_FLOORND) {
        // Floor and side stay as the input event left them; only the numbered calls derive their
        // own.
        landingCall(me, DIRECTION_CALL);
    } else if (f == INFN_CALL_W_KEYSW) {
        landingCall(me, DIRECTION_KEY_SWITCH);
    }
}

// Member pointers let the shared dispatcher work on this region's own state words and call
// handleInput.
constexpr InputRegion REGION = {&IoInterface::CallInputs_subState, &IoInterface::CallInputs_active,
                                IoInterface_CallInputIdle, IoInterface_CallInputTaken, handleInput};

}  // namespace

void IoInterface_CallInputsEntry(IoInterface* me) {
    controller::enterState(me->CallInputs_subState, me->CallInputs_active, IoInterface_CallInputIdle);
}

int IoInterface_CallInputsDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceCallInputsState>(me->CallInputs_active)) {
    // CallInputIdle, CallInputTaken: every input function is taken and handled; the null step rests again.
    case IoInterface_CallInputIdle:
    case IoInterface_CallInputTaken:
        return dispatchInputRegion(me, id, REGION);
    }
    // Reached when the active word holds neither state; the event then counts as not taken.
    return 0;
}
