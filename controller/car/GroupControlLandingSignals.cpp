// The landing signals of GroupControl while the elevator is in group service: the landing direction arrows,
// the arrival signals of both sides and the lamp test when the group outputs restart.
#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceScan.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using group_control::schedule;
using group_store::setLamp;

namespace {

// Drives the landing outputs through separate state regions: the arrows, an arrival signal for
// either side and the lamp test. A region's dispatch returns 1 when it takes an event and 0
// otherwise, and its exit resets the state words. The arrows follow the car's next direction and
// are redrawn on evRefresh while shown. Both arrival signals run the same functions on their own
// ArrivalSignal table, alternating on and off phases by timeout. Arrow and arrival lamps are
// addressed by carFloor at the moment of writing, so clearing reaches the lamp that was lit only
// while carFloor is unchanged.
constexpr int32_t SIDES_MAIN_FIRST[] = {DOOR_SIDE_MAIN, DOOR_SIDE_SECONDARY};
constexpr int32_t LAMP_TEST_FLOORS = 8;
constexpr int32_t TRACE_LEVEL = 1;
constexpr int32_t RESTART_INDICATOR_FLOOR = 15;
constexpr uint32_t RESTART_BINARY_INDICATOR = 3;

void setFunction(GroupControl* me, int32_t function, int32_t value) {
    if (me->itsIoInterface) IoInterface_setOutputFunction(me->itsIoInterface, function, value);
}

void setBothSides(GroupControl* me, int32_t floor, int32_t kind, int32_t value) {
    for (const int32_t side : SIDES_MAIN_FIRST) setLamp(me, floor, side, kind, value);
}

void setDirectionFunctions(GroupControl* me, int32_t up, int32_t down) {
    setFunction(me, OUTFN_DIRECTION_UP, up);
    setFunction(me, OUTFN_DIRECTION_DW, down);
}

// --- landing arrows ---

// The lamp and function writes of the arrows change no parameter record: they share one look at the output
// assignment.
void showArrows(GroupControl* me) {
    // Outside the door zone the arrows and direction functions stay as they were last written;
    // nothing is cleared here.
    if (!CarState_isDoorZone(carZone)) return;
    const controller::io::InputFunctionScan scan;
    ElevatorControl* car = me->itsElevatorControl;
    const int32_t next = car ? ElevatorControl_getNextD(car) : ELEVATORCONTROL_DIR_NONE;
    const bool top = carFloor == topFloor;
    // With no next direction both arrows light, except up at the top floor and down at floor 1.
    // The direction functions stay off because neither direction is chosen yet.
    if (next == ELEVATORCONTROL_DIR_NONE) {
        if (!top) setBothSides(me, carFloor, IO_LAMP_ARROW_UP, 1);
        if (carFloor != 1) setBothSides(me, carFloor, IO_LAMP_ARROW_DOWN, 1);
        setDirectionFunctions(me, 0, 0);
    } else if ((next == ELEVATORCONTROL_DIR_UP || carFloor == 1) && !top) {
        // The end floors override the next direction: at floor 1 a next direction of down still
        // shows up, and at topFloor up shows down. The opposite lamp is cleared as well, since an
        // earlier pass without a direction may have lit both.
        setBothSides(me, carFloor, IO_LAMP_ARROW_UP, 1);
        setBothSides(me, carFloor, IO_LAMP_ARROW_DOWN, 0);
        setDirectionFunctions(me, 1, 0);
    } else if (next == ELEVATORCONTROL_DIR_DOWN || top) {
        setBothSides(me, carFloor, IO_LAMP_ARROW_DOWN, 1);
        setBothSides(me, carFloor, IO_LAMP_ARROW_UP, 0);
        setDirectionFunctions(me, 0, 1);
    }
    // Has to come last to override the values set above: during travel both direction functions
    // are off, while the arrow lamps keep what was just written.
    if (car && ElevatorControl_isTravelling(car)) setDirectionFunctions(me, 0, 0);
}

// Sets the region word, the nested word and the active leaf together, then redraws. It is also the
// way back in on evRefresh, which keepDirection of the landing calls sends after offering the car
// a next direction.
void enterArrowsShown(GroupControl* me) {
    me->landingArrows_subState = GroupControl_ArrowsActive;
    me->ArrowsActive_subState = GroupControl_ArrowsShown;
    me->landingArrows_active = GroupControl_ArrowsShown;
    showArrows(me);
}

// --- arrival signals ---

// The arrival signal of one side: its words, states, timeouts, events and counter.
struct ArrivalSignal {
    int32_t side;
    // Member pointers let one set of functions work on the words of either side. The sides have
    // their own counts and timeouts, so both signals can run at the same time.
    int32_t GroupControl::*subState;
    int32_t GroupControl::*active;
    int32_t GroupControl::*activeSubState;
    uint8_t GroupControl::*count;
    GroupControlArrivalSignalState idle, activeState, on, off;
    GroupControlTimeout onTimeout, offTimeout;
    int16_t startId, stopId;
    RiCEvent* (*stop)();
    bool strokes;  // the type "Gong U/D" is given on this side
};

template <auto Create>
RiCEvent* stopEvent() {
    // Converting to RiCEvent* here gives both create functions the signature that the stop pointer
    // needs. Each call creates a new event.
    return RiCReactive_asEvent(Create());
}

constexpr ArrivalSignal MAIN = {DOOR_SIDE_MAIN,
                                &GroupControl::arrivalMain_subState,
                                &GroupControl::arrivalMain_active,
                                &GroupControl::ArrivalSignalMainActive_subState,
                                &GroupControl::arrivalCountMain,
                                GroupControl_ArrivalSignalMainIdle,
                                GroupControl_ArrivalSignalMainActive,
                                GroupControl_ArrivalSignalMainOn,
                                GroupControl_ArrivalSignalMainOff,
                                GroupControl_ARRIVAL_MAIN_ON_TIMEOUT,
                                GroupControl_ARRIVAL_MAIN_OFF_TIMEOUT,
                                evArrivalSignalRight_id,
                                evArrivalSignalRightOff_id,
                                stopEvent<evArrivalSignalRightOff_create>,
                                true};
constexpr ArrivalSignal SECONDARY = {DOOR_SIDE_SECONDARY,
                                     &GroupControl::arrivalSecondary_subState,
                                     &GroupControl::arrivalSecondary_active,
                                     &GroupControl::ArrivalSignalSecondaryActive_subState,
                                     &GroupControl::arrivalCountSecondary,
                                     GroupControl_ArrivalSignalSecondaryIdle,
                                     GroupControl_ArrivalSignalSecondaryActive,
                                     GroupControl_ArrivalSignalSecondaryOn,
                                     GroupControl_ArrivalSignalSecondaryOff,
                                     GroupControl_ARRIVAL_SECONDARY_ON_TIMEOUT,
                                     GroupControl_ARRIVAL_SECONDARY_OFF_TIMEOUT,
                                     evArrivalSignalLeft_id,
                                     evArrivalSignalLeftOff_id,
                                     stopEvent<evArrivalSignalLeftOff_create>,
                                     false};

constexpr int32_t SIGNAL_LAMP = 0;      // "Summer": the lamp until the stop event
constexpr int32_t SIGNAL_GONG = 1;      // three pulses
constexpr int32_t SIGNAL_CAR_HERE = 2;  // lit for three cycles, with the floor gong
constexpr int32_t SIGNAL_GONG_UP_DOWN = 3;
constexpr uint8_t SIGNAL_CYCLES = 3;
constexpr uint8_t STROKE_CYCLE = 2;
constexpr uint8_t LONG_CYCLES = 5;

void sendStop(GroupControl* me, const ArrivalSignal& signal) {
    // A signal that ends by its count sends the region its own stop event, so it leaves through
    // the same path in dispatchSignal as a stop from outside. Until that event is dispatched it
    // stays in the on state.
    controller::sendEvent(&me->ric_reactive, signal.stop());
}

void setSignal(GroupControl* me, const ArrivalSignal& signal, int32_t value) {
    setLamp(me, carFloor, signal.side, IO_LAMP_ARRIVAL, value);
    // The lamp belongs to one side, but OUTFN_GONG is written without a side, so both signals
    // drive the same function.
    setFunction(me, OUTFN_GONG, value);
}

// The gong of the signal's own floor and side.
void setFloorGong(GroupControl* me, const ArrivalSignal& signal, int32_t value) {
    if (me->itsIoInterface)
        IoInterface_setFloorOutputFunction(me->itsIoInterface, OUTFN_GONG, value, carFloor, signal.side);
}

// The floor gong of type 2 goes off with the signal, so that no type leaves it on.
void enterIdle(GroupControl* me, const ArrivalSignal& signal) {
    controller::enterState(me->*signal.subState, me->*signal.active, signal.idle);
    me->*signal.count = 0;
    setLamp(me, carFloor, signal.side, IO_LAMP_ARRIVAL, 0);
    setFunction(me, OUTFN_GONG, 0);
    if (storeParam.ArrvlSgnl == SIGNAL_CAR_HERE) setFloorGong(me, signal, 0);
}

void enterOn(GroupControl* me, const ArrivalSignal& signal) {
    me->*signal.subState = signal.activeState;
    me->*signal.activeSubState = signal.on;
    me->*signal.active = signal.on;
    // Armed before the type is examined, so it is also pending where a stop is sent; exitActive
    // cancels it. With SIGNAL_LAMP it only keeps the phases alternating until the stop event
    // comes.
    schedule(me, signal.onTimeout);
    const uint8_t count = me->*signal.count;
    const int32_t next =
        me->itsElevatorControl ? ElevatorControl_getNextD(me->itsElevatorControl) : ELEVATORCONTROL_DIR_NONE;
    switch (storeParam.ArrvlSgnl) {
    case SIGNAL_LAMP:
        setLamp(me, carFloor, signal.side, IO_LAMP_ARRIVAL, 1);
        return;
    case SIGNAL_GONG:
    case SIGNAL_CAR_HERE:
        // The count is the number of off phases entered so far: the on phases at 0, 1 and 2 are
        // lit and the one at 3 sends the stop. SIGNAL_GONG goes dark in between through enterOff,
        // SIGNAL_CAR_HERE stays lit across the three cycles.
        if (count >= SIGNAL_CYCLES) return sendStop(me, signal);
        setSignal(me, signal, 1);
        if (storeParam.ArrvlSgnl == SIGNAL_CAR_HERE) setFloorGong(me, signal, 1);
        return;
    case SIGNAL_GONG_UP_DOWN:
        if (!signal.strokes) return sendStop(me, signal);
        // At count 2 the direction decides. Up stops here, after one stroke over counts 0 and 1.
        // Down goes dark for this cycle and sounds again at 3, 4 and 5 as a second stroke, with
        // the stop at 6. Without a direction the signal stays on from 0 to 5 and also stops at 6.
        if (count == STROKE_CYCLE && next == ELEVATORCONTROL_DIR_UP) return sendStop(me, signal);
        if (count == STROKE_CYCLE && next == ELEVATORCONTROL_DIR_DOWN) return setSignal(me, signal, 0);
        if (count > LONG_CYCLES) return sendStop(me, signal);
        return setSignal(me, signal, 1);
    default:
        return sendStop(me, signal);
    }
}

void enterOff(GroupControl* me, const ArrivalSignal& signal) {
    me->*signal.activeSubState = signal.off;
    me->*signal.active = signal.off;
    schedule(me, signal.offTimeout);
    // Counting on the way into the off phase lets the first on phase see 0. SIGNAL_LAMP does not
    // read the count, so a wrap from 255 to 0 during a long signal has no effect.
    me->*signal.count = static_cast<uint8_t>(me->*signal.count + 1);
    // SIGNAL_GONG_UP_DOWN is not switched off in this phase, which is what joins its cycles into
    // long strokes.
    if (storeParam.ArrvlSgnl == SIGNAL_GONG) setSignal(me, signal, 0);
    if (storeParam.ArrvlSgnl == SIGNAL_CAR_HERE && me->*signal.count > LONG_CYCLES) {
        setSignal(me, signal, 0);
        setFloorGong(me, signal, 0);
    }
}

void exitActive(GroupControl* me, const ArrivalSignal& signal) {
    // Runs from the on phase and the off phase alike, so it cancels both timeouts without asking
    // which one is pending.
    controller::cancelTimeout(me, signal.onTimeout);
    controller::cancelTimeout(me, signal.offTimeout);
    me->*signal.activeSubState = 0;
}

int dispatchSignal(GroupControl* me, int16_t id, const ArrivalSignal& signal) {
    if (me->*signal.subState == signal.idle) {
        if (id != signal.startId) return 0;
        enterOn(me, signal);
        return 1;
    }
    // Past this test the signal is running. A further start event matches none of the checks below
    // and returns 0, so it does not restart the count.
    if (me->*signal.subState != signal.activeState) return 0;
    if (id == signal.stopId) {
        exitActive(me, signal);
        enterIdle(me, signal);
        return 1;
    }
    if (me->*signal.active == signal.on && controller::isTimeout(me, id, signal.onTimeout)) {
        enterOff(me, signal);
        return 1;
    }
    if (me->*signal.active == signal.off && controller::isTimeout(me, id, signal.offTimeout)) {
        enterOn(me, signal);
        return 1;
    }
    return 0;
}

// A signal cut short (the elevator leaves group service) puts its gongs out; its lamp goes out with the entry
// of ElevatorDisable.
void exitSignal(GroupControl* me, const ArrivalSignal& signal) {
    if (me->*signal.subState == signal.activeState) {
        exitActive(me, signal);
        setFunction(me, OUTFN_GONG, 0);
        if (storeParam.ArrvlSgnl == SIGNAL_CAR_HERE) setFloorGong(me, signal, 0);
    }
    me->*signal.subState = 0;
    me->*signal.active = 0;
}

// --- lamp test ---

void setTestLamps(GroupControl* me, int32_t value) {
    for (int32_t floor = 1; floor <= LAMP_TEST_FLOORS; ++floor) {
        if (storeParam.ArrSgn == 0) setBothSides(me, floor, IO_LAMP_ARRIVAL, value);
        if (storeParam.DrSgn == 0) {
            setBothSides(me, floor, IO_LAMP_ARROW_UP, value);
            setBothSides(me, floor, IO_LAMP_ARROW_DOWN, value);
        }
    }
}

void enterOutputsNormal(GroupControl* me) {
    // Also serves as the region's entry, so entering the region puts out the tested lamps of
    // floors 1 to 8, whatever topFloor is.
    controller::enterState(me->lampTest_subState, me->lampTest_active, GroupControl_OutputsNormal);
    setTestLamps(me, 0);
    setFunction(me, OUTFN_FIRE_IND, 0);
    setFunction(me, OUTFN_OUT_OF_SERV, 0);
}

}  // namespace

// The region starts with the arrows shown, not idle.
void GroupControl_landingArrowsEntry(GroupControl* me) { enterArrowsShown(me); }

int GroupControl_landingArrowsDispatch(GroupControl* me, int16_t id) {
    // While idle evRefresh is not taken; only evShowNextDirection brings the arrows back.
    if (me->landingArrows_subState == GroupControl_ArrowsIdle) {
        if (id != evShowNextDirection_id) return 0;
        enterArrowsShown(me);
        return 1;
    }
    if (me->landingArrows_subState != GroupControl_ArrowsActive) return 0;
    if (id == evRefresh_id) {
        enterArrowsShown(me);
        return 1;
    }
    if (id != evClearDirectionArrows_id) return 0;
    me->ArrowsActive_subState = 0;
    controller::enterState(me->landingArrows_subState, me->landingArrows_active, GroupControl_ArrowsIdle);
    const controller::io::InputFunctionScan scan;
    setBothSides(me, carFloor, IO_LAMP_ARROW_UP, 0);
    setBothSides(me, carFloor, IO_LAMP_ARROW_DOWN, 0);
    setDirectionFunctions(me, 0, 0);
    return 1;
}

void GroupControl_landingArrowsExit(GroupControl* me) {
    me->ArrowsActive_subState = 0;
    me->landingArrows_subState = 0;
    me->landingArrows_active = 0;
}

void GroupControl_arrivalSecondaryEntry(GroupControl* me) { enterIdle(me, SECONDARY); }
int GroupControl_arrivalSecondaryDispatch(GroupControl* me, int16_t id) { return dispatchSignal(me, id, SECONDARY); }
void GroupControl_arrivalSecondaryExit(GroupControl* me) { exitSignal(me, SECONDARY); }

void GroupControl_arrivalMainEntry(GroupControl* me) { enterIdle(me, MAIN); }
int GroupControl_arrivalMainDispatch(GroupControl* me, int16_t id) { return dispatchSignal(me, id, MAIN); }
void GroupControl_arrivalMainExit(GroupControl* me) { exitSignal(me, MAIN); }

void GroupControl_lampTestEntry(GroupControl* me) { enterOutputsNormal(me); }

int GroupControl_lampTestDispatch(GroupControl* me, int16_t id) {
    if (me->lampTest_active == GroupControl_OutputsNormal) {
        if (id != evRestartGroupOutputs_id) return 0;
        // The matching leaveTransient runs on the null event, or in the region's exit if that
        // comes first. The test outputs set below stay on until the null event is dispatched.
        group_control::enterTransient(me, me->lampTest_subState, me->lampTest_active, GroupControl_OutputsRestart);
        LcdMenu_trace(me->itsLcdMenu, "Restart outputs ..........", TRACE_LEVEL);
        // With topFloor below 15, show takes floor 15 as 0 and type 3 inverts that to 255, so the
        // four landing segments all light. The next run of the position indication brings the real
        // floor back, because its code differs from the remembered 255.
        if (storeParam.FlrIndFlr == RESTART_BINARY_INDICATOR) GroupControl_showFloorBinary(me, RESTART_INDICATOR_FLOOR);
        setFunction(me, OUTFN_FIRE_IND, 1);
        setFunction(me, OUTFN_OUT_OF_SERV, 1);
        setTestLamps(me, 1);
        return 1;
    }
    if (me->lampTest_active != GroupControl_OutputsRestart || id != RiC_NULL_EVENT_ID) return 0;
    group_control::leaveTransient(me);
    enterOutputsNormal(me);
    return 1;
}

void GroupControl_lampTestExit(GroupControl* me) {
    if (me->lampTest_active == GroupControl_OutputsRestart) group_control::leaveTransient(me);
    me->lampTest_subState = 0;
    me->lampTest_active = 0;
}
