// The RecallTravel region: the recall switch takes the elevator out of normal service, and while one of its
// two buttons is held the car travels towards the end floor of that button's direction.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionManualTravel.h"
#include "controller/supervision/SupervisionTravel.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoPoints.h"

namespace {

constexpr ManualKeys RECALL_KEYS = {IN_RECALL_DOWN, IN_RECALL_UP};

void enter(Supervision* me, int32_t state) {
    controller::enterState(me->recallTravel_subState, me->recallTravel_active, state);
}

// Picks the travel for the held button from the end-floor check and the current inspection mode.
// Down is decided here mode by mode, while up leaves the mode to Supervision_upToTopFloor.
ManualTravel recallRule(Supervision* me, bool up) {
    const uint32_t m = me->inspTravelMode;
    const bool normalDrive = ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL;
    if (!up) {
        if (Supervision_isAtBottomEnd(me)) {
            LcdMenu_trace(me->itsLcdMenu, "i eller under understa plan", 2);
            return NO_MANUAL_TRAVEL;
        }
        if (m == INSP_TRAVEL_MODE_INSTALLATION) return {1, MANUAL_DOWN_INSTALLATION};
        // Here the drive mode decides: a normal drive gets MANUAL_DOWN_INSTALLATION, any other
        // drive mode MANUAL_DOWN_NOT_NORMAL.
        if (m == INSP_TRAVEL_MODE_NOT_NORMAL)
            return {1, normalDrive ? MANUAL_DOWN_INSTALLATION : MANUAL_DOWN_NOT_NORMAL};
        if (m == INSP_TRAVEL_MODE_NOT_RELEASED) return {1, MANUAL_DOWN};
        // Normal mode ends here too, so the buttons move nothing downwards until the mode has left
        // normal.
        return NO_MANUAL_TRAVEL;
    }
    if (Supervision_isAtTopEnd(me)) {
        LcdMenu_trace(me->itsLcdMenu, "i eller \xF6ver \xF6versta plan", 2);
        return NO_MANUAL_TRAVEL;
    }
    return Supervision_upToTopFloor(m);
}

// Binds the hold-to-run states to this region's fields, keys and rule; entry and dispatch must
// both use this same table.
constexpr HoldToRun RECALL_ACTIVE = {&Supervision::recallTravel_subState,
                                     &Supervision::recallTravel_active,
                                     &Supervision::recallActive_subState,
                                     Supervision_RecallActive,
                                     Supervision_RecallWait,
                                     Supervision_RecallTravelling,
                                     RECALL_KEYS,
                                     recallRule};

// The switch at normal: back into group service and normal travel.
void normalStep(Supervision* me) {
    Supervision_enableInGroupIfAllowed(me);
    Supervision_stopCarUnlessStanding(me, IN_RECALL_SWITCH);
    // The request can be refused, during a commissioning travel or while the car node's inspection
    // switch is not at normal. The mode then stays as it was, although the region is already in
    // RecallNormal.
    Supervision_setInspTravelMode(me, INSP_TRAVEL_MODE_NORMAL, IN_RECALL_SWITCH);
    Supervision_stopTravelSelf(me);
}

void enterNormal(Supervision* me) {
    enter(me, Supervision_RecallNormal);
    normalStep(me);
}

void enterActive(Supervision* me) {
    Supervision_disableInGroup(me);
    Supervision_stopCarUnlessStanding(me, IN_RECALL_SWITCH);
    // The result depends on the drive: mode 3 if it is in normal mode, otherwise 1. A
    // commissioning travel leaves the mode untouched.
    Supervision_setInspTravelMode(me, INSP_TRAVEL_MODE_NOT_RELEASED, IN_RECALL_SWITCH);
    Supervision_setOutputFunction(me, OUTFN_OUT_OF_FUNC, 1);
    Supervision_stopTravelSelf(me);
    // Comes after the mode request because recallRule chooses the travel from that mode.
    Supervision_enterHoldToRun(me, RECALL_ACTIVE, Supervision_RecallWait);
}

// The switch returning to normal is tested before the buttons, so it ends recall even in the
// middle of a travel.
int activeDispatch(Supervision* me, int16_t id) {
    if (!Supervision_isInputSignal(me, id, IN_RECALL_SWITCH, 1))
        return Supervision_holdToRunDispatch(me, id, RECALL_ACTIVE);
    // Must run before the sub-state is cleared, which is what tells that a travel is under way.
    if (me->recallActive_subState == Supervision_RecallTravelling) Supervision_stopByDirection(me, RECALL_KEYS);
    me->recallActive_subState = 0;
    enterNormal(me);
    return 1;
}

}  // namespace

void Supervision_recallTravelEntry(Supervision* me) {
    enter(me, Supervision_RecallStartup);
    supv::schedule(me, Supervision_RECALL_STARTUP_TIMEOUT);
}

int Supervision_recallTravelDispatch(Supervision* me, int16_t id) {
    switch (static_cast<SupervisionRecallTravelState>(me->recallTravel_subState)) {
    case Supervision_RecallStartup:
        // Switch signals before the timeout are not acted on; the level read afterwards picks the
        // state, so an early change still counts.
        if (!controller::isTimeout(me, id, Supervision_RECALL_STARTUP_TIMEOUT)) return 0;
        if (supvInput(me, IN_RECALL_SWITCH) == 1)
            enterNormal(me);
        else
            enterActive(me);
        return 1;
    case Supervision_RecallNormal:
        if (!Supervision_isInputSignal(me, id, IN_RECALL_SWITCH, 0)) return 0;
        enterActive(me);
        return 1;
    case Supervision_RecallActive:
        return activeDispatch(me, id);
    }
    return 0;
}
