// What the files of the TravelSupervision region share: its entries and dispatches by state, and the few
// reads of car control's door states it decides on.
#pragma once

#include <cstdint>

#include "controller/supervision/SupervisionChecks.h"

// The order in which SupvIdle's parts are entered: OrderHandling first, or SupvCheck first at the end of a
// travel.
enum class SupervisionIdleEntry : uint8_t { ORDER_FIRST, CHECK_FIRST };

void Supervision_enterIdle(Supervision* me, SupervisionIdleEntry order);
int Supervision_idleDispatch(Supervision* me, int16_t id);

void Supervision_enterStartPhase(Supervision* me);
int Supervision_startPhaseDispatch(Supervision* me, int16_t id);
// Leaves the start state or the travel that is active and refuses the start; `phaseTrace` ("phase 1",
// "phase 2") is traced first unless it is null.
void Supervision_refuseStart(Supervision* me, const char* phaseTrace);
int Supervision_startRefusedDispatch(Supervision* me, int16_t id);

// NoPreTravelling, entered in NoPreTravelWait1 (from the start) or NoPreTravelWait2 (after the pre-travel).
void Supervision_enterNoPreTravelling(Supervision* me, SupervisionNoPreTravellingState first);
int Supervision_noPreTravellingDispatch(Supervision* me, int16_t id);

// SupvTravelling: entered once the drive has been told to start.
void Supervision_enterTravelling(Supervision* me);
void Supervision_exitTravelling(Supervision* me);
int Supervision_travellingDispatch(Supervision* me, int16_t id);

// The door-overbridge relay pulse of a refused start and the travel relay, written where the region says.
void Supervision_writeOutput(Supervision* me, int32_t point, int32_t value);
void Supervision_setOutputFunction(Supervision* me, int32_t function, int32_t value);
void Supervision_setInput(int32_t point, int32_t value);

// Car control's doors as the start decisions read them.
bool Supervision_isCarDoorClosing(const Supervision* me);
bool Supervision_isDoorOpenRelayOn(const Supervision* me);
bool Supervision_isSwingDoorOpen(const Supervision* me);
