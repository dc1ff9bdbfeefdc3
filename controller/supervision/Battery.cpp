#include "controller/supervision/Battery.h"

#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

CONTROLLER_CLASS_DEFINE(Battery, BATTERY_LINKS)

uint32_t batteryTestRunning = 0;

namespace {

// Starts the timeout of a waiting state with its delay from the table.
void schedule(Battery* me, BatteryTimeout timeout) {
    controller::scheduleTimeout(me, Battery_timeoutMs(timeout), timeout);
}

// --- points ---

void writeOutput(Battery* me, int32_t point, int32_t value) {
    if (me->itsIoInterface) IoInterface_writeOutput(me->itsIoInterface, point, value);
}

void setChargingOutput(Battery* me, int32_t value) { writeOutput(me, OUT_BATTERY_CHARGING, value); }
void setTestOutput(Battery* me, int32_t value) { writeOutput(me, OUT_BATTERY_TEST, value); }
void setChargeStartOutput(Battery* me, int32_t value) { writeOutput(me, OUT_BATTERY_CHARGE_START, value); }

int32_t mainsInput(Battery* me) {
    return me->itsIoInterface ? IoInterface_readInput(me->itsIoInterface, IN_MAINS_POWER) : 0;
}

void setState(Battery* me, BatteryState mainState, BatteryState leaf) {
    me->rootState_subState = mainState;
    me->rootState_active = leaf;
}

// --- states ---

void Battery_startUpEntry(Battery* me) {
    setState(me, Battery_StartUp, Battery_StartUp);
    schedule(me, Battery_START_UP_TIMEOUT);
}

void Battery_chargingEntry(Battery* me) {
    me->ChargeBatt_subState = Battery_Charging;
    me->rootState_active = Battery_Charging;
    schedule(me, Battery_CHARGING_TIMEOUT);
}

void Battery_chargedEntry(Battery* me) {
    me->ChargeBatt_subState = Battery_Charged;
    me->rootState_active = Battery_Charged;
}

// Without mains the event to itself leads on to BattOff once it is dispatched.
void Battery_chargeEntry(Battery* me) {
    me->rootState_subState = Battery_ChargeBatt;
    if (mainsInput(me) == 0) {
        controller::send(me, evBatteryOff_create());
    } else {
        setChargeStartOutput(me, 1);
        setChargingOutput(me, 1);
    }
    setTestOutput(me, 0);
    batteryTestRunning = 0;
    LcdMenu_trace(me->itsLcdMenu, "ChargeBatt", 1);
    Battery_chargingEntry(me);
}

// Leaves Charging or Charged and ChargeBatt.
void Battery_chargeBattExit(Battery* me) {
    controller::cancelTimeout(me, Battery_CHARGING_TIMEOUT);
    me->ChargeBatt_subState = 0;
}

// WaitMains owns the triggerless transition that ends it.
void Battery_waitMainsEntry(Battery* me) {
    setState(me, Battery_WaitMains, Battery_WaitMains);
    schedule(me, Battery_WAIT_MAINS_TIMEOUT);
    RiCReactive_incNullConfigs(&me->ric_reactive);
}

void Battery_waitMainsExit(Battery* me) {
    controller::cancelTimeout(me, Battery_WAIT_MAINS_TIMEOUT);
    RiCReactive_decNullConfigs(&me->ric_reactive);
}

void Battery_ssOffEntry(Battery* me) {
    setState(me, Battery_SsOff, Battery_SsOff);
    LcdMenu_trace(me->itsLcdMenu, "SS off", 1);
}

void Battery_battOffDelayEntry(Battery* me) {
    setState(me, Battery_BattOffDelay, Battery_BattOffDelay);
    setChargingOutput(me, 0);
    schedule(me, Battery_OFF_DELAY_TIMEOUT);
}

void Battery_battOffEntry(Battery* me) {
    setState(me, Battery_BattOff, Battery_BattOff);
    setChargingOutput(me, 0);
    LcdMenu_trace(me->itsLcdMenu, "Batt off", 1);
    schedule(me, Battery_OFF_TIMEOUT);
}

void Battery_testMinuteEntry(Battery* me) {
    me->BatteryTest_subState = Battery_TestMinute;
    me->rootState_active = Battery_TestMinute;
    schedule(me, Battery_TEST_MINUTE_TIMEOUT);
}

void Battery_batteryTestEntry(Battery* me) {
    me->rootState_subState = Battery_BatteryTest;
    setChargingOutput(me, 0);
    setTestOutput(me, 1);
    batteryTestRunning = 1;
    if (me->itsSupervision) Supervision_setErrorFlag(me->itsSupervision, ERR_M9, 0);
    LcdMenu_trace(me->itsLcdMenu, "Battery test active", 1);
    schedule(me, Battery_TEST_TIMEOUT);
    Battery_testMinuteEntry(me);
}

// Leaves TestMinute and BatteryTest.
void Battery_batteryTestExit(Battery* me) {
    controller::cancelTimeout(me, Battery_TEST_MINUTE_TIMEOUT);
    controller::cancelTimeout(me, Battery_TEST_TIMEOUT);
    me->BatteryTest_subState = 0;
    setTestOutput(me, 0);
}

bool isPowerSupplySignal(const Battery* me, int16_t id, int32_t value) {
    if (id != evInputSignal_id) return false;
    const evInputSignal* signal = controller::currentEvent<evInputSignal>(me);
    return signal->inputId == IN_POWER_SUPPLY && signal->value == value;
}

// The transitions of ChargeBatt, taken from Charging and from Charged.
int Battery_chargeBattDispatch(Battery* me, int16_t id) {
    if (id == evStartBatteryTest_id) {
        Battery_chargeBattExit(me);
        Battery_batteryTestEntry(me);
        return 1;
    }
    if (id == evBatteryOff_id) {
        Battery_chargeBattExit(me);
        Battery_battOffEntry(me);
        return 1;
    }
    if (isPowerSupplySignal(me, id, 0)) {
        Battery_chargeBattExit(me);
        Battery_ssOffEntry(me);
        return 1;
    }
    return 0;
}

// The transitions of BatteryTest, taken from TestMinute.
int Battery_batteryTestDispatch(Battery* me, int16_t id) {
    if (controller::isTimeout(me, id, Battery_TEST_TIMEOUT)) {
        Battery_batteryTestExit(me);
        Battery_chargeEntry(me);
        return 1;
    }
    if (id == evStopBatteryTest_id) {
        Battery_batteryTestExit(me);
        // The menu page that started the test returns to its show state.
        if (me->itsLcdMenu) controller::send(me->itsLcdMenu, evMenuEditDone_create());
        Battery_chargeEntry(me);
        return 1;
    }
    return 0;
}

}  // namespace

void Battery_init(Battery* me, RiCTask* task) {
    *me = Battery{};
    controller::initHeader(&me->ric_reactive, me, task, &Battery_ops);
    Battery_initRelations(me);
    Battery_initStatechart(me);
    // The simulated mains is present from the start.
    GuiSetInput(IN_MAINS_POWER, 1);
}

void Battery_initStatechart(Battery* me) {
#define STATE_WORD(name) me->name = 0;
#include "controller/supervision/BatteryStatechart.def"
}

void Battery_enterInitialState(Battery* me) { Battery_startUpEntry(me); }

bool Battery_isInBatteryTest(const Battery* me) { return me && me->rootState_subState == Battery_BatteryTest; }

int Battery_dispatchEvent(Battery* me, int16_t id) {
    switch (static_cast<BatteryState>(me->rootState_active)) {
    // StartUp: its timeout reports a test that was cut off, then charging starts.
    case Battery_StartUp:
        if (!controller::isTimeout(me, id, Battery_START_UP_TIMEOUT)) return 0;
        controller::cancelTimeout(me, Battery_START_UP_TIMEOUT);
        if (batteryTestRunning == 1) {
            if (me->itsSupervision) {
                Supervision_registerError(me->itsSupervision, ERR_M9, CHECK_PHASE_IDLE);
                Supervision_setErrorFlag(me->itsSupervision, ERR_M9, 1);
            }
            batteryTestRunning = 0;
        }
        Battery_chargeEntry(me);
        return 1;
    // Charging: after 4 h the battery is charged; else the transitions of ChargeBatt.
    case Battery_Charging:
        if (controller::isTimeout(me, id, Battery_CHARGING_TIMEOUT)) {
            controller::cancelTimeout(me, Battery_CHARGING_TIMEOUT);
            Battery_chargedEntry(me);
            return 1;
        }
        return Battery_chargeBattDispatch(me, id);
    // Charged: the transitions of ChargeBatt.
    case Battery_Charged:
        return Battery_chargeBattDispatch(me, id);
    // WaitMains: its timeout polls again; the null step starts charging once the mains is present.
    case Battery_WaitMains:
        if (controller::isTimeout(me, id, Battery_WAIT_MAINS_TIMEOUT)) {
            Battery_waitMainsExit(me);
            Battery_waitMainsEntry(me);
            return 1;
        }
        if (id != RiC_NULL_EVENT_ID || mainsInput(me) != 1) return 0;
        Battery_waitMainsExit(me);
        Battery_chargeEntry(me);
        return 1;
    // SsOff: a mains loss leads to BattOffDelay, the power supply's return to charging.
    case Battery_SsOff:
        if (id == evBatteryOff_id) {
            Battery_battOffDelayEntry(me);
            return 1;
        }
        if (!isPowerSupplySignal(me, id, 1)) return 0;
        Battery_chargeEntry(me);
        return 1;
    // BattOffDelay: its timeout leads to BattOff.
    case Battery_BattOffDelay:
        if (!controller::isTimeout(me, id, Battery_OFF_DELAY_TIMEOUT)) return 0;
        controller::cancelTimeout(me, Battery_OFF_DELAY_TIMEOUT);
        Battery_battOffEntry(me);
        return 1;
    // BattOff: its timeout leads to WaitMains.
    case Battery_BattOff:
        if (!controller::isTimeout(me, id, Battery_OFF_TIMEOUT)) return 0;
        controller::cancelTimeout(me, Battery_OFF_TIMEOUT);
        Battery_waitMainsEntry(me);
        return 1;
    // TestMinute: its timeout ticks every minute; else the transitions of BatteryTest.
    case Battery_TestMinute:
        if (controller::isTimeout(me, id, Battery_TEST_MINUTE_TIMEOUT)) {
            controller::cancelTimeout(me, Battery_TEST_MINUTE_TIMEOUT);
            Battery_testMinuteEntry(me);
            return 1;
        }
        return Battery_batteryTestDispatch(me, id);
    // ChargeBatt, BatteryTest: composite, never the active leaf.
    case Battery_ChargeBatt:
    case Battery_BatteryTest:
        return 0;
    }
    return 0;
}
