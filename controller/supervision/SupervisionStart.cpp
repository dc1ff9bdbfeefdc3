// TravelSupervision's start of a travel: the start checks every 250 ms with the travel relay off (phase 1)
// and on (phase 2), the pre-travel that unloads the anti-creep pawls, the refused start and its wait.
#include <algorithm>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionTravel.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace supv;

namespace {

// Takes a travel from its order to the drive's start in timed steps: a delay set by a parameter,
// checks with the relay off, the relay, checks with it on, then the start order. Each check leaves
// its verdict in phaseCount and errorPending, and the null event that follows reads them:
// errorPending 1 refuses the start, phaseCount 0 passes the phase, anything else waits for the
// next tick. preMode outlives a single pass and goes from needed through restore to done, so that
// the saved order is taken up again after the pawls are free. A refused start waits before the
// region goes back to idle.
constexpr uint32_t PHASE_DELAY_UNIT_MS = 100;
// phaseCount limits: the checks count one a tick plus the weight of the failed row.
constexpr uint32_t PHASE1_LIMIT = 20;
// Phase 2 starts with phaseCount at 0 and makes its first check at once, so without extra weight
// the limit comes at the 80th check, 79 ticks or 19.75 s later. A row with a weight gets there
// sooner.
constexpr uint32_t PHASE2_LIMIT = 80;
constexpr uint32_t SWAP_COUNT_MIN = 5;       // phase 2: a swing door opened this late stops the start
constexpr uint32_t REGISTER_COUNT_MIN = 2;   // a refusal at the first check is not registered
constexpr uint8_t RELAY_FAULT_ATTEMPTS = 2;  // relay faults block from the second refused start on
constexpr int32_t REDRAW_ORDER = 0;
constexpr int32_t TRAVEL_REGULATED_UP = 17;
constexpr int32_t TRAVEL_SERVICE_UP = 12;

bool isRelevel(uint32_t mode) { return mode == TRAVEL_UP_RELEVEL || mode == TRAVEL_DOWN_RELEVEL; }

// The seven door events to car control, always in this order; the four-event burst is its first four.
void sendDoorBurst(Supervision* me, int count) {
    ElevatorControl* ec = me->itsElevatorControl;
    controller::send(ec, evRecloseDoorLeft_create());
    controller::send(ec, evCloseDoorLeft_create());
    controller::send(ec, evRecloseDoorRight_create());
    controller::send(ec, evCloseDoorRight_create());
    if (count <= 4) return;
    controller::send(ec, evSwingDoorClosingSide1_create());
    controller::send(ec, evRightDoorCloseRequest_create());
    controller::send(ec, evLeftDoorCloseRequest_create());
}
void doorBurstUnlessNormal(Supervision* me, int count) {
    // In normal mode nothing is sent. The checks of both phases ask for all seven events, the step
    // between the phases for the first four.
    if (Supervision_getInspTravelMode(me) != INSP_TRAVEL_MODE_NORMAL) sendDoorBurst(me, count);
}

// The trace of a check: phase 1 with the order held during a pre-travel, phase 2 without.
void traceCheck(Supervision* me, ErrorNumber e, bool phase1) {
    char code[ERROR_CODE_SIZE] = {};
    Supervision_formatErrorCode(me, e, code);
    if (phase1) {
        LcdMenu_trace(me->itsLcdMenu, "Fas 1-%d Err%s Pre%d tempTravel%d", 1, static_cast<int>(me->phaseCount), code,
                      static_cast<int>(me->preMode), static_cast<int>(me->tempTravel));
    } else {
        LcdMenu_trace(me->itsLcdMenu, "Fas 2-%d Err%s Pre%d", 1, static_cast<int>(me->phaseCount), code,
                      static_cast<int>(me->preMode));
    }
}

// The pre-travel is not made with the car just above its floor level in normal operation.
bool preTravelExcluded(const Supervision* me) {
    // Outside normal mode the car's position is not looked at, so a lasting pawl error can lead to
    // a pre-travel from wherever the car stands. A negative floorDistance is the side above the
    // level.
    if (me->inspTravelMode != INSP_TRAVEL_MODE_NORMAL) return false;
    return carZone == CAR_ZONE_INOVER || (carZone == CAR_ZONE_INFLOOR && floorDistance < 0.0f);
}

void setActive(Supervision* me, SupervisionStartPhaseState state) {
    // travelSupervision_subState stays at StartPhase meanwhile: the region picks this phase by
    // that field, and Supervision_startPhaseDispatch then picks the step by startPhase_subState.
    // Both fields written here must name the same step.
    me->startPhase_subState = state;
    me->travelSupervision_active = state;
}

// --- phase 1 ---

// The drive must be in normal mode (34) and, for most travels, ready (35); modes above 18 are refused.
ErrorNumber checkDrive(Supervision* me) {
    const auto normalMode = [me] { return ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL; };
    // Runs after choosePhase1Order and so judges the mode that will really be driven: an up travel
    // changed to 17 there needs a drive that is both normal and ready. A number returned from here
    // refuses the start at this very check, without waiting for PHASE1_LIMIT.
    switch (me->travelMode) {
    case 0:
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 16:
    case 17:
        if (!normalMode()) return ERR_E8;
        return ControlFunction_isDriveReady(me->itsControlFunction) ? 0 : ErrorNumber{ERR_E9};
    case 1:
    case 11:
        return normalMode() ? 0 : ErrorNumber{ERR_E8};
    case 3:
    case 13:
        // Rules out a pre-travel for these modes, because judgePhase1Error and phase2Check ask for
        // one only from PRE_MODE_NONE.
        me->preMode = PRE_MODE_DONE;
        return 0;
    case 4:
    case 14:
        me->preMode = PRE_MODE_DONE;
        return normalMode() ? 0 : ErrorNumber{ERR_E8};
    case 5:
    case 10:
    case 15:
    case TRAVEL_UP_RELEVEL:
        return 0;
    default:
        // The 0 returned here is not a pass: errorPending makes phase1Check skip the travel
        // conditions, and the next null event refuses the start with no error number of its own.
        me->errorPending = 1;
        return 0;
    }
}

void choosePhase1Order(Supervision* me) {
    switch (me->preMode) {
    case PRE_MODE_NONE:
        // Done before the order is saved, so the changed mode is also the one that comes back
        // after a pre-travel.
        if (storeParam.rgUpSpd == 1 && me->travelMode == TRAVEL_UP) me->travelMode = TRAVEL_REGULATED_UP;
        // Saved anew at each check while no pre-travel is in question. Once preMode leaves
        // PRE_MODE_NONE the copies stay frozen, which keeps the passenger's floor and mode while
        // the pre-travel overwrites setFloor and travelMode.
        me->savedSetFloor = static_cast<uint32_t>(me->setFloor);
        me->tempTravel = me->travelMode;
        break;
    case PRE_MODE_NEEDED:
        // For the checks the pre-travel poses as an up relevel to the floor the car is at. The
        // mode it is driven with is set later, in choosePreTravel.
        me->travelMode = TRAVEL_UP_RELEVEL;
        me->setFloor = carFloor;
        break;
    case PRE_MODE_RESTORE:
        // The pre-travel is over: an order to floor 6 that was set aside is floor 6 again here.
        // PRE_MODE_DONE then keeps a pawl error that is still there from causing a second
        // pre-travel, so it ends in a refusal instead.
        me->setFloor = static_cast<int8_t>(me->savedSetFloor);
        me->travelMode = me->tempTravel;
        me->preMode = PRE_MODE_DONE;
        break;
    default:
        break;
    }
}

// A relay that stays active over many checks blocks the elevator from the second refused start on.
void blockOnPersistentFault(Supervision* me, ErrorNumber& global, ErrorNumber e) {
    // Both conditions must hold: the fault has used up this phase's count, and startAttempts,
    // which Supervision_refuseStart raises, is already 2. With startAttempts at 1 the same fault
    // only refuses the start.
    if (me->phaseCount < PHASE1_LIMIT || me->startAttempts < RELAY_FAULT_ATTEMPTS) return;
    global = e;
    controller::send(me->itsGroupControl, evElevatorDisable_create());
}

void judgePhase1Error(Supervision* me, ErrorNumber& e) {
    switch (e) {
    case 0:
        // A zero count is the sign that phase 1 has passed; phase1Dispatch acts on it at the next
        // null event.
        me->phaseCount = 0;
        break;
    case ERR_K4:
    case ERR_K7:
    case ERR_T7:
        // A pawl that does not move as it should: the start turns into a pre-travel.
        if (me->phaseCount >= PHASE1_LIMIT && me->preMode == PRE_MODE_NONE && !preTravelExcluded(me)) {
            // The count goes back to 1, not 0: 0 would pass the phase at once, and a count left at
            // 20 would make phase1Check set errorPending. With 1 the next tick repeats phase 1 for
            // the pre-travel order.
            me->preMode = PRE_MODE_NEEDED;
            me->phaseCount = 1;
        }
        break;
    case ERR_K3:
    case ERR_K6:
        // With the value 2 travelRelayOn no longer overbridges the doors for a relevel;
        // Supervision_exitTravelling sets it back to 1 after a travel. The present start is still
        // refused, since its count has reached the limit.
        if (me->phaseCount >= PHASE1_LIMIT && me->openDoorRelevel == 1) me->openDoorRelevel = 2;
        break;
    case ERR_U8:
    case ERR_B6:
        blockOnPersistentFault(me, actualError, e);
        break;
    case ERR_S9:
        blockOnPersistentFault(me, selfTestError, e);
        break;
    case ERR_G6:
    case ERR_G4:
        // The scan's answer replaces the general number and is what gets stored. phaseCount is not
        // cleared here, so the phase does not pass at this check whatever the scan returns.
        e = Supervision_scanSafetyCircuit(me, CHECK_PHASE_START);
        break;
    default:
        break;
    }
}

void phase1Entry(Supervision* me) {
    setActive(me, Supervision_Phase1);
    // While this count is raised the object is offered null events, which is how phase1Dispatch
    // gets to see the verdict of a check without waiting for the timeout. Each entry needs its
    // matching exit, or null events would go on after the state is left.
    RiCReactive_incNullConfigs(&me->ric_reactive);
}

void phase1Exit(Supervision* me) {
    controller::cancelTimeout(me, Supervision_PHASE1_TIMEOUT);
    RiCReactive_decNullConfigs(&me->ric_reactive);
}

void phase1Check(Supervision* me) {
    // Counted before the checks, so a pass can set the count to 0 and have it stay there. The
    // order is chosen next because the drive check and the travel conditions both depend on
    // travelMode.
    me->phaseCount += 1;
    me->checkPhase = CHECK_PHASE_START;
    choosePhase1Order(me);
    ErrorNumber e = checkDrive(me);
    if (e != 0) me->errorPending = 1;
    if (me->errorPending == 0) {
        e = Supervision_checkTravelConditions(me, CHECK_PHASE_START);
        judgePhase1Error(me, e);
    }
    doorBurstUnlessNormal(me, 7);
    // Stored before any refusal, because Supervision_refuseStart decides from this entry what is
    // kept. A passed check stores 0 and so wipes the number of an earlier failed tick.
    me->pendingErrors[PENDING_START_TRAVEL] = e;
    // The limit is tested after judgePhase1Error, which may just have lowered the count for a
    // pre-travel. A target floor of 0 is refused even when all conditions hold.
    if (me->phaseCount >= PHASE1_LIMIT || me->setFloor == 0) me->errorPending = 1;
    IoInterface_applySimulatedIo(me->itsIoInterface, IO_HOOK_START_PHASE, 0, static_cast<int32_t>(e));
    traceCheck(me, e, true);
    supv::schedule(me, Supervision_PHASE1_TIMEOUT);
}

// --- the travel relay and phase 2 ---

void lockLandingDoors() {
    // The list ends at the first entry below 1: with 3, 5, 0, 7 the nodes 3 and 5 are set and 7 is
    // never reached. A node number above NODE_COUNT is skipped, which keeps the input index within
    // the node range.
    for (int32_t k = 1; k <= NODE_COUNT && storeParam.flrId[k] >= 1; ++k) {
        const auto node = static_cast<int32_t>(storeParam.flrId[k]);
        if (node <= NODE_COUNT) Supervision_setInput(IN_SHAFT_DOOR_LOCK_NODE + node, 1);
    }
}

// TravelRelayOn: the relay on, the doors overbridged for a relevel with open doors, the pawls retracted.
void travelRelayOn(Supervision* me) {
    Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 1);
    me->travelState = TRAVEL_STATE_RELAY_ON;
    // Only a relevel with openDoorRelevel 1 leaves out the swing door closing event, and only
    // outside a pre-travel does it get the overbridge relay. A pre-travel also carries a relevel
    // mode at this point, hence the second test on preMode.
    if (isRelevel(me->travelMode) && me->openDoorRelevel == 1) {
        if (me->preMode != PRE_MODE_NEEDED) {
            Supervision_writeOutput(me, OUT_OVERBRIDGE_RELAY, 1);
            me->travelState = TRAVEL_STATE_OVERBRIDGED;
        } else {
            Supervision_setOutputFunction(me, OUTFN_PHTCL_TRAVEL, 1);
        }
    } else {
        controller::send(me->itsElevatorControl, evSwingDoorClosingSide1_create());
        Supervision_setOutputFunction(me, OUTFN_PHTCL_TRAVEL, 1);
    }
    controller::send(me->itsLcdMenu, evSafetyCircuitOpen_create(REDRAW_ORDER));
    IoInterface_applySimulatedIo(me->itsIoInterface, IO_HOOK_START_PHASE, 1, static_cast<int32_t>(me->travelMode));
    IoInterface_swingDoorLockHook(me->itsIoInterface, IO_HOOK_START_ORDER);
    IoInterface_ucmRelayHook(me->itsIoInterface, IO_HOOK_START_ORDER, static_cast<int32_t>(me->travelMode));
    LcdMenu_trace(me->itsLcdMenu, "Activates trvl rel ", 1);
    // Written before the first phase 2 check, which phase1Dispatch runs straight after this
    // function.
    Supervision_setInput(IN_PAWL1_RETRACTED, 1);
    Supervision_setInput(IN_PAWL2_RETRACTED, 1);
    Supervision_setInput(IN_PAWL1_EXTENDED, 0);
    Supervision_setInput(IN_PAWL2_EXTENDED, 0);
    // The car doors are closed and locked now: the landing locks of the chain read locked again.
    lockLandingDoors();
}

bool isPhase2PawlError(ErrorNumber e) {
    return e == ERR_K9 || e == ERR_L1 || e == ERR_K2 || e == ERR_F9 || e == ERR_K5 || e == ERR_K8 ||
           (e == ERR_A4 && storeParam.acd > 0);
}

// The travel after the pre-travel: an up relevel above the floor level, else a service travel up.
void choosePreTravel(Supervision* me) {
    switch (me->inspTravelMode) {
    case INSP_TRAVEL_MODE_NORMAL:
        // This mode is for the pre-travel itself, since startTravel follows at once. Below the
        // level a relevel up is enough. Elsewhere a service travel goes up, and if the car is
        // already above carFloor the target moves one floor on: setFloor 4 becomes 5, but the top
        // floor stays.
        if (carZone == CAR_ZONE_INUNDER || (carZone == CAR_ZONE_INFLOOR && floorDistance > 0.0f)) {
            me->travelMode = TRAVEL_UP_RELEVEL;
        } else {
            me->travelMode = TRAVEL_SERVICE_UP;
            if (floorDistance < 0.0f && me->setFloor < static_cast<int8_t>(topFloor)) me->setFloor += 1;
        }
        break;
    case INSP_TRAVEL_MODE_INSTALLATION:
        me->travelMode = 15;
        break;
    case INSP_TRAVEL_MODE_NOT_RELEASED:
        me->travelMode = 11;
        break;
    default:
        break;
    }
}

void phase2Check(Supervision* me) {
    if (LcdMenu_isInUcmTesting(me->itsLcdMenu)) controller::send(me->itsLcdMenu, evUcmTestPhaseTwo_create());
    me->checkPhase = CHECK_PHASE_TRAVEL;
    me->phaseCount += 1;
    ErrorNumber e = Supervision_checkTravelConditions(me, CHECK_PHASE_TRAVEL);
    // The relay is on for the pre-travel now, so the next phase 1 will restore the saved order.
    // This branch comes first so that a pawl error, which is expected here, does not ask for the
    // pre-travel again.
    if (me->preMode == PRE_MODE_NEEDED) {
        me->preMode = PRE_MODE_RESTORE;
    } else if (isPhase2PawlError(e)) {
        if (me->phaseCount >= PHASE2_LIMIT && me->preMode == PRE_MODE_NONE && !preTravelExcluded(me)) {
            me->preMode = PRE_MODE_NEEDED;
            // Here 0 does not mean that the checks passed: together with PRE_MODE_NEEDED it sends
            // phase2Dispatch to NoPreTravelling instead of to the drive. It also keeps the limit
            // test below from refusing the start.
            me->phaseCount = 0;
        }
    }
    if (e == ERR_C1) {
        // ERR_C1 is kept when the scan finds nothing more exact, so an open chain cannot turn into
        // a pass.
        if (ErrorNumber found = Supervision_scanSafetyCircuit(me, CHECK_PHASE_TRAVEL)) e = found;
        // The stop goes to this object itself, and Supervision_startPhaseDispatch turns it into a
        // refusal long before the count of 80. Below 5 the door is given time.
        if (supvInput(me, IN_SWING_DOOR) == 0 && me->phaseCount >= SWAP_COUNT_MIN) {
            controller::send(me, evStopTravel_create());
        }
        const bool photocellSwing = IoInterface_isInputFunction(me->itsIoInterface, INFN_OPENSWG_PLUS_EMST, 0) ||
                                    IoInterface_isInputFunction(me->itsIoInterface, INFN_PHCELL_SUPV, 0);
        if ((e == ERR_G8 || e == ERR_G9) && photocellSwing) e = ERR_J8;
    }
    me->pendingErrors[PENDING_START_TRAVEL] = e;
    if (me->phaseCount >= PHASE2_LIMIT) {
        me->errorPending = 1;
    } else if (e == 0) {
        me->phaseCount = 0;
        if (me->preMode == PRE_MODE_RESTORE) choosePreTravel(me);
    }
    doorBurstUnlessNormal(me, 7);
    IoInterface_applySimulatedIo(me->itsIoInterface, IO_HOOK_START_PHASE, 2, static_cast<int32_t>(e));
    IoInterface_photocellIndicatorHook(me->itsIoInterface, IO_HOOK_START_PHASE, static_cast<int32_t>(e));
    traceCheck(me, e, false);
    supv::schedule(me, Supervision_PHASE2_TIMEOUT);
}

void phase2Entry(Supervision* me) {
    setActive(me, Supervision_Phase2);
    RiCReactive_incNullConfigs(&me->ric_reactive);
}

void phase2Exit(Supervision* me) {
    controller::cancelTimeout(me, Supervision_PHASE2_TIMEOUT);
    RiCReactive_decNullConfigs(&me->ric_reactive);
}

// Leaves the state active inside StartPhase and StartPhase itself.
void exitStartPhase(Supervision* me) {
    // The travel relay is left as it is, because startTravel needs it on. The two other ways out
    // switch it off themselves: Supervision_refuseStart with its pulse, NoPreTravelling when it is
    // left.
    switch (static_cast<SupervisionStartPhaseState>(me->startPhase_subState)) {
    case Supervision_PhaseDelay:
        controller::cancelTimeout(me, Supervision_PHASE_DELAY_TIMEOUT);
        break;
    case Supervision_Phase1:
        phase1Exit(me);
        break;
    case Supervision_Phase2:
        phase2Exit(me);
        break;
    case Supervision_Phase1Passed:  // no exit action
    case Supervision_TravelRelayOn:
        break;
    }
    me->startPhase_subState = 0;
    me->travelSupervision_subState = me->travelSupervision_active = 0;
}

void exitNoPreTravelling(Supervision* me) {
    // Both timeouts are cancelled since a stop can come during either wait.
    controller::cancelTimeout(me, Supervision_NO_PRE_TRAVEL_WAIT1_TIMEOUT);
    controller::cancelTimeout(me, Supervision_NO_PRE_TRAVEL_WAIT2_TIMEOUT);
    Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 0);
    me->travelState = TRAVEL_STATE_CHECKED;
    Supervision_setOutputFunction(me, OUTFN_PHTCL_TRAVEL, 0);
    Supervision_setInput(IN_RELAY_220V, 0);
    Supervision_setInput(IN_OVERBRIDGE_RELAY, 0);
    me->noPreTravelling_subState = 0;
    me->travelSupervision_subState = me->travelSupervision_active = 0;
}

// Phase 2 passed: the drive is told to start and the travel is watched.
void startTravel(Supervision* me) {
    exitStartPhase(me);
    controller::send(me->itsLcdMenu, evShowStartProgress_create());
    // A relevel stays at its floor, so the target is set to where the car is now.
    if (isRelevel(me->travelMode)) me->setFloor = carFloor;
    ControlFunction_startTravel(me->itsControlFunction, static_cast<uint8_t>(me->setFloor),
                                static_cast<int32_t>(me->travelMode), storeParam.shrtEdF);
    // Supervision_exitTravelling subtracts this from the time at the end to count the service
    // seconds.
    me->travelStartTime = LcdMenu_getCurrentTime(me->itsLcdMenu);
    ControlFunction_setEmergencyStopFlag(me->itsControlFunction, 0);
    LcdMenu_trace(me->itsLcdMenu, "Resa %d till plan %d fr\xE5n %d", 1, static_cast<int>(me->travelMode), me->setFloor,
                  carFloor);
    // Must read 1 before the travel is entered: the safety relay watch there takes a change to 0
    // as a dropped relay.
    Supervision_setInput(IN_RECALL_SAFETY_CIRCUIT, 1);
    Supervision_enterTravelling(me);
}

int phase1Dispatch(Supervision* me, int16_t id) {
    if (controller::isTimeout(me, id, Supervision_PHASE1_TIMEOUT)) {
        // Exit, check, entry in this order: the check schedules the next timeout, and an exit made
        // after it would cancel that one and stop the ticks.
        phase1Exit(me);
        phase1Check(me);
        phase1Entry(me);
        return 1;
    }
    if (id != RiC_NULL_EVENT_ID) return 0;
    // Tested before the count, since both can hold at once: with a target floor of 0 and all
    // conditions met, phaseCount is 0 and errorPending 1, and the start must be refused.
    if (me->errorPending == 1) {
        Supervision_refuseStart(me, "phase 1");
        return 1;
    }
    if (me->phaseCount != 0) return 0;
    // Phase1Passed and TravelRelayOn pass at once.
    phase1Exit(me);
    // All of this happens in one step. phaseCount is still 0 from the pass, so phase 2 counts from
    // the start.
    travelRelayOn(me);
    doorBurstUnlessNormal(me, 4);
    phase2Check(me);
    phase2Entry(me);
    return 1;
}

int phase2Dispatch(Supervision* me, int16_t id) {
    if (controller::isTimeout(me, id, Supervision_PHASE2_TIMEOUT)) {
        phase2Exit(me);
        phase2Check(me);
        phase2Entry(me);
        return 1;
    }
    if (id != RiC_NULL_EVENT_ID) return 0;
    if (me->errorPending == 1) {
        Supervision_refuseStart(me, "phase 2");
        return 1;
    }
    if (me->phaseCount != 0) return 0;
    if (me->preMode == PRE_MODE_NEEDED) {
        exitStartPhase(me);
        Supervision_enterNoPreTravelling(me, Supervision_NoPreTravelWait1);
    } else {
        startTravel(me);
    }
    return 1;
}

}  // namespace

void Supervision_enterStartPhase(Supervision* me) {
    me->travelSupervision_subState = Supervision_StartPhase;
    controller::send(me->itsLcdMenu, evStartProgressDone_create());
    IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_UCM_START_STOP);
    setActive(me, Supervision_PhaseDelay);
    me->checkPhase = CHECK_PHASE_START;
    // The delay is the parameter in tenths of a second, so TrvlRDly 5 waits 500 ms and 0 asks for
    // no delay. Null events do nothing in this step, whatever phaseCount still holds.
    controller::scheduleTimeout(me, storeParam.TrvlRDly * PHASE_DELAY_UNIT_MS, Supervision_PHASE_DELAY_TIMEOUT);
}

int Supervision_startPhaseDispatch(Supervision* me, int16_t id) {
    // Taken ahead of the steps, so a stop ends the start in whichever of them it is.
    if (id == evStopTravel_id) {
        Supervision_refuseStart(me, nullptr);
        return 1;
    }
    switch (static_cast<SupervisionStartPhaseState>(me->startPhase_subState)) {
    case Supervision_PhaseDelay:
        if (!controller::isTimeout(me, id, Supervision_PHASE_DELAY_TIMEOUT)) return 0;
        phase1Check(me);
        phase1Entry(me);
        return 1;
    case Supervision_Phase1:
        return phase1Dispatch(me, id);
    case Supervision_Phase2:
        return phase2Dispatch(me, id);
    case Supervision_Phase1Passed:  // no transition of its own
    case Supervision_TravelRelayOn:
        return 0;
    }
    return 0;
}

void Supervision_refuseStart(Supervision* me, const char* phaseTrace) {
    if (phaseTrace) LcdMenu_trace(me->itsLcdMenu, "%s", 2, phaseTrace);
    // The active state is left first, so its timeouts and null-event count are gone before
    // StartRefused is entered.
    switch (static_cast<SupervisionTravelSupervisionState>(me->travelSupervision_subState)) {
    case Supervision_StartPhase:
        exitStartPhase(me);
        break;
    case Supervision_NoPreTravelling:
        exitNoPreTravelling(me);
        break;
    case Supervision_SupvTravelling:
        Supervision_exitTravelling(me);
        break;
    case Supervision_StartRefused:  // not a travel phase
    case Supervision_SupvIdle:
        break;
    }
    controller::enterState(me->travelSupervision_subState, me->travelSupervision_active, Supervision_StartRefused);
    const ErrorNumber e = me->pendingErrors[PENDING_START_TRAVEL];
    const bool landingDoorOpened = (e >= ERR_M1 && e <= ERR_M8) || (e >= ERR_X1 && e <= ERR_X8);
    // With the swing door open, a landing door error from the M or X range is only the result of
    // that door and is dropped.
    if (Supervision_isSwingDoorOpen(me) && landingDoorOpened) me->pendingErrors[PENDING_START_TRAVEL] = 0;
    // A passed phase leaves the count at 0, so a start refused out of the travel itself clears the
    // entry here too.
    if (me->phaseCount < REGISTER_COUNT_MIN) me->pendingErrors[PENDING_START_TRAVEL] = 0;
    me->errorPending = 1;
    controller::send(me->itsElevatorControl, evTravelEnded_create());
    controller::send(me, evTravelEnded_create());
    // Saturates at the give-up count, so that "given up" reads the same however often it is refused.
    me->startAttempts = std::min<uint8_t>(me->startAttempts + 1, START_ATTEMPTS_GIVE_UP);
    // NOTE: a refused start pulses the travel and overbridge relays once, on then off: whatever the start
    // switched on, neither is left on.
    Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 1);
    Supervision_writeOutput(me, OUT_OVERBRIDGE_RELAY, 1);
    Supervision_writeOutput(me, OUT_TRAVEL_RELAY, 0);
    Supervision_writeOutput(me, OUT_OVERBRIDGE_RELAY, 0);
    me->travelState = TRAVEL_STATE_IDLE;
    LcdMenu_trace(me->itsLcdMenu, "StartNOk_Supv", 1);
    supv::schedule(me, Supervision_START_REFUSED_TIMEOUT);
}

int Supervision_startRefusedDispatch(Supervision* me, int16_t id) {
    if (!controller::isTimeout(me, id, Supervision_START_REFUSED_TIMEOUT)) return 0;
    // Until this timeout other events have no effect here, which sets the shortest time between
    // two starts.
    me->travelSupervision_subState = me->travelSupervision_active = 0;
    Supervision_enterIdle(me, SupervisionIdleEntry::ORDER_FIRST);
    return 1;
}

void Supervision_enterNoPreTravelling(Supervision* me, SupervisionNoPreTravellingState first) {
    me->travelSupervision_subState = Supervision_NoPreTravelling;
    LcdMenu_trace(me->itsLcdMenu, "NOPRETRAVELING  ", 2);
    IoInterface_ucmRelayHook(me->itsIoInterface, IO_HOOK_START_END, 0);
    me->noPreTravelling_subState = first;
    me->travelSupervision_active = first;
    // From phase 2 the travel relay is still on, so both waits run and the relay drops at their
    // end. After the pre-travel Supervision_exitTravelling has already switched it off, and the
    // second wait is enough.
    if (first == Supervision_NoPreTravelWait1) {
        supv::schedule(me, Supervision_NO_PRE_TRAVEL_WAIT1_TIMEOUT);
    } else {
        supv::schedule(me, Supervision_NO_PRE_TRAVEL_WAIT2_TIMEOUT);
    }
}

int Supervision_noPreTravellingDispatch(Supervision* me, int16_t id) {
    if (id == evStopTravel_id) {
        Supervision_refuseStart(me, nullptr);
        return 1;
    }
    if (me->noPreTravelling_subState == Supervision_NoPreTravelWait1 &&
        controller::isTimeout(me, id, Supervision_NO_PRE_TRAVEL_WAIT1_TIMEOUT)) {
        me->noPreTravelling_subState = Supervision_NoPreTravelWait2;
        me->travelSupervision_active = Supervision_NoPreTravelWait2;
        supv::schedule(me, Supervision_NO_PRE_TRAVEL_WAIT2_TIMEOUT);
        return 1;
    }
    if (me->noPreTravelling_subState == Supervision_NoPreTravelWait2 &&
        controller::isTimeout(me, id, Supervision_NO_PRE_TRAVEL_WAIT2_TIMEOUT)) {
        // Leaving drops the relay before the new start checks with it off. What that start does
        // depends on preMode: needed makes the pre-travel, restore brings back the saved order.
        exitNoPreTravelling(me);
        Supervision_enterStartPhase(me);
        return 1;
    }
    return 0;
}
