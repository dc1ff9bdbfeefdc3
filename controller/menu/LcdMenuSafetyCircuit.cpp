// Show page 1.5 Safety circuit: one character per contact, "I" for an input that reads active and "o" for one
// that reads 0; the fixed contacts by input number, then the landing doors and locks in the order of the node
// chain. The page draws the picture when it opens and on every change of a safety-circuit point.
#include "controller/car/CarState.h"
#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

constexpr int32_t FIRST_MACHINE_CONTACT = IN_POWER_SUPPLY;  // inputs 1..5, columns 1..5
constexpr int32_t LAST_MACHINE_CONTACT = IN_RECALL_HANDLE;
constexpr int32_t FIRST_CAR_CONTACT = IN_FINAL_LIMIT_SHAFT;  // inputs 6..16, columns 7..17
constexpr int32_t LAST_CAR_CONTACT = IN_CAR_DOOR_MAIN_CLOSED;
constexpr int32_t CHAIN_POSITIONS = 16;

bool closed(const LcdMenu* me, int32_t point) { return IoInterface_readInput(me->itsIoInterface, point) != 0; }
// The contact of `point`, with the blank that stands before it when `spaced`.
const char* contact(const LcdMenu* me, int32_t point, bool spaced) {
    if (spaced) return closed(me, point) ? " I" : " o";
    return closed(me, point) ? "I" : "o";
}

bool isNode(uint32_t node) { return node >= 1 && node <= static_cast<uint32_t>(IO_NODE_COUNT); }

void drawMachineAndCar(LcdMenu* me) {
    for (int32_t point = FIRST_MACHINE_CONTACT; point <= LAST_MACHINE_CONTACT; ++point) {
        LcdMenu_writeText(me, 2, point, contact(me, point, false));
    }
    LcdMenu_writeText(me, 2, 6, " ");
    if (carNodeActive != 1) {
        LcdMenu_writeText(me, 2, 7, "------------  ");
        return;
    }
    for (int32_t point = FIRST_CAR_CONTACT; point <= LAST_CAR_CONTACT; ++point) {
        LcdMenu_writeText(me, 2, point + 1, contact(me, point, false));
    }
    LcdMenu_writeText(me, 2, 18, closed(me, IN_CAR_DOOR_SEC_CLOSED) ? "I  " : "o  ");
}

// The landing doors (with swing doors) and locks of the chain; a node that does not answer shows "-".
void drawChain(LcdMenu* me, bool swingDoors) {
    for (int32_t position = 1; position <= CHAIN_POSITIONS; ++position) {
        const uint32_t node = storeParam.flrId[position];
        // An entry that names no node shows a blank, so that the row goes on behind it.
        if (node != 0 && !isNode(node)) {
            if (swingDoors) LcdMenu_writeText(me, 3, position, " ");
            LcdMenu_writeText(me, 4, position, " ");
        }
        if (!isNode(node)) continue;
        const int32_t n = static_cast<int32_t>(node);
        const bool answers = IoInterface_readInput(me->itsIoInterface, IN_NODE_ACTIVE + n) != 0;
        if (swingDoors) LcdMenu_writeText(me, 3, position, answers ? contact(me, IN_SHAFT_DOOR_NODE + n, false) : "-");
        LcdMenu_writeText(me, 4, position, answers ? contact(me, IN_SHAFT_DOOR_LOCK_NODE + n, false) : "-");
    }
}

int32_t chainLength() {
    int32_t count = 0;
    for (int32_t position = 1; position <= CHAIN_POSITIONS; ++position) {
        if (storeParam.flrId[position] > 0) ++count;
    }
    return count;
}

}  // namespace

void showSafetyCircuit(LcdMenu* me) {
    if (!me) return;
    LcdMenu_writeLine(me, 1, 1, "%s", "Safety circuit");
    drawMachineAndCar(me);
    const bool swingDoors = DoorType_isSwing(storeParam.DrR) || DoorType_isSwing(storeParam.DrL);
    drawChain(me, swingDoors);
    const int32_t m = chainLength();
    const int32_t s = swingDoors ? m : 0;
    LcdMenu_writeText(me, 3, s + 1, contact(me, IN_SWING_DOOR, true));
    LcdMenu_writeText(me, 3, s + 3, GuiGetOutput(OUT_TRAVEL_RELAY) == 1 ? " R" : " r");
    if (carNodeActive == 1) {
        LcdMenu_writeText(me, 3, s + 5, contact(me, IN_CAR_DOOR_MAIN_LOCKED, true));
        LcdMenu_writeText(me, 3, s + 7, contact(me, IN_CAR_DOOR_SEC_LOCKED, false));
    } else {
        LcdMenu_writeText(me, 3, s + 5, " --");
    }
    LcdMenu_writeText(me, 4, m + 1, carNodeActive == 1 ? contact(me, IN_SAFETY_CIRCUIT_OK, true) : " -");
    LcdMenu_writeText(me, 4, m + 3, contact(me, IN_RECALL_SAFETY_CIRCUIT, true));
}

void editSafetyCircuit(LcdMenu* me, uint32_t key) {
    if (key == keyFirstDraw) showSafetyCircuit(me);
    if (key == keyEsc) LcdMenu_editDone(me);
}
