// IoInterface's input side: the entry of every input change, its dispatch into events for the parts, the
// programmable input slots, the input types (polarity and impulse latch) and the input-function tests.
// They run on the caller's thread and lock nothing: the host calls the entry holding the main task's
// lock, the controller parts call them on the main task's thread.
#pragma once

#include <cstdint>
#include <span>

struct IoInterface;

// Kinds of IoInterface_mapTerminal.
constexpr int32_t IO_MAP_READ_INPUT = 1;    // where is standard input `point` to be read
constexpr int32_t IO_MAP_INPUT_CHANGE = 2;  // what does a change on terminal `point` mean
constexpr int32_t IO_MAP_WRITE_OUTPUT = 3;  // where else is standard output `point` to be written
// Answers of IoInterface_mapTerminal besides 0 (the point itself) and a terminal or standard point.
constexpr int32_t IO_MAP_INPUT_TAKEN = 276;   // a function terminal, or the point's own terminal taken over
constexpr int32_t IO_MAP_OUTPUT_TAKEN = 304;  // the output's own terminal is a programmable terminal

constexpr int32_t IO_LEVEL_ANY = 4;      // IoInterface_isInputFunction: assigned at all
constexpr int32_t IO_INPUT_BLOCKED = 5;  // IoInterface_readInput: taken over or blocked by a slot

// An input change of elevator `sourceElevator` (this one, or the copy that forwarded it). Ignored until
// IoInterface's behaviour has started, so a change stored while the system is built goes nowhere.
uint32_t IoInterface_guiInput(IoInterface* me, uint8_t sourceElevator, int32_t point, int32_t value);
// A change of this elevator's input `point`: its level, then the events of the dispatch table.
uint32_t IoInterface_inputChanged(IoInterface* me, int32_t point, int32_t rawValue);

int32_t IoInterface_mapTerminal(IoInterface* me, int32_t point, int32_t value, int32_t kind);
// The value of standard input `point`: raw from the host, IO_INPUT_BLOCKED when taken over, else the level
// of the terminal that carries it.
int32_t IoInterface_readInput(IoInterface* me, int32_t point);
// 0 inactive or 1 active by the terminal's input type; a terminal without a type passes `raw`.
int32_t IoInterface_inputLevel(const IoInterface* me, int32_t point, int32_t raw);
// A press (value 1) on an impulse terminal flips its latch and answers the new level; else `value`.
int32_t IoInterface_latchImpulseInput(IoInterface* me, int32_t point, int32_t value);
// True when a change of every input first..last to the value it holds already has no effect: no dispatch row,
// safety report, trace or board word reads them, and no programmable slot's function, standard point or
// impulse latch is on their terminals.
bool IoInterface_areRewritesInert(int32_t first, int32_t last);

// Whether input function `function` is at `level` (IO_LEVEL_ANY: assigned anywhere).
bool IoInterface_isInputFunction(IoInterface* me, int32_t function, int32_t level);

// The input functions that can be at a level, those a terminal carries: for any other one
// IoInterface_isInputFunction answers false at every level. A code the set cannot tell counts as assigned,
// so that its question is asked.
struct AssignedInputFunctions {
    static constexpr int32_t KEPT_CODES = 128;
    uint64_t words[KEPT_CODES / 64] = {};

    bool mayBeAssigned(int32_t function) const {
        if (function < 0 || function >= KEPT_CODES) return true;
        return (words[function / 64] >> (function % 64) & 1u) != 0;
    }
};
// Imposes the simulated installation as a question does and answers the assigned functions. The answer holds
// while no parameter record is written: within an InputFunctionScan, it spares the questions of the functions
// assigned nowhere.
AssignedInputFunctions IoInterface_assignedInputFunctions(IoInterface* me);
// The same for the floor extra inputs of the nodes at (floor, side); side 2 is either side.
bool IoInterface_isFloorInputFunction(IoInterface* me, int32_t function, int32_t level, int32_t floor, int32_t side);
// The floor extra inputs whose stored code is `code`: bit j - 1 for extra input j (1..32).
uint32_t IoInterface_floorInputsOf(int32_t code);
// The floor extra inputs whose stored code is any of `codes`, in one look at the assignment.
uint32_t IoInterface_floorInputsOfAny(std::span<const int32_t> codes);
