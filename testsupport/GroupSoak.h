// A group run with seeded random presses, service breaks and mixed faults, and the service checks on every
// tick, for soak tests and the soak runner. The same options give the same run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/GroupFaults.h"
#include "testsupport/GroupHarness.h"
#include "testsupport/GroupServiceWatch.h"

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
    CGroupWatchLimits limits;
    CGroupServiceBreaks breaks;
    CGroupFaultMix faults;
    bool stopAtFirstFault = true;      // false: the run goes on and counts the faults of each kind
    std::vector<uint64_t> describeAt;  // ticks after which the copies' state goes to the report too
};

struct CGroupSoakResult {
    std::vector<std::string> faults;  // the first ones' texts
    std::array<uint64_t, kGroupFaultKinds> counts{};
    std::array<std::string, kGroupFaultKinds> firstFaults;  // the first text of each kind
    uint64_t ticks = 0;                                     // run
    uint64_t longestWait = 0;                               // ticks
    uint64_t presses = 0;
    uint64_t served = 0;
    std::vector<uint32_t> waits;  // ticks from each press served to its service
    uint64_t breaks = 0;          // times a car was taken out (CGroupServiceBreaks)
    uint64_t serviceLeaves = 0;   // times a car in group service left it (entered ElevatorDisable)
    std::string faultsMade;       // the mixed faults made, by kind
    std::string report;           // at the first fault of each kind: the copies' state and the last presses
};

CGroupSoakResult GroupSoak_run(const CGroupSoakOptions& options);
// The options as the soak runner (group_soak_run) takes them: the command line that repeats the run.
std::string GroupSoak_command(const CGroupSoakOptions& options);
