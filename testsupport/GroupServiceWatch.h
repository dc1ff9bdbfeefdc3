// Checks on every tick of a group: a lit call lamp (a landing lamp of any copy, a car-call lamp of its own
// car) goes out only with a car standing at its floor whose door of that side opens, near the tick it goes
// out, and it stays lit no longer than a bound; no car moves with a door that is not closed. The landing lamps
// of the group of three (copies 1 to 3) count only the doors of its cars; elevator 4 serves its own. A car
// taken out of group service cancels its car calls: their lamps may go out then; a call served by a car
// that is taken out at that stop goes out with the car standing there, its door kept closed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "testsupport/GroupHarness.h"

class CGroupServiceWatch {
public:
    // window: ticks around a lamp going out in which the door must open; bound: the longest a lamp may stay lit.
    CGroupServiceWatch(uint64_t window, uint64_t bound) : m_window(window), m_bound(bound) {}

    // Called after every step of the harness.
    void AfterStep(const CGroupHarness& group);
    // The car of `copy` is being taken out of group service at this tick: its car calls may be cancelled.
    void TakenOut(int copy, uint64_t tick) { m_lastOut[copy] = tick; }
    // Lamps still lit beyond the bound count as faults too; call once at the end.
    void Finish(const CGroupHarness& group);

    const std::vector<std::string>& Faults() const { return m_faults; }
    uint64_t LongestWait() const { return m_longestWait; }  // ticks a lamp stayed lit
    uint64_t Served() const { return m_served; }
    uint64_t ServiceLeaves() const { return m_serviceLeaves; }  // a copy in service went out of it

private:
    // copy, floor, side, kind: 0 landing up, 1 landing down, 2 car call
    using CLampKey = std::tuple<int, int, int, int>;
    struct COut {
        CLampKey lamp;
        uint64_t tick;
    };

    void Lamp(const CLampKey& key, bool lit, uint64_t tick);
    bool DoorOpenedNear(const CLampKey& key, uint64_t tick) const;
    bool CarCallsCancelled(int copy, uint64_t tick) const;
    void Fault(const std::string& text);

    uint64_t m_window;
    uint64_t m_bound;
    std::map<CLampKey, uint64_t> m_litSince;
    std::map<CLampKey, bool> m_stuckReported;
    std::vector<COut> m_out;  // lamps gone out whose door check waits for the window to pass
    // per copy, floor and side: the last tick its car stood there with that door not closed
    std::map<std::tuple<int, int, int>, uint64_t> m_doorOpen;
    // per copy and floor: the last tick its car stood there in the door zone
    std::map<std::tuple<int, int>, uint64_t> m_standsAt;
    std::vector<std::string> m_faults;
    uint64_t m_longestWait = 0;
    uint64_t m_served = 0;
    bool m_frameworkErrorSeen = false;
    std::map<int, uint64_t> m_lastOut;  // per copy, the last tick it was out of group service
    std::map<int, bool> m_inService;    // per copy, after the last step
    uint64_t m_serviceLeaves = 0;
};
