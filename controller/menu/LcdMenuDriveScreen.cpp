// Show page 1.8 Drive: the car's speed, its position relative to a floor and the speed of the last down
// travel.
#include <cmath>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/LcdMenuTexts.h"

using namespace lcdmenu;

namespace {

constexpr double LAST_DOWN_SPEED = 0.7;  // m/s; the drive reports no measured value

void drawDrive(LcdMenu* me) {
    LcdMenu_writeLine(me, 1, 1, "Speed %.2f", std::fabs(static_cast<double>(carSpeed)));
    const int8_t target = me->itsElevatorControl ? ElevatorControl_getSetFloor(me->itsElevatorControl) : 0;
    const int8_t floor = target > 0 ? target : carFloor;
    LcdMenu_writeLine(me, 2, 1, "Position(%d) %4.3f", floor,
                      static_cast<double>(ControlFunction_getFloorDistance(me->itsControlFunction, floor)));
    LcdMenu_writeLine(me, 3, 1, "Speed last down %.2f", LAST_DOWN_SPEED);
}

}  // namespace

void showDrive(LcdMenu* me, uint32_t key) {
    if (!me) return;
    switch (key) {
        case keyFirstDraw:
        case keyOk:
            drawDrive(me);
            break;
        case keyEsc:
            LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
            LcdMenu_editDone(me);
            break;
        default:
            break;
    }
}
