// Seeded random presses on a group: every `period` ticks one button at a random copy's panel, a landing
// call (up or down at a floor node) or a car call (a floor and door side that has a node), released a tick
// later.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "testsupport/GroupHarness.h"

class CGroupCalls {
public:
    CGroupCalls(uint32_t seed, uint64_t period, uint64_t firstTick)
        : m_random(seed), m_period(period), m_first(firstTick) {}

    // Called before every step of the harness.
    void BeforeStep(CGroupHarness& group);
    uint64_t Presses() const { return m_presses; }
    // The last presses, newest last, for a failure message.
    std::string Recent() const;

private:
    struct CPress {
        uint64_t tick;
        int copy;
        uint32_t point;
    };
    CPress Choose(const CGroupHarness& group, uint64_t tick);

    std::mt19937 m_random;
    uint64_t m_period;
    uint64_t m_first;
    uint64_t m_presses = 0;
    std::vector<CPress> m_recent;
};
