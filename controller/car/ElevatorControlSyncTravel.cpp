// Region SyncTravelTimer of ElevatorControl: a synchronisation travel falls due every storeParam.syncTrav
// days (a setting of 32 or more: every minute, for tests), and ElevatorControl_checkSyncTravel, through
// which the other parts treat that travel specially while it is due.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int32_t MINUTES_PER_DAY = 1440;
constexpr int32_t LAST_DAY_SETTING = 31;  // settings above it mean one minute
constexpr uint32_t MS_PER_MINUTE = 60000;
constexpr int TRACE_LEVEL = 1;

// Selectors of ElevatorControl_checkSyncTravel.
constexpr int32_t SELECT_IDLE_TARGET = 34;
constexpr int32_t SELECT_INPUT_REDIRECT = 23;
constexpr int32_t SELECT_INPUT_SIGNAL = 47;
constexpr int32_t SELECT_POSITION = 49;
constexpr int32_t SELECT_ERROR = 74;
// Answers of selector 34: the travel down from floor 1 to the buffer, or a travel to floor 1 first.
constexpr int32_t SYNC_TRAVEL_TARGET = 101;
constexpr int32_t SYNC_TO_FLOOR_ONE = 1;
constexpr int8_t SYNC_FLOOR = 1;
constexpr int32_t DOORS_STAY = 2;  // doorMoveAccept: the doors stay as they are

// The errors a synchronisation travel down from floor 1 is expected to cause.
constexpr ErrorNumber EXPECTED_ERRORS[] = {ERR_H3, ERR_H4, ERR_E3, ERR_A4, ERR_K2, ERR_F9};  // 56 57 29 4 73 44

// 1 while an error was suppressed during the travel; the next arrival in the floor zone restarts the timer.
uint8_t syncTravelPassFlag = 0;

bool isExpectedError(int32_t number) {
    for (ErrorNumber expected : EXPECTED_ERRORS) {
        if (number == static_cast<int32_t>(expected)) return true;
    }
    return false;
}

// The car stands at floor 1 below its level or under the floor zone: on its way to the buffer.
bool isBelowFloorOne() { return carFloor == SYNC_FLOOR && (carZone == CAR_ZONE_INUNDER || carZone == CAR_ZONE_UNDER); }

// Every trace of the region shows the interval after its text.
void trace(const ElevatorControl* me, const char* text) {
    LcdMenu_trace(me->itsLcdMenu, "%s%d", TRACE_LEVEL, text, me->syncTravel);
}

void setLeaf(ElevatorControl* me, ElevatorControlSyncTravelTimerState state) {
    if (me->syncTravelTimer_active == ElevatorControl_SyncTimerOff ||
        me->syncTravelTimer_active == ElevatorControl_SyncTimerRunning) {
        RiCReactive_decNullConfigs(&me->ric_reactive);
    }
    me->SyncTravelTimer_subState = state;
    me->syncTravelTimer_active = state;
    // Off and running each wait for the setting to change (a triggerless transition).
    if (state == ElevatorControl_SyncTimerOff || state == ElevatorControl_SyncTimerRunning) {
        RiCReactive_incNullConfigs(&me->ric_reactive);
    }
}

void enterOff(ElevatorControl* me) {
    setLeaf(me, ElevatorControl_SyncTimerOff);
    trace(me, "me->syncTravel=");
}

// A setting of 0 keeps the interval of the period before.
void enterRunning(ElevatorControl* me) {
    const int32_t days = storeParam.syncTrav;
    if (days >= 1) me->syncTravel = days <= LAST_DAY_SETTING ? days * MINUTES_PER_DAY : 1;
    setLeaf(me, ElevatorControl_SyncTimerRunning);
    trace(me, "Active me->syncTravel=");
    // NOTE: up to 31 days (2 678 400 000 ms) fits the unsigned delay; the timer manager arms a delay
    // longer than its clock span in parts, so it neither fires early nor holds back other timeouts.
    controller::scheduleTimeout(me, static_cast<uint32_t>(me->syncTravel) * MS_PER_MINUTE,
                                ElevatorControl_SYNC_TRAVEL_TIMEOUT);
}

}  // namespace

void ElevatorControl_syncTravelTimerEntry(ElevatorControl* me) {
    me->syncTravelTimer_subState = ElevatorControl_SyncTravelTimer;
    syncTravelPassFlag = 0;
    enterOff(me);
}

int ElevatorControl_syncTravelTimerDispatch(ElevatorControl* me, int16_t id) {
    switch (static_cast<ElevatorControlSyncTravelTimerState>(me->syncTravelTimer_active)) {
    // SyncTimerOff: an interval is set; a restart re-enters the state.
    case ElevatorControl_SyncTimerOff:
        if (id == RiC_NULL_EVENT_ID && storeParam.syncTrav >= 1) {
            enterRunning(me);
            return 1;
        }
        if (id != evRestartSyncTravel_id) return 0;
        enterOff(me);
        return 1;
    // SyncTimerRunning: the interval is over, the setting was cleared, or a restart.
    case ElevatorControl_SyncTimerRunning:
        if (controller::isTimeout(me, id, ElevatorControl_SYNC_TRAVEL_TIMEOUT)) {
            controller::cancelTimeout(me, ElevatorControl_SYNC_TRAVEL_TIMEOUT);
            setLeaf(me, ElevatorControl_SyncTravelDue);
            trace(me, "Timer Active me->syncTravel=");
            return 1;
        }
        if (id == RiC_NULL_EVENT_ID && storeParam.syncTrav == 0) {
            controller::cancelTimeout(me, ElevatorControl_SYNC_TRAVEL_TIMEOUT);
            enterOff(me);
            return 1;
        }
        if (id != evRestartSyncTravel_id) return 0;
        controller::cancelTimeout(me, ElevatorControl_SYNC_TRAVEL_TIMEOUT);
        enterRunning(me);
        return 1;
    // SyncTravelDue: the travel was made; a new period starts.
    case ElevatorControl_SyncTravelDue:
        if (id != evRestartSyncTravel_id) return 0;
        enterRunning(me);
        return 1;
    // composite: never the active state
    case ElevatorControl_SyncTravelTimer:
        return 0;
    }
    return 0;
}

// Off and running wait for the setting to change.
bool ElevatorControl_syncTravelTimerMayTakeNullStep(const ElevatorControl* me) {
    return me->syncTravelTimer_active == ElevatorControl_SyncTimerOff ||
           me->syncTravelTimer_active == ElevatorControl_SyncTimerRunning;
}

int32_t ElevatorControl_checkSyncTravel(ElevatorControl* me, int32_t selector, int32_t value) {
    if (selector == SELECT_POSITION) {
        if (carZone == CAR_ZONE_INFLOOR && syncTravelPassFlag == 1) {
            syncTravelPassFlag = 0;
            controller::send(me, evRestartSyncTravel_create());
        }
        return 0;
    }
    if (me->syncTravelTimer_active != ElevatorControl_SyncTravelDue) return 0;
    switch (selector) {
    case SELECT_IDLE_TARGET:
        me->doorMoveAccept = DOORS_STAY;
        return carFloor == SYNC_FLOOR && carZone == CAR_ZONE_INFLOOR ? SYNC_TRAVEL_TARGET : SYNC_TO_FLOOR_ONE;
    case SELECT_INPUT_REDIRECT:
    case SELECT_INPUT_SIGNAL:
        return value == IN_MIN_LOAD && isBelowFloorOne() ? 1 : 0;
    case SELECT_ERROR:
        if (!isExpectedError(value) || !isBelowFloorOne()) return 0;
        syncTravelPassFlag = 1;
        // Only the suppressed error itself is taken back; another blocking error stays in place.
        if (actualError == static_cast<ErrorNumber>(value)) actualError = ERR_NONE;
        return ERR_NONE;
    default:
        return 0;
    }
}
