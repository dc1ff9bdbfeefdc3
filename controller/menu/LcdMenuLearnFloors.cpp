// Commissioning 4.4.1 Learn floors: from the door zone of floor 1 the drive's floor learning travel up to the
// top floor and back; the drive ready afterwards means the floors are learned. While the procedure runs the
// elevator is out of group service and ControlFunction reports the drive as not ready.
#include "controller/car/CarState.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

// Runs the learn travel as nested steps whose current values are kept in words inside LcdMenu.
// startLearnFloors enters the prompt; OK with mayStart true enters the travel, where an end-check
// region judges the stops while a display region orders the upward travel and shows progress. Both
// regions get the same event unless the end check has just left the travel. A completed return
// leads through a settling pause to a drive check, then to success or abort. A step is left
// through its exit function before the next is entered, because timers and null-event counts taken
// on entry are given back on exit.
constexpr uint32_t PROMPT_REPEAT_MS = 1000;
constexpr uint32_t ORDER_BACK_REPEAT_MS = 1000;
constexpr uint32_t RUNNING_BLINK_MS = 500;
constexpr uint32_t SETTLE_MS = 2000;
constexpr uint32_t ABORTED_MS = 2000;
// The wrap has to stay even: the count runs 98, 99, 0, 1, so odd and even keep alternating. A wrap
// of 99 would give 98, 0 and hold the light in one phase twice.
constexpr uint8_t BLINK_WRAP = 100;
constexpr uint32_t DRIVE_LEVELLING_PARAM = 59;
constexpr float LEVELLING_LEARNED = 15.0f;
constexpr float LEVELLING_MICRO = 10.0f;

// The start needs the door zone of floor 1: the learn travel takes the car's floor to be 1.
constexpr ReadinessTexts READINESS = {
    "Hyd. learn missing", false, "INSPECTION -> NORMAL", "RECALL -> NORMAL", false, false, true};

// Kept across visits to the page and not reset, so the blinking of a new travel can begin in
// either phase.
uint8_t blinkCount = 0;

bool inDoorZone(LcdMenu* me) { return readInput(me, IN_DOOR_ZONE) == 1; }

// --- the two regions of the learn travel ---
void enterEndCheck(LcdMenu* me, LcdMenuLearnFloorsEndCheckState state) {
    stepWord(me, LcdMenu_LearnFloorsEndCheckWord) = state;
    if (state != LcdMenu_EndCheckOrderBack) return;
    // Order back also reacts to the null event, which the framework delivers while this count is
    // above zero; exitEndCheck pairs it with exitTransientStep.
    RiCReactive_incNullConfigs(&me->ric_reactive);
    // A car that already has a travel reason gets no second order; the timer runs regardless, so
    // the next repeat looks again.
    if (travelReason(me) == 0) sendTravelCommand(me, TravelCmdLearnStart);
    controller::scheduleTimeout(me, ORDER_BACK_REPEAT_MS, LcdMenu_LEARN_FLOORS_BACK_TIMEOUT);
}
void exitEndCheck(LcdMenu* me) {
    // Only order back holds a timer and a null count; for up and down clearing the word is enough.
    if (stepOf<LcdMenu_LearnFloorsEndCheckWord>(me) == LcdMenu_EndCheckOrderBack) {
        controller::cancelTimeout(me, LcdMenu_LEARN_FLOORS_BACK_TIMEOUT);
        exitTransientStep(me);
    }
    stepWord(me, LcdMenu_LearnFloorsEndCheckWord) = 0;
}

void enterDisplay(LcdMenu* me, LcdMenuLearnFloorsDisplayState state) {
    stepWord(me, LcdMenu_LearnFloorsDisplayWord) = state;
    switch (state) {
        case LcdMenu_DisplayOrderUp:
            RiCReactive_incNullConfigs(&me->ric_reactive);
            // The up order has no repeat timer, unlike the order back: it goes out once per entry,
            // and OK re-enters this state.
            sendTravelCommand(me, TravelCmdLearnUp);
            return;
        case LcdMenu_DisplayWait:
            LcdMenu_writeLine(me, 3, 1, "%s", "Wait");
            return;
        // running: the floor, and the display light blinks while the drive is not ready
        case LcdMenu_DisplayRunning:
            LcdMenu_writeLine(me, 3, 1, "Running, floor=%d", carFloor);
            if (++blinkCount >= BLINK_WRAP) blinkCount = 0;
            // From a count of 0 the first pass makes 1, so the light goes off while the drive is
            // not ready; 500 ms later 2 switches it on. A ready drive keeps it on whatever the
            // count.
            setDisplayLight(me, driveReady(me) || blinkCount % 2 == 0 ? 1 : 0);
            controller::scheduleTimeout(me, RUNNING_BLINK_MS, LcdMenu_LEARN_FLOORS_RUNNING_TIMEOUT);
            return;
    }
}
void exitDisplay(LcdMenu* me) {
    switch (stepOf<LcdMenu_LearnFloorsDisplayWord>(me)) {
        case LcdMenu_DisplayOrderUp:
            exitTransientStep(me);
            break;
        case LcdMenu_DisplayRunning:
            controller::cancelTimeout(me, LcdMenu_LEARN_FLOORS_RUNNING_TIMEOUT);
            break;
        case LcdMenu_DisplayWait:
            break;
    }
    stepWord(me, LcdMenu_LearnFloorsDisplayWord) = 0;
}

// --- the steps of the page ---
void enterLearnFloorsStep(LcdMenu* me, LcdMenuLearnFloorsState step);

void exitLearnFloors(LcdMenu* me) {
    switch (stepOf<LcdMenu_LearnFloorsStepWord>(me)) {
        case LcdMenu_LearnFloorsPrompt:
            controller::cancelTimeout(me, LcdMenu_LEARN_FLOORS_PROMPT_TIMEOUT);
            break;
        case LcdMenu_LearnFloorsTravel:
            // The regions end together, so a change decided in one of them must release the timer
            // and null count of the other too.
            exitEndCheck(me);
            exitDisplay(me);
            break;
    }
    stepWord(me, LcdMenu_LearnFloorsStepWord) = 0;
}

void exitLearnFloorsStep(LcdMenu* me) {
    // Goes by the step still stored, so it has to run before enterLearnFloorsStep overwrites the
    // word; otherwise the old step's timer would stay pending.
    switch (stepOf<LcdMenu_LearnFloorsWord>(me)) {
        case LcdMenu_LearnFloorsRunning:
            exitLearnFloors(me);
            return;
        case LcdMenu_LearnFloorsSettle:
            controller::cancelTimeout(me, LcdMenu_LEARN_FLOORS_SETTLE_TIMEOUT);
            return;
        case LcdMenu_LearnFloorsCheck:
            exitTransientStep(me);
            return;
        case LcdMenu_LearnFloorsAborted:
            controller::cancelTimeout(me, LcdMenu_LEARN_FLOORS_ABORTED_TIMEOUT);
            return;
        case LcdMenu_LearnFloorsSucceeded:
            return;
    }
}

void enterInner(LcdMenu* me, LcdMenuLearnFloorsStepState inner) {
    stepWord(me, LcdMenu_LearnFloorsStepWord) = inner;
    me->MenuPageRegion_active = inner;
    if (inner == LcdMenu_LearnFloorsTravel) {
        // The end check is already waiting for the stop at the top when the display region sends
        // the up order.
        enterEndCheck(me, LcdMenu_EndCheckUp);
        enterDisplay(me, LcdMenu_DisplayOrderUp);
        return;
    }
    // 13 characters plus a field of 7 make 20, the length of "Learn travel aborted"; "4.4.1" gets
    // two blanks in front.
    LcdMenu_writeLine(me, 1, 1, "Commissioning%7s", "4.4.1");
    LcdMenu_writeLine(me, 2, 1, "%s", "Learn floors");
    writeRow3Unless(me, readinessText(me, READINESS));
    // Sent on each entry of the prompt, so with the repeat timer about once a second; without a
    // group control it is skipped.
    if (me->itsGroupControl) controller::send(me->itsGroupControl, evElevatorDisable_create());
    controller::scheduleTimeout(me, PROMPT_REPEAT_MS, LcdMenu_LEARN_FLOORS_PROMPT_TIMEOUT);
}

void enterLearnFloorsStep(LcdMenu* me, LcdMenuLearnFloorsState step) {
    stepWord(me, LcdMenu_LearnFloorsWord) = step;
    me->MenuPageRegion_active = step;
    switch (step) {
        case LcdMenu_LearnFloorsRunning:
            enterInner(me, LcdMenu_LearnFloorsPrompt);
            return;
        case LcdMenu_LearnFloorsSettle:
            controller::scheduleTimeout(me, SETTLE_MS, LcdMenu_LEARN_FLOORS_SETTLE_TIMEOUT);
            return;
        // check: a drive that learned its levelling gets the micro-levelling value
        case LcdMenu_LearnFloorsCheck:
            // Makes the check a passing step: after the entry the null event lets
            // dispatchLearnFloors judge driveReady, with no timer involved.
            RiCReactive_incNullConfigs(&me->ric_reactive);
            // The comparison is exact, and 15.0 has an exact float form: with microLv 1 a reading
            // of 15.0 is replaced by 10.0, while 12.0 stays as the drive has it.
            if (storeParam.microLv == 1 && PlatformReadDriveFloat(DRIVE_LEVELLING_PARAM) == LEVELLING_LEARNED) {
                PlatformWriteDriveParam(DRIVE_LEVELLING_PARAM, LEVELLING_MICRO);
            }
            return;
        case LcdMenu_LearnFloorsSucceeded:
            LcdMenu_writeLine(me, 1, 1, "%s", "Learn travel");
            LcdMenu_writeLine(me, 2, 1, "%s", "succeded, save when");
            LcdMenu_writeLine(me, 3, 1, "%s", "leaving commission");
            me->driveParamsChanged = 1;
            // The blinking may have ended in its dark phase, so the light is switched on here and
            // likewise for the abort.
            setDisplayLight(me, 1);
            return;
        case LcdMenu_LearnFloorsAborted:
            LcdMenu_writeLine(me, 3, 1, "%s", "Learn travel aborted");
            setDisplayLight(me, 1);
            controller::scheduleTimeout(me, ABORTED_MS, LcdMenu_LEARN_FLOORS_ABORTED_TIMEOUT);
            return;
    }
}

int learnFloorsTransition(LcdMenu* me, LcdMenuLearnFloorsState step) {
    return transition(me, exitLearnFloorsStep, enterLearnFloorsStep, step);
}

void startLearnFloors(LcdMenu* me) { enterLearnFloorsStep(me, LcdMenu_LearnFloorsRunning); }

bool mayStart(LcdMenu* me) {
    // Read afresh at the OK press, so a prompt drawn up to a second earlier cannot start a travel
    // on old values.
    return inspTravelMode(me) == INSP_MODE_NORMAL && inDoorZone(me) && carFloor == 1 &&
           driveMode(me) == DriveMode::NORMAL;
}

// The end checks: -1 not taken, else taken (the step may have left the procedure).
int dispatchEndCheck(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_LearnFloorsEndCheckWord>(me)) {
        // up: a stop at the top floor in the door zone orders the travel back; any other stop aborts
        case LcdMenu_EndCheckUp:
            if (id != evCarStopped_id) return 0;
            // With topFloor 5, a stop at 5 in the door zone orders the return; a stop at 4, or at
            // 5 outside the zone, aborts.
            if (carFloor == static_cast<int8_t>(topFloor) && inDoorZone(me)) {
                exitEndCheck(me);
                enterEndCheck(me, LcdMenu_EndCheckOrderBack);
                return 1;
            }
            return learnFloorsTransition(me, LcdMenu_LearnFloorsAborted);
        // order back: repeated every second until the car moves
        case LcdMenu_EndCheckOrderBack:
            if (controller::isTimeout(me, id, LcdMenu_LEARN_FLOORS_BACK_TIMEOUT) ||
                (id == RiC_NULL_EVENT_ID && carDirection != CAR_DIRECTION_STANDING)) {
                // The null event gets this far only with a moving car and leads to down; the
                // timeout re-enters order back, which looks at the order again and restarts the
                // timer.
                const LcdMenuLearnFloorsEndCheckState next =
                    id == RiC_NULL_EVENT_ID ? LcdMenu_EndCheckDown : LcdMenu_EndCheckOrderBack;
                exitEndCheck(me);
                enterEndCheck(me, next);
                return 1;
            }
            return 0;
        // down: a stop at floor 1 in the door zone ends the travel; any other stop aborts
        case LcdMenu_EndCheckDown:
            if (id != evCarStopped_id) return 0;
            return learnFloorsTransition(
                me, carFloor == 1 && inDoorZone(me) ? LcdMenu_LearnFloorsSettle : LcdMenu_LearnFloorsAborted);
    }
    return 0;
}

int dispatchDisplay(LcdMenu* me, int16_t id) {
    LcdMenuLearnFloorsDisplayState next{};
    switch (stepOf<LcdMenu_LearnFloorsDisplayWord>(me)) {
        // order up: the travel is taken when the car has its order; OK orders it again
        case LcdMenu_DisplayOrderUp:
            if (id == RiC_NULL_EVENT_ID && travelReason(me) != 0) next = LcdMenu_DisplayWait;
            if (id == evKeyOk_id) next = LcdMenu_DisplayOrderUp;
            break;
        // wait: the car moves
        case LcdMenu_DisplayWait:
            // Wait holds no null count, so the direction is looked at only when a position event
            // arrives.
            if (id == evCarPositionChanged_id && carDirection != CAR_DIRECTION_STANDING) next = LcdMenu_DisplayRunning;
            break;
        case LcdMenu_DisplayRunning:
            if (controller::isTimeout(me, id, LcdMenu_LEARN_FLOORS_RUNNING_TIMEOUT)) next = LcdMenu_DisplayRunning;
            break;
    }
    // Zero stands for no state, as in the cleared step words, so an untouched next means that the
    // event was not taken.
    if (next == 0) return 0;
    exitDisplay(me);
    enterDisplay(me, next);
    return 1;
}

int dispatchLearnFloorsRunning(LcdMenu* me, int16_t id) {
    if (stepOf<LcdMenu_LearnFloorsStepWord>(me) == LcdMenu_LearnFloorsPrompt) {
        // An OK that mayStart refuses redraws the prompt at once, so row 3 shows the current
        // reason. The OK test further down can therefore take the start as permitted.
        if (controller::isTimeout(me, id, LcdMenu_LEARN_FLOORS_PROMPT_TIMEOUT) || (id == evKeyOk_id && !mayStart(me))) {
            exitLearnFloors(me);
            enterInner(me, LcdMenu_LearnFloorsPrompt);
            return 1;
        }
        if (id == evKeyOk_id) {
            exitLearnFloors(me);
            enterInner(me, LcdMenu_LearnFloorsTravel);
            return 1;
        }
        if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_LearnFloors);
        return isUpOrDown(id) ? 1 : 0;
    }
    int taken = dispatchEndCheck(me, id);
    // The end check may just have gone to settle or aborted and left both regions; the same event
    // must not be applied to the new step.
    if (stepOf<LcdMenu_LearnFloorsWord>(me) != LcdMenu_LearnFloorsRunning) return 1;
    // An event used by the end check still goes to the display region, since a null event can
    // matter to both.
    taken |= dispatchDisplay(me, id);
    if (taken) return 1;
    if (id == evTravelEnded_id) return learnFloorsTransition(me, LcdMenu_LearnFloorsAborted);
    // Taken without effect: during the travel these keys neither scroll nor leave the page.
    return isUpDownOrEsc(id) ? 1 : 0;
}

int dispatchLearnFloors(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_LearnFloorsWord>(me)) {
        case LcdMenu_LearnFloorsRunning:
            return dispatchLearnFloorsRunning(me, id);
        // settle: the drive is checked after 2000 ms
        case LcdMenu_LearnFloorsSettle:
            if (controller::isTimeout(me, id, LcdMenu_LEARN_FLOORS_SETTLE_TIMEOUT)) {
                return learnFloorsTransition(me, LcdMenu_LearnFloorsCheck);
            }
            return isUpDownOrEsc(id) ? 1 : 0;
        // check: the drive ready means learned
        case LcdMenu_LearnFloorsCheck:
            if (id == RiC_NULL_EVENT_ID) {
                return learnFloorsTransition(
                    me, driveReady(me) ? LcdMenu_LearnFloorsSucceeded : LcdMenu_LearnFloorsAborted);
            }
            return isUpDownOrEsc(id) ? 1 : 0;
        // succeeded: any key back to the page
        case LcdMenu_LearnFloorsSucceeded:
            return isUpDownOrEsc(id) || id == evKeyOk_id ? menuTransition(me, LcdMenu_LearnFloors) : 0;
        // aborted: the page after 2000 ms
        case LcdMenu_LearnFloorsAborted:
            return controller::isTimeout(me, id, LcdMenu_LEARN_FLOORS_ABORTED_TIMEOUT)
                       ? menuTransition(me, LcdMenu_LearnFloors)
                       : 0;
    }
    return 0;
}

}  // namespace

namespace lcdmenu {
// The exit entry handles each step of the page, so the procedure can be left from any of them with
// its timers cancelled and its null counts returned.
const PageProcedure LEARN_FLOORS_PROCEDURE = {LcdMenu_LearnFloors, nullptr, startLearnFloors, dispatchLearnFloors,
                                              exitLearnFloorsStep};
}  // namespace lcdmenu
