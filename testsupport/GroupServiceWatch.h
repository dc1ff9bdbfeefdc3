// Checks on every tick of a group:
// - a lit call lamp (a landing lamp of any copy, a car-call lamp of its own car) goes out only with a car
//   standing at its floor whose door of that side opens, near the tick it goes out, and it stays lit no
//   longer than a bound;
// - every press is served within the bound: a fitting car stands at the floor with that door open (for a
//   second at least) and the call stands nowhere any more (waits are kept for their percentiles);
// - a landing lamp is lit exactly while its call stands in the group (a copy's store holds it, or it is an
//   open group request), but for the time records take on their way: no lamp is lit without its call, and
//   the lamp at a panel where the call was pressed is not dark while it stands (the panels of the other
//   copies show the group's calls as their cars' roles give it, so their dark lamps are not judged; the
//   panel of elevator 1, the group's own buttons, is judged only for the calls its copy holds itself);
// - no car opens its door at a floor more than twice in a row with no press there since;
// - no car moves with a door that is not closed, and no copy reports a framework error.
// The landing lamps of the group of three (copies 1 to 3) count only the doors of its cars; elevator 4
// serves its own. A car taken out of group service cancels its car calls: their lamps may go out then; a
// call served by a car that is taken out at that stop goes out with the car standing there, its door kept
// closed. A frozen copy is not judged until it runs again; a killed copy's lamps and presses end with it, and
// so may the lamps it drove at the other copies' panels (the presses there still wait);
// after either, lamps and calls are compared again once the copies had time to link up.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "testsupport/GroupCalls.h"
#include "testsupport/GroupHarness.h"

enum class EGroupFault {
    DoorOpenWhileMoving,
    FrameworkError,
    LampOutUnserved,
    LampLitPastBound,
    WaitPastBound,
    LampDarkWithCall,
    LampLitWithoutCall,
    RepeatedOpening,
    Count
};
constexpr size_t kGroupFaultKinds = static_cast<size_t>(EGroupFault::Count);
// A short name of each kind, one word: how the soak's summary lists them.
const char* GroupFault_name(EGroupFault kind);

struct CGroupWatchLimits {
    uint64_t window = 50;           // ticks around a lamp going out in which its door must open
    uint64_t bound = 3000;          // the longest a lamp may stay lit and a press may wait
    uint64_t lampGrace = 50;        // a lamp may differ from its call this long (records on their way)
    uint64_t linkUpTicks = 200;     // after a copy froze or restarted: the copies link up again
    int openingsWithoutPress = 2;   // door openings in a row at one floor with no press there
    uint64_t doorOpenToServe = 10;  // ticks a door is open before the press there counts as served
    uint64_t startUpTicks = 10;     // after a copy started: its input dispatcher drops every change
};

class CGroupServiceWatch {
public:
    explicit CGroupServiceWatch(const CGroupWatchLimits& limits) : m_limits(limits) {}

    // A press the harness made before this step.
    void Pressed(const CGroupHarness& group, const CGroupPress& press);
    // The car of `copy` is being taken out of group service at this tick: its car calls may be cancelled.
    void TakenOut(int copy, uint64_t tick) { m_lastOut[copy] = tick; }
    // Called after every step of the harness.
    void AfterStep(const CGroupHarness& group);
    // Lamps still lit and presses still waiting beyond the bound count as faults too; call once at the end.
    void Finish(const CGroupHarness& group);

    // The first faults' texts, and how many of each kind there were.
    const std::vector<std::string>& Faults() const { return m_faults; }
    uint64_t Count(EGroupFault kind) const { return m_counts[static_cast<size_t>(kind)]; }
    const std::string& FirstFault(EGroupFault kind) const { return m_first[static_cast<size_t>(kind)]; }
    uint64_t FaultCount() const;
    // The kinds whose first fault came with the last step (for a report of the copies' state then).
    const std::vector<EGroupFault>& FirstFaultsOfStep() const { return m_firstOfStep; }
    uint64_t LongestWait() const { return m_longestWait; }          // ticks a lamp stayed lit or a press waited
    const std::vector<uint32_t>& Waits() const { return m_waits; }  // ticks of every press served
    uint64_t Served() const { return m_served; }
    uint64_t ServiceLeaves() const { return m_serviceLeaves; }  // a copy in service went out of it

private:
    // copy, floor, side, kind: 0 landing up, 1 landing down, 2 car call
    using CLampKey = std::tuple<int, int, int, int>;
    struct COut {
        CLampKey lamp;
        uint64_t tick;
    };
    struct CWait {
        uint64_t tick;
        CLampKey call;  // where it was pressed
        bool reported;
        bool answered;  // a car of its service opened that door there since, heading its way
    };
    struct CCarDoors {
        bool open = false;  // standing with a door not closed after the last step
        std::array<bool, group_copy::kSides> sideOpen{};  // that door not closed, standing, after the last step
        int floor = 0;      // where it opened last
        int openings = 0;   // in a row there with no press there since, or none answered since
    };

    void WatchCar(const CGroupHarness& group, int copy);
    bool AnswerWaitingPresses(const CGroupCopyView& view, int copy, int side);
    void WatchHandedCalls(const CGroupHarness& group, int copy);
    void WatchLamps(const CGroupHarness& group, int copy);
    void JudgeLampsGoneOut(uint64_t tick);
    void CompareLampsAndCalls(const CGroupHarness& group);
    void WatchWaits(const CGroupHarness& group);
    void Gone(const CGroupHarness& group, int copy);
    void Lamp(const CLampKey& key, bool lit, uint64_t tick);
    bool DoorOpenedNear(const CLampKey& key, uint64_t tick) const;
    bool DoorOpenNow(const CGroupHarness& group, const CLampKey& key) const;
    bool CallStands(const CGroupHarness& group, const CLampKey& key) const;
    bool CallShown(const CGroupHarness& group, const CLampKey& key) const;  // as that copy's panel lights it
    bool CarCallsCancelled(int copy, uint64_t tick) const;
    // Another copy of the lamp's service stopped running (frozen, killed) after the lamp went out, its car standing
    // at the floor in the door zone then, and has not yet run a window since.
    bool FrozenStandingAt(int lampCopy, int floor, int kind, uint64_t outTick, uint64_t tick) const;
    // The tick from which a lamp lit since `since` counts towards the bound.
    uint64_t BoundFrom(const CLampKey& key, uint64_t since) const;
    bool CarStoodAt(int copy, int floor, uint64_t tick) const;  // a car of its service, in the door zone
    bool Settled(const CGroupHarness& group, int copy) const;
    void Fault(EGroupFault kind, const std::string& text);

    CGroupWatchLimits m_limits;
    std::map<CLampKey, uint64_t> m_litSince;
    std::map<CLampKey, bool> m_stuckReported;
    std::vector<COut> m_out;  // lamps gone out whose door check waits for the window to pass
    // per copy, floor and side: the last tick its car stood there with that door not closed
    std::map<std::tuple<int, int, int>, uint64_t> m_doorOpen;
    // per copy and floor: the last tick its car stood there in the door zone
    std::map<std::tuple<int, int>, uint64_t> m_standsAt;
    // per copy and side: since when its car stands with that door not closed
    std::map<std::pair<int, int>, uint64_t> m_doorOpenSince;
    // per landing lamp: since when it differs from its call, and whether that was reported
    std::map<CLampKey, std::pair<uint64_t, bool>> m_mismatch;
    // the landing lamps at panels where their call was pressed, with the tick of the last press
    std::map<CLampKey, uint64_t> m_pressedLamps;
    std::vector<CWait> m_pending;
    std::vector<uint32_t> m_waits;
    std::map<int, CCarDoors> m_doors;
    // per copy, floor and call kind of the store: the call stood registered at that copy after the last step
    std::map<std::tuple<int, int, int>, bool> m_ownCall;
    std::vector<std::string> m_faults;
    std::array<uint64_t, kGroupFaultKinds> m_counts{};
    std::array<std::string, kGroupFaultKinds> m_first;
    std::vector<EGroupFault> m_firstOfStep;
    uint64_t m_longestWait = 0;
    uint64_t m_served = 0;
    bool m_frameworkErrorSeen = false;
    std::map<int, uint64_t> m_lastOut;        // per copy, the last tick it was out of service or gave up an order
    std::map<int, bool> m_inService;          // per copy, after the last step
    std::map<int, bool> m_up;                 // per copy, running after the last step
    std::map<int, uint64_t> m_lastDisturbed;  // per copy, the last tick it was frozen or not running
    std::map<int, uint64_t> m_lastKilled;     // per copy, the last tick it stopped running
    std::map<int, uint64_t> m_startedAt;      // per copy, the tick after whose step it ran first (again)
    // Per copy, the first tick of its last stretch frozen or not running.
    std::map<int, uint64_t> m_disturbedSince;
    uint64_t m_serviceLeaves = 0;
};
