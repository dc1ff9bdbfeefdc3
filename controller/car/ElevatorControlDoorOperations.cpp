// The door operations of ElevatorControl that other parts call, the swing-door helpers, and the small
// helpers the three door regions share.
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlDoor.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int32_t LAST_DISABLE_FLOOR = 8;  // "Disable Flr 1".."Disable Flr 8"
// From this many start attempts on, ElevatorControl_mayOpenDoor refuses to open unless locCB
// equals elevid.
constexpr uint8_t START_ATTEMPTS_REFUSED = 5;
constexpr uint32_t SERVICE_USER_LEVEL = 3;
// Entry 0 is a filler, so that index n here lines up with storeParam.EXINCtrl[n].
constexpr int32_t CONTROL_EXTRA_INPUTS[] = {0, 238, 239, 248, 249, 250};  // control extra inputs 1..5
constexpr int32_t FLOOR_EXTRA_ENTRIES = 32;
// With floors 1 to 8 added, side 1 covers functions 3 to 10 and side 2 covers 11 to 18, so the two
// ranges touch but don't overlap.
constexpr int32_t SWING_RELAY_FLOOR_SIDE1 = 2;   // + floor: "Swg.relay1:1".."Swg.relay8:1"
constexpr int32_t SWING_RELAY_FLOOR_SIDE2 = 10;  // + floor: "Swg.relay1:2".."Swg.relay8:2"
// These codes are not the side numbers: code 2 asks for side 1 and code 1 for side 2.
constexpr int32_t SWING_RELAY_ASK_SIDE1 = 2;     // hasSwingDoorRelay codes
constexpr int32_t SWING_RELAY_ASK_SIDE2 = 1;
constexpr int32_t LATCH_RELEASE = 42;  // latchSwingDoorOpen situations
constexpr int32_t LATCH_CAR_DOOR_OPEN = 26;

// Output functions 29 "Door Nudge" and 48 "DoorCl. Fire" as each door wants them; each output is their OR.
uint8_t doorNudge[2] = {0, 0};
// Like the other two arrays, indexed by CarDoor::side, and kept at file level rather than in
// ElevatorControl, so door::resetSharedState has to clear it.
uint8_t fireClosing[2] = {0, 0};
// A swing-door opening of a type-5 door that waits for its car door, per side.
uint32_t swingOpenLatch[2] = {0, 0};

// Guards every sum of a base number and carFloor: floor 0 or 9 would otherwise address a function
// that belongs to something else.
bool isButtonFloor(int32_t floor) { return floor >= 1 && floor <= LAST_DISABLE_FLOOR; }

bool wantsOpenIndication(const ElevatorControl* me, const CarDoor& d) { return me->*d.top == d.openRelayState; }

// The nested word is only consulted while the top word says not open, and the status must agree as
// well, so the indication ends as soon as one of the three moves on.
bool wantsClosingIndication(const ElevatorControl* me, const CarDoor& d) {
    return me->*d.top == d.notOpen && me->*d.notOpenWord == d.closeRelayState &&
           me->*d.status == DOOR_STATUS_CLOSE_RELAY;
}

// The left door has its own indication when its function is assigned, else it shares the right door's.
void writeIndication(ElevatorControl* me, int32_t leftFunction, int32_t rightFunction, bool left, bool right) {
    IoInterface* io = me->itsIoInterface;
    // Example: the left door wants the indication and the right one doesn't. With the left
    // function assigned, left gets 1 and right 0; without it, the right function gets 1 for both.
    if (IoInterface_isOutputFunctionAssigned(io, leftFunction)) {
        IoInterface_setOutputFunction(io, leftFunction, left ? 1 : 0);
        IoInterface_setOutputFunction(io, rightFunction, right ? 1 : 0);
    } else {
        IoInterface_setOutputFunction(io, rightFunction, left || right ? 1 : 0);
    }
}

// The status another part sees: a door without car door follows the landing swing door.
DoorStatus reportedStatus(const ElevatorControl* me, int8_t ownType, int8_t otherType, int32_t status) {
    // Without an active car node neither door's status word is consulted, and both doors report
    // closed.
    if (carNodeActive != 1) return DOOR_STATUS_CLOSED;
    if (!DoorType_isAutomatic(ownType)) return me->doorClosed == 1 ? DOOR_STATUS_CLOSED : DOOR_STATUS_OPEN;
    // Closed needs the car door's status and doorClosed together. A closed status while doorClosed
    // is not 1 falls through to the lines below.
    if (status == DOOR_STATUS_CLOSED && me->doorClosed == 1) return DOOR_STATUS_CLOSED;
    if (status >= DOOR_STATUS_OPEN_RELAY && status <= DOOR_STATUS_CLOSE_RELAY) return static_cast<DoorStatus>(status);
    return DoorType_isSwing(otherType) ? DOOR_STATUS_OPEN : DOOR_STATUS_CLOSED;
}

}  // namespace

// --- helpers of the door regions ---

uint8_t door::carFloorSides() { return CarState_floorDoorSides(carFloor); }

// The floor's side code is compared with 0 for left or 1 for right; the code 3 for no floor
// matches neither, so both doors get false.
bool door::carFloorHasSide(const CarDoor& d) {
    const uint8_t sides = carFloorSides();
    return sides == static_cast<uint8_t>(d.side) || sides == DOOR_SIDE_BOTH;
}

int8_t door::typeOf(const CarDoor& d) { return storeParam.*d.type; }

// The flag matters only for a type that opens its car door first; a type that follows its swing
// door gets true whatever the flag says.
bool door::followsSwingDoorRule(const CarDoor& d, bool alsoCarDoorFirst) {
    const int8_t type = typeOf(d);
    return DoorType_carDoorFollowsSwingDoor(type) || (alsoCarDoorFirst && DoorType_opensCarDoorFirst(type));
}

bool door::isIn(const ElevatorControl* me, int32_t ElevatorControl::*word, int32_t state) { return me->*word == state; }

// The floor number itself serves as the input function number, so floor 3 asks for function 3.
// Floors outside 1 to 8 return false before the inputs are asked.
bool door::isCarFloorDisabled(ElevatorControl* me) {
    return isButtonFloor(carFloor) && IoInterface_isInputFunction(me->itsIoInterface, carFloor, 1);
}

// The text goes through a fixed format, so a percent sign in it is not taken as a conversion. A
// null text is passed on unchecked, so callers must skip the traces that CarDoor marks as none.
void door::trace(const ElevatorControl* me, const char* text) { LcdMenu_trace(me->itsLcdMenu, "%s", 1, text); }

void door::registerError(ElevatorControl* me, ErrorNumber number) {
    Supervision_registerError(me->itsSupervision, number, CHECK_PHASE_IDLE);
}

void door::setErrorFlag(ElevatorControl* me, ErrorNumber number, uint8_t on) {
    Supervision_setErrorFlag(me->itsSupervision, number, on);
}

int32_t door::input(ElevatorControl* me, int32_t point) { return IoInterface_readInput(me->itsIoInterface, point); }

// The maker runs anew for each send, so no event object is reused. It takes no arguments, which
// limits this helper to events without parameters.
void door::sendSelf(ElevatorControl* me, EventMaker make) { controller::send(me, make()); }

// Both indications are worked out from the state words at the moment of the call, so a state
// change must be written to its word before this runs. Repeating the call without a change writes
// the same values.
void door::refreshSharedOutputs(ElevatorControl* me) {
    writeIndication(me, OUTFN_DOOROPEN_S_2, OUTFN_DOOROPEN_S_1, wantsOpenIndication(me, LEFT_DOOR),
                    wantsOpenIndication(me, RIGHT_DOOR));
    writeIndication(me, OUTFN_DOORCL_S_2, OUTFN_DOORCL_S_1, wantsClosingIndication(me, LEFT_DOOR),
                    wantsClosingIndication(me, RIGHT_DOOR));
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_DOOR_NUDGE, doorNudge[0] || doorNudge[1] ? 1 : 0);
    IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_DOORCL_FIRE, fireClosing[0] || fireClosing[1] ? 1 : 0);
}

namespace {

// Only this door's entry changes. If the left door drops its nudge while the right still wants it,
// the refresh keeps the shared output at 1.
void setWish(ElevatorControl* me, uint8_t (&wish)[2], const CarDoor& d, bool on) {
    wish[d.side] = on ? 1 : 0;
    door::refreshSharedOutputs(me);
}

}  // namespace

void door::setNudge(ElevatorControl* me, const CarDoor& d, bool on) { setWish(me, doorNudge, d, on); }

void door::setFireClosing(ElevatorControl* me, const CarDoor& d, bool on) { setWish(me, fireClosing, d, on); }

// Clears the memory only; the outputs keep their last value until the next
// door::refreshSharedOutputs.
void door::resetSharedState() {
    doorNudge[0] = doorNudge[1] = 0;
    fireClosing[0] = fireClosing[1] = 0;
    swingOpenLatch[0] = swingOpenLatch[1] = 0;
}

// --- operations of ElevatorControl ---

uint8_t ElevatorControl_mayOpenDoor(ElevatorControl* me, int32_t side) {
    if (Supervision_getStartAttempts(me->itsSupervision) >= START_ATTEMPTS_REFUSED &&
        storeParam.locCB != storeParam.elevid) {
        return 0;
    }
    // Must come before the door is picked below, where any value other than the main side would
    // select the left door.
    if (side != DOOR_SIDE_SECONDARY && side != DOOR_SIDE_MAIN) return 0;
    // An open contact of the safety chain (the emergency stop in the car) holds the doors: a press answered
    // by opening them would be taken as served and lost.
    if (doorMoveBlocked == 1) return 0;
    const CarDoor& d = side == DOOR_SIDE_MAIN ? RIGHT_DOOR : LEFT_DOOR;
    if (carZone == CAR_ZONE_INFLOOR) {
        // With DrSelctv at 1 the doors take turns: this one may open only while the other door's
        // closed flag is 1.
        if (storeParam.DrSelctv == 1) return me->*otherDoor(d).closedFlag == 1 ? 1 : 0;
        return 1;
    }
    // Off floor level a door may open only if it is not fully closed already: its own closed flag
    // is 0, or doorClosed is 0. Any zone other than these three refuses.
    if (carZone == CAR_ZONE_INUNDER || carZone == CAR_ZONE_INOVER) {
        if (me->*d.closedFlag == 0) return 1;
        return me->doorClosed == 0 ? 1 : 0;
    }
    return 0;
}

// A door that is still opening or closing counts here only through doorClosed, because the status
// test accepts nothing but the open status.
bool ElevatorControl_isAnyDoorOpen(const ElevatorControl* me) {
    return me->doorClosed == 0 || me->doorStatusR == DOOR_STATUS_OPEN || me->doorStatusL == DOOR_STATUS_OPEN;
}

bool ElevatorControl_isDoorClosed(const ElevatorControl* me) { return me->doorClosed == 1; }

bool ElevatorControl_areAllDoorsClosed(const ElevatorControl* me) {
    return me->doorRightClosed == 1 && me->doorLeftClosed == 1 && me->doorClosed == 1;
}

// The door's own type goes first and the other door's second; the right door's version swaps them.
DoorStatus ElevatorControl_getDoorStatusL(const ElevatorControl* me) {
    return reportedStatus(me, storeParam.DrL, storeParam.DrR, me->doorStatusL);
}

DoorStatus ElevatorControl_getDoorStatusR(const ElevatorControl* me) {
    return reportedStatus(me, storeParam.DrR, storeParam.DrL, me->doorStatusR);
}

int32_t ElevatorControl_getDoorOpenTime(const ElevatorControl* me, int32_t side) {
    return side == DOOR_SIDE_MAIN ? me->rightDoorOpenTime : me->leftDoorOpenTime;
}

void ElevatorControl_setLeftDoorOpenTime(ElevatorControl* me, int32_t ms) {
    // Stored before the event is sent, so whoever handles the restart reads the new time. The
    // event itself carries neither side nor duration.
    me->leftDoorOpenTime = ms;
    controller::send(me, evRestartDoorOpenTime_create());
}

void ElevatorControl_setRightDoorOpenTime(ElevatorControl* me, int32_t ms) {
    me->rightDoorOpenTime = ms;
    controller::send(me, evRestartDoorOpenTime_create());
}

void ElevatorControl_resetDoorOpenTimes(ElevatorControl* me) {
    // drTmCls is in seconds and the open times in milliseconds: 5 becomes 5000. One restart event
    // serves both doors.
    me->leftDoorOpenTime = me->rightDoorOpenTime = storeParam.drTmCls * MS_PER_SECOND;
    controller::send(me, evRestartDoorOpenTime_create());
}

int32_t ElevatorControl_getLeftDoorOpenReason(const ElevatorControl* me) { return me->leftDoorOpenReason; }
int32_t ElevatorControl_getRightDoorOpenReason(const ElevatorControl* me) { return me->rightDoorOpenReason; }
void ElevatorControl_setDoorMoveAccept(ElevatorControl* me, int32_t value) { me->doorMoveAccept = value; }

void ElevatorControl_resendStoredCall(ElevatorControl* me) {
    // An id below 1 means no call is stored. The id is not cleared here, so a second call sends
    // the same button again.
    if (me->carButtonId >= 1) controller::send(me, evCarButton_create(me->carButtonId, 1));
}

// Any one of status, closed state or idle-closed state is enough. doorClosed is not consulted, so
// this speaks for the car door alone.
bool ElevatorControl_isCarDoorClosed(const ElevatorControl* me, int32_t side) {
    if (side == DOOR_SIDE_MAIN) {
        return me->doorStatusR == DOOR_STATUS_CLOSED || ElevatorControl_isInDoorClosedRight(me) ||
               ElevatorControl_isInIdleDoorClosedRight(me);
    }
    return me->doorStatusL == DOOR_STATUS_CLOSED || ElevatorControl_isInDoorClosedLeft(me) ||
           ElevatorControl_isInIdleDoorClosedLeft(me);
}

// --- swing-door helpers ---

bool ElevatorControl_hasSwingDoorRelay(ElevatorControl* me, int32_t code) {
    IoInterface* io = me->itsIoInterface;
    const auto assigned = [io](int32_t function) { return IoInterface_isOutputFunctionAssigned(io, function); };
    // The general relay function counts at any floor, the per-floor one only at floors 1 to 8. At
    // floor 3 this side asks for function 5 and the other side for 13.
    if (code == SWING_RELAY_ASK_SIDE1) {
        return assigned(OUTFN_SWG_DOOR_REL) ||
               (isButtonFloor(carFloor) && assigned(SWING_RELAY_FLOOR_SIDE1 + carFloor));
    }
    if (code == SWING_RELAY_ASK_SIDE2) {
        return assigned(OUTFN_SWG_D_REL_2) || assigned(OUTFN_SWG_DOOR_REL) ||
               (isButtonFloor(carFloor) && assigned(SWING_RELAY_FLOOR_SIDE2 + carFloor));
    }
    return false;
}

// A door whose car door opens first: a swing-door release waits in the latch until that car door is open.
bool ElevatorControl_latchSwingDoorOpen(ElevatorControl* me, int32_t situation, int32_t side) {
    // True tells the caller that the opening was stored here and will be sent later. False means
    // nothing was latched, because the side is invalid, the type doesn't open its car door first,
    // or the car door is already open.
    if (situation == LATCH_RELEASE) {
        if (side != DOOR_SIDE_SECONDARY && side != DOOR_SIDE_MAIN) return false;
        const CarDoor& d = side == DOOR_SIDE_MAIN ? RIGHT_DOOR : LEFT_DOOR;
        const bool carDoorOpen =
            side == DOOR_SIDE_MAIN ? ElevatorControl_isInDoorOpenRight(me) : ElevatorControl_isInDoorOpenLeft(me);
        if (!DoorType_opensCarDoorFirst(door::typeOf(d)) || carDoorOpen) return false;
        swingOpenLatch[side] = 1;
        return true;
    }
    if (situation == LATCH_CAR_DOOR_OPEN) {
        // Both doors are checked, whichever one opened. Clearing the latch after sending makes
        // each stored opening go out once, even if the release was latched several times.
        for (const CarDoor* d : {&RIGHT_DOOR, &LEFT_DOOR}) {
            if (!DoorType_opensCarDoorFirst(door::typeOf(*d)) || swingOpenLatch[d->side] != 1) continue;
            controller::send(me, evOpenSwingDoor_create(d->side, OPEN_REASON_AUTOMATIC));
            swingOpenLatch[d->side] = 0;
        }
    }
    // Also the result after stored openings were sent, so false does not mean that nothing
    // happened.
    return false;
}

// At service user level 3 the simulated shaft-door, UCM and low-top contacts are all made.
void ElevatorControl_closeSimulatedContacts(ElevatorControl* me) {
    if (LcdMenu_getUserLevel(me->itsLcdMenu) != SERVICE_USER_LEVEL) return;
    for (int32_t point = IN_SHAFT_DOOR_FIRST; point <= IN_SHAFT_DOOR_LAST; ++point)
        GuiSetInput(static_cast<uint32_t>(point), 1);
    // Starts at 1 to pass over the filler entry; a contact is made only where the input is
    // assigned one of the two functions.
    for (int32_t n = 1; n < static_cast<int32_t>(std::size(CONTROL_EXTRA_INPUTS)); ++n) {
        const uint32_t function = storeParam.EXINCtrl[n];
        if (function == INFN_UCM_RELAY_SUPV || function == INFN_VIDI_PLUS_PHASEFAIL)
            GuiSetInput(static_cast<uint32_t>(CONTROL_EXTRA_INPUTS[n]), 1);
    }
    // Entries run from 1 to 32 inclusive, so EXINFlr[0] is never read. The test below is a range
    // and also takes any function numbered between its two ends.
    for (int32_t k = 1; k <= FLOOR_EXTRA_ENTRIES; ++k) {
        const int32_t function = storeParam.EXINFlr[k];
        if (function >= INFN_LOWPIT && function <= INFN_LOWTOP)
            GuiSetInput(static_cast<uint32_t>(IN_FLOOR_EXTRA_BASE + k), 1);
    }
}
