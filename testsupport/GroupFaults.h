// Faults mixed into a group run, one at a time, from a seed: a car stopped by its in-car emergency stop
// (input 11 opened) 0.3 to 2 s after its travel relay comes on or while it stands, for 30 to 120 s; a copy
// frozen for 30 or 120 s; a copy killed, at once or as its door starts to open, and started again 5 or 20 s
// later; a burst of presses at one floor. A fault starts only while every copy runs in group service, so
// that a car is left to serve, after a seeded pause from the end of the one before.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "testsupport/GroupCalls.h"
#include "testsupport/GroupHarness.h"
#include "testsupport/GroupServiceWatch.h"

struct CGroupFaultMix {
    uint32_t seed = 0;      // 0: no faults
    uint64_t gapMin = 600;  // ticks from the end of one fault to the start of the next
    uint64_t gapMax = 3000;
    // false: no car call is pressed in a stopped car (a car call ends its block) until it is back in group
    // service, or for at most a minute after its input 11 closed again.
    bool carCallsInStoppedCar = true;
    // The kinds made, bits in this order: stop travelling, stop standing, freeze, restart, restart at a door,
    // burst; all by default.
    uint32_t kinds = 0x3f;
};

class CGroupFaults {
public:
    CGroupFaults(const CGroupFaultMix& mix, uint64_t firstTick);

    // Called before every step of the harness.
    void BeforeStep(CGroupHarness& group, CGroupCalls& calls, CGroupServiceWatch& watch);
    // How many of each were made, for a summary.
    std::string Counts() const;
    // The last faults made and ended, newest last, for a failure message.
    std::string Recent() const;

private:
    enum class EKind { StopTravelling, StopStanding, Freeze, Restart, RestartAtDoor, Burst, Count };
    enum class EPhase { Idle, Armed, Active, Releasing };

    void Begin(CGroupHarness& group, CGroupCalls& calls);
    void Arm(CGroupHarness& group);
    void Act(CGroupHarness& group, CGroupCalls& calls, CGroupServiceWatch& watch);
    void Stop(CGroupHarness& group, CGroupCalls& calls, CGroupServiceWatch& watch);
    void Kill(CGroupHarness& group);
    void End(uint64_t tick);
    void Log(const CGroupHarness& group, const std::string& what);
    uint64_t Between(uint64_t low, uint64_t high) {
        return std::uniform_int_distribution<uint64_t>(low, high)(m_random);
    }

    CGroupFaultMix m_mix;
    std::mt19937 m_random;
    bool m_on;
    EPhase m_phase = EPhase::Idle;
    EKind m_kind = EKind::Count;
    int m_copy = 0;
    uint64_t m_next;             // Idle: the earliest start of the next fault
    uint64_t m_trigger = 0;      // Armed: when the stop comes, once the relay is on; 0 not yet
    uint64_t m_until = 0;        // Armed: given up after; Active: ends at; Releasing: car calls again at the latest
    bool m_doorWasOpen = false;  // Armed: the door, the travel relay after the last step
    bool m_relayWasOn = false;
    uint64_t m_made[static_cast<size_t>(EKind::Count)] = {};
    std::vector<std::string> m_recent;
};
