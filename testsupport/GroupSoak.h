// A group run with seeded random presses and the service checks on every tick, for soak tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/GroupHarness.h"

// Cars taken out of group service during a run: every `every` ticks the in-car emergency stop (input 11)
// opens at one copy, the copies taking turns, and closes again `length` ticks later. every 0: none.
struct CGroupServiceBreaks {
    uint64_t every = 0;
    uint64_t length = 600;
};

struct CGroupSoakOptions {
    CGroupOptions group;
    uint32_t pressSeed = 1;
    uint64_t pressPeriod = 60;   // ticks between presses
    uint64_t ticks = 36000;      // simulated time of the run
    uint64_t settleTicks = 100;  // before the first press: the copies start and link up
    uint64_t servedWindow = 50;  // ticks around a lamp going out in which its door must open
    uint64_t boundTicks = 3000;  // the longest a lamp may stay lit
    CGroupServiceBreaks breaks;
};

struct CGroupSoakResult {
    std::vector<std::string> faults;
    uint64_t longestWait = 0;  // ticks
    uint64_t presses = 0;
    uint64_t served = 0;
    uint64_t breaks = 0;         // times a car was taken out (CGroupServiceBreaks)
    uint64_t serviceLeaves = 0;  // times a car in group service left it (entered ElevatorDisable)
    std::string report;          // on a fault: the copies' state and the last presses
};

CGroupSoakResult GroupSoak_run(const CGroupSoakOptions& options);
