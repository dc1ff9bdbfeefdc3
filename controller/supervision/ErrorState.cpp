/*
 * Starts each current-error global at ERR_NONE (208), because zero is not their no-error value.
 */
#include "controller/supervision/ErrorState.h"

ErrorNumber actualError = ERR_NONE;
ErrorNumber upTravelBlockError = ERR_NONE;
ErrorNumber finalLimitBlockError = ERR_NONE;
ErrorNumber selfTestError = ERR_NONE;
ErrorNumber storedError = ERR_NONE;
