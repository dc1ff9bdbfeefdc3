// A group of two to four controller copies for tests, each in its own forked process (GroupCopy.h), ticked
// in lockstep by the test's process. After every tick the records each copy's host sent (group messages,
// forwarded landing calls, outputs posted to the others) are handed to their targets before a later tick:
// in the order they were sent on each link, before the next tick, or after a fixed or a seeded random
// number of ticks more. A copy can be frozen (it runs no ticks; what is sent to it waits) and killed and
// started again (what was on its way to it is lost; the new process starts from the beginning).
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <sys/types.h>
#include <vector>

#include "testsupport/GroupCopy.h"

struct CGroupOptions {
    int copies = 3;
    int fixedDelay = 0;   // ticks every record waits beyond the next tick
    int randomDelay = 0;  // with a seed: up to this many ticks more per record, in order on each link
    uint32_t delaySeed = 0;
};

class CGroupHarness {
public:
    explicit CGroupHarness(const CGroupOptions& options);
    ~CGroupHarness();
    CGroupHarness(const CGroupHarness&) = delete;
    CGroupHarness& operator=(const CGroupHarness&) = delete;

    int Copies() const { return static_cast<int>(m_copies.size()); }
    // Ticks every copy has run.
    uint64_t Ticks() const { return m_ticks; }
    // A click at copy 1..Copies(), applied before its next tick.
    void Click(int copy, uint32_t point, uint32_t value);
    // Every copy one tick, then the records they sent are queued for their targets.
    void Step();
    // What copy 1..Copies() showed after the last tick.
    const CGroupCopyView& View(int copy) const { return m_copies[static_cast<size_t>(copy - 1)].view; }
    // The car and call state of a copy and its last traces, for a failure message.
    std::string Describe(int copy);

    // Copy 1..Copies() runs no tick before tick `until`; clicks and records for it wait until then.
    void Freeze(int copy, uint64_t until);
    // Copy 1..Copies() is killed at once; Restart starts a new process of it.
    void Kill(int copy);
    void Restart(int copy);
    bool Up(int copy) const { return Process(copy).pid > 0; }
    bool Frozen(int copy) const { return Process(copy).frozenUntil > m_ticks; }
    // Up and not frozen: its view is current.
    bool Live(int copy) const { return Up(copy) && !Frozen(copy); }

private:
    struct CPending {
        uint64_t due;  // the tick before which it is handed in
        CWireRecord record;
    };
    struct CCopyProcess {
        pid_t pid = -1;
        CGroupChannel channel{-1};
        CGroupCopyView view;
        std::vector<std::pair<uint32_t, uint32_t>> clicks;
        std::vector<std::deque<CPending>> links;  // per sender, what waits for this copy
        uint64_t frozenUntil = 0;
    };

    const CCopyProcess& Process(int copy) const { return m_copies[static_cast<size_t>(copy - 1)]; }
    void Start(int copy);
    void Queue(int sender, const CGroupSent& sent);
    std::vector<uint8_t> Request(CCopyProcess& copy);

    CGroupOptions m_options;
    std::mt19937 m_delayRandom;
    std::vector<CCopyProcess> m_copies;
    uint64_t m_ticks = 0;
};
