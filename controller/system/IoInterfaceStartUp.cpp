// StartUp: the layout migration and the stored-error restore at start, then the start-up seconds. The
// input dispatcher drops every input change while startupSeconds is 0 (the first second); in the seconds
// that follow selected inputs are replayed and inverted outputs reset, so that the controller's picture
// of the I/O is complete about 16 s after the start.
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/GroupControl.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatechart.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr int8_t LAST_START_SECOND = 20;
constexpr uint8_t DATA_CHANGED_ERROR_DATA = 4;

// What the start-up seconds do.
constexpr int8_t SECOND_RESTART_GROUP_OUTPUTS = 19;
constexpr int8_t SECOND_SWING_DOOR = 2;
constexpr int8_t SECOND_RESET_OUTPUTS = 11;
constexpr int8_t SECOND_CAR_NODE_INPUTS = 12;
constexpr int8_t SECOND_LANDING_SIGNALS = 13;
constexpr int8_t SECOND_LAST_FLOOR_INPUTS = 16;
constexpr int32_t NODES_PER_SECOND = 4;  // floor nodes whose extra inputs one second replays, from second 13 on

// NOTE: output common ExOCb[n - 1] belongs to cabin extra output n.
static_assert(std::size(IO_CAB_EXTRA_OUTPUT_TERMINALS) == sizeof storeParam.ExOCb);

constexpr int8_t LANDING_SIGNAL_FLOORS = 8;

void enterState(IoInterface* me, IoInterfaceStartUpState state) {
    controller::enterState(me->StartUp_subState, me->StartUp_active, state);
}

// NOTE: an impulse terminal's level is its latch, whatever the raw value, and a raw 1 toggles the latch.
// A replay is no press: it reports an impulse terminal with raw 0, which passes the latch unchanged.
bool isImpulseTerminal(IoInterface* me, int32_t point) {
    constexpr uint32_t LEVEL_BYTE = 0xFF;
    return (IoInterface_inputLevel(me, point, 0) & LEVEL_BYTE) == (IoInterface_inputLevel(me, point, 1) & LEVEL_BYTE);
}

void replayInput(IoInterface* me, int32_t point, int32_t value) {
    IoInterface_inputChanged(me, point, isImpulseTerminal(me, point) ? 0 : value);
}

int32_t readsOne(IoInterface* me, int32_t point) { return IoInterface_readInput(me, point) == 1 ? 1 : 0; }

// The extra inputs of floor nodes first..last that read 1 on an online node.
void replayFloorExtraInputs(IoInterface* me, int32_t firstNode, int32_t lastNode) {
    for (int32_t node = firstNode; node <= lastNode; ++node) {
        if (IoInterface_readInput(me, IN_NODE_ACTIVE + node) != 1) continue;
        for (int32_t point : {IN_FLOOR_EXTRA_BASE + 2 * node - 1, IN_FLOOR_EXTRA_BASE + 2 * node}) {
            if (IoInterface_readInput(me, point) == 1) replayInput(me, point, 1);
        }
    }
}

// Outputs with an inverted common read as active until they are written once.
void resetInvertedOutputs(IoInterface* me) {
    IoInterface_applySimulatedIo(me, 0, 0, 0);
    for (int k = 0; k < IO_CAB_EXTRA_OUTPUTS; ++k) {
        if (storeParam.ExOCb[k] == 0) IoInterface_writeTerminal(me, IO_CAB_EXTRA_OUTPUT_TERMINALS[k], 0);
    }
    for (int32_t node = 1; node <= IO_NODE_COUNT; ++node) {
        if (storeParam.ExO1Fl == 0) IoInterface_writeTerminal(me, OUT_FLOOR_EXTRA_BASE + 2 * node - 1, 0);
        if (storeParam.ExO2Fl == 0) IoInterface_writeTerminal(me, OUT_FLOOR_EXTRA_BASE + 2 * node, 0);
    }
}

void replayCarNodeInputs(IoInterface* me) {
    if (carNodeActive != 1) return;
    for (int32_t point = IN_CAB_EXTRA_BASE + 1; point <= IN_CAB_EXTRA_BASE + IO_CAB_EXTRA_INPUTS; ++point) {
        if (IoInterface_readInput(me, point) == 1) replayInput(me, point, 1);
    }
    for (int32_t point : IO_CTRL_EXTRA_INPUT_TERMINALS) replayInput(me, point, readsOne(me, point));
}

void resetFloorLamps(IoInterface* me, int8_t floor, int32_t kind) {
    IoInterface_setFloorLamp(me, floor, DOOR_SIDE_MAIN, kind, 0);
    IoInterface_setFloorLamp(me, floor, DOOR_SIDE_SECONDARY, kind, 0);
}

void resetLandingSignals(IoInterface* me) {
    for (int8_t floor = 1; floor <= LANDING_SIGNAL_FLOORS; ++floor) {
        if (storeParam.ArrSgn == 0) resetFloorLamps(me, floor, IO_LAMP_ARRIVAL);
        if (storeParam.DrSgn == 0) {
            resetFloorLamps(me, floor, IO_LAMP_ARROW_UP);
            resetFloorLamps(me, floor, IO_LAMP_ARROW_DOWN);
        }
    }
    if (storeParam.MvDir == 0) {
        IoInterface_writeOutput(me, OUT_ARROW_DOWN, 1);
        IoInterface_writeOutput(me, OUT_ARROW_UP, 1);
    }
}

void restoreStoredError(IoInterface* me) {
    if (storedError == ERR_S9) {
        selfTestError = ERR_S9;
        return;
    }
    if (storedError == ERR_NONE) return;
    if (ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
        ControlFunction_isDriveReady(me->itsControlFunction)) {
        actualError = storedError;
        return;
    }
    // Without the drive in normal operation a stored blocking error is dropped.
    actualError = ERR_NONE;
    storedError = ERR_NONE;
    Supervision_setDataChanged(me->itsSupervision, DATA_CHANGED_ERROR_DATA);
}

// The action of the start-up second startupSeconds; it ends by waiting for the next second.
void startTickEntry(IoInterface* me) {
    enterState(me, IoInterface_StartTick);
    const int8_t second = me->startupSeconds;
    if (second == SECOND_RESTART_GROUP_OUTPUTS && groupMode == 1) {
        controller::send(me->itsGroupControl, evRestartGroupOutputs_create());
    }
    if (second == SECOND_SWING_DOOR) {
        replayInput(me, IN_SWING_DOOR, readsOne(me, IN_SWING_DOOR));
    } else if (second == SECOND_RESET_OUTPUTS) {
        resetInvertedOutputs(me);
    } else if (second == SECOND_CAR_NODE_INPUTS) {
        replayCarNodeInputs(me);
    } else if (second >= SECOND_LANDING_SIGNALS && second <= SECOND_LAST_FLOOR_INPUTS) {
        if (second == SECOND_LANDING_SIGNALS) resetLandingSignals(me);
        const int32_t firstNode = (second - SECOND_LANDING_SIGNALS) * NODES_PER_SECOND + 1;
        replayFloorExtraInputs(me, firstNode, firstNode + NODES_PER_SECOND - 1);
    }
    IoInterface_scheduleTimeout(me, IoInterface_START_TICK_TIMEOUT);
}

void startDelayEntry(IoInterface* me) {
    enterState(me, IoInterface_StartDelay);
    me->startupSeconds = 0;
    IoInterface_migrateParameterLayout(me);
    restoreStoredError(me);
    IoInterface_scheduleTimeout(me, IoInterface_START_DELAY_TIMEOUT);
}

}  // namespace

void IoInterface_StartUpEntry(IoInterface* me) { startDelayEntry(me); }

int IoInterface_StartUpDispatch(IoInterface* me, int16_t id) {
    switch (static_cast<IoInterfaceStartUpState>(me->StartUp_active)) {
    // StartDelay: the first second is over.
    case IoInterface_StartDelay:
        if (!controller::isTimeout(me, id, IoInterface_START_DELAY_TIMEOUT)) return 0;
        controller::cancelTimeout(me, IoInterface_START_DELAY_TIMEOUT);
        enterState(me, IoInterface_StartChoice);
        RiCReactive_incNullConfigs(&me->ric_reactive);
        return 1;
    // StartChoice: the null step starts the first start-up second.
    case IoInterface_StartChoice:
        if (id != RiC_NULL_EVENT_ID) return 0;
        RiCReactive_decNullConfigs(&me->ric_reactive);
        ++me->startupSeconds;
        startTickEntry(me);
        return 1;
    // StartTick: the next start-up second, up to the last.
    case IoInterface_StartTick:
        if (!controller::isTimeout(me, id, IoInterface_START_TICK_TIMEOUT) || me->startupSeconds >= LAST_START_SECOND) {
            return 0;
        }
        controller::cancelTimeout(me, IoInterface_START_TICK_TIMEOUT);
        ++me->startupSeconds;
        startTickEntry(me);
        return 1;
    }
    return 0;
}
