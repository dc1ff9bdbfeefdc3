// What the door regions of ElevatorControl share: the description of one car door (everything that differs
// between the left and the right door), the entry points of the door machine that the open and close rules
// call, and the small helpers of all three door regions.
#pragma once

#include <cstdint>

#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/system/params/ParameterRecords.h"

constexpr int32_t MS_PER_SECOND = 1000;
constexpr int32_t INPUT_ON = 1;

using EventMaker = void* (*)();

// One car door: its I/O, attributes, state words, states, timeouts and events, and what else differs.
struct CarDoor {
    int32_t side;  // 0 left, 1 right
    int8_t StoreParam::*type;
    uint8_t StoreParam::*relayRelease;  // RelDrL / RelDrR
    int32_t openRelay, closeRelay;
    int32_t openLimit, closedLimit, reverse;
    int32_t contact, lock, previousContact;
    int32_t openIndication, closingIndication;  // the door's own functions (24, 25 for the left door)
    int32_t ElevatorControl::*status;
    uint8_t ElevatorControl::*closedFlag;
    int32_t ElevatorControl::*openTime;
    int32_t ElevatorControl::*openReason;
    uint8_t ElevatorControl::*reopenCount;
    int32_t ElevatorControl::*closeBlockedTime;
    // State words.
    int32_t ElevatorControl::*top;
    int32_t ElevatorControl::*topActive;
    int32_t ElevatorControl::*openRelayWord;
    int32_t ElevatorControl::*openingWord;
    int32_t ElevatorControl::*openTimeWord;
    int32_t ElevatorControl::*openTimeActive;
    int32_t ElevatorControl::*closeBlockWord;
    int32_t ElevatorControl::*closeBlockActive;
    int32_t ElevatorControl::*notOpenWord;
    int32_t ElevatorControl::*closeRelayWord;
    int32_t ElevatorControl::*closeRunWord;
    int32_t ElevatorControl::*closedWord;
    // States.
    int32_t nodeWait, openDelay, openRelayState, opening, openCheck, openFaultWait, openCheckDone, open;
    int32_t openTimeState, openTimeEnd, parkOpen, closeAttempt, closeBlockIdle, closeBlockCount;
    int32_t notOpen, idleClosed, recloseDelay, closeRelayState, closeRun, closeRunEnd, closing, closed;
    int32_t parkWait, parkCheck;
    // Timeouts.
    int16_t openDelayTimeout, closeBlockTimeout, parkOpenTimeout, openTimeTimeout, closeAttemptTimeout;
    int16_t openingTimeout, openCheckTimeout, openFaultTimeout, idleTimeout, recloseTimeout, closeRunTimeout;
    int16_t closingTimeout, parkWaitTimeout;
    // Events taken and the makers of those sent to itself.
    int16_t openNow, opened, reachedClosed, closeNow, reclose, forceClosed, openStart, closeRequest, closeBlocked;
    EventMaker makeOpenNow, makeOpened, makeReachedClosed, makeCloseNow, makeReclose, makeForceClosed;
    EventMaker makeOpenStart, makeCloseRequest, makeCloseBlocked, makeArrivalSignal;
    // Differences of the rules.
    // A door whose car door opens first (DoorType_opensCarDoorFirst) follows these rules of a car door that
    // follows its swing door only where this door's flag says so.
    bool carDoorFirstChecksOpen;   // the already-open check on entering the open relay
    bool carDoorFirstPollsLock;    // closing reports closed by the lock contact
    bool closedAtOnceWithoutDoor;  // a side without door (DOOR_TYPE_NONE) reports closed at once
    bool closeFaultNeedsOwnSide;   // error 156 only at floors with this side
    bool carDoorFirstParksClosed;  // parked open at the end of the open time, the door counts as closed
    uint32_t keepOpenSideOther;    // the kpDrOp value besides 2 that counts the door as closed
    int32_t ownOpenButton, otherOpenButton, registerButton;  // registerButton: 78 left, 76 right
    uint32_t holdQuery, fireDoorQuery;
    const char* openRelayTrace;  // null: none
    const char* openTrace;
    const char* idleTrace;
    const char* closeRelayTrace;
    const char* closedTrace;
    const char* parkOpenTrace;
    const char* closeSendTrace;
    const char* closeAttemptTrace;  // null: none
    const char* closedPollTrace;    // null: none
    const char* lockedPollTrace;    // null: none
};

extern const CarDoor LEFT_DOOR;
extern const CarDoor RIGHT_DOOR;
const CarDoor& otherDoor(const CarDoor& door);

namespace door {

// floorDoorSides of the car floor; 3 (none) when carFloor indexes no floor.
uint8_t carFloorSides();
// True when this door's side exists at the car floor (its own side or both).
bool carFloorHasSide(const CarDoor& door);
int8_t typeOf(const CarDoor& door);
// A rule of the car doors that follow their swing door (DoorType_carDoorFollowsSwingDoor), which this door also
// applies to a car door that opens first when `alsoCarDoorFirst` (one of the door's carDoorFirst flags) is set.
bool followsSwingDoorRule(const CarDoor& door, bool alsoCarDoorFirst);
bool isIn(const ElevatorControl* me, int32_t ElevatorControl::*word, int32_t state);
// "Disable Flr n" of the car floor is active (only floors 1..8 have one).
bool isCarFloorDisabled(ElevatorControl* me);
void trace(const ElevatorControl* me, const char* text);
void registerError(ElevatorControl* me, ErrorNumber number);
void setErrorFlag(ElevatorControl* me, ErrorNumber number, uint8_t on);
int32_t input(ElevatorControl* me, int32_t point);
void sendSelf(ElevatorControl* me, EventMaker make);
// The outputs the two doors may share (door-open and door-closing indications, nudge, fire closing), written
// as the OR of what both doors want.
void refreshSharedOutputs(ElevatorControl* me);
void setNudge(ElevatorControl* me, const CarDoor& door, bool on);
// "DoorCl. Fire": on while a door closes in fire recall or fireman service.
void setFireClosing(ElevatorControl* me, const CarDoor& door, bool on);
// Forgets the nudge and fire-closing wishes and the swing-door latches (a new system starts from none).
void resetSharedState();

// The car door machine, entered and left by the open and close rules (ElevatorControlCarDoor.cpp).
void leaveOpenRelay(ElevatorControl* me, const CarDoor& door);
// How the close relay is entered: the closing run or the closed state chosen by the host's car-door contact (a
// bridged contact chooses the closing run), or always the closing run (a close from the close attempt of an
// open door).
enum class CloseEntry : uint8_t { BY_CONTACT, CLOSE_RUN };
void enterCloseRelay(ElevatorControl* me, const CarDoor& door, CloseEntry how = CloseEntry::BY_CONTACT);
void enterIdleClosed(ElevatorControl* me, const CarDoor& door);
void enterOpen(ElevatorControl* me, const CarDoor& door);
void exitOpen(ElevatorControl* me, const CarDoor& door);

// The open and close rules (ElevatorControlDoorRules.cpp).
void openDecision(ElevatorControl* me, const CarDoor& door, int32_t side, int32_t reason);
void reversalCountCheck(ElevatorControl* me, const CarDoor& door);
void enterOpenTimeRegions(ElevatorControl* me, const CarDoor& door);
void exitOpenTimeRegions(ElevatorControl* me, const CarDoor& door);
int dispatchOpen(ElevatorControl* me, const CarDoor& door, int16_t id);  // the sub-regions of DoorOpen
void parkCheck(ElevatorControl* me, const CarDoor& door);
void recloseParkCheck(ElevatorControl* me, const CarDoor& door);

}  // namespace door
