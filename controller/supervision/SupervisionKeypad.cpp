// The KeypadTravel region: while the service menu has set a special travel mode (0, 1 or 2), the operating
// panel's two travel keys move the car as hold-to-run keys.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionManualTravel.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

constexpr ManualKeys KEYPAD_KEYS = {IN_KEY_MANUAL_DOWN, IN_KEY_MANUAL_UP};
constexpr int32_t INSP_MODE_CHANGED_TO_SPECIAL = 1;
constexpr int32_t INSP_MODE_CHANGED_TO_NORMAL = 0;

bool isInspModeChanged(const Supervision* me, int16_t id, int32_t mode) {
    return id == evInspModeChanged_id && controller::currentEvent<evInspModeChanged>(me)->mode == mode;
}

void enterIdle(Supervision* me) {
    me->keypadActive_subState = 0;
    controller::enterState(me->keypadTravel_subState, me->keypadTravel_active, Supervision_KeypadIdle);
    Supervision_enableInGroupIfAllowed(me);
    Supervision_setInspTravelMode(me, INSP_TRAVEL_MODE_NORMAL, IN_RECALL_SWITCH);
}

ManualTravel keypadRule(Supervision* me, bool up) {
    const uint32_t m = me->inspTravelMode;
    if (!up) {
        if (Supervision_isAtBottomEnd(me)) {
            LcdMenu_trace(me->itsLcdMenu, "i eller under understa plan", 2);
            return NO_MANUAL_TRAVEL;
        }
        if (m == INSP_TRAVEL_MODE_INSTALLATION) return {1, MANUAL_DOWN_INSTALLATION};
        if (m != INSP_TRAVEL_MODE_NOT_NORMAL) return NO_MANUAL_TRAVEL;
        if (ControlFunction_getDriveMode(me->itsControlFunction) != DriveMode::NORMAL) {
            return {1, MANUAL_DOWN_NOT_NORMAL};
        }
        return {1, ControlFunction_isDriveReady(me->itsControlFunction) ? MANUAL_DOWN : MANUAL_DOWN_INSTALLATION};
    }
    if (Supervision_isAtTopEnd(me)) {
        LcdMenu_trace(me->itsLcdMenu, "i eller \xF6ver \xF6versta plan", 2);
        return NO_MANUAL_TRAVEL;
    }
    return m == INSP_TRAVEL_MODE_NOT_RELEASED ? NO_MANUAL_TRAVEL : Supervision_upToTopFloor(m);
}

constexpr HoldToRun KEYPAD_ACTIVE = {&Supervision::keypadTravel_subState,
                                     &Supervision::keypadTravel_active,
                                     &Supervision::keypadActive_subState,
                                     Supervision_KeypadActive,
                                     Supervision_KeypadWait,
                                     Supervision_KeypadTravelling,
                                     KEYPAD_KEYS,
                                     keypadRule};

// NOTE: setting mode 3 leaves the menu's mode 0..2 as it is while the menu's commissioning travel runs; the
// menu sets that flag in the same dispatch as the mode, before this event is taken.
void enterActive(Supervision* me) {
    Supervision_stopCarUnlessStanding(me, IN_RECALL_SWITCH);
    Supervision_setInspTravelMode(me, INSP_TRAVEL_MODE_NOT_RELEASED, IN_RECALL_SWITCH);
    Supervision_disableInGroup(me);
    Supervision_stopTravelSelf(me);
    Supervision_enterHoldToRun(me, KEYPAD_ACTIVE, Supervision_KeypadWait);
}

// Every release of a held key stops a moving car by its direction, whatever the travel mode, so that no
// travel runs on after the key is let go.
int activeDispatch(Supervision* me, int16_t id) {
    if (!isInspModeChanged(me, id, INSP_MODE_CHANGED_TO_NORMAL))
        return Supervision_holdToRunDispatch(me, id, KEYPAD_ACTIVE);
    if (me->keypadActive_subState == Supervision_KeypadTravelling) Supervision_stopByDirection(me, KEYPAD_KEYS);
    Supervision_stopCarUnlessStanding(me, IN_KEY_MANUAL_UP);
    Supervision_stopTravelSelf(me);
    enterIdle(me);
    return 1;
}

}  // namespace

void Supervision_keypadTravelEntry(Supervision* me) { enterIdle(me); }

int Supervision_keypadTravelDispatch(Supervision* me, int16_t id) {
    switch (static_cast<SupervisionKeypadTravelState>(me->keypadTravel_subState)) {
    case Supervision_KeypadIdle:
        if (!isInspModeChanged(me, id, INSP_MODE_CHANGED_TO_SPECIAL)) return 0;
        enterActive(me);
        return 1;
    case Supervision_KeypadActive:
        return activeDispatch(me, id);
    }
    return 0;
}
