#include "testsupport/GroupCalls.h"

#include <algorithm>
#include <sstream>

#include "controller/system/IoPoints.h"

namespace {

constexpr size_t kKeptPresses = 12;

}  // namespace

void CGroupCalls::BeforeStep(CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    if (!m_recent.empty() && m_recent.back().tick + 1 == tick) {
        group.Click(m_recent.back().copy, m_recent.back().point, 0);
    }
    if (tick < m_first || (tick - m_first) % m_period != 0) return;
    const CPress press = Choose(group, tick);
    group.Click(press.copy, press.point, 1);
    ++m_presses;
    m_recent.push_back(press);
    if (m_recent.size() > kKeptPresses) m_recent.erase(m_recent.begin());
}

CGroupCalls::CPress CGroupCalls::Choose(const CGroupHarness& group, uint64_t tick) {
    const int copy = std::uniform_int_distribution<int>(1, group.Copies())(m_random);
    const CGroupCopyView& view = group.View(copy);
    const int8_t top = *std::max_element(view.nodeFloor.begin(), view.nodeFloor.end());
    std::vector<uint32_t> landing;
    std::vector<uint32_t> car;
    for (int node = 1; node <= group_copy::kNodes; ++node) {
        const int8_t floor = view.nodeFloor[static_cast<size_t>(node)];
        if (floor <= 0) continue;
        if (floor < top) landing.push_back(static_cast<uint32_t>(IN_CALL_UP_NODE + node));
        if (floor > 1) landing.push_back(static_cast<uint32_t>(IN_CALL_DOWN_NODE + node));
        if (floor <= group_copy::kCarFloors)
            car.push_back(group_copy::CarCallButton(floor, view.nodeSide[static_cast<size_t>(node)]));
    }
    const std::vector<uint32_t>& buttons = std::bernoulli_distribution(0.5)(m_random) ? landing : car;
    const auto pick = std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(m_random);
    return {tick, copy, buttons[pick]};
}

std::string CGroupCalls::Recent() const {
    std::ostringstream out;
    for (const CPress& press : m_recent)
        out << "tick " << press.tick << ": copy " << press.copy << " point " << press.point << "\n";
    return out.str();
}
