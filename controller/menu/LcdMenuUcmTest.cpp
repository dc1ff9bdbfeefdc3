// Commissioning 4.8.1 UCM test: a service travel (to floor 2 from floor 1, else to floor 1) during which the
// door overbridge relay is switched on from Supervision's start-check phase 11; after the stop the page
// waits 3000 ms and shows how far the car stands from the floor level.
#include "controller/car/CarState.h"
#include "controller/system/IoInterface.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

using namespace lcdmenu;

namespace {

constexpr uint32_t PROMPT_MS = 5000;
constexpr uint32_t DELAY_MS = 3000;
constexpr uint32_t ABORTED_MS = 2000;
constexpr int8_t OVERBRIDGE_PHASE = 11;  // start-check phase count from which the overbridge relay is on

constexpr ReadinessTexts READINESS = {"Learn trip missing", true, "INSPECTION", "RECALL", false, false, false};

const char* direction() { return carFloor == 1 ? "UCM Test Up" : "UCM Test Down"; }

void drawTitle(LcdMenu* me, const char* row2) {
    LcdMenu_writeLine(me, 1, 1, "Commissioning%7s", "4.8.1");
    LcdMenu_writeLine(me, 2, 1, "%s", row2);
}

void enterPhaseWatch(LcdMenu* me) {
    enterLeafStep<LcdMenu_UcmTestingWord>(me, LcdMenu_UcmTestPhaseWatch);
    if (me->itsSupervision && me->itsIoInterface && Supervision_getPhaseCount(me->itsSupervision) >= OVERBRIDGE_PHASE) {
        IoInterface_writeTerminal(me->itsIoInterface, OUT_OVERBRIDGE_RELAY, 1);
    }
}

void enterUcmStep(LcdMenu* me, LcdMenuUcmTestState step) {
    stepWord(me, LcdMenu_UcmTestWord) = step;
    me->MenuPageRegion_active = step;
    switch (step) {
        // prompt: five seconds to press OK
        case LcdMenu_UcmTestPrompt:
            drawTitle(me, direction());
            writeRow3Unless(me, readinessText(me, READINESS));
            controller::scheduleTimeout(me, PROMPT_MS, LcdMenu_UCM_PROMPT_TIMEOUT);
            return;
        // testing: the service travel unless the car has an order, then the phase watch
        case LcdMenu_UcmTesting:
            drawTitle(me, direction());
            LcdMenu_writeLine(me, 3, 1, "%s", "Testing");
            if (travelReason(me) == 0) {
                sendTravelCommand(me, carFloor == 1 ? TravelCmdServiceFloor2 : TravelCmdServiceFloor1);
            }
            enterPhaseWatch(me);
            return;
        // delay: the car settles; Supervision watches its overbridge contact
        case LcdMenu_UcmTestDelay:
            controller::scheduleTimeout(me, DELAY_MS, LcdMenu_UCM_DELAY_TIMEOUT);
            return;
        // result: the distance from the floor level
        case LcdMenu_UcmTestResult:
            drawTitle(me, "UCM Test finished");
            writeStopDistance(me);
            return;
        // aborted
        case LcdMenu_UcmTestAborted:
            drawTitle(me, "UCM Test");
            LcdMenu_writeLine(me, 3, 1, "%s", "Test aborted");
            controller::scheduleTimeout(me, ABORTED_MS, LcdMenu_UCM_ABORTED_TIMEOUT);
            return;
    }
}

constexpr StepTimeout TIMEOUTS[] = {
    {LcdMenu_UcmTestPrompt, LcdMenu_UCM_PROMPT_TIMEOUT},
    {LcdMenu_UcmTestDelay, LcdMenu_UCM_DELAY_TIMEOUT},
    {LcdMenu_UcmTestAborted, LcdMenu_UCM_ABORTED_TIMEOUT},
};

void exitUcmStep(LcdMenu* me) {
    const LcdMenuUcmTestState step = stepOf<LcdMenu_UcmTestWord>(me);
    cancelStepTimeout(me, step, TIMEOUTS);
    if (step == LcdMenu_UcmTesting) stepWord(me, LcdMenu_UcmTestingWord) = 0;
}

int ucmTransition(LcdMenu* me, LcdMenuUcmTestState step) { return transition(me, exitUcmStep, enterUcmStep, step); }

void startUcmTest(LcdMenu* me) { enterUcmStep(me, LcdMenu_UcmTestPrompt); }

int dispatchUcmTest(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_UcmTestWord>(me)) {
        // prompt: OK tests in normal travel with the drive commissioned, else aborts; 5 s without it: the page
        case LcdMenu_UcmTestPrompt:
            if (id == evKeyEsc_id || controller::isTimeout(me, id, LcdMenu_UCM_PROMPT_TIMEOUT)) {
                return menuTransition(me, LcdMenu_UcmTest);
            }
            if (id == evKeyOk_id) {
                const bool may = inspTravelMode(me) == INSP_MODE_NORMAL && driveMode(me) == DriveMode::NORMAL;
                return ucmTransition(me, may ? LcdMenu_UcmTesting : LcdMenu_UcmTestAborted);
            }
            return isUpOrDown(id) ? 1 : 0;
        // testing: the car stopped, or the supervised travel ended; the second phase looks at the count again
        case LcdMenu_UcmTesting:
            if (id == evUcmTestPhaseTwo_id) {
                enterPhaseWatch(me);
                return 1;
            }
            if (id == evCarStopped_id) return ucmTransition(me, LcdMenu_UcmTestDelay);
            if (id == evTravelEnded_id) return ucmTransition(me, LcdMenu_UcmTestAborted);
            if (id == evKeyOk_id) return ucmTransition(me, LcdMenu_UcmTesting);
            return isUpDownOrEsc(id) ? 1 : 0;
        // delay: then the result; the keys act as on the page
        case LcdMenu_UcmTestDelay:
            return controller::isTimeout(me, id, LcdMenu_UCM_DELAY_TIMEOUT) ? ucmTransition(me, LcdMenu_UcmTestResult)
                                                                            : 0;
        // result: ESC back to the page
        case LcdMenu_UcmTestResult:
            if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_UcmTest);
            return isUpOrDown(id) ? 1 : 0;
        // aborted: the page after 2000 ms or on ESC
        case LcdMenu_UcmTestAborted:
            if (id == evKeyEsc_id || controller::isTimeout(me, id, LcdMenu_UCM_ABORTED_TIMEOUT)) {
                return menuTransition(me, LcdMenu_UcmTest);
            }
            return isUpOrDown(id) ? 1 : 0;
    }
    return 0;
}

}  // namespace

namespace lcdmenu {
const PageProcedure UCM_TEST_PROCEDURE = {LcdMenu_UcmTest, nullptr, startUcmTest, dispatchUcmTest, exitUcmStep};
}  // namespace lcdmenu
