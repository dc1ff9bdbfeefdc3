// Seeded random presses on a group: every `period` ticks one button at a random running copy's panel, a
// landing call (up or down at a floor node) or a car call (a floor and door side that has a node), released
// a tick later; and on demand a burst of presses at one floor. A copy can be kept from car calls (a stopped
// car whose block a car call would end).
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "testsupport/GroupHarness.h"

struct CGroupPress {
    uint64_t tick;
    int copy;
    uint32_t point;
};

class CGroupCalls {
public:
    CGroupCalls(uint32_t seed, uint64_t period, uint64_t firstTick)
        : m_random(seed), m_period(period), m_first(firstTick) {}

    // Called before every step of the harness; returns the presses of this step.
    std::vector<CGroupPress> BeforeStep(CGroupHarness& group);
    // `count` presses at one random floor, at random copies, one every few ticks from the next step on.
    void Burst(const CGroupHarness& group, std::mt19937& random, int count);
    // No car call is pressed in the car of `copy` while kept.
    void KeepCarCallsFrom(int copy, bool kept);
    uint64_t Presses() const { return m_presses; }
    // The last presses, newest last, for a failure message.
    std::string Recent() const;

private:
    struct CButtons {
        std::vector<uint32_t> landing;
        std::vector<uint32_t> car;
    };
    static CButtons Buttons(const CGroupCopyView& view, int floor);  // floor 0: every floor
    int RandomLiveCopy(const CGroupHarness& group, std::mt19937& random) const;
    bool Press(CGroupHarness& group, const CGroupPress& press);

    std::mt19937 m_random;
    uint64_t m_period;
    uint64_t m_first;
    uint64_t m_presses = 0;
    std::set<int> m_noCarCalls;
    std::vector<CGroupPress> m_scheduled;  // burst presses still to come
    std::vector<CGroupPress> m_held;       // pressed, released on the next step
    std::vector<CGroupPress> m_recent;
};
