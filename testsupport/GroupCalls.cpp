/*
 * Presses landing and car buttons at random on the running copies of a simulated group. BeforeStep
 * releases the presses of its previous call, makes the burst presses due at the current tick and
 * adds a steady press once a period; Burst only plans presses for later ticks. Both choose from
 * the buttons that a copy's node floors offer, and the presses made pass through Press, which also
 * keeps a short history for Recent.
 */
#include "testsupport/GroupCalls.h"

#include <algorithm>
#include <sstream>

#include "controller/system/IoPoints.h"

namespace {

constexpr size_t kKeptPresses = 12;
constexpr int kBurstSpacingMin = 1;  // ticks between the presses of a burst
constexpr int kBurstSpacingMax = 5;

}  // namespace

// Must be called at every tick: a planned press is made only when its tick equals the current one,
// so one whose tick was skipped would stay in m_scheduled. Returns the presses really made,
// without those Press refused.
std::vector<CGroupPress> CGroupCalls::BeforeStep(CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    // Releasing comes before pressing, so a button chosen again in this step goes down anew
    // instead of having its new press released at once.
    for (const CGroupPress& held : m_held) group.Click(held.copy, held.point, 0);
    m_held.clear();
    std::vector<CGroupPress> pressed;
    const auto press = [&](const CGroupPress& p) {
        if (Press(group, p)) pressed.push_back(p);
    };
    // Burst presses due now, in the order they were planned.
    const auto due = std::stable_partition(m_scheduled.begin(), m_scheduled.end(),
                                           [tick](const CGroupPress& p) { return p.tick != tick; });
    for (auto it = due; it != m_scheduled.end(); ++it) press(*it);
    m_scheduled.erase(due, m_scheduled.end());
    // The first comparison also keeps the unsigned subtraction from wrapping round. With m_first
    // 100 and m_period 40 the presses fall on ticks 100, 140, 180; m_period must not be 0.
    if (tick >= m_first && (tick - m_first) % m_period == 0) {
        const int copy = RandomLiveCopy(group, m_random);
        if (copy > 0) {
            const CButtons buttons = Buttons(group.View(copy), 0);
            // The coin is tossed before the set is consulted, so barring a copy's car calls does
            // not change how many random numbers this line draws.
            const bool landing = std::bernoulli_distribution(0.5)(m_random) || m_noCarCalls.contains(copy);
            const std::vector<uint32_t>& from = landing ? buttons.landing : buttons.car;
            const auto pick = std::uniform_int_distribution<size_t>(0, from.size() - 1)(m_random);
            press({tick, copy, from[pick]});
        }
    }
    return pressed;
}

bool CGroupCalls::Press(CGroupHarness& group, const CGroupPress& press) {
    // A burst press planned at a copy that has stopped running since is not made.
    if (!group.Live(press.copy)) return false;
    group.Click(press.copy, press.point, 1);
    ++m_presses;
    // Remembered so that the next BeforeStep can release the button.
    m_held.push_back(press);
    m_recent.push_back(press);
    if (m_recent.size() > kKeptPresses) m_recent.erase(m_recent.begin());
    return true;
}

// Plans up to count presses around one random floor, spread over the copies running now. It draws
// from the caller's generator, not from m_random, so a burst leaves the sequence of the steady
// presses' own generator alone.
void CGroupCalls::Burst(const CGroupHarness& group, std::mt19937& random, int count) {
    const int first = RandomLiveCopy(group, random);
    if (first == 0) return;
    const CGroupCopyView& view = group.View(first);
    const int8_t top = *std::max_element(view.nodeFloor.begin(), view.nodeFloor.end());
    const int floor = std::uniform_int_distribution<int>(1, top)(random);
    uint64_t tick = group.Ticks();
    for (int i = 0; i < count; ++i) {
        // The gaps add up: from tick 100, gaps of 3, 1 and 5 give 103, 104 and 109. A gap of at
        // least 1 keeps two presses of a burst off the same tick.
        tick += static_cast<uint64_t>(std::uniform_int_distribution<int>(kBurstSpacingMin, kBurstSpacingMax)(random));
        const int copy = RandomLiveCopy(group, random);
        if (copy == 0) return;
        const CButtons buttons = Buttons(group.View(copy), floor);
        const bool car =
            !buttons.car.empty() && !m_noCarCalls.contains(copy) && std::bernoulli_distribution(0.3)(random);
        const std::vector<uint32_t>& from = car ? buttons.car : buttons.landing;
        // This copy has no suitable button at the floor. The press is left out but its gap stays,
        // so a burst can be shorter than count.
        if (from.empty()) continue;
        const auto pick = std::uniform_int_distribution<size_t>(0, from.size() - 1)(random);
        m_scheduled.push_back({tick, copy, from[pick]});
    }
}

// With kept true the copy gets landing calls only; presses already planned are not withdrawn.
void CGroupCalls::KeepCarCallsFrom(int copy, bool kept) {
    if (kept)
        m_noCarCalls.insert(copy);
    else
        m_noCarCalls.erase(copy);
}

// Copies count from 1, which leaves 0 to say that none is running.
int CGroupCalls::RandomLiveCopy(const CGroupHarness& group, std::mt19937& random) const {
    std::vector<int> live;
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        if (group.Live(copy)) live.push_back(copy);
    }
    if (live.empty()) return 0;
    return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
}

// Floor 0 stands for all floors. The top is taken from the copy's own nodes, so it follows how
// that copy is set up.
CGroupCalls::CButtons CGroupCalls::Buttons(const CGroupCopyView& view, int floor) {
    const int8_t top = *std::max_element(view.nodeFloor.begin(), view.nodeFloor.end());
    CButtons buttons;
    for (int node = 1; node <= group_copy::kNodes; ++node) {
        const int8_t at = view.nodeFloor[static_cast<size_t>(node)];
        // A node whose floor is 0 or less offers no button.
        if (at <= 0 || (floor != 0 && at != floor)) continue;
        // The top floor has no up button and floor 1 no down button: with a top of 5, a node at 5
        // adds only its down button, one at 3 adds both.
        if (at < top) buttons.landing.push_back(static_cast<uint32_t>(IN_CALL_UP_NODE + node));
        if (at > 1) buttons.landing.push_back(static_cast<uint32_t>(IN_CALL_DOWN_NODE + node));
        if (at <= group_copy::kCarFloors)
            buttons.car.push_back(group_copy::CarCallButton(at, view.nodeSide[static_cast<size_t>(node)]));
    }
    return buttons;
}

// Oldest press first, one to a line, for the message of a failing test.
std::string CGroupCalls::Recent() const {
    std::ostringstream out;
    for (const CGroupPress& press : m_recent)
        out << "tick " << press.tick << ": copy " << press.copy << " point " << press.point << "\n";
    return out.str();
}
