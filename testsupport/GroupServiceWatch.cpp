#include "testsupport/GroupServiceWatch.h"

#include <algorithm>
#include <numeric>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/system/IoPoints.h"

namespace {

constexpr size_t kMaxFaults = 20;
constexpr int kLandingUp = 0;
constexpr int kLandingDown = 1;
constexpr int kCarCall = 2;
constexpr int kGroupCopies = 3;  // elevators 1 to 3 form the group; 4 serves its own calls
// The elevator whose landing buttons are the group's own (locCB): its panel lights only the calls its copy
// holds itself; the group's open requests are lit at the other copies' panels.
constexpr int kPanelOwner = 1;

constexpr const char* kFaultNames[kGroupFaultKinds] = {
    "door-open-while-moving", "framework-error",     "lamp-out-unserved",     "lamp-lit-past-bound",
    "wait-past-bound",        "lamp-dark-with-call", "lamp-lit-without-call", "repeated-opening"};

bool SameService(int lampCopy, int car) { return (lampCopy <= kGroupCopies) == (car <= kGroupCopies); }

std::string Name(int copy, int floor, int side, int kind) {
    static const char* const kinds[] = {"landing up", "landing down", "car call"};
    return std::string(kinds[kind]) + " lamp of floor " + std::to_string(floor) + (side == 1 ? " main" : " secondary") +
           " side in copy " + std::to_string(copy);
}

std::string At(uint64_t tick) { return "tick " + std::to_string(tick) + ": "; }

bool Standing(const CGroupCopyView& view) { return view.carDirection == CAR_DIRECTION_STANDING; }

bool DoorNotClosed(const CGroupCopyView& view) {
    return std::any_of(view.doorStatus.begin(), view.doorStatus.end(), [](int32_t status) { return status != 0; });
}

// The landing lamp of a node's floor and side, up or down, in a copy's view.
bool LandingLamp(const CGroupCopyView& view, int floor, int side, int kind) {
    for (size_t node = 1; node <= group_copy::kNodes; ++node) {
        if (view.nodeFloor[node] != floor || view.nodeSide[node] != side) continue;
        return (kind == kLandingUp ? view.ackUp[node] : view.ackDown[node]) != 0;
    }
    return false;
}

int StoreKind(int side, int kind) { return group_copy::CallKind(side, kind == kLandingDown); }

}  // namespace

const char* GroupFault_name(EGroupFault kind) { return kFaultNames[static_cast<size_t>(kind)]; }

uint64_t CGroupServiceWatch::FaultCount() const {
    return std::accumulate(m_counts.begin(), m_counts.end(), uint64_t{0});
}

void CGroupServiceWatch::Pressed(const CGroupHarness& group, const CGroupPress& press) {
    const CGroupCopyView& view = group.View(press.copy);
    CLampKey call{press.copy, 0, 0, kCarCall};
    const auto node = static_cast<int>(press.point) - IN_CALL_UP_NODE;
    const auto downNode = static_cast<int>(press.point) - IN_CALL_DOWN_NODE;
    if (node >= 1 && node <= group_copy::kNodes) {
        call = {press.copy, view.nodeFloor[static_cast<size_t>(node)], view.nodeSide[static_cast<size_t>(node)],
                kLandingUp};
    } else if (downNode >= 1 && downNode <= group_copy::kNodes) {
        call = {press.copy, view.nodeFloor[static_cast<size_t>(downNode)], view.nodeSide[static_cast<size_t>(downNode)],
                kLandingDown};
    } else {
        for (int floor = 1; floor <= group_copy::kCarFloors; ++floor) {
            for (int side = 0; side < group_copy::kSides; ++side) {
                if (group_copy::CarCallButton(floor, side) == press.point) call = {press.copy, floor, side, kCarCall};
            }
        }
    }
    const auto& [copy, floor, side, kind] = call;
    if (floor == 0) return;
    // A press at a floor starts the count of door openings there afresh: at every car of that service for
    // a landing call, at its own car for a car call.
    for (auto& [car, doors] : m_doors) {
        const bool fits = kind == kCarCall ? car == copy : SameService(copy, car);
        if (fits && doors.floor == floor) doors.openings = 0;
    }
    // A controller drops every input change in the first second after it starts (its start-up): a press at
    // a copy just started reaches nothing there, lights no lamp and waits for nothing.
    const auto started = m_startedAt.find(copy);
    if (started != m_startedAt.end() && press.tick < started->second + m_limits.startUpTicks) return;
    if (kind != kCarCall) m_pressedLamps[call] = press.tick;
    // A car out of group service cancels its car calls: such a press waits for nothing.
    if ((kind == kCarCall || copy > kGroupCopies) && (!view.inService || CarCallsCancelled(copy, press.tick))) return;
    m_pending.push_back({press.tick, call, false, false});
}

void CGroupServiceWatch::AfterStep(const CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    m_firstOfStep.clear();
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        const bool up = group.Up(copy);
        if (m_up[copy] && !up) Gone(group, copy);
        if (!m_up[copy] && up) m_startedAt[copy] = tick;
        m_up[copy] = up;
        if (!group.Live(copy)) {
            const auto before = m_lastDisturbed.find(copy);
            if (before == m_lastDisturbed.end() || before->second + 1 < tick) m_disturbedSince[copy] = tick;
            m_lastDisturbed[copy] = tick;
            continue;
        }
        WatchHandedCalls(group, copy);
        WatchCar(group, copy);
    }
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        if (group.Live(copy)) WatchLamps(group, copy);
    }
    JudgeLampsGoneOut(tick);
    for (const auto& [key, since] : m_litSince) {
        if (tick - BoundFrom(key, since) > m_limits.bound && !m_stuckReported[key]) {
            m_stuckReported[key] = true;
            const auto& [copy, floor, side, kind] = key;
            Fault(EGroupFault::LampLitPastBound,
                  At(tick) + "the " + Name(copy, floor, side, kind) + " is lit since tick " + std::to_string(since));
        }
    }
    CompareLampsAndCalls(group);
    WatchWaits(group);
}

// A call registered at a copy that stands open in the group there now was handed to the group (the copy left
// service, or its safety chain holds it): to the other cars it is a call pressed anew, which they could not
// serve before. Their openings at its floor count afresh, as after a press there.
void CGroupServiceWatch::WatchHandedCalls(const CGroupHarness& group, int copy) {
    const CGroupCopyView& view = group.View(copy);
    for (int floor = 1; floor <= group_copy::kCarFloors; ++floor) {
        for (int kind = 0; kind < group_copy::kCallKinds; ++kind) {
            const auto at = static_cast<size_t>(floor);
            const auto k = static_cast<size_t>(kind);
            const int8_t state = view.callState[at][k];
            bool& own = m_ownCall[{copy, floor, kind}];
            const bool handed = own && state != GROUPCONTROL_CALL_HERE && state != GROUPCONTROL_CALL_BOTH &&
                                view.groupRequest[at][k] == 1;
            own = state == GROUPCONTROL_CALL_HERE || state == GROUPCONTROL_CALL_BOTH;
            if (!handed) continue;
            for (auto& [car, doors] : m_doors) {
                if (car != copy && SameService(copy, car) && doors.floor == floor) doors.openings = 0;
            }
        }
    }
}

void CGroupServiceWatch::WatchCar(const CGroupHarness& group, int copy) {
    const uint64_t tick = group.Ticks();
    const CGroupCopyView& view = group.View(copy);
    const bool standing = Standing(view);
    if (standing && CarState_isDoorZone(view.carZone)) m_standsAt[{copy, view.carFloor}] = tick;
    for (int side = 0; side < group_copy::kSides; ++side) {
        const bool closed = view.doorStatus[static_cast<size_t>(side)] == 0;
        if (standing && !closed) m_doorOpen[{copy, view.carFloor, side}] = tick;
        if (standing && !closed)
            m_doorOpenSince.try_emplace({copy, side}, tick);
        else
            m_doorOpenSince.erase({copy, side});
        if (!standing && !closed) {
            Fault(EGroupFault::DoorOpenWhileMoving, At(tick) + "the car of copy " + std::to_string(copy) +
                                                        " moves with its door of side " + std::to_string(side) +
                                                        " not closed");
        }
    }
    CCarDoors& doors = m_doors[copy];
    bool answers = false;
    for (int side = 0; side < group_copy::kSides; ++side) {
        const auto at = static_cast<size_t>(side);
        const bool sideOpen = standing && view.doorStatus[at] != 0;
        if (sideOpen && !doors.sideOpen[at]) answers = AnswerWaitingPresses(view, copy, side) || answers;
        doors.sideOpen[at] = sideOpen;
    }
    const bool open = standing && DoorNotClosed(view);
    if (open && !doors.open) {
        if (doors.floor != view.carFloor) {
            doors.floor = view.carFloor;
            doors.openings = 0;
        }
        // An opening that answers a press waiting there, which no opening answered before, counts afresh as
        // after a press there: a car serving several calls of one floor, all pressed before it came, opens
        // there once for each (one side heading down, the other heading down, then heading up).
        doors.openings = answers ? 1 : doors.openings + 1;
        if (doors.openings == m_limits.openingsWithoutPress + 1) {
            Fault(EGroupFault::RepeatedOpening, At(tick) + "the car of copy " + std::to_string(copy) +
                                                    " opened its door at floor " + std::to_string(view.carFloor) + " " +
                                                    std::to_string(doors.openings) +
                                                    " times in a row with no press there since");
        }
    }
    doors.open = open;
    bool& wasIn = m_inService[copy];
    if (wasIn && !view.inService) ++m_serviceLeaves;
    // Out of group service a car cancels its car calls; so does a car that gave its travel order up after too
    // many refused starts, in group service or not (those refusals may have come while its in-car stop was
    // open, the drop only after the stop closed again).
    if (!view.inService || view.orderGivenUp) m_lastOut[copy] = tick;
    wasIn = view.inService;
    if (view.frameworkErrors > 0 && !m_frameworkErrorSeen) {
        m_frameworkErrorSeen = true;
        Fault(EGroupFault::FrameworkError, At(tick) + "copy " + std::to_string(copy) + " reported a framework error");
    }
}

// A door of the car of `copy` opens at its floor: every press waiting there at that door, of a car call of
// this car or of a landing call of its service heading the way the car heads (or with no way set), that no
// opening answered yet is answered now. True when there was one.
bool CGroupServiceWatch::AnswerWaitingPresses(const CGroupCopyView& view, int copy, int side) {
    bool answered = false;
    for (CWait& wait : m_pending) {
        const auto& [pressedAt, floor, pressedSide, kind] = wait.call;
        if (wait.answered || floor != view.carFloor || pressedSide != side) continue;
        const bool fits = kind == kCarCall ? pressedAt == copy : SameService(pressedAt, copy);
        const int32_t way = kind == kLandingUp ? ELEVATORCONTROL_DIR_UP : ELEVATORCONTROL_DIR_DOWN;
        const bool heading = kind == kCarCall || view.nextDirection == ELEVATORCONTROL_DIR_NONE ||
                             view.nextDirection == way;
        if (!fits || !heading) continue;
        wait.answered = true;
        answered = true;
    }
    return answered;
}

void CGroupServiceWatch::WatchLamps(const CGroupHarness& group, int copy) {
    const uint64_t tick = group.Ticks();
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

void CGroupServiceWatch::JudgeLampsGoneOut(uint64_t tick) {
    // A lamp gone out is judged once the window after it has passed.
    auto judged = std::remove_if(m_out.begin(), m_out.end(), [&](const COut& out) {
        if (out.tick + m_limits.window > tick) return false;
        // A copy frozen as its car stops for the call opens the door once it runs again: its lamp is judged a
        // window after that.
        const auto frozen = m_lastDisturbed.find(std::get<0>(out.lamp));
        if (frozen != m_lastDisturbed.end() && frozen->second >= out.tick && frozen->second + m_limits.window > tick)
            return false;
        const auto& [lampCopy, lampFloor, lampSide, lampKind] = out.lamp;
        // So does the car of another copy that stood at the floor as it froze: its switch-off, sent as the car
        // stopped there, puts out the lamps at its peers' panels before the door opens.
        if (FrozenStandingAt(lampCopy, lampFloor, lampKind, out.tick, tick)) return false;
        // A car taken out of service cancels its car calls; elevator 4, alone, its landing calls too.
        const bool cancelled =
            (lampKind == kCarCall || lampCopy > kGroupCopies) && CarCallsCancelled(lampCopy, out.tick);
        // A lamp a killed copy drove goes out with it; the call must come back (the press still waits).
        const bool killed = std::any_of(m_lastKilled.begin(), m_lastKilled.end(), [&](const auto& entry) {
            return SameService(lampCopy, entry.first) && entry.second + m_limits.window >= out.tick;
        });
        if (!cancelled && !killed && !DoorOpenedNear(out.lamp, out.tick)) {
            Fault(EGroupFault::LampOutUnserved, At(out.tick) + "the " + Name(lampCopy, lampFloor, lampSide, lampKind) +
                                                    " went out with no car opening that door there");
        }
        return true;
    });
    m_out.erase(judged, m_out.end());
}

bool CGroupServiceWatch::Settled(const CGroupHarness& group, int copy) const {
    if (!group.Live(copy)) return false;
    const auto disturbed = m_lastDisturbed.find(copy);
    return disturbed == m_lastDisturbed.end() || disturbed->second + m_limits.linkUpTicks < group.Ticks();
}

void CGroupServiceWatch::CompareLampsAndCalls(const CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    // While a copy of a service is frozen, killed or linking up again, lamps and calls may differ.
    bool settled[2] = {true, true};
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        if (!Settled(group, copy)) settled[copy > kGroupCopies] = false;
    }
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        const CGroupCopyView& view = group.View(copy);
        for (int node = 1; node <= group_copy::kNodes; ++node) {
            const auto n = static_cast<size_t>(node);
            const int floor = view.nodeFloor[n];
            if (floor <= 0 || floor > group_copy::kCarFloors) continue;
            for (const int kind : {kLandingUp, kLandingDown}) {
                const CLampKey key{copy, floor, view.nodeSide[n], kind};
                const bool lit = (kind == kLandingUp ? view.ackUp[n] : view.ackDown[n]) != 0;
                const bool stands = CallStands(group, key);
                // A call that stands no more, once its records had time to come, ends the watch on the
                // lamp where it was pressed.
                const auto pressed = m_pressedLamps.find(key);
                const bool pressedHere = pressed != m_pressedLamps.end();
                if (pressedHere && !stands && pressed->second + m_limits.lampGrace < tick)
                    m_pressedLamps.erase(pressed);
                // A car standing at the floor serves the call: its lamp may go out before the call is let go.
                const bool shown = CallShown(group, key);
                const bool differs = settled[copy > kGroupCopies] &&
                                     (lit ? !stands : shown && pressedHere && !CarStoodAt(copy, floor, tick));
                if (!differs) {
                    m_mismatch.erase(key);
                    continue;
                }
                auto& [since, reported] = m_mismatch.try_emplace(key, tick, false).first->second;
                if (reported || tick - since <= m_limits.lampGrace) continue;
                reported = true;
                if (lit) {
                    Fault(EGroupFault::LampLitWithoutCall, At(since) + "the " +
                                                               Name(copy, floor, std::get<2>(key), kind) +
                                                               " is lit while no copy holds its call");
                } else {
                    Fault(EGroupFault::LampDarkWithCall, At(since) + "the " +
                                                             Name(copy, floor, std::get<2>(key), kind) +
                                                             " is dark while its call stands");
                }
            }
        }
    }
}

bool CGroupServiceWatch::CallStands(const CGroupHarness& group, const CLampKey& key) const {
    const auto& [copy, floor, side, kind] = key;
    if (kind == kCarCall) {
        const CGroupCopyView& view = group.View(copy);
        const auto f = static_cast<size_t>(floor);
        const auto s = static_cast<size_t>(side);
        return view.carCall[f][s] != 0 || view.carCallLamp[f][s] != 0;
    }
    const auto f = static_cast<size_t>(floor);
    const auto k = static_cast<size_t>(StoreKind(side, kind));
    for (int holder = 1; holder <= group.Copies(); ++holder) {
        if (!SameService(copy, holder) || !group.Live(holder)) continue;
        const CGroupCopyView& view = group.View(holder);
        if (view.callState[f][k] != 0 || view.groupRequest[f][k] == 1) return true;
    }
    return false;
}

bool CGroupServiceWatch::CallShown(const CGroupHarness& group, const CLampKey& key) const {
    const auto& [copy, floor, side, kind] = key;
    if (group.Copies() == 1 || copy > kGroupCopies) return CallStands(group, key);
    const auto f = static_cast<size_t>(floor);
    const auto k = static_cast<size_t>(StoreKind(side, kind));
    // A copy lights its own lamps (kinds 0/1) for the calls registered at it; the group's lamps (kinds 2/3)
    // of the open requests and the calls the group gave a car light at every panel but the owner's. So the
    // owner's panel shows only the calls it registered itself, and no panel shows a call another copy
    // registered for itself alone.
    const int8_t own = group.View(copy).callState[f][k];
    if (copy == kPanelOwner) return own == GROUPCONTROL_CALL_HERE || own == GROUPCONTROL_CALL_BOTH;
    if (own != 0) return true;
    for (int holder = 1; holder <= kGroupCopies && holder <= group.Copies(); ++holder) {
        if (!group.Live(holder)) continue;
        const CGroupCopyView& view = group.View(holder);
        if (view.groupRequest[f][k] == 1 || view.callState[f][k] >= GROUPCONTROL_CALL_GIVEN) return true;
    }
    return false;
}

bool CGroupServiceWatch::DoorOpenNow(const CGroupHarness& group, const CLampKey& key) const {
    // A door that only began to open (its car then died, say) lets nobody in: it must have been open a while.
    const auto& [copy, floor, side, kind] = key;
    for (int car = 1; car <= group.Copies(); ++car) {
        if (!group.Live(car) || (kind == kCarCall ? car != copy : !SameService(copy, car))) continue;
        const CGroupCopyView& view = group.View(car);
        const auto since = m_doorOpenSince.find({car, side});
        if (Standing(view) && view.carFloor == floor && since != m_doorOpenSince.end() &&
            since->second + m_limits.doorOpenToServe <= group.Ticks())
            return true;
    }
    return false;
}

void CGroupServiceWatch::WatchWaits(const CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    auto served = std::remove_if(m_pending.begin(), m_pending.end(), [&](CWait& wait) {
        // A car out of group service has cancelled its car calls (elevator 4 its landing calls too): the
        // passenger presses again.
        const int pressedAt = std::get<0>(wait.call);
        const bool own = std::get<3>(wait.call) == kCarCall || pressedAt > kGroupCopies;
        if (own && group.Live(pressedAt) && !group.View(pressedAt).inService) return true;
        // So may a stopped car, still in group service, as it refuses its starts.
        if (own && CarCallsCancelled(pressedAt, tick)) return true;
        // Served: a fitting car stands there with that door open, and the call stands nowhere any more.
        const bool lampLit = [&] {
            const auto& [copy, floor, side, kind] = wait.call;
            if (kind == kCarCall || !group.Live(copy)) return false;
            return LandingLamp(group.View(copy), floor, side, kind);
        }();
        if (DoorOpenNow(group, wait.call) && !CallStands(group, wait.call) && !lampLit) {
            m_waits.push_back(static_cast<uint32_t>(tick - wait.tick));
            m_longestWait = std::max(m_longestWait, tick - wait.tick);
            return true;
        }
        if (tick - wait.tick > m_limits.bound && !wait.reported) {
            wait.reported = true;
            const auto& [copy, floor, side, kind] = wait.call;
            Fault(EGroupFault::WaitPastBound, At(tick) + "the press of the " + Name(copy, floor, side, kind) +
                                                  " at tick " + std::to_string(wait.tick) + " is not served");
        }
        return false;
    });
    m_pending.erase(served, m_pending.end());
}

void CGroupServiceWatch::Gone(const CGroupHarness& group, int copy) {
    // Its lamps are gone with it, not served; so are its car calls, and the landing calls pressed at its
    // panel that no other copy knew.
    for (auto it = m_litSince.begin(); it != m_litSince.end();) {
        it = std::get<0>(it->first) == copy ? m_litSince.erase(it) : std::next(it);
    }
    std::erase_if(m_out, [copy](const COut& out) { return std::get<0>(out.lamp) == copy; });
    std::erase_if(m_mismatch, [copy](const auto& entry) { return std::get<0>(entry.first) == copy; });
    std::erase_if(m_pressedLamps, [copy](const auto& entry) { return std::get<0>(entry.first) == copy; });
    std::erase_if(m_pending, [&](const CWait& wait) {
        const auto& [pressedAt, floor, side, kind] = wait.call;
        if (pressedAt != copy) return false;
        if (kind == kCarCall) return true;
        for (int other = 1; other <= group.Copies(); ++other) {
            if (other != copy && SameService(copy, other) && group.Live(other) &&
                (CallStands(group, {other, floor, side, kind}) || LandingLamp(group.View(other), floor, side, kind)))
                return false;
        }
        return true;
    });
    m_doors.erase(copy);
    m_doorOpenSince.erase({copy, 0});
    m_doorOpenSince.erase({copy, 1});
    m_inService[copy] = false;
    m_lastKilled[copy] = group.Ticks();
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
    // A frozen copy's panel shows, as the copy runs again, the switch-offs its peers posted to it meanwhile:
    // a lamp going out then was served if a door opened there while the copy was frozen.
    uint64_t from = tick;
    const auto ranAgain = m_lastDisturbed.find(copy);
    const auto frozen = m_disturbedSince.find(copy);
    if (ranAgain != m_lastDisturbed.end() && frozen != m_disturbedSince.end() &&
        ranAgain->second + m_limits.window >= tick)
        from = std::min(from, frozen->second);
    for (const auto& [where, last] : m_doorOpen) {
        const auto& [car, doorFloor, doorSide] = where;
        const bool fits =
            doorFloor == floor && doorSide == side && (kind == kCarCall ? car == copy : SameService(copy, car));
        if (fits && last + m_limits.window >= from) return true;
    }
    // A car taken out of service at its stop for the call does not open: it stood there.
    for (const auto& [where, last] : m_standsAt) {
        const auto& [car, standFloor] = where;
        const bool fits = standFloor == floor && (kind == kCarCall ? car == copy : SameService(copy, car));
        if (fits && last + m_limits.window >= tick && CarCallsCancelled(car, tick)) return true;
    }
    return false;
}

bool CGroupServiceWatch::CarStoodAt(int copy, int floor, uint64_t tick) const {
    for (const auto& [where, last] : m_standsAt) {
        const auto& [car, standFloor] = where;
        if (standFloor == floor && SameService(copy, car) && last + m_limits.window >= tick) return true;
    }
    return false;
}

bool CGroupServiceWatch::FrozenStandingAt(int lampCopy, int floor, int kind, uint64_t outTick, uint64_t tick) const {
    for (const auto& [car, last] : m_lastDisturbed) {
        if (car == lampCopy || kind == kCarCall || !SameService(lampCopy, car)) continue;
        if (last < outTick || last + m_limits.window <= tick) continue;
        const auto since = m_disturbedSince.find(car);
        const auto stood = m_standsAt.find({car, floor});
        if (since != m_disturbedSince.end() && stood != m_standsAt.end() && stood->second + 1 >= since->second)
            return true;
    }
    return false;
}

bool CGroupServiceWatch::CarCallsCancelled(int copy, uint64_t tick) const {
    const auto out = m_lastOut.find(copy);
    return out != m_lastOut.end() && out->second + m_limits.window >= tick;
}

uint64_t CGroupServiceWatch::BoundFrom(const CLampKey& key, uint64_t since) const {
    // Elevator 4 alone keeps its landing calls, their lamps lit, while it stands out of service in the
    // emergency-stop call block: no car of its own service takes them, and the stopped car moves again only
    // for a car call or a door opening. Its presses do not wait meanwhile (see WatchWaits), nor do its lamps.
    const int copy = std::get<0>(key);
    if (std::get<3>(key) == kCarCall) return since;
    if (copy <= kGroupCopies) {
        // A frozen copy drives its panel no more: a door of its service that opened at the lamp's floor and side
        // meanwhile may have served the call unseen by it (its presses' waits end there). What its lamp shows
        // once it runs again counts from then.
        const auto frozen = m_disturbedSince.find(copy);
        const auto ranAgain = m_lastDisturbed.find(copy);
        if (frozen == m_disturbedSince.end() || ranAgain == m_lastDisturbed.end() || frozen->second <= since)
            return since;
        const auto& [lampCopy, floor, side, kind] = key;
        for (const auto& [where, last] : m_doorOpen) {
            const auto& [car, doorFloor, doorSide] = where;
            if (car != lampCopy && SameService(lampCopy, car) && doorFloor == floor && doorSide == side &&
                last >= frozen->second)
                return std::max(since, ranAgain->second);
        }
        return since;
    }
    const auto out = m_lastOut.find(copy);
    return out == m_lastOut.end() ? since : std::max(since, out->second);
}

void CGroupServiceWatch::Finish(const CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    for (const auto& [key, since] : m_litSince) {
        if (tick - BoundFrom(key, since) > m_limits.bound && !m_stuckReported[key]) {
            const auto& [copy, floor, side, kind] = key;
            Fault(EGroupFault::LampLitPastBound,
                  "at the end the " + Name(copy, floor, side, kind) + " is lit since tick " + std::to_string(since));
        }
    }
    for (const CWait& wait : m_pending) {
        m_longestWait = std::max(m_longestWait, tick - wait.tick);
        if (tick - wait.tick > m_limits.bound && !wait.reported) {
            const auto& [copy, floor, side, kind] = wait.call;
            Fault(EGroupFault::WaitPastBound, "at the end the press of the " + Name(copy, floor, side, kind) +
                                                  " at tick " + std::to_string(wait.tick) + " is not served");
        }
    }
}

void CGroupServiceWatch::Fault(EGroupFault kind, const std::string& text) {
    uint64_t& count = m_counts[static_cast<size_t>(kind)];
    if (count == 0) {
        m_firstOfStep.push_back(kind);
        m_first[static_cast<size_t>(kind)] = text;
    }
    ++count;
    if (m_faults.size() < kMaxFaults) m_faults.push_back(std::string(GroupFault_name(kind)) + " " + text);
}
