// The programmable input slots, the input types of the terminals (polarity and impulse latch) and the
// tests whether an input function is active.
//
// Every terminal number and function code here comes from the parameter records, which a setup file may
// fill with any value: a slot whose terminal lies outside the image counts as free, and a stored standard
// point outside the image means nothing.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInputInternal.h"
#include "controller/system/IoInterfaceOutputIndex.h"
#include "controller/system/IoInterfaceReadThrough.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

using controller::io::carries;
using controller::io::ChangeMeaning;
using controller::io::INPUT_SLOT_COUNT;
using controller::io::inputSlotTerminal;
using controller::io::TerminalChange;

namespace {

// Input types.
constexpr uint32_t TYPE_NORMALLY_CLOSED = 0;
constexpr uint32_t TYPE_NORMALLY_OPEN = 1;
constexpr uint32_t TYPE_IMPULSE_OFF = 2;
constexpr uint32_t TYPE_IMPULSE_ON = 3;

constexpr int32_t SYNC_TRAVEL_READ_HOOK = 23;  // ElevatorControl_checkSyncTravel: may the point be read
// The only point the synchronisation travel takes over (the read hook answers 0 for every other one).
constexpr int32_t SYNC_TRAVEL_READ_POINT = IN_MIN_LOAD;
constexpr uint32_t USER_LEVEL_SUPERUSER = 3;  // the photocell functions count for nobody else
constexpr int8_t FIRST_ELEVATOR = 1;
constexpr int8_t LAST_GROUP_ELEVATOR = 3;

// The kind-1 and kind-2 lookups consult the slots only while slot 0 has a terminal.
bool inputSlotsInUse() { return inputSlotTerminal(0) != 0; }

// The stored input type of a terminal, wide for a slot, narrow for a fixed extra terminal.
struct TypeCell {
    uint32_t* wide = nullptr;
    uint8_t* narrow = nullptr;

    bool exists() const { return wide || narrow; }
    uint32_t get() const { return wide ? *wide : *narrow; }
    void set(uint32_t type) const {
        if (wide)
            *wide = type;
        else
            *narrow = static_cast<uint8_t>(type);
    }
};

constexpr uint8_t StoreParam::*CONTROL_EXTRA_TYPES[IO_CTRL_EXTRA_INPUTS] = {
    &StoreParam::SgnCtrl1, &StoreParam::SgnCtrl2, &StoreParam::SgnCtrl3, &StoreParam::SgnCtrl4, &StoreParam::SgnCtrl5};

// The number 1..5 of the control extra input on `point`, 0 when it is none.
constexpr int controlExtraInput(int32_t point) {
    for (int n = 1; n <= IO_CTRL_EXTRA_INPUTS; ++n) {
        if (IO_CTRL_EXTRA_INPUT_TERMINALS[n - 1] == point) return n;
    }
    return 0;
}

// The type of a fixed extra terminal: a cabin extra input, then a control extra input, then a floor extra
// input; null for a point that is none.
constexpr uint8_t* fixedTypeOf(int32_t point) {
    const int32_t cabinInput = point - IN_CAB_EXTRA_BASE;
    if (cabinInput >= 1 && cabinInput <= IO_CAB_EXTRA_INPUTS) return &storeParam.SgnCb[cabinInput - 1];
    if (const int n = controlExtraInput(point)) return &(storeParam.*CONTROL_EXTRA_TYPES[n - 1]);
    const int32_t floorInput = point - IN_FLOOR_EXTRA_BASE;
    if (floorInput >= 1 && floorInput <= IO_FLOOR_EXTRA_COUNT) {
        // One setting for all nodes: odd extra inputs are every node's input 1, even ones its input 2.
        return floorInput % 2 == 1 ? &storeParam.Sgn1Fl : &storeParam.Sgn2Fl;
    }
    return nullptr;
}

struct FixedTypes {
    uint8_t* of[IO_LAST_POINT + 1] = {};
};

constexpr FixedTypes fixedTypes() {
    FixedTypes types;
    for (int32_t point = IO_FIRST_POINT; point <= IO_LAST_POINT; ++point) types.of[point] = fixedTypeOf(point);
    return types;
}

constexpr FixedTypes FIXED_TYPES = fixedTypes();

// The slots' terminals (StdInp).
constexpr controller::io::FieldRun TERMINALS_RUN = controller::io::adjacentFields({FIELD_OF(StoreParam3, StdInp)});

// The first programmable input slot whose terminal each point is, read through to the slots' terminals.
struct SlotsOfPoints {
    static constexpr int8_t NO_SLOT = -1;
    controller::io::ReadThrough<TERMINALS_RUN.bytes> builtFrom;
    int8_t first[IO_LAST_POINT + 1] = {};
};

SlotsOfPoints slotsOfPoints;

int firstSlotOf(int32_t point) {
    SlotsOfPoints& index = slotsOfPoints;
    index.builtFrom.refresh({controller::io::recordBytes(storeParam3, TERMINALS_RUN)}, [&] {
        std::fill(std::begin(index.first), std::end(index.first), SlotsOfPoints::NO_SLOT);
        // From the last slot back, so that the first slot of a terminal stays.
        for (int slot = INPUT_SLOT_COUNT - 1; slot >= 0; --slot) {
            const uint32_t terminal = storeParam3.StdInp[slot];
            if (IoPoints_isPoint(terminal)) index.first[terminal] = static_cast<int8_t>(slot);
        }
    });
    return index.first[point];
}

// The type of `point`: the first slot whose terminal it is, then the fixed extra terminal it is.
TypeCell typeCellOf(int32_t point) {
    if (!IoPoints_isPoint(point)) return {};
    if (const int slot = firstSlotOf(point); slot != SlotsOfPoints::NO_SLOT) {
        return {&storeParam3.ExInpSt[slot], nullptr};
    }
    return {nullptr, FIXED_TYPES.of[point]};
}

bool isImpulse(uint32_t type) { return type == TYPE_IMPULSE_OFF || type == TYPE_IMPULSE_ON; }

// A value of 1 on an impulse input flips its latch (the stored type) and reads as the new latch.
int32_t latchImpulse(const TypeCell& cell, int32_t value) {
    if (!cell.exists() || !isImpulse(cell.get()) || value != 1) return value;
    const uint32_t flipped = cell.get() == TYPE_IMPULSE_OFF ? TYPE_IMPULSE_ON : TYPE_IMPULSE_OFF;
    cell.set(flipped);
    return static_cast<int32_t>(flipped - TYPE_IMPULSE_OFF);
}

int32_t levelByType(uint32_t type, int32_t raw) {
    if (type == TYPE_NORMALLY_CLOSED || type == TYPE_NORMALLY_OPEN) return carries(type, raw) ? 1 : 0;
    if (isImpulse(type)) return static_cast<int32_t>(type - TYPE_IMPULSE_OFF);
    return raw;  // no valid type: the raw value passes
}

// Where standard input `point` is read: 0 itself, IO_MAP_INPUT_TAKEN nowhere, else the carrying terminal.
int32_t readMapping(IoInterface* me, int32_t point) {
    if (inputSlotsInUse()) {
        for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
            const int32_t terminal = inputSlotTerminal(slot);
            if (terminal == 0) continue;
            if (terminal == point) return IO_MAP_INPUT_TAKEN;
            if (carries(storeParam3.ExInp[slot], INFN_STANDARD_INPUT + static_cast<int64_t>(point))) return terminal;
        }
    }
    if (point == SYNC_TRAVEL_READ_POINT && me->itsElevatorControl &&
        ElevatorControl_checkSyncTravel(me->itsElevatorControl, SYNC_TRAVEL_READ_HOOK, point) > 0) {
        return IO_MAP_INPUT_TAKEN;
    }
    return 0;
}

// The level of standard input `point` as the dispatcher would see it; -1 while it is taken over.
int32_t standardInputLevel(IoInterface* me, int32_t point) {
    const int32_t mapped = readMapping(me, point);
    if (mapped == IO_MAP_INPUT_TAKEN) return -1;
    const int32_t terminal = mapped != 0 ? mapped : point;
    return IoInterface_inputLevel(me, terminal, GuiGetInput(static_cast<uint32_t>(terminal)));
}

// True when `terminal` with the value `raw` is at `level`, or `level` asks for any level.
bool atLevel(const IoInterface* me, int32_t terminal, int32_t raw, int32_t level) {
    return level == IO_LEVEL_ANY || IoInterface_inputLevel(me, terminal, raw) == level;
}

int32_t hostInput(int32_t point) { return GuiGetInput(static_cast<uint32_t>(point)); }

// A floor extra input j of an online node with a floor, with the input values of elevator `elevator`
// (0: this one).
bool floorExtraAtLevel(const IoInterface* me, int32_t j, int32_t level, int8_t elevator) {
    const int32_t node = IoPoints_nodeOfFloorExtra(j);
    if (storeParam.floorNodeTable[node].flrNo <= 0) return false;
    const auto read = [elevator](int32_t point) {
        return elevator == 0 ? hostInput(point) : GuiGetPeerInput(elevator, static_cast<uint32_t>(point));
    };
    return read(IN_NODE_ACTIVE + node) == 1 &&
           atLevel(me, IN_FLOOR_EXTRA_BASE + j, read(IN_FLOOR_EXTRA_BASE + j), level);
}

// The terminals that carry one stored code, as bit masks in the order of the scans: programmable slot s is
// bit s, control extra input n bit n - 1, cabin extra input n bit n - 1, floor extra input j bit j - 1.
struct CodePoints {
    uint16_t slots = 0;
    uint8_t control = 0;
    uint8_t cabin = 0;
    uint32_t floor = 0;

    // The masks fill the eight bytes without padding: none is one compare.
    bool none() const { return std::bit_cast<uint64_t>(*this) == 0; }
};
static_assert(sizeof(CodePoints) == sizeof(uint64_t) && std::has_unique_object_representations_v<CodePoints>);

CodePoints collectPoints(int64_t code) {
    CodePoints points;
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
        if (inputSlotTerminal(slot) != 0 && carries(storeParam3.ExInp[slot], code)) {
            points.slots = static_cast<uint16_t>(points.slots | 1u << slot);
        }
    }
    for (int n = 1; n <= IO_CTRL_EXTRA_INPUTS; ++n) {
        if (carries(storeParam.EXINCtrl[n], code))
            points.control = static_cast<uint8_t>(points.control | 1u << (n - 1));
    }
    for (int n = 1; n <= IO_CAB_EXTRA_INPUTS; ++n) {
        if (carries(storeParam.EXINCab[n], code)) points.cabin = static_cast<uint8_t>(points.cabin | 1u << (n - 1));
    }
    for (int32_t j = 1; j <= IO_FLOOR_EXTRA_COUNT; ++j) {
        if (carries(storeParam.EXINFlr[j], code)) points.floor |= 1u << (j - 1);
    }
    return points;
}

// The assignment of functions to terminals lies in two runs of the parameter records: the slots' terminals and
// codes (StdInp, ExInp), and the codes of the cabin, control and floor extra inputs (EXINCab, EXINCtrl,
// EXINFlr). Each run is copied and compared in one piece.
constexpr controller::io::FieldRun SLOT_RUN =
    controller::io::adjacentFields({FIELD_OF(StoreParam3, StdInp), FIELD_OF(StoreParam3, ExInp)});
constexpr controller::io::FieldRun EXTRA_RUN = controller::io::adjacentFields(
    {FIELD_OF(StoreParam, EXINCab), FIELD_OF(StoreParam, EXINCtrl), FIELD_OF(StoreParam, EXINFlr)});

const unsigned char* slotRun() { return controller::io::recordBytes(storeParam3, SLOT_RUN); }
const unsigned char* extraRun() { return controller::io::recordBytes(storeParam, EXTRA_RUN); }

// Every function code and the floor table's code of "Open Door" (the code of standard input 0).
constexpr int64_t INDEXED_CODES = INFN_STANDARD_INPUT + 1;

// The index from stored code to terminals, read through to the assignment.
struct FunctionIndex {
    controller::io::ReadThrough<SLOT_RUN.bytes, EXTRA_RUN.bytes> builtFrom;
    CodePoints points[INDEXED_CODES];
    AssignedInputFunctions assigned;
};
static_assert(INDEXED_CODES <= AssignedInputFunctions::KEPT_CODES);

FunctionIndex functionIndex;

// The open InputFunctionScan: how deeply nested, and what it has done once already.
struct OpenScan {
    int depth = 0;
    bool simulationImposed = false;
};

OpenScan openScan;
uint64_t scansOpened = 0;

// The functions with a terminal; "Open Door" also by the floor table's code of standard input 0. "NONE" is
// never a function; a code outside the index is collected at its question, so it counts as assigned.
AssignedInputFunctions assignedFunctions(const CodePoints (&points)[INDEXED_CODES]) {
    AssignedInputFunctions assigned;
    const auto add = [&assigned](int64_t code) { assigned.words[code / 64] |= uint64_t{1} << (code % 64); };
    for (int64_t code = INFN_NONE + 1; code < INDEXED_CODES; ++code) {
        if (!points[code].none()) add(code);
    }
    if (points[INFN_STANDARD_INPUT].floor != 0) add(INFN_OPEN_DOOR);
    for (int64_t code = INDEXED_CODES; code < AssignedInputFunctions::KEPT_CODES; ++code) add(code);
    return assigned;
}

// Kept out of line, so that the answers inside a scan stay a compare and a load.
[[gnu::noinline]] void rebuildFunctionIndex() {
    for (int64_t c = 0; c < INDEXED_CODES; ++c) functionIndex.points[c] = collectPoints(c);
    functionIndex.assigned = assignedFunctions(functionIndex.points);
}

void refreshFunctionIndex() { functionIndex.builtFrom.refresh({slotRun(), extraRun()}, rebuildFunctionIndex); }

// The terminals carrying `code` by the index as it stands; a code outside the index (a setup file may store
// any value) is collected.
CodePoints pointsInIndexOf(int64_t code) {
    if (code < 0 || code >= INDEXED_CODES) return collectPoints(code);
    return functionIndex.points[code];
}

CodePoints pointsOf(int64_t code) {
    if (code < 0 || code >= INDEXED_CODES) return collectPoints(code);
    refreshFunctionIndex();
    return functionIndex.points[code];
}

void imposeSimulation(IoInterface* me) {
    if (openScan.simulationImposed) return;
    IoInterface_applySimulatedIo(me, 0, 0, 0);
    openScan.simulationImposed = openScan.depth > 0;
}

// Calls visit(i) for every set bit i of `mask`, lowest first, until it answers true; true then.
template <class Visit>
bool anyBit(uint32_t mask, Visit visit) {
    for (; mask != 0; mask &= mask - 1) {
        if (visit(__builtin_ctz(mask))) return true;
    }
    return false;
}

bool isPhotocellFunction(int32_t function) { return function == INFN_PHCELL_NORM || function == INFN_PHCELL_SUPV; }
bool isProgrammableInputFunction(int32_t function) {
    return function >= INFN_PRGRMMABLE_IN_1 && function <= INFN_PRGRMMABLE_IN10;
}

// Whether one of `points`, the terminals of `function`, is at `level`. Kept out of line: most questions are
// answered before it, and they then need none of its registers.
[[gnu::noinline]] bool anyPointAtLevel(IoInterface* me, int32_t function, int32_t level, CodePoints points) {
    const auto terminalAtLevel = [me, level](int32_t terminal) {
        return atLevel(me, terminal, hostInput(terminal), level);
    };
    if (anyBit(points.slots, [&](int slot) { return terminalAtLevel(inputSlotTerminal(slot)); }) ||
        anyBit(points.control, [&](int bit) { return terminalAtLevel(IO_CTRL_EXTRA_INPUT_TERMINALS[bit]); })) {
        return true;
    }
    if (carNodeActive == 1 &&
        anyBit(points.cabin, [&](int bit) { return terminalAtLevel(IN_CAB_EXTRA_BASE + bit + 1); })) {
        return true;
    }
    // The floor table keeps "Open Door" under the code of standard input 0.
    const int64_t floorCode = function == INFN_OPEN_DOOR ? INFN_STANDARD_INPUT : function;
    const uint32_t floorInputs = floorCode == function ? points.floor : pointsOf(floorCode).floor;
    return anyBit(floorInputs, [&](int bit) {
        const int32_t j = bit + 1;
        if (level == IO_LEVEL_ANY || floorExtraAtLevel(me, j, level, 0)) return true;
        if (storeParam.grpEXIN1 != 1) return false;
        for (int8_t elevator = FIRST_ELEVATOR; elevator <= LAST_GROUP_ELEVATOR; ++elevator) {
            if (elevator != storeParam.elevid && floorExtraAtLevel(me, j, level, elevator)) return true;
        }
        return false;
    });
}

}  // namespace

namespace {

TerminalChange classifyTerminalChange(int32_t point) {
    if (!inputSlotsInUse()) return {ChangeMeaning::OwnPoint, point, 0};
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
        const int32_t terminal = inputSlotTerminal(slot);
        if (terminal == 0) continue;
        const uint32_t code = storeParam3.ExInp[slot];
        if (terminal == point) {
            if (code < INFN_STANDARD_INPUT) return {ChangeMeaning::Function, point, slot};
            const int64_t standard = static_cast<int64_t>(code) - INFN_STANDARD_INPUT;
            if (!IoPoints_isPoint(standard)) return {ChangeMeaning::TakenOver, point, slot};
            return {ChangeMeaning::StandardPoint, static_cast<int32_t>(standard), slot};
        }
        if (carries(code, INFN_STANDARD_INPUT + static_cast<int64_t>(point))) {
            return {ChangeMeaning::TakenOver, point, slot};
        }
    }
    return {ChangeMeaning::OwnPoint, point, 0};
}

}  // namespace

namespace controller::io {

int32_t changeLevel(int32_t point, int32_t raw) {
    // The latch and the type live in one cell: found once for both.
    const TypeCell cell = typeCellOf(point);
    const int32_t value = latchImpulse(cell, raw);
    return cell.exists() ? levelByType(cell.get(), value) : value;
}

uint64_t detail::openScanNumber = 0;

InputFunctionScan::InputFunctionScan() {
    if (openScan.depth++ == 0) detail::openScanNumber = ++scansOpened;
}

InputFunctionScan::~InputFunctionScan() {
    if (--openScan.depth == 0) {
        openScan = {};
        detail::openScanNumber = 0;
    }
}

bool arePlainTerminals(int32_t first, int32_t last) {
    const auto within = [first, last](int64_t point) { return point >= first && point <= last; };
    const bool slotsInUse = inputSlotsInUse();
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot) {
        const int32_t terminal = inputSlotTerminal(slot);
        if (terminal == 0) continue;
        // The slot's own terminal takes the slot's type and meaning; a standard point it carries is taken over.
        if (within(terminal)) return false;
        if (slotsInUse && within(static_cast<int64_t>(storeParam3.ExInp[slot]) - INFN_STANDARD_INPUT)) return false;
    }
    for (int32_t point = first; point <= last; ++point) {
        const uint8_t* type = FIXED_TYPES.of[point];
        if (type != nullptr && isImpulse(*type)) return false;
    }
    return true;
}

TerminalChange mapTerminalChange(IoInterface* me, int32_t point) {
    const TerminalChange change = classifyTerminalChange(point);
    if (change.meaning == ChangeMeaning::Function) me->redirectSlot = change.slot;
    if (change.meaning == ChangeMeaning::TakenOver) me->redirectSlot = 0;
    return change;
}

}  // namespace controller::io

int32_t IoInterface_mapTerminal(IoInterface* me, int32_t point, int32_t value, int32_t kind) {
    (void)value;
    if (kind == IO_MAP_READ_INPUT) return readMapping(me, point);
    if (kind != IO_MAP_INPUT_CHANGE) return controller::io::outputMappingOf(point);
    const TerminalChange change = controller::io::mapTerminalChange(me, point);
    switch (change.meaning) {
    case ChangeMeaning::OwnPoint:
        return 0;
    case ChangeMeaning::StandardPoint:
        return change.point;
    case ChangeMeaning::Function:
    case ChangeMeaning::TakenOver:
        return IO_MAP_INPUT_TAKEN;
    }
    return 0;
}

int32_t IoInterface_readInput(IoInterface* me, int32_t point) {
    if (!IoPoints_isPoint(point)) return 0;
    const int32_t mapped = readMapping(me, point);
    if (mapped == 0) return hostInput(point);
    if (mapped == IO_MAP_INPUT_TAKEN) return IO_INPUT_BLOCKED;
    return IoInterface_inputLevel(me, mapped, hostInput(mapped));
}

int32_t IoInterface_inputLevel(const IoInterface* me, int32_t point, int32_t raw) {
    (void)me;
    const TypeCell cell = typeCellOf(point);
    return cell.exists() ? levelByType(cell.get(), raw) : raw;
}

int32_t IoInterface_latchImpulseInput(IoInterface* me, int32_t point, int32_t value) {
    (void)me;
    return latchImpulse(typeCellOf(point), value);
}

bool IoInterface_isInputFunction(IoInterface* me, int32_t function, int32_t level) {
    if (!isProgrammableInputFunction(function)) imposeSimulation(me);
    // Code 0 is "NONE", the code of every unassigned terminal: never a function.
    if (function == INFN_NONE) return false;
    if (isPhotocellFunction(function) && me->itsLcdMenu &&
        LcdMenu_getUserLevel(me->itsLcdMenu) == USER_LEVEL_SUPERUSER) {
        return false;
    }
    const CodePoints points = pointsOf(function);
    // Most functions are assigned nowhere.
    if (points.none() && function != INFN_OPEN_DOOR) return false;
    return anyPointAtLevel(me, function, level, points);
}

bool IoInterface_isFloorInputFunction(IoInterface* me, int32_t function, int32_t level, int32_t floor, int32_t side) {
    if (function == INFN_NONE) return false;
    return anyBit(IoInterface_floorInputsOf(function), [&](int bit) {
        const int32_t j = bit + 1;
        const int32_t node = IoPoints_nodeOfFloorExtra(j);
        const FloorNodeEntry& entry = storeParam.floorNodeTable[node];
        if (entry.flrNo != floor || (side != DOOR_SIDE_BOTH && entry.flrSi != side)) return false;
        if (level == IO_LEVEL_ANY) return true;
        return IoInterface_readInput(me, IN_NODE_ACTIVE + node) == 1 &&
               standardInputLevel(me, IN_FLOOR_EXTRA_BASE + j) == level;
    });
}

AssignedInputFunctions IoInterface_assignedInputFunctions(IoInterface* me) {
    imposeSimulation(me);
    refreshFunctionIndex();
    return functionIndex.assigned;
}

uint32_t IoInterface_floorInputsOf(int32_t code) { return pointsOf(code).floor; }

uint32_t IoInterface_floorInputsOfAny(std::span<const int32_t> codes) {
    // One look at the assignment for all codes.
    refreshFunctionIndex();
    uint32_t inputs = 0;
    for (const int32_t code : codes) inputs |= pointsInIndexOf(code).floor;
    return inputs;
}
