// Commands 2.3.1 Door open/close, 2.4.1 Resetting, 2.5 Extra (the automatic test travels) and the placeholder
// page 2.7.
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

// --- 2.3.1 Door open/close ---
constexpr uint32_t DOOR_COMMAND_HOLD_MS = 500;

// The side offered by the question, kept between key presses. The stepping in askDoorSide relies
// on the secondary side's number lying directly below the main side's.
int8_t doorChoice = DOOR_SIDE_MAIN;
uint8_t doorDialogue = 0;  // 1 while the two-door question is open

// Ends both ways through the command, the answered question and the single automatic door. The
// door open times are reset after the open event has been sent.
void openDoor(LcdMenu* me, int8_t side) {
    if (me->itsElevatorControl) {
        controller::send(me->itsElevatorControl, evOpenDoor_create(side, OPEN_REASON_AUTOMATIC));
        ElevatorControl_resetDoorOpenTimes(me->itsElevatorControl);
    }
    LcdMenu_writeLine(me, 3, 1, "%s", "Command is sent");
}

// Each call first writes the main door to row 3, and a branch overwrites it only for the second
// door or for the result of OK. A step that lands on the main door therefore draws nothing more.
void askDoorSide(LcdMenu* me, uint32_t key) {
    LcdMenu_writeLine(me, 1, 1, "Door open/cls%7s", "2.3.1");
    LcdMenu_writeLine(me, 2, 1, "%s", "Select door side");
    LcdMenu_writeLine(me, 3, 1, "%s", "The main door");
    switch (key) {
        case keyFirstDraw:
            doorChoice = DOOR_SIDE_MAIN;
            doorDialogue = 1;
            return;
        case keyDown:
            // From the main side the increment passes the end and wraps to the secondary side,
            // which needs its own text. From the secondary side it lands on main, whose name is
            // already in row 3.
            if (++doorChoice > DOOR_SIDE_MAIN) {
                doorChoice = DOOR_SIDE_SECONDARY;
                LcdMenu_writeLine(me, 3, 1, "%s", "The 2nd door");
            }
            return;
        case keyUp:
            // The text is decided before the wrap: main steps down to secondary and is drawn here,
            // while secondary steps below the range and the next line turns it into main.
            if (--doorChoice == DOOR_SIDE_SECONDARY) LcdMenu_writeLine(me, 3, 1, "%s", "The 2nd door");
            if (doorChoice < DOOR_SIDE_SECONDARY) doorChoice = DOOR_SIDE_MAIN;
            return;
        case keyOk:
            openDoor(me, doorChoice);
            LcdMenu_editDone(me);
            doorDialogue = 0;
            return;
        default:
            return;
    }
}

// Handles floors where there is nothing to choose: it acts on the first draw alone and finishes in
// the same call.
void openTheOneDoor(LcdMenu* me, uint8_t sides, uint32_t key) {
    // Also reached when the car has come to another floor while the two-door question was open.
    // The ESC event lets the run step go back to the page, so a key meant for the question opens
    // no door.
    if (key != keyFirstDraw || doorDialogue != 0) {
        controller::send(me, evKeyEsc_create());
        doorDialogue = 0;
        return;
    }
    // DrR holds the type of the main door and DrL that of the second one.
    const bool mainAuto = DoorType_isAutomatic(storeParam.DrR);
    const bool secondAuto = DoorType_isAutomatic(storeParam.DrL);
    // With doors on both sides the automatic one is taken: main automatic and second not gives the
    // main door, the reverse gives the second. Two automatic doors don't get here, since
    // editDoorCommand asks for the side then. A floor without a matching automatic door gets the
    // message.
    if ((sides == DOOR_SIDE_MAIN && mainAuto) || (sides == DOOR_SIDE_BOTH && mainAuto && !secondAuto)) {
        openDoor(me, DOOR_SIDE_MAIN);
    } else if (secondAuto && (sides == DOOR_SIDE_SECONDARY || (sides == DOOR_SIDE_BOTH && !mainAuto))) {
        openDoor(me, DOOR_SIDE_SECONDARY);
    } else {
        LcdMenu_writeLine(me, 3, 1, "%s", "No autodoor at Floor");
    }
    // Finishing after every outcome, the refusal included, takes the procedure to the hold step,
    // which leaves the text in row 3 readable for a moment.
    LcdMenu_editDone(me);
}

// Puts the page's own heading back over the rows that the question and the result have used.
void drawDoorCommandHeading(LcdMenu* me) {
    LcdMenu_writeLine(me, 1, 1, "Commands%12s", "2.3");
    LcdMenu_writeLine(me, 2, 1, "Door open/cls%7s", "");
    LcdMenu_writeLine(me, 3, 1, "%s", "");
}

// The step is recorded before its work starts, because the screen may finish within this very call
// and dispatchDoorCommand judges the following events by the recorded step.
void enterDoorCommandStep(LcdMenu* me, LcdMenuDoorOpenCloseState step) {
    enterLeafStep<LcdMenu_DoorOpenCloseWord>(me, step);
    if (step == LcdMenu_DoorCommandRun) {
        editDoorCommand(me, keyFirstDraw);
    } else {
        controller::scheduleTimeout(me, DOOR_COMMAND_HOLD_MS, LcdMenu_DOOR_COMMAND_HOLD_TIMEOUT);
    }
}
void exitDoorCommandStep(LcdMenu* me) {
    // Only the hold step leaves something to undo, its running timer and the result text. Leaving
    // the run step needs no work.
    if (stepOf<LcdMenu_DoorOpenCloseWord>(me) == LcdMenu_DoorCommandHold) {
        controller::cancelTimeout(me, LcdMenu_DOOR_COMMAND_HOLD_TIMEOUT);
        drawDoorCommandHeading(me);
    }
}
void startDoorCommand(LcdMenu* me) { enterDoorCommandStep(me, LcdMenu_DoorCommandRun); }

// Returns 1 for an event used up here and 0 for one that this procedure doesn't handle; a page
// change passes on the result of menuTransition.
int dispatchDoorCommand(LcdMenu* me, int16_t id) {
    switch (stepOf<LcdMenu_DoorOpenCloseWord>(me)) {
        // run: Up, Down and OK to the screen; ESC back to the page; its end holds the result
        case LcdMenu_DoorCommandRun:
            // ESC is caught before the key lookup below, so the screen function never gets it from
            // here.
            if (id == evKeyEsc_id) return menuTransition(me, LcdMenu_DoorOpenClose);
            if (id == evMenuEditDone_id) {
                exitDoorCommandStep(me);
                enterDoorCommandStep(me, LcdMenu_DoorCommandHold);
                return 1;
            }
            // An event that is no menu key gives code 0 and falls through as not handled.
            if (const uint32_t key = menuKeyCode(id)) {
                editDoorCommand(me, key);
                return 1;
            }
            return 0;
        // hold: after 500 ms the page; OK runs the screen again; other keys as on the page
        case LcdMenu_DoorCommandHold:
            if (controller::isTimeout(me, id, LcdMenu_DOOR_COMMAND_HOLD_TIMEOUT)) {
                return menuTransition(me, LcdMenu_DoorOpenClose);
            }
            if (id != evKeyOk_id) return 0;
            // Leaving first cancels the timer, which could otherwise run on and cut short the hold
            // that follows the repeated command.
            exitDoorCommandStep(me);
            enterDoorCommandStep(me, LcdMenu_DoorCommandRun);
            return 1;
    }
    return 0;
}

// --- 2.4.1 Resetting ---
constexpr uint32_t LOGGED_OUT = 1;

// The first block error still set, in the order the screen resets them; null when none.
ErrorNumber* pendingBlock() {
    // The list holds addresses, so the caller can clear the error it gets in place. The order
    // decides which block is shown while several are set.
    ErrorNumber* const blocks[] = {&finalLimitBlockError, &actualError, &upTravelBlockError};
    for (ErrorNumber* block : blocks) {
        if (*block != ERR_NONE) return block;
    }
    return nullptr;
}

// Deals with one block per call. With a final limit and an uptravel block set, the first draw
// shows the final limit, the first OK clears it, the second OK shows and clears the uptravel
// block, and a third reports that the system is reset.
void showAndResetBlock(LcdMenu* me, ErrorNumber* block, uint32_t key) {
    char code[ERROR_CODE_SIZE] = "";
    Supervision_formatErrorCode(me->itsSupervision, *block, code);
    // The address, not the error number, tells the kinds apart: only the uptravel variable blocks
    // a single direction.
    LcdMenu_writeLine(me, 2, 1, block == &upTravelBlockError ? "%s Blocks Uptravel" : "%s Blocks Up and Dn", code);
    LcdMenu_writeLine(me, 3, 1, "%s", "Reset system?");
    if (key != keyOk) return;
    // A low-top or low-pit block keeps its own reset: the hook, or only the "Reset Low Top" key.
    if (block == &actualError && ErrorCatalogue_isLowTopOrPit(actualError)) {
        if (!resetLowTopOrPitBlock(me)) LcdMenu_writeLine(me, 3, 1, "%s", "Reset with key");
        return;
    }
    *block = ERR_NONE;
}

// --- 2.5 Extra ---
constexpr const char* AUTO_TRAVEL_TEXTS[] = {"NONE        ", "Stop Up     ", "Stop Down   ", "Random      "};
constexpr int8_t ITEM_AUTO_TRAVEL_MODE = 10;
constexpr int8_t ITEM_AUTO_TRAVEL_TIME = 20;
// Must stay the last index of AUTO_TRAVEL_TEXTS: four texts, so modes 0 to 3.
constexpr double AUTO_TRAVEL_MODE_LAST = 3;
// The store function narrows the time to uint8_t, which 120 fits; a limit above 255 would be
// stored wrongly.
constexpr double AUTO_TRAVEL_TIME_MAX_S = 120;

// Without an elevator control the value is 0, which selects the text "NONE".
double loadAutoTravelMode(const LcdMenu* me) {
    return me->itsElevatorControl ? ElevatorControl_getAutoTravelMode(me->itsElevatorControl) : 0;
}
// Returns false when there is no elevator control to take the value, so the caller can tell that
// nothing was stored.
bool storeAutoTravelMode(LcdMenu* me, double value) {
    if (!me->itsElevatorControl) return false;
    ElevatorControl_setAutoTravelMode(me->itsElevatorControl, static_cast<int32_t>(value));
    return true;
}
double loadAutoTravelTime(const LcdMenu* me) {
    return me->itsElevatorControl ? ElevatorControl_getAutoTravelTime(me->itsElevatorControl) : 0;
}
bool storeAutoTravelTime(LcdMenu* me, double value) {
    if (!me->itsElevatorControl) return false;
    ElevatorControl_setAutoTravelTime(me->itsElevatorControl, static_cast<uint8_t>(value));
    return true;
}

// Unlike items bound to a stored parameter, these read and write the elevator control through the
// four functions above.
constexpr EditorItem AUTO_TRAVEL_ITEMS[] = {
    {.code = ITEM_AUTO_TRAVEL_MODE,
     .number = "2.5.1",
     .title = "Automatic Travels   ",
     .nextItem = ITEM_AUTO_TRAVEL_TIME,
     .prevItem = ITEM_AUTO_TRAVEL_TIME,
     .maxValue = AUTO_TRAVEL_MODE_LAST,
     .stepValue = 1,
     .texts = AUTO_TRAVEL_TEXTS,
     .textCount = std::size(AUTO_TRAVEL_TEXTS),
     .load = loadAutoTravelMode,
     .store = storeAutoTravelMode,
     .flag = EditorStoreFlag::NONE},
    {.code = ITEM_AUTO_TRAVEL_TIME,
     .number = "2.5.2",
     .title = "Time between aut.tr.",
     .nextItem = ITEM_AUTO_TRAVEL_MODE,
     .prevItem = ITEM_AUTO_TRAVEL_MODE,
     .maxValue = AUTO_TRAVEL_TIME_MAX_S,
     .stepValue = 1,
     .load = loadAutoTravelTime,
     .store = storeAutoTravelTime,
     .flag = EditorStoreFlag::NONE},
};
EditorState autoTravelState{.item = ITEM_AUTO_TRAVEL_MODE};
const Editor AUTO_TRAVEL_EDITOR{.state = &autoTravelState,
                                .items = AUTO_TRAVEL_ITEMS,
                                .itemCount = std::size(AUTO_TRAVEL_ITEMS),
                                .initialItem = ITEM_AUTO_TRAVEL_MODE,
                                .menuWord = "Commands",
                                .subMenu = "Extra"};

}  // namespace

namespace lcdmenu {
// Ties the start, dispatch and exit functions above to the door page.
const PageProcedure DOOR_COMMAND_PROCEDURE = {LcdMenu_DoorOpenClose, nullptr, startDoorCommand, dispatchDoorCommand,
                                              exitDoorCommandStep};
}  // namespace lcdmenu

// Decided anew at every call from the door sides of the car's floor.
void editDoorCommand(LcdMenu* me, uint32_t key) {
    const uint8_t sides = CarState_floorDoorSides(carFloor);
    if (sides == DOOR_SIDE_BOTH && DoorType_isAutomatic(storeParam.DrR) && DoorType_isAutomatic(storeParam.DrL)) {
        askDoorSide(me, key);
    } else {
        openTheOneDoor(me, sides, key);
    }
}

// The switch only filters keys: the first draw and OK go on to the block handling and to the
// enabling at the end, while ESC and the rest return early.
void editResetBlocks(LcdMenu* me, uint32_t key) {
    switch (key) {
        case keyFirstDraw:
            LcdMenu_writeLine(me, 1, 1, "Resetting%11s", "2.4.1");
            break;
        case keyOk:
            break;
        // ESC: back to the page
        case keyEsc:
            LcdMenu_editDone(me);
            return;
        // Up and Down are taken and do nothing
        default:
            return;
    }
    if (ErrorNumber* block = pendingBlock()) {
        showAndResetBlock(me, block, key);
    } else {
        // Reached only when none of the three blocks is set; the user level drops back at this
        // point, not with the clearing of a single block.
        me->userLevel = LOGGED_OUT;
        LcdMenu_writeLine(me, 2, 1, "%s", "System is reset");
        LcdMenu_writeLine(me, 3, 1, "%s", "");
    }
    if (!me->itsSupervision) return;
    // The start errors are cleared before Supervision is asked, so the answer reflects the state
    // after the reset. The enable event goes out only on its consent and with a group control
    // present.
    Supervision_clearStartTravelErrors(me->itsSupervision);
    if (Supervision_canEnableElevator(me->itsSupervision) && me->itsGroupControl) {
        controller::send(me->itsGroupControl, evElevatorEnable_create());
    }
}

void editAutomaticTravels(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, AUTO_TRAVEL_EDITOR, key); }

void showNotAvailable(LcdMenu* me, uint32_t key) {
    // OK repeats the message, Up and Down do nothing, and ESC clears row 3 before the page takes
    // over again.
    if (key == keyFirstDraw || key == keyOk) LcdMenu_writeLine(me, 3, 1, "%s", "Not yet available");
    if (key != keyEsc) return;
    LcdMenu_writeLine(me, 3, 1, "%s", "");
    LcdMenu_editDone(me);
}
