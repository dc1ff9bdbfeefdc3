// IoInterface's output side: standard outputs with the installation's polarity, blocks and redirection to
// programmable terminals, output functions, the landing-panel lamps and the outputs posted to the group.
// The door relays also command the door simulator. All run on the caller's thread.
#pragma once

#include <cstdint>

struct IoInterface;

void IoInterface_writeOutput(IoInterface* me, int32_t point, int32_t value);
// One terminal that carries an output function, with its output common applied.
void IoInterface_writeTerminal(IoInterface* me, int32_t point, int32_t value);
void IoInterface_setOutputFunction(IoInterface* me, int32_t function, int32_t value);
// The same, restricted to the floor nodes at (floor, side).
void IoInterface_setFloorOutputFunction(IoInterface* me, int32_t function, int32_t value, int32_t floor, int32_t side);
// Kinds of IoInterface_setFloorLamp.
enum IoFloorLamp : int32_t {
    IO_LAMP_ACK_UP = 0,
    IO_LAMP_ACK_DOWN = 1,
    IO_LAMP_GROUP_ACK_UP = 2,  // posted to the other elevators only
    IO_LAMP_GROUP_ACK_DOWN = 3,
    IO_LAMP_ARROW_UP = 6,
    IO_LAMP_ARROW_DOWN = 7,
    IO_LAMP_ARRIVAL = 8,
};
void IoInterface_setFloorLamp(IoInterface* me, int8_t floor, int32_t side, int32_t kind, int32_t value);
// Whether a lamp of that kind at (floor, side) is lit on this elevator's panel, by this elevator or by another
// of the group (the lamps of kinds 0 and 2, and of 1 and 3, are the same outputs).
bool IoInterface_isFloorLampLit(const IoInterface* me, int8_t floor, int32_t side, int32_t kind);
void IoInterface_setFireIndicators(IoInterface* me, int32_t value);
void IoInterface_setOutOfServiceIndicators(IoInterface* me, int32_t value);
// Posts an output to the other elevators, chosen by storeParam.locCB.
void IoInterface_postOutputToGroup(IoInterface* me, int32_t point, int32_t value);
void IoInterface_writeSoundAckOutputs(IoInterface* me, int32_t value);
void IoInterface_writeFloorSoundAck(IoInterface* me, int32_t value, int32_t floor, int32_t side);
bool IoInterface_isOutputFunctionAssigned(IoInterface* me, int32_t function);
