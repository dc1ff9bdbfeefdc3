// Commissioning 4.6 Rupture valve and overspeed test: two down travels from the top floor, the overspeed travel
// 4.6.1 (speed governor) and the rupture valve travel 4.6.2, judged from the drive's test speed against the
// maximum down speed and from the blocking error the travel left.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/HostServices.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

// The two values of ruptureTestMode, which are also the number shown in brackets on the prompt.
constexpr uint32_t MODE_OVERSPEED = 1;
constexpr uint32_t MODE_RUPTURE_VALVE = 2;
// A prompt enters itself again after this time, so that row 3 follows the switches and the car
// position without a key.
constexpr uint32_t PROMPT_REPEAT_MS = 1000;
constexpr uint32_t WAIT_MS = 3500;
constexpr uint32_t ABORTED_MS = 2000;
// The same index that the Set drive page edits as item 6.1.3.2.4, so a change there moves the
// limits of both judgements here.
constexpr uint32_t DRIVE_SPEED = 35;      // the drive's speed value, m/s
constexpr float OVERSPEED_MARGIN = 0.1f;  // test speed of the overspeed travel above it
constexpr float RUPTURE_MARGIN = 0.3f;    // ... of the rupture valve travel
constexpr float MAX_DOWN_SPEED = 0.7f;    // m/s
constexpr int32_t DOORS_HELD = 2;         // ElevatorControl_setDoorMoveAccept

// These texts and conditions choose only what row 3 of the prompts says; whether OK starts a
// travel is decided by mayStart.
constexpr ReadinessTexts READINESS = {
    "Learn trip missing", true, "INSPECTION -> NORMAL", "RECALL -> NORMAL", true, true, false};

// The errors a rupture valve that stopped the car leaves: "No speed down" and "Pressure too low".
bool valveStopped() { return actualError == ERR_H4 || actualError == ERR_E3; }
// Leaving the result clears the block the test travel left, and no other.
void clearTestBlock() {
    if (valveStopped() || actualError == ERR_SP) actualError = ERR_NONE;
}

// Called with each drawing of a prompt and again after a travel order, so the setting is renewed
// for as long as the prompt repeats.
void holdDoors(LcdMenu* me) {
    if (me->itsElevatorControl) ElevatorControl_setDoorMoveAccept(me->itsElevatorControl, DOORS_HELD);
}

// Valid only after OK on a prompt has set ruptureTestMode; the testing, wait and result steps all
// rely on it to tell the two travels apart.
bool overspeed(const LcdMenu* me) { return me->ruptureTestMode == MODE_OVERSPEED; }
float driveSpeed() { return PlatformReadDriveFloat(DRIVE_SPEED); }

// Takes the mode as an argument because ruptureTestMode still holds the previous travel until OK
// is pressed. The width of 12 puts the page number at the right edge: "Test [1]" has 8 characters,
// which makes 20 in all.
void drawPrompt(LcdMenu* me, uint32_t mode) {
    LcdMenu_writeLine(me, 1, 1, "Test [%u]%12s", mode, mode == MODE_OVERSPEED ? "4.6.1" : "4.6.2");
    LcdMenu_writeLine(me, 2, 1, "%s", mode == MODE_OVERSPEED ? "Overspeed" : "Rupture valve");
    writeRow3Unless(me, readinessText(me, READINESS));
    holdDoors(me);
}

void drawMaxDownSpeed(LcdMenu* me) {
    LcdMenu_writeLine(me, 3, 1, "(max down:%.2f m/s)", static_cast<double>(MAX_DOWN_SPEED));
}

// Reads the drive value and actualError afresh at each drawing, so the block must still stand when
// a rupture valve result is drawn again.
void drawResult(LcdMenu* me) {
    if (overspeed(me)) {
        LcdMenu_writeLine(me, 1, 1, "%s", "Overspeed travel");
        // The drive's value plus the margin must stay below the maximum: 0.50 + 0.1 = 0.60 is
        // under 0.7 and accepted, while 0.65 + 0.1 = 0.75 shows "Speed not reached".
        if (driveSpeed() + OVERSPEED_MARGIN < MAX_DOWN_SPEED) {
            LcdMenu_writeLine(me, 2, 1, "%s", "accepted!");
            LcdMenu_writeLine(me, 3, 1, "%s", "Do Rupt. test 4.6.2");
        } else {
            LcdMenu_writeLine(me, 2, 1, "%s", "Speed not reached");
            drawMaxDownSpeed(me);
        }
        return;
    }
    const float testSpeed = ruptureTestSpeed();
    LcdMenu_writeLine(me, 1, 1, "%s", "Rupture valve travel");
    // The blocking error decides first; the speed is compared only when the valve did not stop the
    // car.
    if (valveStopped()) {
        LcdMenu_writeLine(me, 2, 1, "%s", "accepted! Rupt.speed");
        LcdMenu_writeLine(me, 3, 1, "max: %.2fm/s", static_cast<double>(testSpeed));
        return;
    }
    // With a drive value of 0.35 the test speed is 0.65, below 0.7, so the travel counts as fast
    // enough and the valve needs adjusting. With 0.45 it is 0.75, which counts as not reached.
    LcdMenu_writeLine(me, 2, 1, "%s", testSpeed < MAX_DOWN_SPEED ? "didnt stop.Adj valve" : "Rupt.speed not reach");
    drawMaxDownSpeed(me);
}

// Does the entry work of a step: it draws the rows and starts the timeout of those steps that end
// by time. The result and the stopped-valve step have no timeout and wait for a key.
void enterSpeedTestStep(LcdMenu* me, LcdMenuRuptureTestState step) {
    enterLeafStep<LcdMenu_RuptureTestWord>(me, step);
    switch (step) {
        case LcdMenu_OverspeedPrompt:
            drawPrompt(me, MODE_OVERSPEED);
            controller::scheduleTimeout(me, PROMPT_REPEAT_MS, LcdMenu_OVERSPEED_PROMPT_TIMEOUT);
            return;
        case LcdMenu_RupturePrompt:
            drawPrompt(me, MODE_RUPTURE_VALVE);
            controller::scheduleTimeout(me, PROMPT_REPEAT_MS, LcdMenu_RUPTURE_PROMPT_TIMEOUT);
            return;
        // testing: the test travel to floor 1, unless the car has an order
        case LcdMenu_SpeedTestTesting:
            LcdMenu_writeLine(me, 1, 1, "%s", overspeed(me) ? "Overspeed travel" : "Rupture valve travel");
            LcdMenu_writeLine(me, 2, 1, "%s", "Testing");
            LcdMenu_writeLine(me, 3, 1, "%s", "");
            // OK during the test enters this step again, so the check keeps a second order from
            // being sent while the car still has one. The rows are drawn in either case.
            if (travelReason(me) == 0) {
                sendTravelCommand(me, overspeed(me) ? TravelCmdOverspeedTest : TravelCmdRuptureValveTest);
                holdDoors(me);
            }
            return;
        case LcdMenu_SpeedTestWait:
            // Only row 2 changes; rows 1 and 3 stay as the testing step left them.
            LcdMenu_writeLine(me, 2, 1, "%s", "Wait");
            controller::scheduleTimeout(me, WAIT_MS, LcdMenu_SPEED_TEST_WAIT_TIMEOUT);
            return;
        case LcdMenu_SpeedTestResult:
            drawResult(me);
            return;
        case LcdMenu_SpeedTestAborted:
            LcdMenu_writeLine(me, 1, 1, "Commissioning%7s", "4.6.1");
            LcdMenu_writeLine(me, 2, 1, "%s", "TestRupture/speedgov ");
            LcdMenu_writeLine(me, 3, 1, "%s", "Test aborted");
            // Only ERR_SP is cleared here; an error left by the valve remains in place.
            if (actualError == ERR_SP) actualError = ERR_NONE;
            controller::scheduleTimeout(me, ABORTED_MS, LcdMenu_SPEED_TEST_ABORTED_TIMEOUT);
            return;
        case LcdMenu_RuptureStoppedOverspeed:
            LcdMenu_writeLine(me, 1, 1, "%s", "Rupture valve");
            LcdMenu_writeLine(me, 2, 1, "%s", "stopped! Adj. valve");
            LcdMenu_writeLine(me, 3, 1, "%s", "to higher speed");
            return;
    }
}

// exitSpeedTestStep cancels by this table, so a step that schedules a timeout needs its row here,
// or the timeout could arrive after the step has been left.
constexpr StepTimeout TIMEOUTS[] = {
    {LcdMenu_OverspeedPrompt, LcdMenu_OVERSPEED_PROMPT_TIMEOUT},
    {LcdMenu_RupturePrompt, LcdMenu_RUPTURE_PROMPT_TIMEOUT},
    {LcdMenu_SpeedTestWait, LcdMenu_SPEED_TEST_WAIT_TIMEOUT},
    {LcdMenu_SpeedTestAborted, LcdMenu_SPEED_TEST_ABORTED_TIMEOUT},
};

// Also the exit hook of the page procedure, so the timeout and the stopped-valve block are cleaned
// up when the page is left from outside. The result step clears its block on ESC instead, because
// Down may draw that result again and the verdict needs the error.
void exitSpeedTestStep(LcdMenu* me) {
    const LcdMenuRuptureTestState step = stepOf<LcdMenu_RuptureTestWord>(me);
    cancelStepTimeout(me, step, TIMEOUTS);
    if (step == LcdMenu_RuptureStoppedOverspeed) clearTestBlock();
}

// Runs through exit and entry even when the step stays the same, which redraws the rows and starts
// the timeout anew.
int speedTestTransition(LcdMenu* me, LcdMenuRuptureTestState step) {
    return transition(me, exitSpeedTestStep, enterSpeedTestStep, step);
}

// Enters the first step directly, since no earlier step exists that would have to be exited.
void startSpeedTest(LcdMenu* me) { enterSpeedTestStep(me, LcdMenu_OverspeedPrompt); }

// Asked when OK is pressed, because the car or the mode may have changed since the prompt was last
// drawn. Without ControlFunction the drive mode reads INSTALLATION and the start is refused.
bool mayStart(const LcdMenu* me) {
    return inspTravelMode(me) == INSP_MODE_NORMAL && carFloor == static_cast<int8_t>(topFloor) &&
           driveMode(me) == DriveMode::NORMAL;
}

// Serves both prompts: `self` is the one on show, which its timeout repeats, and `other` is the
// one Up and Down lead to. Events it has no use for return 0.
int dispatchPrompt(LcdMenu* me, int16_t id, int16_t timeout, LcdMenuRuptureTestState self,
                   LcdMenuRuptureTestState other) {
    if (controller::isTimeout(me, id, timeout)) return speedTestTransition(me, self);
    if (isUpOrDown(id)) return speedTestTransition(me, other);
    if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_RuptureTest);
    if (id != evKeyOk_id) return 0;
    // The prompts differ when a start is refused: the overspeed prompt goes to the aborted step,
    // the rupture prompt ignores the key and stays. The mode is set before the transition because
    // the entry of the testing step reads it to choose the text and the order.
    if (self == LcdMenu_OverspeedPrompt) {
        me->ruptureTestMode = MODE_OVERSPEED;
        return speedTestTransition(me, mayStart(me) ? LcdMenu_SpeedTestTesting : LcdMenu_SpeedTestAborted);
    }
    if (!mayStart(me)) return 0;
    me->ruptureTestMode = MODE_RUPTURE_VALVE;
    return speedTestTransition(me, LcdMenu_SpeedTestTesting);
}

// Handles an event according to the current step. Keys that a step swallows return 1, so that they
// do not count as unhandled; 0 leaves the event to others.
int dispatchSpeedTest(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_RuptureTestWord>(me)) {
        // the prompts: repeated every second, Up and Down switch between them
        case LcdMenu_OverspeedPrompt:
            return dispatchPrompt(me, id, LcdMenu_OVERSPEED_PROMPT_TIMEOUT, LcdMenu_OverspeedPrompt,
                                  LcdMenu_RupturePrompt);
        case LcdMenu_RupturePrompt:
            return dispatchPrompt(me, id, LcdMenu_RUPTURE_PROMPT_TIMEOUT, LcdMenu_RupturePrompt,
                                  LcdMenu_OverspeedPrompt);
        // testing: the car stopped; OK orders the travel again
        case LcdMenu_SpeedTestTesting:
            // The stop alone gives no verdict; the wait step runs first, and actualError is read
            // when its time is over.
            if (id == evCarStopped_id) return speedTestTransition(me, LcdMenu_SpeedTestWait);
            if (id == evKeyOk_id) return speedTestTransition(me, LcdMenu_SpeedTestTesting);
            return isUpDownOrEsc(id) ? 1 : 0;
        // wait: a valve that stopped the overspeed travel, else the result; keys as on the page
        case LcdMenu_SpeedTestWait:
            if (!controller::isTimeout(me, id, LcdMenu_SPEED_TEST_WAIT_TIMEOUT)) return 0;
            // The valve must not trip at overspeed, so a valve error after the first travel has a
            // step of its own. After the rupture travel the same error means success and goes to
            // the normal result.
            return speedTestTransition(
                me, valveStopped() && overspeed(me) ? LcdMenu_RuptureStoppedOverspeed : LcdMenu_SpeedTestResult);
        // result: after the overspeed travel Up and Down lead to the rupture valve travel
        case LcdMenu_SpeedTestResult:
            if (id == evKeyEsc_id) {
                clearTestBlock();
                return menuTransition(me, LcdMenu_RuptureTest);
            }
            // After the rupture valve travel Up is not handled, while Down draws the result again.
            if (id == evKeyUp_id) return overspeed(me) ? speedTestTransition(me, LcdMenu_RupturePrompt) : 0;
            if (id == evKeyDown_id)
                return speedTestTransition(me, overspeed(me) ? LcdMenu_RupturePrompt : LcdMenu_SpeedTestResult);
            return id == evKeyOk_id ? 1 : 0;
        // aborted: the page after 2000 ms
        case LcdMenu_SpeedTestAborted:
            if (controller::isTimeout(me, id, LcdMenu_SPEED_TEST_ABORTED_TIMEOUT)) {
                return menuTransition(me, LcdMenu_RuptureTest);
            }
            return isUpDownOrEsc(id) ? 1 : 0;
        // the valve stopped the overspeed travel: ESC back to the page
        case LcdMenu_RuptureStoppedOverspeed:
            if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_RuptureTest);
            return isUpOrDown(id) || id == evKeyOk_id ? 1 : 0;
    }
    return 0;
}

}  // namespace

namespace lcdmenu {
// The page is compared first, because the step word is read as a rupture test step only while this
// page is open.
bool speedTestTravelling(const LcdMenu* me) {
    return me->MenuPageRegion_subState == LcdMenu_RuptureTest &&
           stepOf<LcdMenu_RuptureTestWord>(me) == LcdMenu_SpeedTestTesting;
}
// The speed the rupture valve travel is judged by, read from the drive at each call: a drive value
// of 0.50 gives 0.80.
float ruptureTestSpeed() { return driveSpeed() + RUPTURE_MARGIN; }

const PageProcedure RUPTURE_TEST_PROCEDURE = {LcdMenu_RuptureTest, nullptr, startSpeedTest, dispatchSpeedTest,
                                              exitSpeedTestStep};
}  // namespace lcdmenu
