// The start and travel condition checks by travel mode: pure answers of one error number (0 = passed) in a
// fixed order of rows, each row with the check phases it applies in and the weight it adds to phaseCount.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionChecks.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/params/ParameterRecords.h"

using namespace supv;

namespace {

// The check phases a row applies in: S start check (phase 0), T travel check (2), I idle check (6).
constexpr uint8_t S = 1;
// The phases are single bits, so a row can name several: ST is 1 | 2 = 3 and SI is 1 | 4 = 5.
// firstFailed tests them with one AND.
constexpr uint8_t T = 2;
constexpr uint8_t I = 4;
constexpr uint8_t ST = S | T;
constexpr uint8_t SI = S | I;

// The run, pre-travel and initial idle phases give 0, a bit that no row carries. A check in one of
// them therefore calls no row's condition, leaves phaseCount alone and answers 0.
uint8_t phaseBit(CheckPhase phase) {
    switch (phase) {
    case CHECK_PHASE_START:
        return S;
    case CHECK_PHASE_TRAVEL:
        return T;
    case CHECK_PHASE_IDLE:
        return I;
    case CHECK_PHASE_RUN:
    case CHECK_PHASE_PRE_TRAVEL:
    case CHECK_PHASE_IDLE_INITIAL:
        return 0;
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; it matches no
    // row either.
    return 0;
}

// One row: when it applies in the phase and `holds`, it adds `weight` and answers `number`, or what
// `result` computes.
struct CheckRow {
    // An OR of S, T and I.
    uint8_t phases;
    uint8_t weight;
    // True means that the fault is present, not that the condition is met.
    bool (*holds)(Supervision* me);
    ErrorNumber number;
    // When set, it takes precedence over `number`, which such rows leave at 0.
    ErrorNumber (*result)(Supervision* me) = nullptr;
};

// Answers the first row that applies in the phase and holds; the rows behind it are not evaluated,
// so the order in a table decides which of several faults is reported. N is deduced from the
// table. phaseCount is added to and never reset here.
template <std::size_t N>
ErrorNumber firstFailed(Supervision* me, CheckPhase phase, const CheckRow (&rows)[N]) {
    const uint8_t bit = phaseBit(phase);
    for (const CheckRow& row : rows) {
        // The phase is tested first, so the condition of a row for another phase, and any hook it
        // calls, is not run.
        if ((row.phases & bit) == 0 || !row.holds(me)) continue;
        me->phaseCount += row.weight;
        // The weight is already added when `result` runs, so a result function may add more of its
        // own. A computed 0 reads as passed to the callers, which then go on with their next
        // table.
        return row.result ? row.result(me) : row.number;
    }
    return 0;
}

bool is(Supervision* me, int32_t point, int32_t value) { return supvInput(me, point) == value; }
// Asks for an input by its function instead of by a fixed point.
bool fn(Supervision* me, int32_t function, int32_t level) {
    return IoInterface_isInputFunction(me->itsIoInterface, function, level);
}
bool carNode(const Supervision*) { return carNodeActive == 1; }
// Used by the SI rows that expect relays, pawls or the photocell supervision to be at rest. Once
// the travel relays are pre-activated, that rest state no longer applies and those rows are passed
// over.
bool notPreActivated(const Supervision* me) { return me->travelRelayPreActivated == 0; }
bool ucmTesting(const Supervision* me) { return LcdMenu_isInUcmTesting(me->itsLcdMenu); }
int32_t mode(const Supervision* me) { return static_cast<int32_t>(me->travelMode); }

// The low-top scan of function f: the first floor whose node carries f at level 0, main side before
// second side; 179 (V9) when no floor is found.
ErrorNumber lowTopScan(Supervision* me, int32_t function) {
    // Side 1 is the main side. All its floors are tried before side 0, so main side floor 5 wins
    // over second side floor 2.
    for (const int32_t side : {1, 0}) {
        for (int32_t floor = 1; floor <= FAMILY_FLOORS; ++floor) {
            if (IoInterface_isFloorInputFunction(me->itsIoInterface, function, 0, floor, side)) {
                // The error numbers have to run on by floor: floor 3 gives ERR_V11 + 2 on the main
                // side and ERR_V21 + 2 on the second side.
                return (side == 1 ? ERR_V11 : ERR_V21) + static_cast<ErrorNumber>(floor - 1);
            }
        }
    }
    return ERR_V9;
}
ErrorNumber lowTopDoorScan(Supervision* me) { return lowTopScan(me, INFN_LOWTOP_DOOR); }
// The contact of the top itself weighs only when no floor carries it.
ErrorNumber lowTopContactScan(Supervision* me) {
    const ErrorNumber found = lowTopScan(me, INFN_LOWTOP);
    // The row that uses this scan has weight 0, so phaseCount grows by 2 when the answer is V9 and
    // stays as it is when a floor was found.
    if (found == ERR_V9) me->phaseCount += 2;
    return found;
}
// Both errors come from the same ramp contact; input SW201 decides which of the two is reported.
ErrorNumber topOfRampError(Supervision* me) { return is(me, IN_SW201, 1) ? ERR_O9 : ERR_A6; }
// The overload hook is asked twice with different operations: overloadActive uses the start check
// to learn whether there is an overload, and this one fetches the error number to report.
ErrorNumber overloadError(Supervision* me) { return IoInterface_overloadHook(me->itsIoInterface, IO_HOOK_ERROR_SCAN); }
bool overloadActive(Supervision* me) { return IoInterface_overloadHook(me->itsIoInterface, IO_HOOK_START_CHECK) == 1; }
// Either contact at level 0 is enough. The drive mode is left to the rows, which ask for it
// themselves.
bool lowPitOpen(Supervision* me) { return fn(me, INFN_LOWPIT, 0) || fn(me, INFN_LOWPIT_DOOR, 0); }
// Counts only with the normal/inspection input at 1 and the drive normal and ready; otherwise an
// open contact raises nothing.
bool lowTopDoorOpen(Supervision* me) {
    return fn(me, INFN_LOWTOP_DOOR, 0) && is(me, IN_NORMAL_INSPECTION, 1) && Supervision_isDriveNormal(me);
}
bool lowTopOpen(Supervision* me) {
    return fn(me, INFN_LOWTOP, 0) && is(me, IN_NORMAL_INSPECTION, 1) && Supervision_isDriveNormal(me);
}

// Rows for every travel mode.
constexpr CheckRow COMMON_ROWS[] = {
    {S, 0,
     [](Supervision* me) { return IoInterface_ucmRelayHook(me->itsIoInterface, IO_HOOK_START_CHECK, mode(me)) == 1; },
     0,
     [](Supervision* me) { return ErrorNumber{IoInterface_ucmRelayHook(me->itsIoInterface, IO_HOOK_ERROR_SCAN, 0)}; }},
    {S, 0,
     [](Supervision* me) { return IoInterface_phaseFailHook(me->itsIoInterface, IO_HOOK_START_CHECK, mode(me)) == 1; },
     0,
     [](Supervision* me) { return ErrorNumber{IoInterface_phaseFailHook(me->itsIoInterface, IO_HOOK_ERROR_SCAN, 0)}; }},
    {ST, 4,
     [](Supervision*) { return finalLimitBlockError != ERR_NONE && carFloor == 1 && CarState_isDoorZone(carZone); }, 0,
     [](Supervision*) { return finalLimitBlockError; }},
    {SI, 0,
     [](Supervision* me) {
         // One of the two relay inputs at 1 is enough. Without the car node the row still applies
         // while the manual up key is on.
         return (is(me, IN_RECALL_SAFETY_CIRCUIT, 1) || is(me, IN_RELAY_220V, 1)) && notPreActivated(me) &&
                (carNode(me) || is(me, IN_KEY_MANUAL_UP, 1));
     },
     ERR_B6},
    {SI, 4, [](Supervision* me) { return is(me, IN_RELAY_24V, 1) && notPreActivated(me) && carNode(me); }, ERR_B5},
    {T, 0, [](Supervision* me) { return is(me, IN_RECALL_SAFETY_CIRCUIT, 0); }, ERR_C1},
    {T, 0, [](Supervision* me) { return is(me, me->batteryTravelMode == 0 ? IN_RELAY_220V : IN_RELAY_24V, 0); },
     ERR_C1},
    {ST, 4, [](Supervision*) { return actualError != ERR_NONE; }, 0, [](Supervision*) { return actualError; }},
    {ST, 4, [](Supervision* me) { return me->pcConnected == 1; }, ERR_PC},
    {S, 4, [](Supervision* me) { return is(me, IN_OVERBRIDGE_RELAY, 1) && carNode(me); }, ERR_U8},
};

// The photocell rows; with `driveNormal` they apply only while the drive is in normal mode and ready.
template <bool driveNormal>
bool drive(Supervision* me) {
    // The flag is a template parameter because the rows hold plain function pointers: their
    // lambdas cannot capture a value, but they can name a template argument.
    return !driveNormal || Supervision_isDriveNormal(me);
}
// The supervision input must change between the phases: at 1 in the start or idle check it gives
// L7, at 0 in the travel check J8. Groups A and B use the table with `true`, travel mode 10 with
// `false`.
template <bool driveNormal>
constexpr CheckRow PHOTOCELL_ROWS[] = {
    {T, 0, [](Supervision* me) { return drive<driveNormal>(me) && fn(me, INFN_PHCELL_NORM, 0); }, ERR_J8},
    {T, 0, [](Supervision* me) { return drive<driveNormal>(me) && fn(me, INFN_OPENSWG_PLUS_EMST, 0); }, ERR_J8},
    {SI, 0,
     [](Supervision* me) { return drive<driveNormal>(me) && fn(me, INFN_PHCELL_SUPV, 1) && notPreActivated(me); },
     ERR_L7},
    {T, 0, [](Supervision* me) { return drive<driveNormal>(me) && fn(me, INFN_PHCELL_SUPV, 0); }, ERR_J8},
};

// Group A (travel modes 0 to 6, 8, 9): the door and anti-creep rows apply only with the car node and
// without a battery travel.
bool carNodeOnMains(const Supervision* me) { return carNode(me) && me->batteryTravelMode == 0; }
// True when the configured acd is one of the three values.
bool acdIn(int32_t a, int32_t b, int32_t c) {
    return storeParam.acd == a || storeParam.acd == b || storeParam.acd == c;
}
// K2 needs the car node and both buffer inputs at 1. Buffer 2 alone, or both without the car node,
// passes here and is caught as F9 by the tail.
constexpr CheckRow GROUP_A_HEAD[] = {
    {ST, 2, overloadActive, 0, overloadError},
    {ST, 2, [](Supervision* me) { return fn(me, INFN_OVERLOAD_EXT, 1); }, ERR_R1},
    {T, 2, [](Supervision* me) { return is(me, IN_K1_ACTIVE, 1); }, ERR_C2},
    {T, 2, [](Supervision* me) { return carNode(me) && is(me, IN_BUFFER1, 1) && is(me, IN_BUFFER2, 1); }, ERR_K2},
    {ST, 0, [](Supervision* me) { return carNodeOnMains(me) && is(me, IN_CAR_DOOR_SEC_CLOSED, 0); }, ERR_G6},
};
// In the start and idle checks a pawl already retracted gives T7, for acd 13 and 23 only. In the
// travel check the pawls must be retracted, unless a UCM test is running; the test does not lift
// the T7 row.
constexpr CheckRow GROUP_A_PAWLS[] = {
    {SI, 1,
     [](Supervision* me) {
         return carNodeOnMains(me) && notPreActivated(me) &&
                ((storeParam.acd == 13 && is(me, IN_PAWL1_RETRACTED, 1)) ||
                 (storeParam.acd == 23 && (is(me, IN_PAWL2_RETRACTED, 1) || is(me, IN_PAWL1_RETRACTED, 1))));
     },
     ERR_T7},
    {T, 1,
     [](Supervision* me) {
         return carNodeOnMains(me) && acdIn(11, 12, 13) && !ucmTesting(me) && is(me, IN_PAWL1_RETRACTED, 0);
     },
     ERR_L1},
    {T, 1,
     [](Supervision* me) {
         // Either pawl missing is enough, and pawl 2 is named first: with acd 22 and both inputs
         // at 0 the answer is K9, with only pawl 1 at 0 it is L1.
         return carNodeOnMains(me) && acdIn(21, 22, 23) && !ucmTesting(me) &&
                (is(me, IN_PAWL2_RETRACTED, 0) || is(me, IN_PAWL1_RETRACTED, 0));
     },
     0, [](Supervision* me) { return is(me, IN_PAWL2_RETRACTED, 0) ? ErrorNumber{ERR_K9} : ErrorNumber{ERR_L1}; }},
};
// The low-top contact has weight 0 here because its scan adds the weight itself. It is checked in
// travel only, while the low-top door also refuses the start.
constexpr CheckRow GROUP_A_TAIL[] = {
    {T, 2, [](Supervision* me) { return is(me, IN_BUFFER2, 1); }, ERR_F9},
    {T, 2, [](Supervision* me) { return is(me, IN_MIN_LOAD, 1); }, ERR_A4},
    {ST, 2, [](Supervision* me) { return lowPitOpen(me) && Supervision_isDriveNormal(me); }, ERR_V3},
    {ST, 2, [](Supervision* me) { return fn(me, INFN_HID_DOCONT, 0); }, ERR_V8},
    {ST, 2, lowTopDoorOpen, 0, lowTopDoorScan},
    {T, 0, lowTopOpen, 0, lowTopContactScan},
};

ErrorNumber checkGroupA(Supervision* me, CheckPhase phase) {
    if (ErrorNumber e = firstFailed(me, phase, GROUP_A_HEAD)) return e;
    // On battery travel or without the car node the photocells are left out as a whole. The rows
    // add their own condition on the drive.
    if (carNodeOnMains(me)) {
        if (ErrorNumber e = firstFailed(me, phase, PHOTOCELL_ROWS<true>)) return e;
    }
    if (ErrorNumber e = firstFailed(me, phase, GROUP_A_PAWLS)) return e;
    return firstFailed(me, phase, GROUP_A_TAIL);
}

// The contacts that refuse every up travel, shared by group B, travel mode 10 and the up relevel.
constexpr CheckRow B_K205[] = {{ST, 2, [](Supervision* me) { return is(me, IN_K205, 1); }, ERR_B4}};
// These tables are kept small so that the up relevel can put its minimum load row between them and
// replace the oil row by its own.
constexpr CheckRow B_K1[] = {{T, 2, [](Supervision* me) { return is(me, IN_K1_ACTIVE, 1); }, ERR_C2}};
constexpr CheckRow B_PHASE_RAMP[] = {
    {ST, 2, [](Supervision* me) { return is(me, IN_PHASE_CONTROL, 1); }, ERR_A5},
    {ST, 2, [](Supervision* me) { return is(me, IN_TOP_OF_RAMP, 1); }, 0, topOfRampError},
};
constexpr CheckRow B_THYRISTOR[] = {{T, 2, [](Supervision* me) { return is(me, IN_THYRISTOR, 1); }, ERR_A2}};
constexpr CheckRow B_TEMPERATURES[] = {
    {ST, 2, [](Supervision* me) { return is(me, IN_MOTOR_TEMP, 1); }, ERR_A1},
    {ST, 2, [](Supervision* me) { return is(me, IN_TEMP_MACHINE_ROOM, 1); }, ERR_F7},
};
constexpr CheckRow B_OIL[] = {{ST, 2, [](Supervision* me) { return is(me, IN_TEMP_OIL, 1); }, ERR_A3}};

constexpr CheckRow GROUP_B_HEAD[] = {
    // the runtime block E7 does not refuse travel mode 11
    {ST, 4,
     [](Supervision* me) {
         // Example: with E7 set, travel mode 12 is refused with E7, while mode 11 goes on to the
         // next row. Any other block number refuses mode 11 too.
         return upTravelBlockError != ERR_NONE && !(upTravelBlockError == ERR_E7 && mode(me) == 11);
     },
     0, [](Supervision*) { return upTravelBlockError; }},
    {ST, 2, overloadActive, 0, overloadError},
    {T, 2, [](Supervision* me) { return is(me, IN_MIN_LOAD, 1) && storeParam.acd == 0 && mode(me) != 15; }, ERR_A4},
    {ST, 2, [](Supervision* me) { return fn(me, INFN_OVERLOAD_EXT, 1); }, ERR_R1},
};
// A table of its own because travel mode 10 uses it as well. Unlike the door row of group A, it
// also applies during a battery travel.
constexpr CheckRow GROUP_B_DOOR[] = {
    {ST, 0, [](Supervision* me) { return carNode(me) && is(me, IN_CAR_DOOR_SEC_CLOSED, 0); }, ERR_G6},
};
// The low pit is checked in travel only, whereas group A also checks it at the start.
constexpr CheckRow GROUP_B_TAIL[] = {
    {T, 2, [](Supervision* me) { return lowPitOpen(me) && Supervision_isDriveNormal(me); }, ERR_V3},
    {ST, 2, [](Supervision* me) { return fn(me, INFN_HID_DOCONT, 0); }, ERR_V8},
    {ST, 2, lowTopDoorOpen, 0, lowTopDoorScan},
    {T, 0, lowTopOpen, 0, lowTopContactScan},
};

// The contacts of rows B5 to B12 in their order.
ErrorNumber checkUpContacts(Supervision* me, CheckPhase phase) {
    // The row numbers are places within group B, not error numbers: the four rows of GROUP_B_HEAD
    // come first, and the eight here are 5 to 12.
    if (ErrorNumber e = firstFailed(me, phase, B_K205)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_K1)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_PHASE_RAMP)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_THYRISTOR)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_TEMPERATURES)) return e;
    return firstFailed(me, phase, B_OIL);
}

ErrorNumber checkGroupB(Supervision* me, CheckPhase phase) {
    if (ErrorNumber e = firstFailed(me, phase, GROUP_B_HEAD)) return e;
    if (ErrorNumber e = checkUpContacts(me, phase)) return e;
    // Battery travel makes no difference here, unlike in group A; the car node alone decides
    // whether the door and photocells are looked at.
    if (carNode(me)) {
        if (ErrorNumber e = firstFailed(me, phase, GROUP_B_DOOR)) return e;
        if (Supervision_isDriveNormal(me)) {
            if (ErrorNumber e = firstFailed(me, phase, PHOTOCELL_ROWS<true>)) return e;
        }
    }
    return firstFailed(me, phase, GROUP_B_TAIL);
}

// Tails by travel mode.
constexpr CheckRow CAR_NODE_ROW[] = {{ST, 2, [](Supervision* me) { return !carNode(me); }, ERR_J7}};
constexpr CheckRow SERVICE_TAIL[] = {
    {ST, 2, [](Supervision* me) { return !carNode(me); }, ERR_J7},
    {ST, 2, [](Supervision* me) { return is(me, IN_NORMAL_INSPECTION, 0); }, ERR_K1},
    {ST, 2, [](Supervision* me) { return is(me, IN_RECALL_SWITCH, 0); }, ERR_F5},
    {ST, 2, [](Supervision* me) { return !Supervision_areSecFuncNodesOnline(me); }, ERR_T6},
};
// The service tail without its K1 row: these modes are not refused when the normal/inspection
// input is at 0.
constexpr CheckRow UP_TAIL[] = {
    {ST, 2, [](Supervision* me) { return !carNode(me); }, ERR_J7},
    {ST, 2, [](Supervision* me) { return is(me, IN_RECALL_SWITCH, 0); }, ERR_F5},
    {ST, 2, [](Supervision* me) { return !Supervision_areSecFuncNodesOnline(me); }, ERR_T6},
};
// Tested once for the whole table, so a UCM test switches off all the pawl rows of the up modes.
bool upPawlDevice(Supervision* me) { return (storeParam.acd == 12 || storeParam.acd == 22) && !ucmTesting(me); }
// The extended inputs must be 1 in the start and idle checks and 0 in the travel check. With acd
// 12 only pawl 1 is looked at; with 22 pawl 2 comes after it.
constexpr CheckRow UP_PAWL_ROWS[] = {
    {SI, 2, [](Supervision* me) { return notPreActivated(me) && is(me, IN_PAWL1_EXTENDED, 0); }, ERR_K7},
    {SI, 2, [](Supervision* me) { return notPreActivated(me) && storeParam.acd == 22 && is(me, IN_PAWL2_EXTENDED, 0); },
     ERR_K4},
    {T, 1, [](Supervision* me) { return is(me, IN_PAWL1_EXTENDED, 1); }, ERR_K8},
    {T, 1, [](Supervision* me) { return storeParam.acd == 22 && is(me, IN_PAWL2_EXTENDED, 1); }, ERR_K5},
};

// The car-door contact of a relevel: the inspection handle while relevelling with open doors.
bool relevelDoorOpen(Supervision* me) {
    return me->openDoorRelevel == 1 ? is(me, IN_INSPECTION_HANDLE, 0) : is(me, IN_CAR_DOOR_SEC_CLOSED, 0);
}
// Must select by the same flag as relevelDoorOpen, or the error would name the contact that was
// not read.
ErrorNumber relevelDoorError(Supervision* me) { return me->openDoorRelevel == 1 ? ERR_G4 : ERR_G6; }
// The door-overbridge relay did not come on for a relevel with open doors.
bool overbridgeMissing(Supervision* me) {
    return me->openDoorRelevel == 1 && is(me, IN_OVERBRIDGE_RELAY, 0) && me->preMode != PRE_MODE_RESTORE;
}

// The car node row comes first, so the rows behind it can read the car's inputs without asking
// again. K2 must stay before F9: with both buffer inputs at 1, F9 would hold too and hide it.
constexpr CheckRow DOWN_RELEVEL_HEAD[] = {
    {ST, 2, [](Supervision* me) { return !carNode(me); }, ERR_J7},
    {T, 2, [](Supervision* me) { return is(me, IN_K1_ACTIVE, 1); }, ERR_C2},
    {T, 2, [](Supervision* me) { return is(me, IN_BUFFER1, 1) && is(me, IN_BUFFER2, 1); }, ERR_K2},
    {T, 2, [](Supervision* me) { return is(me, IN_BUFFER2, 1); }, ERR_F9},
    {ST, 0, [](Supervision* me) { return me->batteryTravelMode == 0 && relevelDoorOpen(me); }, 0, relevelDoorError},
    {T, 2, [](Supervision* me) { return is(me, IN_MIN_LOAD, 1); }, ERR_A4},
    {T, 0, overbridgeMissing, ERR_T10},
};

// Mode 10 reads the maximum load input directly instead of asking the overload hook.
constexpr CheckRow MODE_10_HEAD[] = {
    {ST, 2, [](Supervision* me) { return is(me, IN_MAX_LOAD, 1); }, ERR_B3},
    {ST, 2, [](Supervision* me) { return fn(me, INFN_OVERLOAD_EXT, 1); }, ERR_R1},
};

constexpr CheckRow UP_RELEVEL_BLOCK[] = {
    {ST, 4,
     [](Supervision*) {
         const bool lowTopOrPit = actualError == ERR_V2 || actualError == ERR_V3 || actualError == ERR_V9 ||
                                  (actualError >= ERR_V11 && actualError <= ERR_V28);
         // A block by E7 does not refuse an up relevel, just as it does not refuse travel mode 11
         // in group B.
         return upTravelBlockError != ERR_NONE && upTravelBlockError != ERR_E7 && !lowTopOrPit;
     },
     0, [](Supervision*) { return upTravelBlockError; }},
};
constexpr CheckRow UP_RELEVEL_MIN_LOAD[] = {
    {T, 2, [](Supervision* me) { return is(me, IN_MIN_LOAD, 1) && storeParam.acd == 0; }, ERR_A4},
};
constexpr CheckRow UP_RELEVEL_DOORS[] = {
    {ST, 2,
     [](Supervision* me) {
         // Hot oil refuses the up relevel only with the doors closed and the car door contact at
         // 1. With open doors the car may still relevel, whereas B_OIL refuses whatever the doors
         // do.
         return is(me, IN_TEMP_OIL, 1) && ElevatorControl_isDoorClosed(me->itsElevatorControl) &&
                is(me, IN_CAR_DOOR_SEC_CLOSED, 1);
     },
     ERR_A3},
    {ST, 0, relevelDoorOpen, 0, relevelDoorError},
    {T, 0, overbridgeMissing, ERR_T10},
};

ErrorNumber checkMode10(Supervision* me, CheckPhase phase) {
    if (ErrorNumber e = firstFailed(me, phase, MODE_10_HEAD)) return e;
    if (ErrorNumber e = checkUpContacts(me, phase)) return e;
    // Without the car node mode 10 passes at this point: its door and photocell inputs are not
    // evaluated, and J7 is not raised.
    if (!carNode(me)) return 0;
    if (ErrorNumber e = firstFailed(me, phase, GROUP_B_DOOR)) return e;
    return firstFailed(me, phase, PHOTOCELL_ROWS<false>);
}

// Follows the order of checkUpContacts, with the minimum load before the thyristor and the oil row
// tied to the doors. The car node is required first, since the door rows at the end depend on it.
ErrorNumber checkUpRelevel(Supervision* me, CheckPhase phase) {
    if (ErrorNumber e = firstFailed(me, phase, CAR_NODE_ROW)) return e;
    if (ErrorNumber e = firstFailed(me, phase, UP_RELEVEL_BLOCK)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_K205)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_K1)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_PHASE_RAMP)) return e;
    if (ErrorNumber e = firstFailed(me, phase, UP_RELEVEL_MIN_LOAD)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_THYRISTOR)) return e;
    if (ErrorNumber e = firstFailed(me, phase, B_TEMPERATURES)) return e;
    return firstFailed(me, phase, UP_RELEVEL_DOORS);
}

// Modes 7 and 10 lie in neither group, so they get only the common rows and whatever checkTail
// holds for them.
bool isGroupA(int32_t m) { return (m >= 0 && m <= 6) || m == 8 || m == 9; }
bool isGroupB(int32_t m) { return m >= 11 && m <= 17; }

// Runs after the group checks, so a group error hides a tail error. A mode without a case of its
// own has no further conditions and passes.
ErrorNumber checkTail(Supervision* me, CheckPhase phase) {
    switch (mode(me)) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 8:
    case 9:
        return firstFailed(me, phase, SERVICE_TAIL);
    case 12:
    case 14:
    case 16:
    case 17:
        if (ErrorNumber e = firstFailed(me, phase, UP_TAIL)) return e;
        return upPawlDevice(me) ? firstFailed(me, phase, UP_PAWL_ROWS) : 0;
    case TRAVEL_DOWN_RELEVEL:
        return firstFailed(me, phase, DOWN_RELEVEL_HEAD);
    case 10:
        return checkMode10(me, phase);
    case TRAVEL_UP_RELEVEL:
        return checkUpRelevel(me, phase);
    default:
        return 0;
    }
}

}  // namespace

// Shared with the other supervision regions, which read their inputs through it too.
int32_t supvInput(const Supervision* me, int32_t point) { return IoInterface_readInput(me->itsIoInterface, point); }

// Both are needed: a drive in normal mode that is not ready counts as not normal, and the rows
// that ask for it are then skipped.
bool Supervision_isDriveNormal(const Supervision* me) {
    return ControlFunction_getDriveMode(me->itsControlFunction) == DriveMode::NORMAL &&
           ControlFunction_isDriveReady(me->itsControlFunction);
}

// The common rows outrank the rows of the travel mode. The answer is the first error found, or 0,
// and its weight is added to phaseCount; a caller that wants the weight of one check alone has to
// clear the count beforehand.
ErrorNumber Supervision_checkTravelConditions(Supervision* me, CheckPhase phase) {
    if (ErrorNumber e = firstFailed(me, phase, COMMON_ROWS)) return e;
    const int32_t m = mode(me);
    if (isGroupA(m)) {
        if (ErrorNumber e = checkGroupA(me, phase)) return e;
    } else if (isGroupB(m)) {
        if (ErrorNumber e = checkGroupB(me, phase)) return e;
    }
    // Reached by all modes that have passed so far; for mode 10 and the up relevel it holds their
    // whole sequence of checks.
    return checkTail(me, phase);
}
