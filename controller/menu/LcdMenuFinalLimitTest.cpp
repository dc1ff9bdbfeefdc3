// Commissioning 4.7.1 Final limit test: from the top floor a travel up towards a target beyond the last floor;
// after the car has stopped the page shows how far from the top floor level it stands.
#include "controller/car/CarState.h"
#include "controller/system/IoInterface.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

constexpr uint32_t READY_REPEAT_MS = 1000;
constexpr uint32_t WAIT_MS = 3000;
constexpr uint32_t ABORTED_MS = 2000;
constexpr int32_t UCM_HOOK_ARM = 82;

constexpr ReadinessTexts READINESS = {"Learn trip missing", true, "INSPECTION", "RECALL", true, false, false};

void drawTitle(LcdMenu* me) {
    LcdMenu_writeLine(me, 1, 1, "Commissioning%7s", "4.7.1");
    LcdMenu_writeLine(me, 2, 1, "%s", "Final limit test");
}

void enterFinalLimitStep(LcdMenu* me, LcdMenuFinalLimitTestState step) {
    enterLeafStep<LcdMenu_FinalLimitTestWord>(me, step);
    switch (step) {
        // ready: the prompt, repeated every second
        case LcdMenu_FinalLimitTestReady:
            drawTitle(me);
            writeRow3Unless(me, readinessText(me, READINESS));
            controller::scheduleTimeout(me, READY_REPEAT_MS, LcdMenu_FINAL_LIMIT_READY_TIMEOUT);
            return;
        // testing: the test travel, unless the car has an order
        case LcdMenu_FinalLimitTesting:
            drawTitle(me);
            LcdMenu_writeLine(me, 3, 1, "%s", "Testing");
            if (travelReason(me) == 0) sendTravelCommand(me, TravelCmdFinalLimitTest);
            return;
        // wait: the car settles
        case LcdMenu_FinalLimitWait:
            controller::scheduleTimeout(me, WAIT_MS, LcdMenu_FINAL_LIMIT_WAIT_TIMEOUT);
            return;
        // result: the distance from the floor level, with its sign
        case LcdMenu_FinalLimitResult:
            drawTitle(me);
            writeStopDistance(me);
            return;
        // aborted
        case LcdMenu_FinalLimitAborted:
            drawTitle(me);
            LcdMenu_writeLine(me, 3, 1, "%s", "Test aborted");
            if (storeParam.spec1 == 1 && me->itsIoInterface) IoInterface_ucmHook(me->itsIoInterface, UCM_HOOK_ARM);
            controller::scheduleTimeout(me, ABORTED_MS, LcdMenu_FINAL_LIMIT_ABORTED_TIMEOUT);
            return;
    }
}

constexpr StepTimeout TIMEOUTS[] = {
    {LcdMenu_FinalLimitTestReady, LcdMenu_FINAL_LIMIT_READY_TIMEOUT},
    {LcdMenu_FinalLimitWait, LcdMenu_FINAL_LIMIT_WAIT_TIMEOUT},
    {LcdMenu_FinalLimitAborted, LcdMenu_FINAL_LIMIT_ABORTED_TIMEOUT},
};

void exitFinalLimitStep(LcdMenu* me) { cancelStepTimeout(me, stepOf<LcdMenu_FinalLimitTestWord>(me), TIMEOUTS); }

int finalLimitTransition(LcdMenu* me, LcdMenuFinalLimitTestState step) {
    return transition(me, exitFinalLimitStep, enterFinalLimitStep, step);
}

void startFinalLimitTest(LcdMenu* me) { enterFinalLimitStep(me, LcdMenu_FinalLimitTestReady); }

bool mayStart(const LcdMenu* me) {
    return inspTravelMode(me) == INSP_MODE_NORMAL && carFloor == static_cast<int8_t>(topFloor) &&
           driveMode(me) == DriveMode::NORMAL;
}

int dispatchFinalLimitTest(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_FinalLimitTestWord>(me)) {
        // ready: OK starts the test at the top floor in normal travel, else it is aborted
        case LcdMenu_FinalLimitTestReady:
            if (controller::isTimeout(me, id, LcdMenu_FINAL_LIMIT_READY_TIMEOUT)) {
                return finalLimitTransition(me, LcdMenu_FinalLimitTestReady);
            }
            if (id == evKeyOk_id)
                return finalLimitTransition(me, mayStart(me) ? LcdMenu_FinalLimitTesting : LcdMenu_FinalLimitAborted);
            if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_FinalLimitTest);
            return isUpOrDown(id) ? 1 : 0;
        // testing: the car stopped, or the supervised travel ended; OK orders the travel again
        case LcdMenu_FinalLimitTesting:
            if (id == evCarStopped_id) return finalLimitTransition(me, LcdMenu_FinalLimitWait);
            if (id == evTravelEnded_id) return finalLimitTransition(me, LcdMenu_FinalLimitAborted);
            if (id == evKeyOk_id) return finalLimitTransition(me, LcdMenu_FinalLimitTesting);
            return isUpDownOrEsc(id) ? 1 : 0;
        // wait: then the result; the keys act as on the page
        case LcdMenu_FinalLimitWait:
            return controller::isTimeout(me, id, LcdMenu_FINAL_LIMIT_WAIT_TIMEOUT)
                       ? finalLimitTransition(me, LcdMenu_FinalLimitResult)
                       : 0;
        // result: ESC back to the page
        case LcdMenu_FinalLimitResult:
            if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_FinalLimitTest);
            return isUpOrDown(id) ? 1 : 0;
        // aborted: the page after 2000 ms or on ESC
        case LcdMenu_FinalLimitAborted:
            if (id == evKeyEsc_id || controller::isTimeout(me, id, LcdMenu_FINAL_LIMIT_ABORTED_TIMEOUT)) {
                return menuTransition(me, LcdMenu_FinalLimitTest);
            }
            return isUpOrDown(id) ? 1 : 0;
    }
    return 0;
}

}  // namespace

namespace lcdmenu {
const PageProcedure FINAL_LIMIT_TEST_PROCEDURE = {LcdMenu_FinalLimitTest, nullptr, startFinalLimitTest,
                                                  dispatchFinalLimitTest, exitFinalLimitStep};
}  // namespace lcdmenu
