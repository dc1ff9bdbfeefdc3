// IntervalTimers: three simple interval timers in units of 100 ms. Timer 1 ("PB Time") drives the output
// function "Timer" while it runs.
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"

namespace {

constexpr uint32_t MS_PER_UNIT = 100;
constexpr int TRACE_LEVEL = 1;

// The states of one timer; the state number is the timer's Idle state plus the phase.
enum class TimerPhase : int32_t { Idle = 0, Running = 1, Done = 2 /* transient */ };

// Every timer's states are numbered in phase order from Idle.
constexpr bool isInPhaseOrder(int32_t idle, int32_t running, int32_t done) {
    return running == idle + static_cast<int32_t>(TimerPhase::Running) &&
           done == idle + static_cast<int32_t>(TimerPhase::Done);
}
static_assert(isInPhaseOrder(IoInterface_Time1Idle, IoInterface_Time1Running, IoInterface_Time1Done));
static_assert(isInPhaseOrder(IoInterface_Time2Idle, IoInterface_Time2Running, IoInterface_Time2Done));
static_assert(isInPhaseOrder(IoInterface_Time3Idle, IoInterface_Time3Running, IoInterface_Time3Done));

// One timer: its sub-region, first state, events, length and timeout.
struct IntervalTimer {
    int32_t IoInterface::*subState;
    int32_t IoInterface::*active;
    int32_t idle;  // the state number of Idle
    int16_t startId;
    int16_t stopId;
    int32_t IoInterface::*interval;
    IoInterfaceTimeout timeout;
    const char* name;   // traced with the interval at the start
    bool drivesOutput;  // output function "Timer" while running, and "Time1 Finished" when done
};

// NOTE: in sub-region order; an event is offered to the timers in this order.
constexpr IntervalTimer TIMERS[] = {
    {&IoInterface::Time1_subState, &IoInterface::Time1_active, IoInterface_Time1Idle, evStartTime1_id, evStopTime1_id,
     &IoInterface::time1Interval, IoInterface_TIME1_TIMEOUT, "Time", true},
    {&IoInterface::Time2_subState, &IoInterface::Time2_active, IoInterface_Time2Idle, evStartTime2_id, evStopTime2_id,
     &IoInterface::time2Interval, IoInterface_TIME2_TIMEOUT, "Time2", false},
    {&IoInterface::Time3_subState, &IoInterface::Time3_active, IoInterface_Time3Idle, evStartTime3_id, evStopTime3_id,
     &IoInterface::time3Interval, IoInterface_TIME3_TIMEOUT, "Time3", false},
};

void enter(IoInterface* me, const IntervalTimer& timer, TimerPhase phase) {
    controller::enterState(me->*timer.subState, me->*timer.active, timer.idle + static_cast<int32_t>(phase));
}

void enterIdle(IoInterface* me, const IntervalTimer& timer) {
    enter(me, timer, TimerPhase::Idle);
    IoInterface_applySimulatedIo(me, 0, 0, 0);
}

void start(IoInterface* me, const IntervalTimer& timer) {
    enter(me, timer, TimerPhase::Running);
    const int32_t units = me->*timer.interval;
    LcdMenu_trace(me->itsLcdMenu, "%s %d", TRACE_LEVEL, timer.name, units);
    if (timer.drivesOutput) IoInterface_setOutputFunction(me, OUTFN_TIMER, 1);
    // A negative interval (a negative minute setting) runs as none.
    const uint32_t ms = units > 0 ? static_cast<uint32_t>(units) * MS_PER_UNIT : 0;
    controller::scheduleTimeout(me, ms, timer.timeout);
}

void finish(IoInterface* me, const IntervalTimer& timer) {
    enter(me, timer, TimerPhase::Done);
    RiCReactive_incNullConfigs(&me->ric_reactive);
    IoInterface_applySimulatedIo(me, 0, 0, 0);
    if (timer.drivesOutput) {
        IoInterface_setOutputFunction(me, OUTFN_TIMER, 0);
        LcdMenu_trace(me->itsLcdMenu, "%s", TRACE_LEVEL, "Time1 Finished");
    }
}

int dispatchTimer(IoInterface* me, const IntervalTimer& timer, int16_t id) {
    if (me->*timer.active == IoInterface_NoState) return 0;
    switch (static_cast<TimerPhase>(me->*timer.active - timer.idle)) {
    // Idle: started.
    case TimerPhase::Idle:
        if (id != timer.startId) return 0;
        start(me, timer);
        return 1;
    // Running: stopped, or the interval is over.
    case TimerPhase::Running:
        if (controller::isTimeout(me, id, timer.timeout)) {
            controller::cancelTimeout(me, timer.timeout);
            finish(me, timer);
            return 1;
        }
        if (id != timer.stopId) return 0;
        controller::cancelTimeout(me, timer.timeout);
        enterIdle(me, timer);
        return 1;
    // Done: the null step rests again.
    case TimerPhase::Done:
        if (id != RiC_NULL_EVENT_ID) return 0;
        RiCReactive_decNullConfigs(&me->ric_reactive);
        enterIdle(me, timer);
        return 1;
    }
    return 0;
}

}  // namespace

void IoInterface_IntervalTimersEntry(IoInterface* me) {
    controller::enterState(me->IntervalTimers_subState, me->IntervalTimers_active, IoInterface_Timers);
    for (const IntervalTimer& timer : TIMERS) enterIdle(me, timer);
}

int IoInterface_IntervalTimersDispatch(IoInterface* me, int16_t id) {
    int taken = 0;
    for (const IntervalTimer& timer : TIMERS) taken |= dispatchTimer(me, timer, id);
    return taken;
}
