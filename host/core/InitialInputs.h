// The inputs a copy sets when it starts, in this order, each entering the controller as an input change.
#pragma once

#include <cstdint>

#include "host/core/IoPoints.h"

struct CInitialInput {
    uint32_t point;
    int32_t value;
};

// NOTE: the order matters: every chain input re-evaluates the safety chain, and input 1 is set twice.
constexpr CInitialInput kInitialInputs[] = {
    /*  1 */ {HostIo::IN_POWER_SUPPLY, 1},
    /*  2 */ {2, 1},
    /*  3 */ {3, 1},
    /*  4 */ {4, 1},
    /*  5 */ {5, 1},
    /*  6 */ {6, 1},
    /*  7 */ {7, 1},
    /*  8 */ {8, 1},
    /*  9 */ {9, 1},
    /* 10 */ {10, 1},
    /* 11 */ {11, 1},
    /* 12 */ {12, 1},
    /* 13 */ {13, 1},
    /* 14 */ {14, 1},
    /* 15 */ {15, 1},
    /* 16 */ {16, 1},
    /* 17 */ {HostIo::IN_CAR_DOOR_SEC_CLOSED, 1},
    /* 18 */ {HostIo::IN_SWING_DOOR, 1},
    /* 19 */ {HostIo::IN_TRAVEL_RELAY_FEEDBACK, 0},
    /* 20 */ {HostIo::IN_CAR_DOOR_MAIN_LOCKED, 1},
    /* 21 */ {HostIo::IN_CAR_DOOR_SEC_LOCKED, 1},
    /* 22 */ {HostIo::IN_SAFETY_CIRCUIT_OK, 0},
    /* 23 */ {274, 1},
    /* 24 */ {HostIo::IN_NORMAL_INSPECTION, 1},
    /* 25 */ {HostIo::IN_POWER_SUPPLY, 1},
    /* 26 */ {HostIo::IN_RECALL_SWITCH, 1},
    /* 27 */ {HostIo::IN_CAR_NODE_ACTIVE, 1},
};
