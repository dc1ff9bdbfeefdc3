// What the regions of the hand-driven travels share (recall handle, inspection handle, the operating panel's
// travel keys): stopping the car, the order to the own travel region, group service, the held key and the
// end-floor tests of a travel request.
#pragma once

#include <cstdint>

#include "controller/supervision/SupervisionChecks.h"

// The two keys of a region: the down key orders travels down, the up key travels up; each is the cause of
// the stop of a travel in its direction.
struct ManualKeys {
    int32_t down;
    int32_t up;
};

// A travel a request asks for: floor 0 orders nothing.
struct ManualTravel {
    int8_t floor;
    int32_t mode;
};
constexpr ManualTravel NO_MANUAL_TRAVEL = {0, 0};

// The request of a region for its held key, evaluated only while the car stands.
using ManualTravelRule = ManualTravel (*)(Supervision* me, bool up);

// Travel modes of the hand-driven travels.
constexpr int32_t MANUAL_DOWN = 1;               // down, drive in normal mode
constexpr int32_t MANUAL_DOWN_NOT_NORMAL = 3;    // down, drive not in normal mode
constexpr int32_t MANUAL_DOWN_INSTALLATION = 5;  // down in installation mode
constexpr int32_t MANUAL_UP_FREE = 10;           // up in mode 0
constexpr int32_t MANUAL_UP = 11;
constexpr int32_t MANUAL_UP_TO_LEVEL = 12;  // the slow travel into an end-floor stop zone
constexpr int32_t MANUAL_UP_NOT_NORMAL = 13;
constexpr int32_t MANUAL_UP_INSTALLATION = 15;
// Travel floor of the final-limit test from the top floor.
constexpr int8_t FINAL_LIMIT_TEST_FLOOR = 100;

// Inspection travel modes set by the menu (0..2), besides those of Supervision.h.
constexpr uint32_t INSP_TRAVEL_MODE_FREE = 0;
constexpr uint32_t INSP_TRAVEL_MODE_NOT_NORMAL = 2;

// Stops the car through the drive with `cause` (an input point).
void Supervision_stopCar(Supervision* me, int32_t cause);
void Supervision_stopCarUnlessStanding(Supervision* me, int32_t cause);
// Stops a car moving down with the down key, one moving up with the up key; a standing car is not stopped.
void Supervision_stopByDirection(Supervision* me, ManualKeys keys);
void Supervision_stopTravelSelf(Supervision* me);
void Supervision_enableInGroupIfAllowed(Supervision* me);
void Supervision_disableInGroup(Supervision* me);

// The key point and value of an evInputSignal being dispatched; false for any other event.
bool Supervision_inputSignal(const Supervision* me, int16_t id, int32_t* point, int32_t* value);
// True when the event is evInputSignal(point, value).
bool Supervision_isInputSignal(const Supervision* me, int16_t id, int32_t point, int32_t value);
// True when the event is evInputSignal for one of `keys` with `value`; the key is stored as held.
bool Supervision_takeKey(Supervision* me, int16_t id, ManualKeys keys, int32_t value);
// The end of a supervised travel or of a refused start.
bool Supervision_isTravelEnd(int16_t id);

// A hold-to-run region's active part: its wait state (no key held) and its travelling state (a key held),
// the state words that hold them, its keys and its travel request.
struct HoldToRun {
    int32_t Supervision::*regionSubState;
    int32_t Supervision::*regionActive;
    int32_t Supervision::*activeSubState;
    int32_t active;
    int32_t wait;
    int32_t travelling;
    ManualKeys keys;
    ManualTravelRule rule;
};
void Supervision_enterHoldToRun(Supervision* me, const HoldToRun& region, int32_t state);
// The wait and travelling states: a key pressed orders a travel, the end of a travel or of a refused start
// orders the next for the key still held, the key's release stops the car by its direction.
int Supervision_holdToRunDispatch(Supervision* me, int16_t id, const HoldToRun& region);

// The travel request for the held key: nothing unless the car stands; the rule's travel is ordered from the
// own travel region.
void Supervision_requestManualTravel(Supervision* me, ManualKeys keys, ManualTravelRule rule);
// The up travel to the top floor in travel mode m (0..3); none for any other mode.
ManualTravel Supervision_upToTopFloor(uint32_t m);
// The car stands in or below the bottom floor's door zone, or in or above the top floor's, with travel not
// released and the drive ready: a request there is refused.
bool Supervision_isAtBottomEnd(const Supervision* me);
bool Supervision_isAtTopEnd(const Supervision* me);
// Metres of the car below the level of `floor` (negative above it): the distance from its own floor's level
// plus the floor spacing of the floors between.
float Supervision_metresBelowLevel(const Supervision* me, int8_t floor);
