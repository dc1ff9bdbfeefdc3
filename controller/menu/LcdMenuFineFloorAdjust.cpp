// Commissioning 4.5.1 Fine floor adjust: the stopping level of each floor corrected by -100 to +100 mm, floor
// by floor from floor 1 upwards; each correction goes to the drive.
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/HostServices.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

constexpr int32_t ADJUST_LIMIT_MM = 100;

// The screen's values, kept for the whole run.
struct FineAdjust {
    uint8_t floor = 1;
    int32_t adjustment = 0;  // mm
    uint8_t adjusting = 0;   // 1 while the chosen floor's adjustment is set
    uint8_t finished = 0;    // 1 after the top floor was stored: only ESC is taken
};
FineAdjust fine;

void drawSelection(LcdMenu* me) {
    LcdMenu_writeLine(me, 1, 1, "Fine floor adj%6s", "4.5.1");
    LcdMenu_writeLine(me, 2, 1, "Select floor #%d", fine.floor);
    LcdMenu_writeLine(me, 3, 1, "%s", "");
}

void drawAdjustment(LcdMenu* me) {
    LcdMenu_writeLine(me, 1, 1, "Floor #%d selected", fine.floor);
    LcdMenu_writeLine(me, 3, 1, "%s", "If acc.-Press OK");
    const char* sign = fine.adjustment == 0 ? "+-" : fine.adjustment < 0 ? "" : "+";
    LcdMenu_writeLine(me, 2, 1, "Adjust car %s%d mm", sign, fine.adjustment);
}

void storeAdjustment(LcdMenu* me) {
    if (PlatformWriteFloorAdjust(fine.floor, fine.adjustment)) {
        LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
        me->driveParamsChanged = 1;
    } else {
        LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_ACCEPTED);
    }
    fine.adjustment = 0;
    fine.adjusting = 0;
    if (fine.floor >= topFloor) {
        fine.finished = 1;
    } else {
        ++fine.floor;
    }
}

void adjust(LcdMenu* me, uint32_t key) {
    if (key == keyOk) {
        storeAdjustment(me);
        return;
    }
    if (key == keyUp && ++fine.adjustment > ADJUST_LIMIT_MM) fine.adjustment = -ADJUST_LIMIT_MM;
    if (key == keyDown && --fine.adjustment < -ADJUST_LIMIT_MM) fine.adjustment = ADJUST_LIMIT_MM;
    drawAdjustment(me);
}

void select(LcdMenu* me, uint32_t key) {
    switch (key) {
        case keyUp:
            fine.floor = static_cast<uint8_t>(fine.floor >= topFloor ? 1 : fine.floor + 1);
            break;
        case keyDown:
            fine.floor = static_cast<uint8_t>(fine.floor <= 1 ? topFloor : fine.floor - 1);
            break;
        case keyOk:
            fine.adjustment = 0;
            fine.adjusting = 1;
            break;
        // the first draw: parameters are being edited while the screen is open
        default:
            if (actualError == ERR_NONE) actualError = ERR_SP;
            break;
    }
    drawSelection(me);
    if (fine.adjusting == 1) drawAdjustment(me);
}

}  // namespace

void editFineFloorAdjust(LcdMenu* me, uint32_t key) {
    if (key == keyEsc) {
        fine = FineAdjust{};
        LcdMenu_editDone(me);
        if (actualError == ERR_SP) actualError = ERR_NONE;
        drawSelection(me);
        return;
    }
    if (fine.finished == 1) return;
    if (fine.adjusting == 1) {
        adjust(me, key);
    } else {
        select(me, key);
    }
}
