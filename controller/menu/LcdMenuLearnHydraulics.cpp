// Commissioning 4.3 Learn hydraulics: the drive learns its speed on one travel up to the top floor and one
// travel down. The page starts and stops the travels with the travel-key signals to Supervision, follows the
// drive's mode, blinks the display light while the drive learns and marks the drive parameters as changed.
#include "controller/car/CarState.h"
#include "controller/supervision/Supervision.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

// Guides the installer through both learn travels and reads the drive mode and the car direction
// to see how far they have got. The OK press that starts a travel just sends a key signal; the
// step changes later, when a null event finds the car moving. dispatchLearnHydraulics hands events
// to dispatchInner, which passes those of the travels to dispatchUp and dispatchDown, each with
// its own blinking sub-steps. Entering the working step switches the commissioning mode on;
// leaving it withdraws the key signals and ends that mode. Exits must therefore run before
// entries.
constexpr uint32_t INSP_MODE_LEARN = 2;
constexpr uint32_t INSTRUCTIONS_MS = 500;
constexpr uint32_t SUCCEEDED_MS = 1000;
// With the lit phase of 500 ms a known speed blinks in a cycle of 250 + 500 = 750 ms, against 500
// + 500 = 1000 ms while learning up.
constexpr uint32_t SPEED_KNOWN_MS = 250;
constexpr uint32_t BLINK_MS = 500;
constexpr uint32_t ABORTED_MS = 2000;

bool startProgressShown(const LcdMenu* me) { return me->progressRegion_subState == LcdMenu_StartProgress; }

void keySignal(LcdMenu* me, int32_t point, int32_t value) {
    // Acts as a travel key towards Supervision: 1 presses it, 0 withdraws it. Without a
    // Supervision the signal is dropped silently.
    if (me->itsSupervision) controller::send(me->itsSupervision, evInputSignal_create(point, value));
}

// The instructions: row 2, and row 3 unless a start is being shown there (`always`: also then).
struct Instruction {
    const char* row2;  // null: row 2 unchanged
    const char* row3;  // null: nothing matches, both rows stay
    bool always;
};

Instruction startInstruction(LcdMenu* me) {
    // Both inputs read 1 in the normal position, as the texts show: inspection 0 asks for
    // INSPECTION -> NORMAL, recall 1 for NORMAL -> RECALL.
    const int32_t recall = readInput(me, IN_RECALL_SWITCH);
    const int32_t inspection = readInput(me, IN_NORMAL_INSPECTION);
    // Tested before the switches: without an active car node OK is not offered, and the texts lead
    // to the recall unit instead.
    if (carNodeActive != 1) {
        return recall == 1 ? Instruction{"Use recall unit", "NORMAL -> RECALL", false}
                           : Instruction{"RECALL", "Press UP button", false};
    }
    if (recall == 1 && inspection == 1) {
        // "Press OK button" appears under the conditions dispatchInner tests again before it sends
        // the up signal; keep the two in step.
        return {"PANEL", driveReady(me) ? "Press OK button" : "Keep HIGHEST pressed", false};
    }
    // The empty text is not null, so row 3 is still written; a null there would leave both rows
    // untouched.
    if (inspection == 0) return {"INSPECTION -> NORMAL", "", false};
    if (recall == 0 && inspection == 1) return {"RECALL", "Press UP button", false};
    // Reached for example with inspection 1 and a recall reading that is neither 0 nor 1.
    return {nullptr, nullptr, false};
}

Instruction upDoneInstruction(LcdMenu* me) {
    // Row 2 is null in each result here, so "Uptravel approved" from enterInner stays. The two
    // texts that ask for a switch to be turned are drawn even over a start progress; the others
    // give way to it.
    const int32_t recall = readInput(me, IN_RECALL_SWITCH);
    const int32_t inspection = readInput(me, IN_NORMAL_INSPECTION);
    if (carNodeActive != 1) {
        return recall == 1 ? Instruction{nullptr, "NORMAL -> RECALL", true}
                           : Instruction{nullptr, "Press DOWN button", false};
    }
    if (recall == 1 && inspection == 1) {
        return {nullptr, driveReady(me) ? "Press OK button" : "Keep LOWEST pressed", false};
    }
    if (inspection == 0) return {nullptr, "INSPECTION -> NORMAL", true};
    if (recall == 0 && inspection == 1) return {nullptr, "Press DOWN button", false};
    return {nullptr, nullptr, false};
}

void drawInstruction(LcdMenu* me, const Instruction& instruction) {
    if (!instruction.row3) return;
    if (instruction.row2) LcdMenu_writeLine(me, 2, 1, "%s", instruction.row2);
    if (instruction.always || !startProgressShown(me)) LcdMenu_writeLine(me, 3, 1, "%s", instruction.row3);
}

// --- the steps inside 147 (learning up) and 152 (learning down) ---
void enterUpStep(LcdMenu* me, LcdMenuLearnHydrUpState step) {
    enterLeafStep<LcdMenu_LearnHydrUpWord>(me, step);
    switch (step) {
        case LcdMenu_LearnHydrUpChoice:
            // The null count gets the drive's mode examined right after this entry. The blinking
            // comes back here after each lit phase, so a change of mode is noticed within about
            // one cycle, at most 1000 ms.
            RiCReactive_incNullConfigs(&me->ric_reactive);
            return;
        case LcdMenu_LearnHydrSpeedKnown:
            LcdMenu_writeLine(me, 3, 1, "%s", "Speed is known");
            setDisplayLight(me, 0);
            controller::scheduleTimeout(me, SPEED_KNOWN_MS, LcdMenu_LEARN_HYDR_SPEED_KNOWN_TIMEOUT);
            return;
        case LcdMenu_LearnHydrLearningUp:
            LcdMenu_writeLine(me, 3, 1, "%s", "Wait-Learning Up");
            setDisplayLight(me, 0);
            controller::scheduleTimeout(me, BLINK_MS, LcdMenu_LEARN_HYDR_LEARNING_UP_TIMEOUT);
            return;
        case LcdMenu_LearnHydrUpLight:
            // Only the light changes; row 3 keeps the text written in the dark phase.
            setDisplayLight(me, 1);
            controller::scheduleTimeout(me, BLINK_MS, LcdMenu_LEARN_HYDR_UP_LIGHT_TIMEOUT);
            return;
    }
}
void exitUpStep(LcdMenu* me) {
    // Each sub-step gives back what its entry took: choice its null count, the other three their
    // timer.
    switch (stepOf<LcdMenu_LearnHydrUpWord>(me)) {
        case LcdMenu_LearnHydrUpChoice:
            exitTransientStep(me);
            break;
        case LcdMenu_LearnHydrSpeedKnown:
            controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_SPEED_KNOWN_TIMEOUT);
            break;
        case LcdMenu_LearnHydrLearningUp:
            controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_LEARNING_UP_TIMEOUT);
            break;
        case LcdMenu_LearnHydrUpLight:
            controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_UP_LIGHT_TIMEOUT);
            break;
    }
    stepWord(me, LcdMenu_LearnHydrUpWord) = 0;
}

void enterDownStep(LcdMenu* me, LcdMenuLearnHydrDownState step) {
    enterLeafStep<LcdMenu_LearnHydrDownWord>(me, step);
    if (step == LcdMenu_LearnHydrLearningDown) {
        LcdMenu_writeLine(me, 3, 1, "%s", "Wait-Learning Down");
        setDisplayLight(me, 0);
        controller::scheduleTimeout(me, BLINK_MS, LcdMenu_LEARN_HYDR_LEARNING_DOWN_TIMEOUT);
    } else {
        // The two down phases alternate directly, with no choice step between them, because
        // dispatchDown watches the drive's mode in both.
        setDisplayLight(me, 1);
        controller::scheduleTimeout(me, BLINK_MS, LcdMenu_LEARN_HYDR_DOWN_LIGHT_TIMEOUT);
    }
}
void exitDownStep(LcdMenu* me) {
    const LcdMenuLearnHydrDownState step = stepOf<LcdMenu_LearnHydrDownWord>(me);
    if (step == LcdMenu_LearnHydrLearningDown) controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_LEARNING_DOWN_TIMEOUT);
    if (step == LcdMenu_LearnHydrDownLight) controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_DOWN_LIGHT_TIMEOUT);
    stepWord(me, LcdMenu_LearnHydrDownWord) = 0;
}

// --- the steps inside 142 ---
void enterInner(LcdMenu* me, LcdMenuLearnHydraulicsStepState step) {
    stepWord(me, LcdMenu_LearnHydraulicsStepWord) = step;
    me->MenuPageRegion_active = step;
    switch (step) {
        case LcdMenu_LearnHydrStart:
            // Start holds a null count and a timer, as up done does: the count lets it notice the
            // car moving, the timer redraws the instruction every 500 ms so that it follows the
            // switches.
            RiCReactive_incNullConfigs(&me->ric_reactive);
            LcdMenu_writeLine(me, 1, 1, "%s", "Learn hydraulics");
            drawInstruction(me, startInstruction(me));
            controller::scheduleTimeout(me, INSTRUCTIONS_MS, LcdMenu_LEARN_HYDR_START_TIMEOUT);
            return;
        case LcdMenu_LearnHydrUpDone:
            RiCReactive_incNullConfigs(&me->ric_reactive);
            LcdMenu_writeLine(me, 2, 1, "%s", "Uptravel approved");
            drawInstruction(me, upDoneInstruction(me));
            controller::scheduleTimeout(me, INSTRUCTIONS_MS, LcdMenu_LEARN_HYDR_UP_DONE_TIMEOUT);
            return;
        case LcdMenu_LearnHydrUp:
            enterUpStep(me, LcdMenu_LearnHydrUpChoice);
            return;
        // at the top: the up signal is withdrawn unless the installer still holds the key
        case LcdMenu_LearnHydrReleaseKey:
            LcdMenu_writeLine(me, 2, 1, "%s", "Uptravel approved");
            // The other branch also covers a released key with the recall switch out of normal;
            // the signal then stays as it is.
            if (readInput(me, IN_KEY_MANUAL_UP) == 0 && readInput(me, IN_RECALL_SWITCH) == 1) {
                keySignal(me, IN_KEY_MANUAL_UP, 0);
            } else {
                LcdMenu_writeLine(me, 3, 1, "%s", "RELEASE BUTTON");
            }
            return;
        case LcdMenu_LearnHydrDown:
            // This count belongs to the whole down step, so the drive's mode is examined in either
            // blink phase. In the up step only the choice sub-step holds one.
            RiCReactive_incNullConfigs(&me->ric_reactive);
            enterDownStep(me, LcdMenu_LearnHydrLearningDown);
            return;
        case LcdMenu_LearnHydrSucceeded:
            LcdMenu_writeLine(me, 1, 1, "%s", "Learn travel");
            LcdMenu_writeLine(me, 2, 1, "%s", "succeded, save when");
            LcdMenu_writeLine(me, 3, 1, "%s", "leaving commission");
            // Runs again on each re-entry, every 1000 ms and at the car's stop; setting the flag
            // twice changes nothing.
            me->driveParamsChanged = 1;
            setDisplayLight(me, 1);
            controller::scheduleTimeout(me, SUCCEEDED_MS, LcdMenu_LEARN_HYDR_SUCCEEDED_TIMEOUT);
            return;
    }
}

void exitInner(LcdMenu* me) {
    switch (stepOf<LcdMenu_LearnHydraulicsStepWord>(me)) {
        case LcdMenu_LearnHydrStart:
            exitTransientStep(me);
            controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_START_TIMEOUT);
            break;
        case LcdMenu_LearnHydrUpDone:
            exitTransientStep(me);
            controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_UP_DONE_TIMEOUT);
            break;
        case LcdMenu_LearnHydrUp:
            exitUpStep(me);
            // The blinking may end in the dark phase, and neither up done nor release key touches
            // the light. After the down travel, succeeded and aborted switch it on themselves.
            setDisplayLight(me, 1);
            break;
        case LcdMenu_LearnHydrDown:
            // Undoes the entry in reverse: first the sub-step's timer, then the null count of the
            // down step.
            exitDownStep(me);
            exitTransientStep(me);
            break;
        case LcdMenu_LearnHydrSucceeded:
            controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_SUCCEEDED_TIMEOUT);
            break;
        case LcdMenu_LearnHydrReleaseKey:
            break;
    }
    stepWord(me, LcdMenu_LearnHydraulicsStepWord) = 0;
}

int innerTransition(LcdMenu* me, LcdMenuLearnHydraulicsStepState step) {
    return transition(me, exitInner, enterInner, step);
}

// --- the steps of the page ---
void enterLearnHydrStep(LcdMenu* me, LcdMenuLearnHydraulicsState step) {
    stepWord(me, LcdMenu_LearnHydraulicsWord) = step;
    me->MenuPageRegion_active = step;
    if (step == LcdMenu_LearnHydraulicsStep) {
        // Also runs on the restart after an abort, since leaving the working step has ended the
        // commissioning mode by then.
        enterCommissioningMode(me, INSP_MODE_LEARN);
        enterInner(me, LcdMenu_LearnHydrStart);
        return;
    }
    LcdMenu_writeLine(me, 3, 1, "%s", "Learn travel aborted");
    setDisplayLight(me, 1);
    controller::scheduleTimeout(me, ABORTED_MS, LcdMenu_LEARN_HYDR_ABORTED_TIMEOUT);
}

// Leaving the procedure withdraws both travel-key signals and asks for normal travel again.
void exitLearnHydrStep(LcdMenu* me) {
    // Aborted is entered after the working step has withdrawn its signals and left the
    // commissioning mode, so its timer is the only thing to give up.
    if (stepOf<LcdMenu_LearnHydraulicsWord>(me) == LcdMenu_LearnHydrAborted) {
        controller::cancelTimeout(me, LcdMenu_LEARN_HYDR_ABORTED_TIMEOUT);
        return;
    }
    exitInner(me);
    keySignal(me, IN_KEY_MANUAL_UP, 0);
    keySignal(me, IN_KEY_MANUAL_DOWN, 0);
    leaveCommissioningMode(me);
}

int learnHydrTransition(LcdMenu* me, LcdMenuLearnHydraulicsState step) {
    return transition(me, exitLearnHydrStep, enterLearnHydrStep, step);
}

void startLearnHydraulics(LcdMenu* me) { enterLearnHydrStep(me, LcdMenu_LearnHydraulicsStep); }

int dispatchUp(LcdMenu* me, int16_t id) {
    // Read once, so the display choice and the judgement of a stop in this call use the same mode.
    const DriveMode mode = driveMode(me);
    LcdMenuLearnHydrUpState next{};
    switch (stepOf<LcdMenu_LearnHydrUpWord>(me)) {
        // the drive's mode chooses the display: learning, speed known, or the up travel learned
        case LcdMenu_LearnHydrUpChoice:
            // A mode other than the three below selects nothing: choice stays until a later null
            // event finds one of them or a car event ends the step.
            if (id != RiC_NULL_EVENT_ID) break;
            // Leaves the up step altogether; exitInner calls exitUpStep on the way, so it must not
            // be called here as well.
            if (mode == DriveMode::UP_LEARNED) return innerTransition(me, LcdMenu_LearnHydrReleaseKey);
            if (mode == DriveMode::INSTALLATION) next = LcdMenu_LearnHydrLearningUp;
            if (mode == DriveMode::SPEED_KNOWN) next = LcdMenu_LearnHydrSpeedKnown;
            break;
        case LcdMenu_LearnHydrSpeedKnown:
            if (controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_SPEED_KNOWN_TIMEOUT)) next = LcdMenu_LearnHydrUpLight;
            break;
        case LcdMenu_LearnHydrLearningUp:
            if (controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_LEARNING_UP_TIMEOUT)) next = LcdMenu_LearnHydrUpLight;
            break;
        case LcdMenu_LearnHydrUpLight:
            if (controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_UP_LIGHT_TIMEOUT)) next = LcdMenu_LearnHydrUpChoice;
            break;
    }
    // Set only by a null event or a timeout, so returning here cannot swallow a stop or a position
    // change.
    if (next != 0) {
        exitUpStep(me);
        enterUpStep(me, next);
        return 1;
    }
    // The car stopped: up learned unless the drive still knows no speed (then aborted).
    if (id == evCarStopped_id) {
        // A stop in SPEED_KNOWN, for example, goes on to up done, while one in INSTALLATION
        // aborts.
        if (mode != DriveMode::INSTALLATION) {
            keySignal(me, IN_KEY_MANUAL_UP, 0);
            return innerTransition(me, LcdMenu_LearnHydrUpDone);
        }
        exitLearnHydrStep(me);
        keySignal(me, IN_KEY_MANUAL_UP, 0);
        enterLearnHydrStep(me, LcdMenu_LearnHydrAborted);
        return 1;
    }
    // Catches the arrival before the stop: with topFloor 4 it needs carFloor 4, the zone
    // CAR_ZONE_INUNDER and a released up key. With the key held, the step goes on until the car
    // stops or the drive reports UP_LEARNED.
    if (id == evCarPositionChanged_id && carFloor == static_cast<int8_t>(topFloor) && carZone == CAR_ZONE_INUNDER &&
        readInput(me, IN_KEY_MANUAL_UP) == 0) {
        return innerTransition(me, LcdMenu_LearnHydrReleaseKey);
    }
    return 0;
}

int dispatchDown(LcdMenu* me, int16_t id) {
    const LcdMenuLearnHydrDownState step = stepOf<LcdMenu_LearnHydrDownWord>(me);
    if (step == LcdMenu_LearnHydrLearningDown &&
        controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_LEARNING_DOWN_TIMEOUT)) {
        exitDownStep(me);
        enterDownStep(me, LcdMenu_LearnHydrDownLight);
        return 1;
    }
    if (step == LcdMenu_LearnHydrDownLight && controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_DOWN_LIGHT_TIMEOUT)) {
        exitDownStep(me);
        enterDownStep(me, LcdMenu_LearnHydrLearningDown);
        return 1;
    }
    // The order of events decides: NORMAL seen before the stop is success, and succeeded then
    // deals with the stop. A stop that comes first aborts, and exitLearnHydrStep withdraws both
    // key signals.
    if (id == RiC_NULL_EVENT_ID && driveMode(me) == DriveMode::NORMAL) {
        return innerTransition(me, LcdMenu_LearnHydrSucceeded);
    }
    if (id == evCarStopped_id) return learnHydrTransition(me, LcdMenu_LearnHydrAborted);
    return 0;
}

int dispatchInner(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_LearnHydraulicsStepWord>(me)) {
        // start: the car going up is learning; a drive that learned up with the car going down has done so
        case LcdMenu_LearnHydrStart:
            if (id == RiC_NULL_EVENT_ID) {
                if (carDirection == CAR_DIRECTION_UP) return innerTransition(me, LcdMenu_LearnHydrUp);
                // Up done finds the same direction on its own null event and goes on to down, so a
                // downward travel already under way is picked up in two steps.
                if (driveMode(me) == DriveMode::UP_LEARNED && carDirection == CAR_DIRECTION_DOWN) {
                    return innerTransition(me, LcdMenu_LearnHydrUpDone);
                }
                return 0;
            }
            if (controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_START_TIMEOUT)) {
                return innerTransition(me, LcdMenu_LearnHydrStart);
            }
            if (id == evKeyOk_id) {
                // OK counts as taken even when a condition fails; then no signal goes out and the
                // instruction keeps showing what to do. The step itself changes only once the car
                // goes up.
                if (carNodeActive == 1 && switchesNormal(me) && driveReady(me)) keySignal(me, IN_KEY_MANUAL_UP, 1);
                return 1;
            }
            return id == evKeyEsc_id ? menuTransition(me, LcdMenu_LearnHydraulics) : 0;
        // up done: the car going down learns down; OK starts that travel
        case LcdMenu_LearnHydrUpDone:
            if (id == RiC_NULL_EVENT_ID) {
                return carDirection == CAR_DIRECTION_DOWN ? innerTransition(me, LcdMenu_LearnHydrDown) : 0;
            }
            if (controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_UP_DONE_TIMEOUT)) {
                return innerTransition(me, LcdMenu_LearnHydrUpDone);
            }
            if (id == evKeyOk_id) {
                // No step change here either: the next null event that finds the car going down
                // enters the down step, so a signal without movement leaves the instruction on
                // display.
                keySignal(me, IN_KEY_MANUAL_DOWN, 1);
                return 1;
            }
            return id == evKeyEsc_id ? menuTransition(me, LcdMenu_LearnHydraulics) : 0;
        case LcdMenu_LearnHydrUp:
            return dispatchUp(me, id);
        // at the top: the stop ends the up travel
        case LcdMenu_LearnHydrReleaseKey:
            // This step holds neither timer nor null count, so it waits for the stop alone.
            return id == evCarStopped_id ? innerTransition(me, LcdMenu_LearnHydrUpDone) : 0;
        case LcdMenu_LearnHydrDown:
            return dispatchDown(me, id);
        // succeeded: the stop withdraws the down signal; any key back to the page
        case LcdMenu_LearnHydrSucceeded:
            // Going back into the same step rewrites the three rows and starts the next 1000 ms,
            // so the message stays until a key is pressed.
            if (controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_SUCCEEDED_TIMEOUT)) {
                return innerTransition(me, LcdMenu_LearnHydrSucceeded);
            }
            if (id == evCarStopped_id) {
                // Success is declared from the drive's mode, possibly with the car still moving,
                // so the down signal is kept up to the stop.
                keySignal(me, IN_KEY_MANUAL_DOWN, 0);
                return innerTransition(me, LcdMenu_LearnHydrSucceeded);
            }
            return isUpDownOrEsc(id) || id == evKeyOk_id ? menuTransition(me, LcdMenu_LearnHydraulics) : 0;
    }
    return 0;
}

int dispatchLearnHydraulics(LcdMenu* me, int16_t id) {
    if (stepOf<LcdMenu_LearnHydraulicsWord>(me) == LcdMenu_LearnHydrAborted) {
        // The abort leads back to the start step with the commissioning mode entered again, not to
        // the menu page. Keys are not taken while its text is shown.
        return controller::isTimeout(me, id, LcdMenu_LEARN_HYDR_ABORTED_TIMEOUT)
                   ? learnHydrTransition(me, LcdMenu_LearnHydraulicsStep)
                   : 0;
    }
    // The inner step goes first because ESC leaves the page from start and up done; only keys it
    // did not take are absorbed below.
    if (dispatchInner(me, id) != 0) return 1;
    // ESC, Up and Down during the learn travels do nothing.
    return isUpDownOrEsc(id) ? 1 : 0;
}

}  // namespace

namespace lcdmenu {
// The exit entry serves the working step and aborted alike, so leaving from either one ends its
// timers, and the key signals do not outlast the working step.
const PageProcedure LEARN_HYDRAULICS_PROCEDURE = {LcdMenu_LearnHydraulics, nullptr, startLearnHydraulics,
                                                  dispatchLearnHydraulics, exitLearnHydrStep};
}  // namespace lcdmenu
