// The current-error globals: the errors that block travel now. ERR_NONE (208) means none in each.
// Plain globals of the main task's thread (one elevator per process); every controller part reads them.
#pragma once

#include "controller/supervision/ErrorCatalogue.h"

extern ErrorNumber actualError;           // refuses every start; ERR_SP (211) while parameters are edited
extern ErrorNumber upTravelBlockError;    // refuses up travels only
extern ErrorNumber finalLimitBlockError;  // 66 or 83 after a final-limit trip; refuses starts from floor 1
extern ErrorNumber selfTestError;         // 152 or 160 after a failed relay or low-top self-test
extern ErrorNumber storedError;           // the blocking error kept with the stored parameters
