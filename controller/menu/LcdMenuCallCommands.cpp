// Commands 2.1 Car destination and 2.2 Floor calls: a floor chosen with the keys, a side where the floor has
// doors on both, for a landing call the direction, then the call is sent as its button would.
#include <cstring>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

constexpr uint8_t STEP_CHOOSE_FLOOR = 10;
constexpr uint8_t STEP_FLOOR_CHOSEN = 20;
constexpr uint8_t STEP_CHOOSE_SIDE = 30;
constexpr uint8_t STEP_CHOOSE_DIRECTION = 40;
constexpr int8_t CAR_CALL_FLOORS = 8;      // floors with car-call buttons
constexpr int32_t MAIN_CAR_BUTTON = 55;    // + floor: the main side's car-call button
constexpr int32_t SECOND_CAR_BUTTON = 63;  // + floor: the secondary side's
constexpr int32_t DIRECTION_UP = 0;
constexpr int32_t DIRECTION_DOWN = 1;
constexpr uint8_t CONTROL_PICKUP = 0;
constexpr uint8_t CONTROL_DIRECT = 3;

// The floor choice both screens share; its values live for the whole run.
struct FloorChoice {
    uint8_t step = STEP_CHOOSE_FLOOR;
    int8_t lower = 1;
    int8_t upper = 0;
    int8_t selection = 1;
    int8_t chosen = 1;
};

FloorChoice carDestination;
FloorChoice floorCalls;
uint8_t floorCallSide = DOOR_SIDE_MAIN;

void drawFloorChoice(LcdMenu* me, const FloorChoice& choice) {
    LcdMenu_writeLine(me, 2, 1, "%s", "to floor number");
    LcdMenu_writeLine(me, 3, 1, "Select floor #%d", choice.selection);
}
void drawSent(LcdMenu* me) {
    LcdMenu_writeLine(me, 2, 1, "%s", "Command is sent");
    LcdMenu_writeLine(me, 3, 1, "%s", "");
}
void drawOccupied(LcdMenu* me) {
    LcdMenu_writeLine(me, 2, 1, "%s", "Occupied, can not ");
    LcdMenu_writeLine(me, 3, 1, "%s", "serve this command");
}
void drawSideQuestion(LcdMenu* me, int32_t floor) {
    LcdMenu_writeLine(me, 2, 1, "Select side,floor %d", floor);
    LcdMenu_writeLine(me, 3, 1, "%s", "To the main side");
}
void drawSide(LcdMenu* me, int8_t selection) {
    LcdMenu_writeLine(me, 3, 1, "%s", selection == 1 ? "To the main side" : "To secondary side");
}
void drawDirection(LcdMenu* me, int8_t selection) {
    LcdMenu_writeLine(me, 3, 1, "%s", selection == 1 ? "Up direction" : "Down direction");
}

void resetToFloorChoice(FloorChoice& choice) {
    choice.step = STEP_CHOOSE_FLOOR;
    choice.lower = 1;
    choice.upper = static_cast<int8_t>(topFloor);
}
void askSide(FloorChoice& choice) {
    choice.lower = 0;
    choice.upper = 1;
    choice.selection = 1;
}

// The first draw of either screen.
void drawStart(LcdMenu* me, FloorChoice& choice, const char* title, const char* number) {
    LcdMenu_writeLine(me, 1, 1, "%s%*s", title, LCD_COLUMNS - static_cast<int>(std::strlen(title)), number);
    LcdMenu_writeLine(me, 2, 1, "%s", "to floor number");
    LcdMenu_writeLine(me, 3, 1, "%s", "");
    choice.upper = static_cast<int8_t>(topFloor);
}

// Step 10: the neighbour of the car's floor in the key's direction (the other one at the end of the shaft).
void proposeFloor(LcdMenu* me, FloorChoice& choice, uint32_t key) {
    const int8_t above = static_cast<int8_t>(carFloor + 1);
    const int8_t below = static_cast<int8_t>(carFloor - 1);
    if (key == keyDown) {
        choice.selection = below < choice.lower ? above : below;
    } else {
        choice.selection = above > choice.upper ? below : above;
    }
    choice.step = STEP_FLOOR_CHOSEN;
    choice.chosen = choice.selection;
    drawFloorChoice(me, choice);
}

// Step 20: one floor on, wrapping between the bounds; the floor shown is the floor chosen.
void stepFloor(LcdMenu* me, FloorChoice& choice, uint32_t key) {
    choice.selection = static_cast<int8_t>(choice.selection + (key == keyUp ? 1 : -1));
    if (choice.selection > choice.upper) choice.selection = choice.lower;
    if (choice.selection < choice.lower) choice.selection = choice.upper;
    choice.chosen = choice.selection;
    drawFloorChoice(me, choice);
}

// Up or Down in the floor steps; true when the key was one of them.
bool moveFloorChoice(LcdMenu* me, FloorChoice& choice, uint32_t key) {
    if (key != keyUp && key != keyDown) return false;
    if (choice.step == STEP_CHOOSE_FLOOR) {
        proposeFloor(me, choice, key);
        return true;
    }
    if (choice.step == STEP_FLOOR_CHOSEN) {
        stepFloor(me, choice, key);
        return true;
    }
    return false;
}

// ESC: back to the floor choice, or the screen ends from there. True when the screen ends.
bool escapeFloorChoice(LcdMenu* me, FloorChoice& choice) {
    LcdMenu_writeLine(me, 3, 1, "%s", "");
    if (choice.step != STEP_CHOOSE_FLOOR) {
        resetToFloorChoice(choice);
        return false;
    }
    LcdMenu_editDone(me);
    return true;
}

bool carBusy(const LcdMenu* me) {
    return me->itsElevatorControl && ElevatorControl_hasTravelReason(me->itsElevatorControl);
}

void sendCarButton(LcdMenu* me, int32_t button) {
    if (me->itsElevatorControl) controller::send(me->itsElevatorControl, evCarButton_create(button, 1));
}
void sendLandingCall(LcdMenu* me, int32_t floor, int32_t side, int32_t direction) {
    if (!me->itsGroupControl) return;
    controller::send(me->itsGroupControl, evLandingCall_create(static_cast<uint8_t>(floor), side, direction, 1));
}

// --- 2.1 ---
void chooseCarDestination(LcdMenu* me, FloorChoice& choice) {
    const int8_t floor = choice.chosen;
    const bool hasButton = floor >= 1 && floor <= CAR_CALL_FLOORS;
    switch (choice.step) {
        // the floor: its side, or the call of the main side
        case STEP_FLOOR_CHOSEN:
            if (hasButton && CarState_floorDoorSides(floor) == DOOR_SIDE_BOTH) {
                choice.step = STEP_CHOOSE_SIDE;
                askSide(choice);
                drawSideQuestion(me, floor);
                return;
            }
            if (hasButton) sendCarButton(me, MAIN_CAR_BUTTON + floor);
            drawSent(me);
            choice.step = STEP_CHOOSE_FLOOR;
            return;
        // the side: the call of that side
        case STEP_CHOOSE_SIDE:
            drawSent(me);
            sendCarButton(me, (choice.selection == 0 ? SECOND_CAR_BUTTON : MAIN_CAR_BUTTON) + floor);
            resetToFloorChoice(choice);
            return;
        // the floor choice begins
        default:
            proposeFloor(me, choice, keyUp);
            return;
    }
}

// --- 2.2 ---
bool withDirection() { return storeParam.ctrlstm != CONTROL_PICKUP && storeParam.ctrlstm != CONTROL_DIRECT; }

int32_t sideOfOneSidedFloor(int32_t floor) {
    return CarState_floorDoorSides(floor) == DOOR_SIDE_SECONDARY ? DOOR_SIDE_SECONDARY : DOOR_SIDE_MAIN;
}

void chooseFloorCall(LcdMenu* me, FloorChoice& choice) {
    const int8_t floor = choice.chosen;
    switch (choice.step) {
        // the floor: its side where it has both, else the direction or the call
        case STEP_FLOOR_CHOSEN:
            if (CarState_floorDoorSides(floor) == DOOR_SIDE_BOTH) {
                choice.step = STEP_CHOOSE_SIDE;
                askSide(choice);
                floorCallSide = DOOR_SIDE_MAIN;
                drawSideQuestion(me, floor);
                return;
            }
            floorCallSide = static_cast<uint8_t>(sideOfOneSidedFloor(floor));
            if (withDirection()) {
                askSide(choice);
                choice.step = STEP_CHOOSE_DIRECTION;
                LcdMenu_writeLine(me, 2, 1, "%s", "Select direction");
                drawDirection(me, 1);
                return;
            }
            drawSent(me);
            choice.step = STEP_CHOOSE_FLOOR;
            sendLandingCall(me, floor, floorCallSide, DIRECTION_UP);
            return;
        // the side: the direction, or the call
        case STEP_CHOOSE_SIDE:
            if (withDirection()) {
                LcdMenu_writeLine(me, 2, 1, "%s", "Select direction");
                drawDirection(me, 1);
                choice.selection = 1;
                choice.step = STEP_CHOOSE_DIRECTION;
                return;
            }
            drawSent(me);
            resetToFloorChoice(choice);
            sendLandingCall(me, floor, floorCallSide, DIRECTION_DOWN);
            return;
        // the direction: the call
        case STEP_CHOOSE_DIRECTION:
            drawSent(me);
            sendLandingCall(me, floor, floorCallSide, choice.selection == 1 ? DIRECTION_UP : DIRECTION_DOWN);
            resetToFloorChoice(choice);
            return;
        // the floor choice begins
        default:
            proposeFloor(me, choice, keyUp);
            return;
    }
}

// Up and Down on the side or direction question toggle the answer.
void toggleAnswer(LcdMenu* me, FloorChoice& choice, bool side) {
    choice.selection = choice.selection == 1 ? 0 : 1;
    if (side) {
        drawSide(me, choice.selection);
        floorCallSide = static_cast<uint8_t>(choice.selection);
    } else {
        drawDirection(me, choice.selection);
    }
}

}  // namespace

void editCarDestination(LcdMenu* me, uint32_t key) {
    FloorChoice& choice = carDestination;
    switch (key) {
        case keyFirstDraw:
            drawStart(me, choice, "Car destination", "2.1");
            return;
        case keyOk:
            if ((storeParam.ctrlstm == CONTROL_PICKUP || storeParam.ctrlstm == CONTROL_DIRECT) && carBusy(me)) {
                drawOccupied(me);
                return;
            }
            chooseCarDestination(me, choice);
            return;
        case keyEsc:
            escapeFloorChoice(me, choice);
            return;
        default:
            if (moveFloorChoice(me, choice, key)) return;
            if (choice.step == STEP_CHOOSE_SIDE) {
                choice.selection = choice.selection == 1 ? 0 : 1;
                drawSide(me, choice.selection);
            }
            return;
    }
}

void editFloorCalls(LcdMenu* me, uint32_t key) {
    FloorChoice& choice = floorCalls;
    switch (key) {
        case keyFirstDraw:
            drawStart(me, choice, "Floor calls", "2.2");
            return;
        case keyOk:
            if (!withDirection() && carBusy(me)) {
                drawOccupied(me);
                return;
            }
            chooseFloorCall(me, choice);
            return;
        case keyEsc:
            if (choice.step == STEP_CHOOSE_FLOOR) {
                choice.selection = 1;
                choice.chosen = 1;
            }
            escapeFloorChoice(me, choice);
            return;
        default:
            if (moveFloorChoice(me, choice, key)) return;
            if (choice.step == STEP_CHOOSE_SIDE || choice.step == STEP_CHOOSE_DIRECTION) {
                toggleAnswer(me, choice, choice.step == STEP_CHOOSE_SIDE);
            }
            return;
    }
}
