// Region CarDoorControl of ElevatorControl: the right door, the contact watch, the left door and the
// contact-bridging test, side by side. A door machine drives its open and close relays, follows its limit
// and contact inputs, reports its faults and keeps the status word; the open and close rules it applies on
// the way are in ElevatorControlDoorRules.cpp.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlDoor.h"
#include "controller/car/GroupControl.h"
#include "controller/supervision/ErrorState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/CarDoorSimulator.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

// The fixed delays of the region's timeouts, from its table.
#define TIMEOUT(name, number, ms) constexpr uint32_t name##_MS = ms;
#include "controller/car/ElevatorControlCarDoor.def"

// doorRunTime is drRnTm in milliseconds, so a setting of 15 seconds or more reports these faults
// and 14 seconds does not.
constexpr uint32_t FAULT_RUN_TIME_MS = 15000;  // run times from here on report the limit-switch faults
constexpr int32_t FAULT_OPEN_TIME_MS = 3000;   // open time of a door whose Open limit never came
constexpr int32_t BRIDGE_TEST_OPENINGS = 10;

}  // namespace

// Each call creates a new event, so an entry of the door tables can be sent again and again
// without two sends sharing one object.
#define DOOR_EVENT(ev) [] { return static_cast<void*>(ev##_create()); }

// The values are matched to the fields of CarDoor by position alone. Many neighbours have the same
// type, so two swapped lines would still compile and drive the wrong relay or state; keep the
// order equal to that of RIGHT_DOOR.
const CarDoor LEFT_DOOR = {
    DOOR_SIDE_SECONDARY,
    &StoreParam::DrL,
    &StoreParam::RelDrL,
    OUT_DOOR_OPEN_RELAY_SEC,
    OUT_DOOR_CLOSE_RELAY_SEC,
    IN_DOOR_SEC_OPEN,
    IN_DOOR_SEC_CLOSED,
    IN_DOOR_SEC_REVERSE,
    IN_CAR_DOOR_SEC_CLOSED,
    IN_CAR_DOOR_SEC_LOCKED,
    IN_CAR_DOOR_MAIN_CLOSED,
    OUTFN_DOOROPEN_S_2,
    OUTFN_DOORCL_S_2,
    &ElevatorControl::doorStatusL,
    &ElevatorControl::doorLeftClosed,
    &ElevatorControl::leftDoorOpenTime,
    &ElevatorControl::leftDoorOpenReason,
    &ElevatorControl::reopenCountL,
    &ElevatorControl::closeBlockedTimeL,
    &ElevatorControl::doorLeft_subState,
    &ElevatorControl::doorLeft_active,
    &ElevatorControl::DoorOpenRelayLeft_subState,
    &ElevatorControl::DoorOpeningLeft_subState,
    &ElevatorControl::openTimeLeft_subState,
    &ElevatorControl::openTimeLeft_active,
    &ElevatorControl::closeBlockLeft_subState,
    &ElevatorControl::closeBlockLeft_active,
    &ElevatorControl::DoorNotOpenLeft_subState,
    &ElevatorControl::DoorCloseRelayLeft_subState,
    &ElevatorControl::CloseRunLeft_subState,
    &ElevatorControl::DoorClosedLeft_subState,
    ElevatorControl_DoorNodeWaitLeft,
    ElevatorControl_OpenDelayLeft,
    ElevatorControl_DoorOpenRelayLeft,
    ElevatorControl_DoorOpeningLeft,
    ElevatorControl_OpenCheckLeft,
    ElevatorControl_OpenFaultWaitLeft,
    ElevatorControl_OpenCheckDoneLeft,
    ElevatorControl_DoorOpenLeft,
    ElevatorControl_OpenTimeLeft,
    ElevatorControl_OpenTimeEndLeft,
    ElevatorControl_ParkOpenDoorLeft,
    ElevatorControl_CloseAttemptLeft,
    ElevatorControl_CloseBlockIdleLeft,
    ElevatorControl_CloseBlockCountLeft,
    ElevatorControl_DoorNotOpenLeft,
    ElevatorControl_IdleDoorClosedLeft,
    ElevatorControl_RecloseDelayLeft,
    ElevatorControl_DoorCloseRelayLeft,
    ElevatorControl_CloseRunLeft,
    ElevatorControl_CloseRunEndLeft,
    ElevatorControl_DoorClosingLeft,
    ElevatorControl_DoorClosedLeft,
    ElevatorControl_ParkWaitLeft,
    ElevatorControl_ParkCheckLeft,
    ElevatorControl_OPEN_DELAY_LEFT_TIMEOUT,
    ElevatorControl_CLOSE_BLOCK_COUNT_LEFT_TIMEOUT,
    ElevatorControl_PARK_OPEN_DOOR_LEFT_TIMEOUT,
    ElevatorControl_OPEN_TIME_LEFT_TIMEOUT,
    ElevatorControl_CLOSE_ATTEMPT_LEFT_TIMEOUT,
    ElevatorControl_DOOR_OPENING_LEFT_TIMEOUT,
    ElevatorControl_OPEN_CHECK_LEFT_TIMEOUT,
    ElevatorControl_OPEN_FAULT_WAIT_LEFT_TIMEOUT,
    ElevatorControl_IDLE_DOOR_CLOSED_LEFT_TIMEOUT,
    ElevatorControl_RECLOSE_DELAY_LEFT_TIMEOUT,
    ElevatorControl_CLOSE_RUN_LEFT_TIMEOUT,
    ElevatorControl_DOOR_CLOSING_LEFT_TIMEOUT,
    ElevatorControl_PARK_WAIT_LEFT_TIMEOUT,
    evOpenDoorLeft_id,
    evLeftDoorOpened_id,
    evLeftDoorClosed_id,
    evCloseDoorLeft_id,
    evRecloseDoorLeft_id,
    evForceDoorClosedLeft_id,
    evLeftDoorOpenStart_id,
    evLeftDoorCloseRequest_id,
    evLeftDoorCloseBlocked_id,
    DOOR_EVENT(evOpenDoorLeft),
    DOOR_EVENT(evLeftDoorOpened),
    DOOR_EVENT(evLeftDoorClosed),
    DOOR_EVENT(evCloseDoorLeft),
    DOOR_EVENT(evRecloseDoorLeft),
    DOOR_EVENT(evForceDoorClosedLeft),
    DOOR_EVENT(evLeftDoorOpenStart),
    DOOR_EVENT(evLeftDoorCloseRequest),
    DOOR_EVENT(evLeftDoorCloseBlocked),
    DOOR_EVENT(evArrivalSignalLeft),
    false,
    false,
    true,
    true,
    false,
    0,
    IN_DOOR_OPEN_SEC,
    IN_DOOR_OPEN_MAIN,
    78,
    IO_QUERY_HOLD_SECOND,
    IO_QUERY_DOOR_SECOND,
    "state DoorOpenRelayLeft",
    "state DoorOpenLeft",
    "IdleDoorClosed Left",
    "State DoorCloseRelayLeft ",
    "doorLeftClosed=YES",
    "Parkera \xF6ppen d\xF6rr sida 2",
    "Skickar evCloseDoorLeft",
    nullptr,
    "SSCLOSEDCD_L",
    "SSLOCKEDCD_L",
};

// Same order as LEFT_DOOR. The contact in front of this door in the chain is the inspection
// handle, while the left door has the main door's contact in front of it. The flags near the end
// differ between the doors, so the shared code below does not act identically for both.
const CarDoor RIGHT_DOOR = {
    DOOR_SIDE_MAIN,
    &StoreParam::DrR,
    &StoreParam::RelDrR,
    OUT_DOOR_OPEN_RELAY_MAIN,
    OUT_DOOR_CLOSE_RELAY_MAIN,
    IN_DOOR_MAIN_OPEN,
    IN_DOOR_MAIN_CLOSED,
    IN_DOOR_MAIN_REVERSE,
    IN_CAR_DOOR_MAIN_CLOSED,
    IN_CAR_DOOR_MAIN_LOCKED,
    IN_INSPECTION_HANDLE,
    OUTFN_DOOROPEN_S_1,
    OUTFN_DOORCL_S_1,
    &ElevatorControl::doorStatusR,
    &ElevatorControl::doorRightClosed,
    &ElevatorControl::rightDoorOpenTime,
    &ElevatorControl::rightDoorOpenReason,
    &ElevatorControl::reopenCountR,
    &ElevatorControl::closeBlockedTimeR,
    &ElevatorControl::doorRight_subState,
    &ElevatorControl::doorRight_active,
    &ElevatorControl::DoorOpenRelayRight_subState,
    &ElevatorControl::DoorOpeningRight_subState,
    &ElevatorControl::openTimeRight_subState,
    &ElevatorControl::openTimeRight_active,
    &ElevatorControl::closeBlockRight_subState,
    &ElevatorControl::closeBlockRight_active,
    &ElevatorControl::DoorNotOpenRight_subState,
    &ElevatorControl::DoorCloseRelayRight_subState,
    &ElevatorControl::CloseRunRight_subState,
    &ElevatorControl::DoorClosedRight_subState,
    ElevatorControl_DoorNodeWaitRight,
    ElevatorControl_OpenDelayRight,
    ElevatorControl_DoorOpenRelayRight,
    ElevatorControl_DoorOpeningRight,
    ElevatorControl_OpenCheckRight,
    ElevatorControl_OpenFaultWaitRight,
    ElevatorControl_OpenCheckDoneRight,
    ElevatorControl_DoorOpenRight,
    ElevatorControl_OpenTimeRight,
    ElevatorControl_OpenTimeEndRight,
    ElevatorControl_ParkOpenDoorRight,
    ElevatorControl_CloseAttemptRight,
    ElevatorControl_CloseBlockIdleRight,
    ElevatorControl_CloseBlockCountRight,
    ElevatorControl_DoorNotOpenRight,
    ElevatorControl_IdleDoorClosedRight,
    ElevatorControl_RecloseDelayRight,
    ElevatorControl_DoorCloseRelayRight,
    ElevatorControl_CloseRunRight,
    ElevatorControl_CloseRunEndRight,
    ElevatorControl_DoorClosingRight,
    ElevatorControl_DoorClosedRight,
    ElevatorControl_ParkWaitRight,
    ElevatorControl_ParkCheckRight,
    ElevatorControl_OPEN_DELAY_RIGHT_TIMEOUT,
    ElevatorControl_CLOSE_BLOCK_COUNT_RIGHT_TIMEOUT,
    ElevatorControl_PARK_OPEN_DOOR_RIGHT_TIMEOUT,
    ElevatorControl_OPEN_TIME_RIGHT_TIMEOUT,
    ElevatorControl_CLOSE_ATTEMPT_RIGHT_TIMEOUT,
    ElevatorControl_DOOR_OPENING_RIGHT_TIMEOUT,
    ElevatorControl_OPEN_CHECK_RIGHT_TIMEOUT,
    ElevatorControl_OPEN_FAULT_WAIT_RIGHT_TIMEOUT,
    ElevatorControl_IDLE_DOOR_CLOSED_RIGHT_TIMEOUT,
    ElevatorControl_RECLOSE_DELAY_RIGHT_TIMEOUT,
    ElevatorControl_CLOSE_RUN_RIGHT_TIMEOUT,
    ElevatorControl_DOOR_CLOSING_RIGHT_TIMEOUT,
    ElevatorControl_PARK_WAIT_RIGHT_TIMEOUT,
    evOpenDoorRight_id,
    evRightDoorOpened_id,
    evRightDoorClosed_id,
    evCloseDoorRight_id,
    evRecloseDoorRight_id,
    evForceDoorClosedRight_id,
    evRightDoorOpenStart_id,
    evRightDoorCloseRequest_id,
    evRightDoorCloseBlocked_id,
    DOOR_EVENT(evOpenDoorRight),
    DOOR_EVENT(evRightDoorOpened),
    DOOR_EVENT(evRightDoorClosed),
    DOOR_EVENT(evCloseDoorRight),
    DOOR_EVENT(evRecloseDoorRight),
    DOOR_EVENT(evForceDoorClosedRight),
    DOOR_EVENT(evRightDoorOpenStart),
    DOOR_EVENT(evRightDoorCloseRequest),
    DOOR_EVENT(evRightDoorCloseBlocked),
    DOOR_EVENT(evArrivalSignalRight),
    true,
    true,
    false,
    false,
    true,
    1,
    IN_DOOR_OPEN_MAIN,
    IN_DOOR_OPEN_SEC,
    76,
    IO_QUERY_HOLD_MAIN,
    IO_QUERY_DOOR_MAIN,
    nullptr,
    "\xD6ppend\xF6rrstateR",
    "IdleDoorClosedRight",
    "state DoorCloseRelayRight ",
    "doorRightClosed=YES",
    "Parkera \xF6ppen d\xF6rr sida 1",
    "Skickar evCloseDoorRight",
    "F\xF6rs\xF6ker st\xE4nga sida 1",
    nullptr,
    nullptr,
};

#undef DOOR_EVENT

// Tells the doors apart by side and not by address, so it also works for a copy of a table.
const CarDoor& otherDoor(const CarDoor& door) { return door.side == LEFT_DOOR.side ? RIGHT_DOOR : LEFT_DOOR; }

namespace {

using door::input;
using door::isIn;
using door::sendSelf;
using door::trace;

Supervision* supervision(const ElevatorControl* me) { return me->itsSupervision; }

// Sets the outermost state word of the door and the active leaf together. Nested states write
// their own word and then use setActive.
void enterTop(ElevatorControl* me, const CarDoor& d, int32_t state) {
    controller::enterState(me->*d.top, me->*d.topActive, state);
}
void setActive(ElevatorControl* me, const CarDoor& d, int32_t state) { me->*d.topActive = state; }

// Called whenever an open or close relay is switched on, so a changed drRnTm counts from the next
// run and never alters one in progress.
void loadRunTime(ElevatorControl* me) { me->doorRunTime = static_cast<uint32_t>(storeParam.drRnTm) * MS_PER_SECOND; }

// Lowers the flags only; the errors registered by fault are not withdrawn here.
void clearFlags(ElevatorControl* me, std::initializer_list<ErrorNumber> numbers) {
    for (const ErrorNumber number : numbers) door::setErrorFlag(me, number, 0);
}

void fault(ElevatorControl* me, ErrorNumber number) {
    door::registerError(me, number);
    door::setErrorFlag(me, number, 1);
}

// A car-door contact tells nothing of the leaf while the overbridge relay is on or the bridging test holds the
// contacts closed: the door then closes by its closing run, and only a closed report taken afterwards counts.
bool contactsBridged(const ElevatorControl* me) {
    return GuiGetOutput(OUT_OVERBRIDGE_RELAY) != 0 || me->doorBridgeActive == 1;
}

// A closing run that saw its contacts bridged takes no closed report until its poll has run with them free again:
// the reports a bridged contact queued may still wait behind the end of the bridging.
uint8_t bridgedRunBit(const CarDoor& d) { return static_cast<uint8_t>(1u << d.side); }
void noteBridgedRun(ElevatorControl* me, const CarDoor& d) {
    me->bridgedCloseRuns = static_cast<uint8_t>(me->bridgedCloseRuns | bridgedRunBit(d));
}
void forgetBridgedRun(ElevatorControl* me, const CarDoor& d) {
    me->bridgedCloseRuns = static_cast<uint8_t>(me->bridgedCloseRuns & ~bridgedRunBit(d));
}

// --- DoorNotOpen: IdleDoorClosed, RecloseDelay, DoorCloseRelay (CloseRun with DoorClosing, CloseRunEnd,
// DoorClosed with ParkWait and ParkCheck) ---

void enterNotOpen(ElevatorControl* me, const CarDoor& d) { enterTop(me, d, d.notOpen); }

// Runs again on each idle timeout and on evCheckDoorsClosed, so the question whether the door must
// be driven closed again is repeated as long as the door rests here.
void idleEntry(ElevatorControl* me, const CarDoor& d) {
    me->*d.notOpenWord = d.idleClosed;
    setActive(me, d, d.idleClosed);
    // No reclosing is requested in an inspection travel mode or for a side without a car door.
    if (Supervision_getInspTravelMode(supervision(me)) == INSP_TRAVEL_MODE_NORMAL &&
        DoorType_hasCarDoor(door::typeOf(d))) {
        // A released relay may stay released unless the chain is made up to this door's open contact.
        const bool chainOpenHere = input(me, d.previousContact) == 1 && input(me, d.contact) == 0;
        const bool mayStayReleased = storeParam.*d.relayRelease != 0 && me->travelling == 0 && !chainOpenHere;
        if (!mayStayReleased) sendSelf(me, d.makeReclose);
    }
    trace(me, d.idleTrace);
    // The delay constants carry the left door's name but serve both doors; only the timeout id is
    // taken from the table.
    controller::scheduleTimeout(me, IDLE_DOOR_CLOSED_LEFT_MS, d.idleTimeout);
}

void exitClosing(ElevatorControl* me, const CarDoor& d) {
    controller::cancelTimeout(me, d.closingTimeout);
    me->*d.closeRunWord = 0;
}

// Ends the poll timer before the run timer, then takes back the fire closing. Both timers must go,
// or a late timeout could still arrive after the run.
void exitCloseRun(ElevatorControl* me, const CarDoor& d) {
    exitClosing(me, d);
    controller::cancelTimeout(me, d.closeRunTimeout);
    door::setFireClosing(me, d, false);
    me->*d.closeRelayWord = 0;
}

void exitClosedState(ElevatorControl* me, const CarDoor& d) {
    if (isIn(me, d.closedWord, d.parkWait)) controller::cancelTimeout(me, d.parkWaitTimeout);
    // Each transient state raised the count of pending null steps by one on entry and must lower
    // it once on exit. An unbalanced count would keep the framework stepping or stop a transient
    // state from being left.
    if (isIn(me, d.closedWord, d.parkCheck)) RiCReactive_decNullConfigs(&me->ric_reactive);
    me->*d.closedWord = 0;
    me->*d.closeRelayWord = 0;
}

// Leaves whichever inner state is current with its own timers and counts; the close relay itself
// stays as it is.
void exitCloseRelayInner(ElevatorControl* me, const CarDoor& d) {
    const int32_t inner = me->*d.closeRelayWord;
    if (inner == d.closeRun) exitCloseRun(me, d);
    if (inner == d.closeRunEnd) RiCReactive_decNullConfigs(&me->ric_reactive);
    if (inner == d.closed) exitClosedState(me, d);
    me->*d.closeRelayWord = 0;
}

// This is where the close relay goes off, not when the door reports closed. The opening faults
// ERR_T1 and ERR_T2 are lowered here too, since leaving the open relay does not touch them; they
// stay raised while the door is closed again.
void exitCloseRelay(ElevatorControl* me, const CarDoor& d) {
    exitCloseRelayInner(me, d);
    me->*d.notOpenWord = 0;
    IoInterface_writeOutput(me->itsIoInterface, d.closeRelay, 0);
    clearFlags(me, {ERR_Q8, ERR_T1, ERR_T2, ERR_T3, ERR_T4});
    door::refreshSharedOutputs(me);
}

void exitNotOpenInner(ElevatorControl* me, const CarDoor& d) {
    const int32_t inner = me->*d.notOpenWord;
    if (inner == d.idleClosed) controller::cancelTimeout(me, d.idleTimeout);
    if (inner == d.recloseDelay) {
        controller::cancelTimeout(me, d.recloseTimeout);
        // Tied to the exit, so it runs both when the delay has passed and when an open event cuts
        // it short.
        door::recloseParkCheck(me, d);
    }
    if (inner == d.closeRelayState) exitCloseRelay(me, d);
    me->*d.notOpenWord = 0;
}

// Leaving DoorNotOpen switches the door's closing indication and the nudge off.
void exitNotOpen(ElevatorControl* me, const CarDoor& d) {
    exitNotOpenInner(me, d);
    me->*d.top = 0;
    door::setNudge(me, d, false);
}

// The proof of a closed door depends on its type: the car-door contact for an automatic door, the
// lock input for one that follows the swing-door rule, and for a side without a door nothing but
// the table's flag. The result is only sent as an event; dispatchCloseRelay decides whether it
// counts.
void pollClosed(ElevatorControl* me, const CarDoor& d) {
    const int8_t type = door::typeOf(d);
    if (DoorType_isAutomatic(type)) {
        if (input(me, d.contact) == 1) {
            sendSelf(me, d.makeReachedClosed);
            if (d.closedPollTrace) trace(me, d.closedPollTrace);
        }
    } else if (door::followsSwingDoorRule(d, d.carDoorFirstPollsLock)) {
        if (input(me, d.lock) == 1) {
            sendSelf(me, d.makeReachedClosed);
            if (d.lockedPollTrace) trace(me, d.lockedPollTrace);
        }
    } else if (type == DOOR_TYPE_NONE && d.closedAtOnceWithoutDoor) {
        sendSelf(me, d.makeReachedClosed);
    }
    trace(me, "State closing");
}

// Entered anew on each closing timeout, which makes it a repeated poll under the one run timer
// started by closeRunEntry.
void closingEntry(ElevatorControl* me, const CarDoor& d) {
    me->*d.closeRunWord = d.closing;
    setActive(me, d, d.closing);
    // The mark is brought up to date before the poll, so a closed report made with the contacts
    // free again is accepted.
    if (contactsBridged(me)) {
        noteBridgedRun(me, d);
    } else {
        forgetBridgedRun(me, d);
    }
    pollClosed(me, d);
    controller::scheduleTimeout(me, DOOR_CLOSING_LEFT_MS, d.closingTimeout);
}

// Error 156: the Closed limit is reported while the contact is open, as closing starts.
void closeStartCheck(ElevatorControl* me, const CarDoor& d) {
    const uint8_t sides = door::carFloorSides();
    // Only a door whose table asks for it needs its own side at the car's floor; for the other
    // door the test passes.
    const bool floorHasSide = !d.closeFaultNeedsOwnSide || sides == DOOR_SIDE_SECONDARY || sides == DOOR_SIDE_BOTH;
    if (carNodeActive == 1 && DoorType_isAutomatic(door::typeOf(d)) && input(me, IN_INSPECTION_HANDLE) == 1 &&
        input(me, d.closedLimit) == 1 && input(me, d.contact) == 0 && floorHasSide) {
        fault(me, ERR_T4);
    }
}

// The fault check comes first because it judges the door as it stands before the run.
void closeRunEntry(ElevatorControl* me, const CarDoor& d) {
    me->*d.closeRelayWord = d.closeRun;
    closeStartCheck(me, d);
    IoInterface* io = me->itsIoInterface;
    if (IoInterface_getFireRecallState(io) != FIRE_RECALL_NONE || IoInterface_getFiremanState(io) != FIREMAN_NONE) {
        door::setFireClosing(me, d, true);
    }
    // This timer spans the whole run. The closing poll below restarts only its own timeout and
    // must leave this one alone, or the run would never end for a door that does not report.
    controller::scheduleTimeout(me, me->doorRunTime, d.closeRunTimeout);
    closingEntry(me, d);
}

void parkWaitEntry(ElevatorControl* me, const CarDoor& d) {
    me->*d.closedWord = d.parkWait;
    setActive(me, d, d.parkWait);
    controller::scheduleTimeout(me, PARK_WAIT_LEFT_MS, d.parkWaitTimeout);
}

// Reached by an accepted closed report, by the end of the run time, or straight from
// enterCloseRelay. The close relay remains on; flag and status are written before evDoorClosed is
// sent so that its receiver finds them up to date.
void closedEntry(ElevatorControl* me, const CarDoor& d) {
    me->*d.closeRelayWord = d.closed;
    me->*d.closedFlag = 1;
    me->*d.status = DOOR_STATUS_CLOSED;
    controller::send(me, evDoorClosed_create());
    // A completed closing ends the series of reopenings.
    me->*d.reopenCount = 0;
    door::setNudge(me, d, false);
    trace(me, d.closedTrace);
    parkWaitEntry(me, d);
}

// The closing run time ran out: the door counts as closed whatever its contacts say.
void closeRunExpired(ElevatorControl* me, const CarDoor& d) {
    // Both inputs are read before the decision, so the branches judge the same moment.
    const bool contactOpen = input(me, d.contact) == 0;
    const bool atOpenLimit = input(me, d.openLimit) == 1;
    if (carNodeActive == 1 && DoorType_isAutomatic(door::typeOf(d)) && input(me, IN_INSPECTION_HANDLE) == 1) {
        // Contact open and still at the Open limit: the door did not leave its open position in
        // the whole run time.
        if (contactOpen && atOpenLimit) {
            fault(me, ERR_T3);
        } else if (me->*otherDoor(d).closedFlag == 1) {
            // Error 133 only for a door whose contact reads open away from its Open limit.
            if (contactOpen && me->doorRunTime >= FAULT_RUN_TIME_MS) fault(me, ERR_Q8);
            controller::send(me, evCarDoorContactChanged_create());
        }
    }
    me->*d.closeRelayWord = d.closeRunEnd;
    setActive(me, d, d.closeRunEnd);
    // The null step that follows takes the door to closed through closedEntry; without this count
    // it would stay in the run's end.
    RiCReactive_incNullConfigs(&me->ric_reactive);
}

// Two conditions, because a report can be handled after the bridging has ended although the
// contact sent it while bridged. Until the next poll clears the mark, such a report is passed
// over.
bool takesClosedReport(const ElevatorControl* me, const CarDoor& d) {
    return !contactsBridged(me) && (me->bridgedCloseRuns & bridgedRunBit(d)) == 0;
}

// Inner states are asked first. What they do not take falls through to the forced closing at the
// end, which therefore works from the run, its end and the closed state alike.
int dispatchCloseRelay(ElevatorControl* me, const CarDoor& d, int16_t id) {
    const int32_t inner = me->*d.closeRelayWord;
    if (inner == d.closeRun) {
        if (controller::isTimeout(me, id, d.closingTimeout)) {
            exitClosing(me, d);
            closingEntry(me, d);
            return 1;
        }
        // A refused report is not lost for good: the next poll reads the contact again and sends a
        // new one.
        if (id == d.reachedClosed && takesClosedReport(me, d)) {
            exitCloseRun(me, d);
            closedEntry(me, d);
            return 1;
        }
        if (controller::isTimeout(me, id, d.closeRunTimeout)) {
            // The run's end counts the door closed whatever its contact says: while the bridging test holds the
            // contacts, no one could find the leaf open afterwards, so the run goes on until the test is over.
            if (me->doorBridgeActive == 1) {
                controller::scheduleTimeout(me, me->doorRunTime, d.closeRunTimeout);
                return 1;
            }
            exitCloseRun(me, d);
            closeRunExpired(me, d);
            return 1;
        }
    } else if (inner == d.closeRunEnd) {
        if (id == RiC_NULL_EVENT_ID) {
            RiCReactive_decNullConfigs(&me->ric_reactive);
            closedEntry(me, d);
            return 1;
        }
    } else if (inner == d.closed) {
        // The closed state alternates between waiting and a park check, so the parking rules are
        // asked again after each PARK_WAIT_LEFT_MS for as long as the door stays closed.
        if (isIn(me, d.closedWord, d.parkWait) && controller::isTimeout(me, id, d.parkWaitTimeout)) {
            me->*d.closedWord = d.parkCheck;
            setActive(me, d, d.parkCheck);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            door::parkCheck(me, d);
            return 1;
        }
        if (isIn(me, d.closedWord, d.parkCheck) && id == RiC_NULL_EVENT_ID) {
            RiCReactive_decNullConfigs(&me->ric_reactive);
            parkWaitEntry(me, d);
            return 1;
        }
    }
    // DoorCloseRelay itself: a door that may release its relay counts as closed.
    if (id == d.forceClosed && me->travelling == 0 && storeParam.*d.relayRelease == 1 && me->doorClosed == 1) {
        // The exit switches the relay off and drops the inner timers before the door goes to rest;
        // flag and status are then set by hand because closedEntry is bypassed.
        exitCloseRelay(me, d);
        me->*d.closedFlag = 1;
        me->*d.status = DOOR_STATUS_CLOSED;
        controller::send(me, evDoorClosed_create());
        door::enterIdleClosed(me, d);
        return 1;
    }
    return 0;
}

int dispatchNotOpenInner(ElevatorControl* me, const CarDoor& d, int16_t id) {
    const int32_t inner = me->*d.notOpenWord;
    if (inner == d.idleClosed) {
        if (controller::isTimeout(me, id, d.idleTimeout) || id == evCheckDoorsClosed_id) {
            controller::cancelTimeout(me, d.idleTimeout);
            idleEntry(me, d);
            return 1;
        }
        // While door movement is blocked the request is not taken. The idle timeout keeps running
        // and idleEntry asks again, so the door is reclosed after the block ends.
        if (id == d.reclose && doorMoveBlocked == 0) {
            controller::cancelTimeout(me, d.idleTimeout);
            me->*d.notOpenWord = d.recloseDelay;
            setActive(me, d, d.recloseDelay);
            controller::scheduleTimeout(me, RECLOSE_DELAY_LEFT_MS, d.recloseTimeout);
            return 1;
        }
        return 0;
    }
    if (inner == d.recloseDelay) {
        if (!controller::isTimeout(me, id, d.recloseTimeout)) return 0;
        // The old inner state is left completely before the relay state is entered, since
        // enterCloseRelay overwrites the state word without looking at it.
        exitNotOpenInner(me, d);
        door::enterCloseRelay(me, d);
        return 1;
    }
    if (inner == d.closeRelayState) return dispatchCloseRelay(me, d, id);
    return 0;
}

void enterOpenRelay(ElevatorControl* me, const CarDoor& d);

// The inner state has the first choice; only events it returns 0 for reach the transitions below.
int dispatchNotOpen(ElevatorControl* me, const CarDoor& d, int16_t id) {
    if (dispatchNotOpenInner(me, d, id)) return 1;
    if (id == evOpenDoor_id) {
        const auto* ev = controller::currentEvent<evOpenDoor>(me);
        // evOpenDoor goes to both doors, so side and reason are handed to the decision, and the
        // door does not move from this branch itself. The relay is driven by the openNow event
        // below.
        door::openDecision(me, d, ev->side, ev->reason);
        return 1;
    }
    if (id == evCancelDoorOpening_id) {
        // The safety chain holds the door shut before it opened: the calls cleared for its opening stand again.
        GroupControl_handBackUnopenedCalls(me->itsGroupControl);
        exitNotOpenInner(me, d);
        door::enterIdleClosed(me, d);
        return 1;
    }
    if (id == d.openNow) {
        // Leaving first switches the close relay off, so the two relays of a door are not on
        // together when the open relay follows.
        exitNotOpen(me, d);
        // A door that was not at rest pauses with both relays off before it is driven open.
        if (me->*d.status != DOOR_STATUS_CLOSED) {
            enterTop(me, d, d.openDelay);
            controller::scheduleTimeout(me, OPEN_DELAY_LEFT_MS, d.openDelayTimeout);
        } else {
            enterOpenRelay(me, d);
        }
        return 1;
    }
    return 0;
}

// --- DoorOpenRelay: DoorOpening (OpenCheck, OpenFaultWait, OpenCheckDone) and DoorOpen ---

void openingInnerEntry(ElevatorControl* me, const CarDoor& d, int32_t state) {
    me->*d.openingWord = state;
    setActive(me, d, state);
}

// Switches the relay on, then starts two timers: the run time for the whole opening and a shorter
// check that looks for a contact still closed. A new car call situation in fireman service is also
// set up here, by dropping the old calls.
void enterOpenRelay(ElevatorControl* me, const CarDoor& d) {
    enterTop(me, d, d.openRelayState);
    IoInterface* io = me->itsIoInterface;
    IoInterface_writeOutput(io, d.openRelay, 1);
    LcdMenu_applySelectiveDoorRule(me->itsLcdMenu, DOOR_RULE_OPEN_RELAY_ON, d.side);
    door::refreshSharedOutputs(me);
    const bool checksOpen =
        DoorType_isAutomatic(door::typeOf(d)) || door::followsSwingDoorRule(d, d.carDoorFirstChecksOpen);
    // A door already at its Open limit with the contact open reports itself opened, so it need not
    // wait out the run time.
    if (checksOpen && input(me, d.openLimit) == 1 && input(me, d.contact) == 0) sendSelf(me, d.makeOpened);
    controller::send(io, evCabinLightOn_create());
    me->*d.closedFlag = 0;
    loadRunTime(me);
    // The event is also sent when the door stops being closed, with closedFlag already 0. A
    // receiver must read the flags and not take the event's name as proof.
    controller::send(me, evDoorClosed_create());
    me->*d.status = DOOR_STATUS_OPEN_RELAY;
    // From FIREMAN_V1 upward each opening cancels the car calls of both sides, so a new
    // destination has to be given.
    if (IoInterface_getFiremanState(io) >= FIREMAN_V1) ElevatorControl_clearCalls(me, 4);
    if (d.openRelayTrace) trace(me, d.openRelayTrace);
    me->*d.openRelayWord = d.opening;
    controller::scheduleTimeout(me, me->doorRunTime, d.openingTimeout);
    openingInnerEntry(me, d, d.openCheck);
    controller::scheduleTimeout(me, OPEN_CHECK_LEFT_MS, d.openCheckTimeout);
}

// The inner timer or null count is released according to the state reached, and the run timer in
// each case.
void exitOpening(ElevatorControl* me, const CarDoor& d) {
    const int32_t inner = me->*d.openingWord;
    if (inner == d.openCheck) controller::cancelTimeout(me, d.openCheckTimeout);
    if (inner == d.openFaultWait) controller::cancelTimeout(me, d.openFaultTimeout);
    if (inner == d.openCheckDone) RiCReactive_decNullConfigs(&me->ric_reactive);
    me->*d.openingWord = 0;
    controller::cancelTimeout(me, d.openingTimeout);
    me->*d.openRelayWord = 0;
}

// The opening fault check 5 s after the open relay came on: the car-door contact is still closed.
void openFaultCheck(ElevatorControl* me, const CarDoor& d) {
    const int8_t type = door::typeOf(d);
    const bool checked = DoorType_isAutomatic(type) || DoorType_carDoorFollowsSwingDoor(type);
    if (!checked || input(me, d.contact) != 1 || Supervision_getTravelState(supervision(me)) != 0) {
        return;
    }
    if (input(me, d.openLimit) == 1) {
        me->*d.closedFlag = 1;
        fault(me, ERR_T2);
    } else if (DoorType_isAutomatic(type)) {
        me->*d.closedFlag = 1;
        fault(me, ERR_T1);
    }
}

int dispatchOpening(ElevatorControl* me, const CarDoor& d, int16_t id) {
    const int32_t inner = me->*d.openingWord;
    if (inner == d.openCheck && controller::isTimeout(me, id, d.openCheckTimeout)) {
        openFaultCheck(me, d);
        openingInnerEntry(me, d, d.openFaultWait);
        // The raised fault stands for this time before the reclosing step may act on it.
        controller::scheduleTimeout(me, OPEN_FAULT_WAIT_LEFT_MS, d.openFaultTimeout);
        return 1;
    }
    if (inner == d.openFaultWait && controller::isTimeout(me, id, d.openFaultTimeout)) {
        openingInnerEntry(me, d, d.openCheckDone);
        RiCReactive_incNullConfigs(&me->ric_reactive);
        return 1;
    }
    // Without a fault closedFlag is 0 and the null step is not taken: the door stays here until it
    // reports opened or the run time ends. The same holds while door movement is blocked.
    if (inner == d.openCheckDone && id == RiC_NULL_EVENT_ID && me->*d.closedFlag == 1 && doorMoveBlocked == 0) {
        // leaveOpenRelay sets closedFlag back to 0, so enterCloseRelay treats the door as open and
        // judges it by its contact.
        door::leaveOpenRelay(me, d);
        door::enterCloseRelay(me, d);
        return 1;
    }
    if (id == d.opened) {
        exitOpening(me, d);
        door::enterOpen(me, d);
        return 1;
    }
    // The end of the run time counts as opened. A long run time reports ERR_Q7 and limits the open
    // time to 3000 ms; a shorter one is taken as a normal way to end the opening.
    if (controller::isTimeout(me, id, d.openingTimeout)) {
        if (me->doorRunTime >= FAULT_RUN_TIME_MS) {
            fault(me, ERR_Q7);
            // Written before enterOpen, which starts the open-time regions.
            me->*d.openTime = FAULT_OPEN_TIME_MS;
        } else if (storeParam.*d.relayRelease == 1) {
            IoInterface_writeOutput(me->itsIoInterface, d.openRelay, 0);
        }
        exitOpening(me, d);
        door::enterOpen(me, d);
        return 1;
    }
    return 0;
}

// Sends the off value of a fireman function whose input is no longer active, after the door has
// opened.
void firemanRefresh(ElevatorControl* me) {
    IoInterface* io = me->itsIoInterface;
    for (int32_t function : {INFN_FIREMAN_V1, INFN_FIREMAN_V2, INFN_FIREMAN_V3}) {
        // The first function that exists at all decides and ends the loop, even if its input is
        // active and nothing is sent. With V1 absent and V2 present, V3 is not looked at.
        if (!IoInterface_isInputFunction(io, function, IO_LEVEL_ANY)) continue;
        if (!IoInterface_isInputFunction(io, function, 1))
            controller::send(io, evInputFunction_create(function, 0, 100, 3));
        return;
    }
    // Reached only if none of the three functions exists as an input: then V2 is ended once no
    // target floor is set.
    if (IoInterface_getFiremanState(io) == FIREMAN_V2 && me->setFloor == 0) {
        controller::send(io, evInputFunction_create(INFN_FIREMAN_V2, 0, 100, 3));
    }
}

int dispatchOpenRelay(ElevatorControl* me, const CarDoor& d, int16_t id) {
    const int32_t inner = me->*d.openRelayWord;
    if (inner == d.opening && dispatchOpening(me, d, id)) return 1;
    if (inner == d.open && door::dispatchOpen(me, d, id)) return 1;
    // Carries no side, so each door whose open relay state is active closes on it.
    if (id == evCloseCarDoors_id) {
        door::leaveOpenRelay(me, d);
        door::enterCloseRelay(me, d);
        return 1;
    }
    if (id == evCancelDoorOpening_id) {
        // Calls are handed back only if the door had not reached open; after that they count as
        // served.
        if (inner != d.open) GroupControl_handBackUnopenedCalls(me->itsGroupControl);
        // closedFlag is 0 after this, so the door rests as not closed and a later closing is
        // judged by its contact.
        door::leaveOpenRelay(me, d);
        door::enterIdleClosed(me, d);
        return 1;
    }
    return 0;
}

// Only the current outermost state sees the event. During the node wait and the open delay just
// one event is taken, and others return 0 without being stored here.
int doorDispatch(ElevatorControl* me, const CarDoor& d, int16_t id) {
    const int32_t top = me->*d.top;
    if (top == d.nodeWait) {
        if (id != evCarNodeRestored_id) return 0;
        door::enterCloseRelay(me, d);
        return 1;
    }
    if (top == d.openDelay) {
        if (!controller::isTimeout(me, id, d.openDelayTimeout)) return 0;
        enterOpenRelay(me, d);
        return 1;
    }
    if (top == d.openRelayState) return dispatchOpenRelay(me, d, id);
    if (top == d.notOpen) return dispatchNotOpen(me, d, id);
    return 0;
}

// --- The contact watch: a car-door contact opened by hand re-opens its door. ---

int contactWatchDispatch(ElevatorControl* me, int16_t id) {
    const int32_t state = me->contactWatch_subState;
    if (state == ElevatorControl_ContactWatchIdle && id == evCarDoorContactChanged_id) {
        controller::enterState(me->contactWatch_subState, me->contactWatch_active, ElevatorControl_ContactWatchDelay);
        controller::scheduleTimeout(me, CONTACT_WATCH_DELAY_MS, ElevatorControl_CONTACT_WATCH_DELAY_TIMEOUT);
        return 1;
    }
    if (state == ElevatorControl_ContactWatchDelay &&
        controller::isTimeout(me, id, ElevatorControl_CONTACT_WATCH_DELAY_TIMEOUT)) {
        // The first open contact after a closed one in the chain 15, 16, 17 names the door opened by hand.
        if (me->doorClosed == 1) {
            // Example: main 1 and second 0 name the second door; handle 1 and main 0 name the main
            // door. With the main contact at 0 the second one cannot be judged, so the first test
            // demands a 1 there.
            if (input(me, IN_CAR_DOOR_MAIN_CLOSED) == 1 && input(me, IN_CAR_DOOR_SEC_CLOSED) == 0) {
                controller::send(me, evOpenDoor_create(DOOR_SIDE_SECONDARY, OPEN_REASON_FOUND_OPEN));
            } else if (input(me, IN_INSPECTION_HANDLE) == 1 && input(me, IN_CAR_DOOR_MAIN_CLOSED) == 0) {
                controller::send(me, evOpenDoor_create(DOOR_SIDE_MAIN, OPEN_REASON_FOUND_OPEN));
            }
        }
        controller::enterState(me->contactWatch_subState, me->contactWatch_active, ElevatorControl_ContactWatchCheck);
        RiCReactive_incNullConfigs(&me->ric_reactive);
        return 1;
    }
    if (state == ElevatorControl_ContactWatchCheck && id == RiC_NULL_EVENT_ID) {
        RiCReactive_decNullConfigs(&me->ric_reactive);
        controller::enterState(me->contactWatch_subState, me->contactWatch_active, ElevatorControl_ContactWatchIdle);
        return 1;
    }
    return 0;
}

// --- The contact-bridging test: on every tenth opening the overbridge relay must close the door contacts. ---

// A contact the running test forced closed, with the value it had before.
struct BridgedContact {
    int32_t point;
    int32_t side;
    // Asked when the contact is released, to find out whether the door has moved since it was
    // forced.
    bool (*doorIsOpen)(const ElevatorControl* me);
    bool forced;
    int32_t before;
};
// startBridging picks the entries by index, main first and second side next, so the order is
// fixed. The table is common to the module and not part of ElevatorControl.
BridgedContact bridged[2] = {{IN_CAR_DOOR_MAIN_CLOSED, DOOR_SIDE_MAIN, ElevatorControl_isInDoorOpenRight, false, 0},
                             {IN_CAR_DOOR_SEC_CLOSED, DOOR_SIDE_SECONDARY, ElevatorControl_isInDoorOpenLeft, false, 0}};

void forceClosed(BridgedContact& contact) {
    contact.forced = true;
    // The old value has to be saved before the input is overwritten in the next line.
    contact.before = GuiGetInput(static_cast<uint32_t>(contact.point));
    GuiSetInput(static_cast<uint32_t>(contact.point), 1);
}

// A forced contact gets its old value back while its door is still open; a door that moved meanwhile has its
// contact set as the door shows it (closed, it stays made).
void releaseContact(const ElevatorControl* me, const BridgedContact& contact) {
    int32_t value = contact.before;
    if (!contact.doorIsOpen(me)) {
        // The simulator knows the contact of a moved door. Without a simulator, or if it gives a
        // negative answer, the input is left as forced.
        value = me->itsCarDoorSimulator ? CarDoorSimulator_carDoorContact(me->itsCarDoorSimulator, contact.side) : -1;
        if (value < 0) return;
    }
    GuiSetInput(static_cast<uint32_t>(contact.point), value);
}

void forgetBridgedContacts() {
    for (BridgedContact& contact : bridged) contact.forced = false;
}

// Clearing doorBridgeActive is what allows closing runs to accept closed reports again, so each
// end of the test must pass through here.
void bridgeIdleEntry(ElevatorControl* me) {
    controller::enterState(me->doorBridge_subState, me->doorBridge_active, ElevatorControl_BridgeIdle);
    me->doorBridgeActive = 0;
}

// The state and its timer start even if the conditions fail. doorBridgeActive then stays 0, and
// the end of the test neither touches the relay nor reports an error.
void startBridging(ElevatorControl* me) {
    IoInterface* io = me->itsIoInterface;
    controller::enterState(me->doorBridge_subState, me->doorBridge_active, ElevatorControl_DoorBridging);
    forgetBridgedContacts();
    if (IoInterface_isInputFunction(io, INFN_UCM_RELAY_SUPV, IO_LEVEL_ANY) && input(me, IN_INSPECTION_HANDLE) == 1 &&
        input(me, IN_SWING_DOOR) == 0 && Supervision_isInIdle(supervision(me))) {
        IoInterface_writeOutput(io, OUT_OVERBRIDGE_RELAY, 1);
        me->doorBridgeActive = 1;
        // Only a door in its open state is forced; a closed or moving door keeps its real contact.
        if (ElevatorControl_isInDoorOpenRight(me)) forceClosed(bridged[0]);
        if (ElevatorControl_isInDoorOpenLeft(me)) forceClosed(bridged[1]);
    }
    controller::scheduleTimeout(me, DOOR_BRIDGING_MS, ElevatorControl_DOOR_BRIDGING_TIMEOUT);
}

// The end of the test: the relay goes back to Supervision (which keeps it on only for its own open-door
// relevelling) and exactly the forced contacts are released.
void endBridging(ElevatorControl* me) {
    // Harmless if the timer has just expired, and needed when the contact answered earlier.
    controller::cancelTimeout(me, ElevatorControl_DOOR_BRIDGING_TIMEOUT);
    if (me->doorBridgeActive == 1 && Supervision_getTravelState(supervision(me)) != 2) {
        IoInterface_writeOutput(me->itsIoInterface, OUT_OVERBRIDGE_RELAY, 0);
    }
    for (BridgedContact& contact : bridged) {
        if (!contact.forced) continue;
        contact.forced = false;
        releaseContact(me, contact);
    }
}

// A failed test counts only while another blocking error is present.
void bridgingFailed(ElevatorControl* me) {
    if (me->doorBridgeActive == 1 && actualError != ERR_NONE) {
        actualError = ERR_T9;
        controller::send(me->itsGroupControl, evElevatorDisable_create());
    }
}

// The test passes when the second-side contact, the last one of the chain, reports 1 before the
// time is up. Other input signals are left for others, and the timeout is the failure path.
int bridgeDispatch(ElevatorControl* me, int16_t id) {
    const int32_t state = me->doorBridge_subState;
    if (state == ElevatorControl_BridgeIdle) {
        if (id != evStartDoorBridging_id) return 0;
        startBridging(me);
        return 1;
    }
    if (state == ElevatorControl_DoorBridging) {
        if (id == evInputSignal_id) {
            const auto* ev = controller::currentEvent<evInputSignal>(me);
            if (ev->inputId != IN_CAR_DOOR_SEC_CLOSED || ev->value != 1) return 0;
            // doorBridgeActive remains 1 until the null step enters idle, so closed reports are
            // still refused in between.
            endBridging(me);
            controller::enterState(me->doorBridge_subState, me->doorBridge_active, ElevatorControl_BridgeEnd);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            return 1;
        }
        if (!controller::isTimeout(me, id, ElevatorControl_DOOR_BRIDGING_TIMEOUT)) return 0;
        endBridging(me);
        // Must come before bridgeIdleEntry, which clears the doorBridgeActive that this step
        // tests.
        bridgingFailed(me);
        bridgeIdleEntry(me);
        return 1;
    }
    if (state == ElevatorControl_BridgeEnd && id == RiC_NULL_EVENT_ID) {
        RiCReactive_decNullConfigs(&me->ric_reactive);
        bridgeIdleEntry(me);
        return 1;
    }
    return 0;
}

}  // namespace

// --- The door machine's states that the open and close rules enter and leave ---

void door::leaveOpenRelay(ElevatorControl* me, const CarDoor& d) {
    const int32_t inner = me->*d.openRelayWord;
    if (inner == d.opening) exitOpening(me, d);
    if (inner == d.open) door::exitOpen(me, d);
    me->*d.openRelayWord = 0;
    me->*d.top = 0;
    IoInterface_writeOutput(me->itsIoInterface, d.openRelay, 0);
    door::refreshSharedOutputs(me);
    // ERR_T1 and ERR_T2 are not in the list on purpose of the sequence: they stay raised until the
    // close relay is left.
    clearFlags(me, {ERR_Q7, ERR_N9, ERR_X9, ERR_Y9});
    me->*d.closedFlag = 0;
}

void door::enterCloseRelay(ElevatorControl* me, const CarDoor& d, CloseEntry how) {
    enterNotOpen(me, d);
    me->*d.notOpenWord = d.closeRelayState;
    setActive(me, d, d.closeRelayState);
    IoInterface_writeOutput(me->itsIoInterface, d.closeRelay, 1);
    loadRunTime(me);
    // Read before closedEntry can set the flag, since it decides the status and whether the shared
    // outputs are refreshed.
    const bool wasOpen = me->*d.closedFlag == 0;
    me->*d.status = wasOpen ? DOOR_STATUS_CLOSE_RELAY : DOOR_STATUS_CLOSED;
    if (wasOpen) door::refreshSharedOutputs(me);
    trace(me, d.closeRelayTrace);
    const bool contactClosed = GuiGetInput(static_cast<uint32_t>(d.contact)) == 1 && !contactsBridged(me);
    // Example: closedFlag 0 and contact 0 give a closing run. Contact 1, if not bridged, gives
    // closed at once, and so does closedFlag 1 with contact 0. CLOSE_RUN forces a run in each of
    // these cases.
    const bool runs = how == CloseEntry::CLOSE_RUN || (!contactClosed && me->*d.status != DOOR_STATUS_CLOSED);
    if (runs) {
        closeRunEntry(me, d);
    } else {
        closedEntry(me, d);
    }
}

void door::enterIdleClosed(ElevatorControl* me, const CarDoor& d) {
    enterNotOpen(me, d);
    idleEntry(me, d);
}

// Common end of an opening, whether the Open limit reported or the run time expired.
void door::enterOpen(ElevatorControl* me, const CarDoor& d) {
    me->*d.openRelayWord = d.open;
    setActive(me, d, d.open);
    me->*d.status = DOOR_STATUS_OPEN;
    me->*d.closedFlag = 0;
    GroupControl_noteDoorOpened(me->itsGroupControl, d.side);
    // The counter is tested before it is counted, so the test runs on the 11th opening, then every 10th.
    if (me->doorOpenCount == BRIDGE_TEST_OPENINGS) {
        controller::send(me, evStartDoorBridging_create());
        me->doorOpenCount = 0;
    }
    ++me->doorOpenCount;
    // A door whose relay may be released holds itself open, so the relay goes off although the
    // state is still below DoorOpenRelay.
    if (storeParam.*d.relayRelease == 1) IoInterface_writeOutput(me->itsIoInterface, d.openRelay, 0);
    door::reversalCountCheck(me, d);
    firemanRefresh(me);
    ElevatorControl_latchSwingDoorOpen(me, 26, d.side);
    trace(me, d.openTrace);
    door::enterOpenTimeRegions(me, d);
}

void door::exitOpen(ElevatorControl* me, const CarDoor& d) {
    door::exitOpenTimeRegions(me, d);
    me->*d.openRelayWord = 0;
}

// Both doors start by waiting for evCarNodeRestored and are then driven closed, so their position
// is established before the first opening. The shared records are reset before the states are
// entered.
void ElevatorControl_carDoorControlEntry(ElevatorControl* me) {
    controller::enterState(me->carDoorControl_subState, me->carDoorControl_active, ElevatorControl_CarDoorControl);
    forgetBridgedContacts();
    door::resetSharedState();
    enterTop(me, RIGHT_DOOR, RIGHT_DOOR.nodeWait);
    controller::enterState(me->contactWatch_subState, me->contactWatch_active, ElevatorControl_ContactWatchIdle);
    enterTop(me, LEFT_DOOR, LEFT_DOOR.nodeWait);
    bridgeIdleEntry(me);
}

// Every part that has a transition for the event takes it: right door, contact watch, left door, bridging test.
namespace {

// The transient states of one door: each is left by the null step.
bool doorMayTakeNullStep(const ElevatorControl* me, const CarDoor& d) {
    return me->*d.openingWord == d.openCheckDone || me->*d.openTimeWord == d.openTimeEnd ||
           me->*d.closeRelayWord == d.closeRunEnd || me->*d.closedWord == d.parkCheck;
}

}  // namespace

// Covers the four parts of the region, matching the parts that the dispatcher serves.
bool ElevatorControl_carDoorControlMayTakeNullStep(const ElevatorControl* me) {
    return doorMayTakeNullStep(me, RIGHT_DOOR) || doorMayTakeNullStep(me, LEFT_DOOR) ||
           me->contactWatch_subState == ElevatorControl_ContactWatchCheck ||
           me->doorBridge_subState == ElevatorControl_BridgeEnd;
}

// The results are joined with |= so that each part runs; a short-circuit would let the right door
// hide events such as evCloseCarDoors from the left one. Returns 0 only if no part took the event
// or the region is not active.
int ElevatorControl_carDoorControlDispatch(ElevatorControl* me, int16_t id) {
    if (me->carDoorControl_subState != ElevatorControl_CarDoorControl) return 0;
    int result = doorDispatch(me, RIGHT_DOOR, id);
    result |= contactWatchDispatch(me, id);
    result |= doorDispatch(me, LEFT_DOOR, id);
    result |= bridgeDispatch(me, id);
    return result;
}

// True during the opening as well as once open; the DoorOpen test below covers only the latter.
bool ElevatorControl_isInDoorOpenRelayLeft(const ElevatorControl* me) {
    return me->doorLeft_subState == ElevatorControl_DoorOpenRelayLeft;
}
bool ElevatorControl_isInDoorOpenRelayRight(const ElevatorControl* me) {
    return me->doorRight_subState == ElevatorControl_DoorOpenRelayRight;
}
// The nested word is set to 0 when the relay state is left, so it needs no extra test of the
// outermost state. The other nested tests below rely on the same rule.
bool ElevatorControl_isInDoorOpenLeft(const ElevatorControl* me) {
    return me->DoorOpenRelayLeft_subState == ElevatorControl_DoorOpenLeft;
}
bool ElevatorControl_isInDoorOpenRight(const ElevatorControl* me) {
    return me->DoorOpenRelayRight_subState == ElevatorControl_DoorOpenRight;
}
bool ElevatorControl_isInIdleDoorClosedLeft(const ElevatorControl* me) {
    return me->DoorNotOpenLeft_subState == ElevatorControl_IdleDoorClosedLeft;
}
bool ElevatorControl_isInIdleDoorClosedRight(const ElevatorControl* me) {
    return me->DoorNotOpenRight_subState == ElevatorControl_IdleDoorClosedRight;
}
bool ElevatorControl_isInDoorClosingLeft(const ElevatorControl* me) {
    return me->CloseRunLeft_subState == ElevatorControl_DoorClosingLeft;
}
bool ElevatorControl_isInDoorClosingRight(const ElevatorControl* me) {
    return me->CloseRunRight_subState == ElevatorControl_DoorClosingRight;
}
// Covers the park wait and the park check too, with the close relay still on; a door at rest with
// its relay off answers to the IdleDoorClosed test.
bool ElevatorControl_isInDoorClosedLeft(const ElevatorControl* me) {
    return me->DoorCloseRelayLeft_subState == ElevatorControl_DoorClosedLeft;
}
bool ElevatorControl_isInDoorClosedRight(const ElevatorControl* me) {
    return me->DoorCloseRelayRight_subState == ElevatorControl_DoorClosedRight;
}
