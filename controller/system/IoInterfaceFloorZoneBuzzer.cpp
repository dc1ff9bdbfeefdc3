// FloorZoneBuzzer: output function "FloorZon Buz" on while the car is in the door zone.
#include "controller/car/CarState.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/events/Events.h"

namespace {

void buzzerActiveEntry(IoInterface* me) {
    controller::enterState(me->FloorZoneBuzzer_subState, me->FloorZoneBuzzer_active, IoInterface_BuzzerActive);
    IoInterface_setOutputFunction(me, OUTFN_FLOORZON_BUZ, CarState_isDoorZone(carZone) ? 1 : 0);
}

}  // namespace

void IoInterface_FloorZoneBuzzerEntry(IoInterface* me) { buzzerActiveEntry(me); }

int IoInterface_FloorZoneBuzzerDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceFloorZoneBuzzerState>(me->FloorZoneBuzzer_active)) {
    // BuzzerActive: evCarPositionChanged follows the zone.
    case IoInterface_BuzzerActive:
        if (id != evCarPositionChanged_id) return 0;
        buzzerActiveEntry(me);
        return 1;
    }
    return 0;
}
