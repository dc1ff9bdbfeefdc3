/*
 * Drives one seeded fault at a time through phases, advanced once before each harness step. Begin
 * waits out the pause and picks a kind and a copy; a freeze, a plain restart and a burst happen
 * there, while the other kinds stay armed until Arm sees their moment in the copy's view. Act
 * later undoes the fault, and End sets the next pause. The views date from the last step, so a
 * moment is acted on just before the step after it. One generator makes all the draws, so adding
 * or reordering a draw changes the whole run of a seed.
 */
#include "testsupport/GroupFaults.h"

#include <sstream>

#include "controller/car/CarState.h"

namespace {

// Ten ticks make a second here: 3 to 20 ticks are the 0.3 to 2 s of a stop after the start.
constexpr uint64_t kStopDelayMin = 3;  // ticks after the travel relay came on
constexpr uint64_t kStopDelayMax = 20;
constexpr uint64_t kStopMin = 300;  // ticks the in-car emergency stop stays open
constexpr uint64_t kStopMax = 1200;
constexpr uint64_t kFreezes[] = {300, 1200};
constexpr uint64_t kRestartAfter[] = {50, 200};
constexpr uint64_t kArmedFor = 1200;          // a trigger that does not come within this gives the fault up
constexpr uint64_t kCarCallsFreeAfter = 600;  // after input 11 closed: car calls are pressed again
constexpr int kBurstMin = 3;
constexpr int kBurstMax = 8;
// Indexed by EKind, so the order has to follow the enum.
constexpr const char* kNames[] = {"stops travelling", "stops standing",     "freezes",
                                  "restarts",         "restarts at a door", "bursts"};

bool DoorNotClosed(const CGroupCopyView& view) { return view.doorStatus[0] != 0 || view.doorStatus[1] != 0; }
bool Standing(const CGroupCopyView& view) { return view.carDirection == CAR_DIRECTION_STANDING; }

}  // namespace

// Seed 0 switches everything off; otherwise the first fault waits at least gapMin ticks.
CGroupFaults::CGroupFaults(const CGroupFaultMix& mix, uint64_t firstTick)
    : m_mix(mix), m_random(mix.seed), m_on(mix.seed != 0), m_next(firstTick + mix.gapMin) {}

void CGroupFaults::BeforeStep(CGroupHarness& group, CGroupCalls& calls, CGroupServiceWatch& watch) {
    if (!m_on) return;
    switch (m_phase) {
    case EPhase::Idle:
        Begin(group, calls);
        break;
    case EPhase::Armed:
        Arm(group);
        // Arm only marks a stop as due; it is carried out in the same step here, where the calls
        // and the watch are at hand. A restart at a door has already been done by Arm through
        // Kill.
        if (m_phase == EPhase::Active && (m_kind == EKind::StopTravelling || m_kind == EKind::StopStanding))
            Stop(group, calls, watch);
        break;
    case EPhase::Active:
    case EPhase::Releasing:
        Act(group, calls, watch);
        break;
    }
}

void CGroupFaults::Begin(CGroupHarness& group, CGroupCalls& calls) {
    const uint64_t tick = group.Ticks();
    if (tick < m_next) return;
    for (int copy = 1; copy <= group.Copies(); ++copy) {
        // m_next stays as it is, so the check is repeated at every step until all copies are
        // ready.
        if (!group.Live(copy) || !group.View(copy).inService) return;
    }
    std::vector<EKind> kinds;
    for (size_t kind = 0; kind < static_cast<size_t>(EKind::Count); ++kind) {
        // A mask of 0x05 has bits 0 and 2 set and leaves stop travelling and freeze to choose
        // from.
        if ((m_mix.kinds >> kind & 1) != 0) kinds.push_back(static_cast<EKind>(kind));
    }
    if (kinds.empty()) return;
    m_kind = kinds[Between(0, kinds.size() - 1)];
    m_copy = static_cast<int>(Between(1, static_cast<uint64_t>(group.Copies())));
    m_trigger = 0;
    m_until = tick + kArmedFor;
    // A door must be seen closed and the relay off before an opening or a start counts.
    m_doorWasOpen = true;
    m_relayWasOn = true;
    m_phase = EPhase::Armed;
    switch (m_kind) {
    case EKind::Freeze:
        m_until = tick + kFreezes[Between(0, 1)];
        group.Freeze(m_copy, m_until);
        Log(group, "frozen until tick " + std::to_string(m_until));
        m_phase = EPhase::Active;
        break;
    case EKind::Restart:
        Kill(group);
        break;
    case EKind::Burst:
        calls.Burst(group, m_random, static_cast<int>(Between(kBurstMin, kBurstMax)));
        Log(group, "a burst of presses begins");
        // The burst's presses are left to CGroupCalls, so the pause to the next fault runs from
        // now.
        End(tick);
        break;
    default:
        break;
    }
    // Counted already when armed; Arm takes the count back if the moment does not come.
    ++m_made[static_cast<size_t>(m_kind)];
}

void CGroupFaults::Arm(CGroupHarness& group) {
    const uint64_t tick = group.Ticks();
    const CGroupCopyView& view = group.View(m_copy);
    if (tick > m_until) {
        --m_made[static_cast<size_t>(m_kind)];  // the moment never came: not made
        End(tick);
        return;
    }
    switch (m_kind) {
    case EKind::StopTravelling:
        // Only the relay's change from off to on counts, and only the first one. Seen at tick 500
        // with a delay of 7, it sets the trigger to 507.
        if (m_trigger == 0 && view.travelRelay && !m_relayWasOn)
            m_trigger = tick + Between(kStopDelayMin, kStopDelayMax);
        m_relayWasOn = view.travelRelay;
        if (m_trigger != 0 && tick >= m_trigger) m_phase = EPhase::Active;
        break;
    case EKind::StopStanding:
        // The relay must be off too, as a car about to start can still show as standing.
        if (Standing(view) && !view.travelRelay) m_phase = EPhase::Active;
        break;
    case EKind::RestartAtDoor: {
        const bool open = Standing(view) && DoorNotClosed(view);
        // Kill moves the phase to Active itself, and Act starts the copy again later.
        if (open && !m_doorWasOpen) Kill(group);
        m_doorWasOpen = open;
        break;
    }
    default:
        break;
    }
}

void CGroupFaults::Stop(CGroupHarness& group, CGroupCalls& calls, CGroupServiceWatch& watch) {
    const CGroupCopyView& view = group.View(m_copy);
    Log(group, "input 11 opens, the car " +
                   (m_kind == EKind::StopTravelling ? "travelling at floor " : std::string("standing at floor ")) +
                   std::to_string(view.carFloor) + " zone " + std::to_string(view.carZone));
    group.Click(m_copy, group_copy::kInCarEmergencyStop, 0);
    watch.TakenOut(m_copy, group.Ticks());
    if (!m_mix.carCallsInStoppedCar) calls.KeepCarCallsFrom(m_copy, true);
    // From here m_until is the tick at which the input closes again, no longer the limit of the
    // wait.
    m_until = group.Ticks() + Between(kStopMin, kStopMax);
}

void CGroupFaults::Kill(CGroupHarness& group) {
    Log(group, m_kind == EKind::RestartAtDoor ? "killed as its door starts to open" : "killed");
    group.Kill(m_copy);
    m_until = group.Ticks() + kRestartAfter[Between(0, 1)];
    m_phase = EPhase::Active;
}

void CGroupFaults::Act(CGroupHarness& group, CGroupCalls& calls, CGroupServiceWatch& watch) {
    const uint64_t tick = group.Ticks();
    switch (m_kind) {
    case EKind::StopTravelling:
    case EKind::StopStanding:
        if (m_phase == EPhase::Active) {
            // Reported again at each step while the input is open, up to and including the step
            // that closes it.
            watch.TakenOut(m_copy, tick);
            if (tick < m_until) return;
            group.Click(m_copy, group_copy::kInCarEmergencyStop, 1);
            Log(group, "input 11 closes again");
            m_phase = EPhase::Releasing;
            m_until = tick + kCarCallsFreeAfter;
            return;
        }
        // Car calls are pressed in the car again once it is back in group service.
        if (tick < m_until && !group.View(m_copy).inService) return;
        calls.KeepCarCallsFrom(m_copy, false);
        End(tick);
        return;
    case EKind::Restart:
    case EKind::RestartAtDoor:
        if (tick < m_until) return;
        group.Restart(m_copy);
        Log(group, "started again");
        End(tick);
        return;
    default:
        // Only a freeze gets here. The harness was given the same end tick, so there is nothing to
        // undo.
        if (tick >= m_until) End(tick);
        return;
    }
}

void CGroupFaults::End(uint64_t tick) {
    m_phase = EPhase::Idle;
    m_next = tick + Between(m_mix.gapMin, m_mix.gapMax);
}

std::string CGroupFaults::Counts() const {
    std::ostringstream out;
    for (size_t kind = 0; kind < static_cast<size_t>(EKind::Count); ++kind)
        out << (kind == 0 ? "" : ", ") << kNames[kind] << " " << m_made[kind];
    return out.str();
}

// Keeps the last ten lines, dropping the oldest.
void CGroupFaults::Log(const CGroupHarness& group, const std::string& what) {
    constexpr size_t kKept = 10;
    m_recent.push_back("tick " + std::to_string(group.Ticks()) + ": copy " + std::to_string(m_copy) + " " + what);
    if (m_recent.size() > kKept) m_recent.erase(m_recent.begin());
}

std::string CGroupFaults::Recent() const {
    std::string out;
    for (const std::string& line : m_recent) out += line + "\n";
    return out;
}
