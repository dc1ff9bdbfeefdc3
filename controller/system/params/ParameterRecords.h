// The controller's installation parameters (storeParam, storeParam3) and the globals reset with them.
// They belong to the main task's thread; every controller part reads the fields directly.
#pragma once

#include <cstdint>

// One floor node of the node table.
struct FloorNodeEntry {
    int8_t flrNo;    // floor served by the node, 0 = node not used
    int8_t flrSi;    // door side of the node: 1 main side, 0 secondary side
    int8_t flrOrdr;  // position in the safety chain, 1 = first; below 1 = not in the chain
};
static_assert(sizeof(FloorNodeEntry) == 3);

#define PARAM(type, key, value) type key;
#define PARAM_ARRAY(type, key, count, value) type key[count];
#define PARAM_TEXT(key, size, value) char key[size];
#define PARAM_ROWS_NESTED

// The keyed installation parameters.
struct StoreParam {
#include "controller/system/params/StoreParam.def"
};

// The layout version and the programmable-terminal tables.
struct StoreParam3 {
#include "controller/system/params/StoreParam3.def"
};

#undef PARAM_ROWS_NESTED
#include "controller/system/params/ParamRowsEnd.h"

// Both records in one object: every field is reached as storeParam.<key>, the spelling of the setup file
// and the menu, and the fields of the second record also as storeParam3.<field>.
struct ParameterRecords : StoreParam, StoreParam3 {};

extern ParameterRecords storeParam;
extern StoreParam3& storeParam3;

constexpr int FLOOR_NODE_ENTRIES = 17;  // table entries 0..16; nodes 1..16
constexpr int FLOOR_SLOTS = 11;         // floors 0..10 of floorDoorSides

// Door sides per floor, 0..10: 0 secondary side only, 1 main side only, 2 both, 3 no door. Filled by
// IoInterface's floor-node recompute.
extern uint8_t floorDoorSides[FLOOR_SLOTS];
extern uint8_t topFloor;  // highest floor of the floor-node table

// Clock reference values, seconds of the controller clock.
extern uint32_t clockStamp;
extern uint32_t tripResetTime;
extern uint32_t serviceHoursResetTime;

// Writes the start-up defaults into both records and the globals above; IoInterface_init calls it once,
// before any part starts its behaviour. Every byte of the records is defined afterwards.
void ParameterRecords_setDefaults();

// Resets the error globals that Supervision keeps: finalLimitBlockError to 208 (no error), every entry
// of errorLog, infoLog and warningLog to zero with phase 6 (idle), and every error counter to zero
// counts with the reset time 968866356 (record 0 untouched). Called by ParameterRecords_setDefaults.
void ParameterRecords_resetErrorRecords();
