// What the files of TravelControl and CallRegistration share: their sub-region functions, the travel
// orders and the small idioms of both regions. Only ElevatorControl's own sources include it.
#pragma once

#include <cstdint>

#include "controller/car/ElevatorControlStates.h"

// TravelCommand codes with a name of their own.
constexpr int32_t TRAVEL_COMMAND_FLOOR_FIRST = 11;  // 11..20: travel to floor code - 10
constexpr int32_t TRAVEL_COMMAND_UP = 21;
constexpr int32_t TRAVEL_COMMAND_DOWN = 22;
constexpr int32_t TRAVEL_COMMAND_STOP_NEXT = 23;
constexpr int32_t TRAVEL_COMMAND_LOWER_TO_LEVEL = 27;
constexpr int32_t TRAVEL_COMMAND_SERVICE_LAST = 8;  // 1..8: service travel to floor = code

// Special targets of setFloor beyond the floors.
constexpr int32_t TARGET_FINAL_LIMIT = 100;  // with travel type 12
constexpr int32_t TARGET_SYNC_TRAVEL = 101;  // with travel type 2

// The trace level of car control's state changes.
constexpr int ELEVATORCONTROL_TRACE = 1;
constexpr int ELEVATORCONTROL_TRACE_DETAIL = 2;

namespace ectravel {

// A floor the car can be sent to: 1..topFloor, never beyond the call arrays.
bool isTargetFloor(int32_t floor);
// The car stands at `floor` in the door zone.
bool isAtFloor(int32_t floor);
bool isStanding();
// Door types of both sides: true when either side has a swing door (type 2 or more).
bool hasSwingDoorType();

void sendSelf(ElevatorControl* me, void* event);
void command(ElevatorControl* me, int32_t code);
// The open time of every automatic car door back to drTmCls, and the open doors told so.
void resetAutomaticDoorOpenTimes(ElevatorControl* me);
// Marks a call in the array of its side; false for a floor or side that has no array entry.
bool markCall(ElevatorControl* me, int32_t floor, int32_t side);
// The same; with the selective rule 2 a main-side call at a floor with both door sides also marks the
// secondary side when a floor node serves the floor on that side.
bool registerCall(ElevatorControl* me, int32_t floor, int32_t side);
// The lamps of a new call: both lamps at a floor with one door side, else the lamp of its side.
void lightCall(ElevatorControl* me, int32_t floor, int32_t side);

// Null-step bookkeeping: a region's dispatch and entry keep the framework's count of the active states that
// own a triggerless transition equal to what `count` finds. Inline: most dispatches leave the count as it was.
inline void adjustNullSteps(ElevatorControl* me, int before, int after) {
    for (; before < after; ++before) RiCReactive_incNullConfigs(&me->ric_reactive);
    for (; before > after; --before) RiCReactive_decNullConfigs(&me->ric_reactive);
}

}  // namespace ectravel

// Sub-regions of TravelControl. Each has its entry (into its default or a given state), its exit and one
// dispatch with one switch over its states.
// Operating (a): target choice.
void ElevatorControl_targetChoiceEntry(ElevatorControl* me);
void ElevatorControl_targetChoiceExit(ElevatorControl* me);
int ElevatorControl_targetChoiceDispatch(ElevatorControl* me, int16_t id);
// Operating (b): idle control, its door and start part.
enum class IdleDoorEntry { FirstEntry, AfterTravel };
void ElevatorControl_idleDoorEntry(ElevatorControl* me, IdleDoorEntry how);
void ElevatorControl_idleDoorExit(ElevatorControl* me);
int ElevatorControl_idleDoorDispatch(ElevatorControl* me, int16_t id);
// Operating (b): RelevelControl.
void ElevatorControl_relevelEntry(ElevatorControl* me);
void ElevatorControl_relevelExit(ElevatorControl* me);
int ElevatorControl_relevelDispatch(ElevatorControl* me, int16_t id);
// Operating (c) and (d): automatic test travels and travel commands.
void ElevatorControl_autoTravelEntry(ElevatorControl* me);
void ElevatorControl_autoTravelExit(ElevatorControl* me);
int ElevatorControl_autoTravelDispatch(ElevatorControl* me, int16_t id);
void ElevatorControl_commandEntry(ElevatorControl* me);
void ElevatorControl_commandExit(ElevatorControl* me);
int ElevatorControl_commandDispatch(ElevatorControl* me, int16_t id);
// StartTravel: the travel order, its arrival part and its target part.
void ElevatorControl_startTravelEntry(ElevatorControl* me);
void ElevatorControl_startTravelExit(ElevatorControl* me);
int ElevatorControl_startTravelDispatch(ElevatorControl* me, int16_t id);
// StartTravel's target part: a running travel's target changed by commands, group allocations and new calls.
void ElevatorControl_travelTargetEntry(ElevatorControl* me);
void ElevatorControl_travelTargetExit(ElevatorControl* me);
int ElevatorControl_travelTargetDispatch(ElevatorControl* me, int16_t id);

// The order's floor has no door any more: a travel that has not begun is given up (Supervision stops one it is
// starting); a moving car is sent to the nearest floor ahead that has a door, which the search for a new
// destination may then move on to a call beyond it.
void ElevatorControl_leaveFloorWithoutDoor(ElevatorControl* me);

// TravelControl's own transitions that the sub-regions take: into Operating (first entry or after a travel)
// and from Operating or EmStopState into StartTravel.
void ElevatorControl_enterOperating(ElevatorControl* me, IdleDoorEntry how);
void ElevatorControl_enterStartTravel(ElevatorControl* me);

// The confirmation of a pending group request once the allocation delay has passed (GroupCallDone and
// AllocationDone).
void ElevatorControl_confirmPendingGroupCall(ElevatorControl* me);
// The waits for an allocation: 900, 1400 or 1900 ms by the elevator's number.
int32_t ElevatorControl_allocationDelayFor(int32_t elevatorNumber);
