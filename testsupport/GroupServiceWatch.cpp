#include "testsupport/GroupServiceWatch.h"

#include <algorithm>

#include "controller/car/CarState.h"

namespace {

constexpr size_t kMaxFaults = 20;
constexpr int kLandingUp = 0;
constexpr int kLandingDown = 1;
constexpr int kCarCall = 2;
constexpr int kGroupCopies = 3;  // elevators 1 to 3 form the group; 4 serves its own calls

bool SameService(int lampCopy, int car) { return (lampCopy <= kGroupCopies) == (car <= kGroupCopies); }

std::string Name(int copy, int floor, int side, int kind) {
    static const char* const kinds[] = {"landing up", "landing down", "car call"};
    return std::string(kinds[kind]) + " lamp of floor " + std::to_string(floor) + (side == 1 ? " main" : " secondary") +
           " side in copy " + std::to_string(copy);
}

}  // namespace

void CGroupServiceWatch::AfterStep(const CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        const CGroupCopyView& view = group.View(copy);
        const bool standing = view.carDirection == CAR_DIRECTION_STANDING;
        if (standing && CarState_isDoorZone(view.carZone)) m_standsAt[{copy, view.carFloor}] = tick;
        for (int side = 0; side < group_copy::kSides; ++side) {
            const bool closed = view.doorStatus[static_cast<size_t>(side)] == 0;
            if (standing && !closed) m_doorOpen[{copy, view.carFloor, side}] = tick;
            if (!standing && !closed) {
                Fault("tick " + std::to_string(tick) + ": the car of copy " + std::to_string(copy) +
                      " moves with its door of side " + std::to_string(side) + " not closed");
            }
        }
        bool& wasIn = m_inService[copy];
        if (wasIn && !view.inService) ++m_serviceLeaves;
        if (!view.inService) m_lastOut[copy] = tick;
        wasIn = view.inService;
        if (view.frameworkErrors > 0 && !m_frameworkErrorSeen) {
            m_frameworkErrorSeen = true;
            Fault("tick " + std::to_string(tick) + ": copy " + std::to_string(copy) + " reported a framework error");
        }
    }
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        const CGroupCopyView& view = group.View(copy);
        for (int node = 1; node <= group_copy::kNodes; ++node) {
            const auto n = static_cast<size_t>(node);
            if (view.nodeFloor[n] <= 0) continue;
            const int floor = view.nodeFloor[n];
            const int side = view.nodeSide[n];
            Lamp({copy, floor, side, kLandingUp}, view.ackUp[n] != 0, tick);
            Lamp({copy, floor, side, kLandingDown}, view.ackDown[n] != 0, tick);
            // The car-call lamps of the floors and sides that have a door.
            if (floor <= group_copy::kCarFloors) {
                Lamp({copy, floor, side, kCarCall},
                     view.carCallLamp[static_cast<size_t>(floor)][static_cast<size_t>(side)] != 0, tick);
            }
        }
    }
    // A lamp gone out is judged once the window after it has passed.
    auto judged = std::remove_if(m_out.begin(), m_out.end(), [&](const COut& out) {
        if (out.tick + m_window > tick) return false;
        // A car taken out of service cancels its car calls; elevator 4, alone, its landing calls too.
        const auto& [lampCopy, lampFloor, lampSide, lampKind] = out.lamp;
        const bool cancelled =
            (lampKind == kCarCall || lampCopy > kGroupCopies) && CarCallsCancelled(lampCopy, out.tick);
        if (!cancelled && !DoorOpenedNear(out.lamp, out.tick)) {
            Fault("tick " + std::to_string(out.tick) + ": the " + Name(lampCopy, lampFloor, lampSide, lampKind) +
                  " went out with no car opening that door there");
        }
        return true;
    });
    m_out.erase(judged, m_out.end());
    for (const auto& [key, since] : m_litSince) {
        if (tick - since > m_bound && !m_stuckReported[key]) {
            m_stuckReported[key] = true;
            const auto& [copy, floor, side, kind] = key;
            Fault("tick " + std::to_string(tick) + ": the " + Name(copy, floor, side, kind) + " is lit since tick " +
                  std::to_string(since));
        }
    }
}

void CGroupServiceWatch::Lamp(const CLampKey& key, bool lit, uint64_t tick) {
    const auto found = m_litSince.find(key);
    if (lit && found == m_litSince.end()) m_litSince.emplace(key, tick);
    if (lit || found == m_litSince.end()) return;
    m_longestWait = std::max(m_longestWait, tick - found->second);
    ++m_served;
    m_litSince.erase(found);
    m_stuckReported.erase(key);
    m_out.push_back({key, tick});
}

bool CGroupServiceWatch::DoorOpenedNear(const CLampKey& key, uint64_t tick) const {
    const auto& [copy, floor, side, kind] = key;
    for (const auto& [where, last] : m_doorOpen) {
        const auto& [car, doorFloor, doorSide] = where;
        const bool fits =
            doorFloor == floor && doorSide == side && (kind == kCarCall ? car == copy : SameService(copy, car));
        if (fits && last + m_window >= tick) return true;
    }
    // A car taken out of service at its stop for the call does not open: it stood there.
    for (const auto& [where, last] : m_standsAt) {
        const auto& [car, standFloor] = where;
        const bool fits = standFloor == floor && (kind == kCarCall ? car == copy : SameService(copy, car));
        if (fits && last + m_window >= tick && CarCallsCancelled(car, tick)) return true;
    }
    return false;
}

bool CGroupServiceWatch::CarCallsCancelled(int copy, uint64_t tick) const {
    const auto out = m_lastOut.find(copy);
    return out != m_lastOut.end() && out->second + m_window >= tick;
}

void CGroupServiceWatch::Finish(const CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    for (const auto& [key, since] : m_litSince) {
        if (tick - since > m_bound && !m_stuckReported[key]) {
            const auto& [copy, floor, side, kind] = key;
            Fault("at the end the " + Name(copy, floor, side, kind) + " is lit since tick " + std::to_string(since));
        }
    }
}

void CGroupServiceWatch::Fault(const std::string& text) {
    if (m_faults.size() < kMaxFaults) m_faults.push_back(text);
}
