// Show page 1.6 Door: a live view of both car doors, the cause of the last opening, the open and close relays,
// the operator's open and closed switches, the reversing input and the car door's safety switch; OK on a
// door's view opens both car doors.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

using namespace lcdmenu;

namespace {

// Codes 1 and 2 are the heading pages, 11 and 12 the live views entered from them.
enum : int8_t {
    NONE = 0,
    MAIN_DOOR = 1,    // 1.6.1
    SECOND_DOOR = 2,  // 1.6.2
    MAIN_VIEW = 11,
    SECOND_VIEW = 12,
};

// The points of one door's view.
struct DoorView {
    // Names the door in row 3 of its heading, and in row 1 of its view while no opening cause is
    // known.
    const char* name;
    // A function pointer, so that one drawing function serves both doors although the elevator
    // control has a separate getter for each.
    int32_t (*openReason)(const ElevatorControl* me);
    // Relays are read with GuiGetOutput and the switches below with IoInterface_readInput, so a
    // point must stand in the group of its kind.
    int32_t openRelay, closeRelay;                            // outputs
    int32_t openSwitch, closedSwitch, reverse, safetySwitch;  // inputs
};

// The main door is the right door of the elevator control and the second door its left one. The
// initializers go by position and must follow the order of the members.
constexpr DoorView MAIN_DOOR_VIEW = {"The main door",          ElevatorControl_getRightDoorOpenReason,
                                     OUT_DOOR_OPEN_RELAY_MAIN, OUT_DOOR_CLOSE_RELAY_MAIN,
                                     IN_DOOR_MAIN_OPEN,        IN_DOOR_MAIN_CLOSED,
                                     IN_DOOR_MAIN_REVERSE,     IN_CAR_DOOR_MAIN_CLOSED};
constexpr DoorView SECOND_DOOR_VIEW = {"The 2nd door",          ElevatorControl_getLeftDoorOpenReason,
                                       OUT_DOOR_OPEN_RELAY_SEC, OUT_DOOR_CLOSE_RELAY_SEC,
                                       IN_DOOR_SEC_OPEN,        IN_DOOR_SEC_CLOSED,
                                       IN_DOOR_SEC_REVERSE,     IN_CAR_DOOR_SEC_CLOSED};

// Keeps the current item and its key targets between calls; both the stepping and the drawing work
// on it.
EditorState door = screenState(MAIN_DOOR);

// With only two headings, next and previous are the same item, so a single argument sets both.
void setTargets(EditorState& s, int8_t next, int8_t enter, int8_t back) {
    s.nextItem = s.prevItem = next;
    s.enterItem = enter;
    s.backItem = back;
}

void drawHeading(LcdMenu* me, const char* number, const DoorView& view) {
    LcdMenu_writeLine(me, 1, 1, "Show%16s", number);
    LcdMenu_writeLine(me, 2, 1, "%s", "Door");
    LcdMenu_writeLine(me, 3, 1, "%s", view.name);
    // The live view uses row 4 and the heading doesn't, so it's cleared here when coming back from
    // a view.
    LcdMenu_writeLine(me, 4, 1, "%s", "");
}

// Row 1: the cause of the last opening; a reason beyond the known ones leaves the row as it is.
void drawOpenCause(LcdMenu* me, const DoorView& view) {
    // A missing elevator control counts as reason 0, which shows the name of the door.
    const int32_t reason = me->itsElevatorControl ? view.openReason(me->itsElevatorControl) : 0;
    const char* text = nullptr;
    if (reason <= 0) {
        text = view.name;
    } else if (reason == OPEN_REASON_REVERSAL) {
        text = "PHCELL/FORCE opens  ";
    } else if (reason == OPEN_REASON_FOUND_OPEN) {
        text = "OPEN DOOR opens   ";
    } else if (reason <= OPEN_REASON_CAR_AND_LANDING_CALL) {
        text = "PUSH BUTTON opens";
    }
    if (text) LcdMenu_writeLine(me, 1, 1, "%s", text);
}

void drawView(LcdMenu* me, const DoorView& view) {
    drawOpenCause(me, view);
    // With the cabin node inactive the relays and switches aren't read at all, and all three rows
    // are rewritten so that no earlier state stays on display. The opening cause in row 1 is still
    // shown.
    if (carNodeActive != 1) {
        LcdMenu_writeLine(me, 2, 1, "%s", "");
        LcdMenu_writeLine(me, 3, 1, "%s", TXT_CABIN_NODE_INACTIVE);
        LcdMenu_writeLine(me, 4, 1, "%s", "");
        return;
    }
    IoInterface* io = me->itsIoInterface;
    LcdMenu_writeLine(me, 2, 1, "Rel Op=%d   Rel Cl=%d ", GuiGetOutput(view.openRelay), GuiGetOutput(view.closeRelay));
    // The inputs differ in polarity. The open switch shows "Op" only at 1, while the closed switch
    // shows "Cl" only at 0.
    LcdMenu_writeLine(me, 3, 1, "Sw Op=%s   Sw Cl=%s ", IoInterface_readInput(io, view.openSwitch) == 1 ? "Op" : "Cl",
                      IoInterface_readInput(io, view.closedSwitch) != 0 ? "Op" : "Cl");
    // The safety switch works the other way round from the closed switch: 0 shows "Op". A door
    // with its closed switch at 0 and its safety switch at 1 therefore shows "Cl" for both.
    LcdMenu_writeLine(me, 4, 1, "Rev=%s     SS Cl=%s ", IoInterface_readInput(io, view.reverse) == 1 ? "Op" : "Cl",
                      IoInterface_readInput(io, view.safetySwitch) == 0 ? "Op" : "Cl");
}

void openBothDoors(LcdMenu* me) {
    ElevatorControl* car = me->itsElevatorControl;
    if (!car) return;
    // Each side gets its own event; the open times are reset once, after both have been sent.
    controller::send(car, evOpenDoor_create(DOOR_SIDE_MAIN, OPEN_REASON_AUTOMATIC));
    controller::send(car, evOpenDoor_create(DOOR_SIDE_SECONDARY, OPEN_REASON_AUTOMATIC));
    ElevatorControl_resetDoorOpenTimes(car);
}

void drawItem(LcdMenu* me) {
    switch (door.item) {
        case MAIN_DOOR:
            drawHeading(me, "1.6.1", MAIN_DOOR_VIEW);
            setTargets(door, SECOND_DOOR, MAIN_VIEW, NONE);
            return;
        case SECOND_DOOR:
            drawHeading(me, "1.6.2", SECOND_DOOR_VIEW);
            setTargets(door, MAIN_DOOR, SECOND_VIEW, NONE);
            return;
        case MAIN_VIEW:
            drawView(me, MAIN_DOOR_VIEW);
            // Next and previous stay on the view. The missing enter target is what makes OK come
            // back as OK_WITHOUT_ENTER, on which editDoorInfo opens the doors; a heading has a
            // target, so OK opens its view.
            setTargets(door, MAIN_VIEW, NONE, MAIN_DOOR);
            return;
        case SECOND_VIEW:
            drawView(me, SECOND_DOOR_VIEW);
            setTargets(door, SECOND_VIEW, NONE, SECOND_DOOR);
            return;
    }
    LcdMenu_trace(me, "door screen: no item %d", 1, door.item);
    // Set before the repeated call, which then finds a known item and ends there.
    door.item = MAIN_DOOR;
    drawItem(me);
}

}  // namespace

void editDoorInfo(LcdMenu* me, uint32_t key) {
    if (!me) return;
    // The key is applied to the targets set by the previous drawItem, so stepping has to come
    // before the drawing below.
    switch (LcdMenu_stepItem(door, key)) {
        case EditorStep::OK_WITHOUT_ENTER:
            openBothDoors(me);
            break;
        case EditorStep::LEAVE:
            // The next visit starts at the main door's heading again.
            door.item = MAIN_DOOR;
            LcdMenu_editDone(me);
            break;
        case EditorStep::MOVED:
        case EditorStep::NONE:
            break;
    }
    // Every call redraws, also when the key changed nothing; this brings the relay and switch
    // states in the view up to date.
    drawItem(me);
}
