// The error a group failure stands for, by the link state of GroupControl_getLinkState. The group link registers
// it as the failure begins; the floor-node communication shows it while the failure lasts. The two differ only
// for link state 0 (no peer's link word above 0), which each caller names.
#pragma once

#include <cstdint>

#include "controller/supervision/ErrorCatalogue.h"

// Link state 1 (only first halves came) Z11, 2 (only second halves) Z12, 3 (both halves) Z10; any other state
// `unlinked`.
constexpr ErrorNumber GroupLink_failureError(int32_t linkState, ErrorNumber unlinked) {
    switch (linkState) {
    case 1:
        return ERR_Z11;
    case 2:
        return ERR_Z12;
    case 3:
        return ERR_Z10;
    default:
        return unlinked;
    }
}
