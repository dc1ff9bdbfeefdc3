// What IoInterface's input and output files share: the programmable slots' terminals, code comparison and
// the meaning of a change on a terminal.
#pragma once

#include <cstdint>

#include "controller/system/IoInterfaceScan.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

struct IoInterface;

namespace controller::io {

constexpr int INPUT_SLOT_COUNT = 15;  // programmable input slots 0..14
constexpr int OUTPUT_SLOT_COUNT = 15;

// The terminal of a slot, 0 when the slot is free or names a point outside the image.
inline int32_t inputSlotTerminal(int slot) { return IoPoints_terminal(storeParam3.StdInp[slot]); }
inline int32_t outputSlotTerminal(int slot) { return IoPoints_terminal(storeParam3.stdOutp[slot]); }

// True when a stored code of any width is `code`.
template <class T>
bool carries(T stored, int64_t code) {
    return static_cast<int64_t>(stored) == code;
}

enum class ChangeMeaning {
    OwnPoint,       // no slot claims the terminal: the point means itself
    StandardPoint,  // the terminal carries standard input `point`
    Function,       // the terminal carries the input function of `slot`
    TakenOver,      // the point's own terminal moved to a slot, or the slot names no point: nothing
};

struct TerminalChange {
    ChangeMeaning meaning;
    int32_t point;
    int32_t slot;
};

// What a change on terminal `point` means by the programmable slots; keeps the slot of a function
// terminal (0 for a taken-over terminal) in redirectSlot.
TerminalChange mapTerminalChange(IoInterface* me, int32_t point);

// The level a change of `raw` on `point` has: an impulse input's latch flips first
// (IoInterface_latchImpulseInput), then the input's type gives the level (IoInterface_inputLevel).
int32_t changeLevel(int32_t point, int32_t raw);
// True when no programmable slot claims a terminal first..last (points of the image) and none of their
// types has an impulse latch: a change of one means the point itself at a level that depends on the value alone.
bool arePlainTerminals(int32_t first, int32_t last);

// Full load (input 242 or input function "Fulload Ext") at `level`: car control re-reads its stop floor, both
// door open times become AutTmOpn x 5 s (x 1 s when the load is gone, held within range) and "Fulload Ind"
// follows.
void applyFullLoad(IoInterface* me, int32_t level);

}  // namespace controller::io
