/*
 * Steps one group of copies until the tick limit or, when asked, until the first fault, and copies
 * what was seen into the result. Presses, emergency stop breaks and mixed faults act on the same
 * harness before a step, and the watch judges the state after it. The watch must hear of a press
 * or a car taken out before that step is judged. A second function turns the options back into a
 * command line.
 */
#include "testsupport/GroupSoak.h"

#include <algorithm>

#include "testsupport/GroupCalls.h"

namespace {

// Opens and closes the in-car emergency stop of the copies in turn; the watch hears which car is out.
class CServiceBreaks {
public:
    CServiceBreaks(const CGroupServiceBreaks& breaks, uint64_t firstTick) : m_breaks(breaks), m_first(firstTick) {}

    void BeforeStep(CGroupHarness& group, CGroupServiceWatch& watch) {
        // The zero test must come first, as the phase is taken modulo `every`; before the first
        // tick the subtraction below would wrap around.
        if (m_breaks.every == 0 || group.Ticks() < m_first) return;
        const uint64_t since = group.Ticks() - m_first;
        const uint64_t phase = since % m_breaks.every;
        // Repeated on every tick of the break, the closing tick included, so the watch's last tick
        // out of service for this car stays current. A stop closes again only with `length` from 1
        // to `every` - 1, since the phase never reaches `every`.
        if (m_copy != 0 && phase <= m_breaks.length) watch.TakenOut(m_copy, group.Ticks());
        if (phase == 0) {
            // The copies take turns from 1: with 3 copies and `every` 1000, ticks 0, 1000, 2000
            // and 3000 after the first give copies 1, 2, 3 and 1.
            m_copy = static_cast<int>(since / m_breaks.every % static_cast<uint64_t>(group.Copies())) + 1;
            group.Click(m_copy, group_copy::kInCarEmergencyStop, 0);
            watch.TakenOut(m_copy, group.Ticks());
            ++m_count;
        } else if (phase == m_breaks.length && m_copy != 0) {
            group.Click(m_copy, group_copy::kInCarEmergencyStop, 1);
        }
    }

    uint64_t Count() const { return m_count; }

private:
    CGroupServiceBreaks m_breaks;
    uint64_t m_count = 0;
    uint64_t m_first;
    // The copy whose stop was opened last; 0 until the first break, as copies count from 1.
    int m_copy = 0;
};

// Gives one line such as "landing lamps lit: up 3m down 5s", where m is side 1 and s the other
// side. A copy that is not running gives no text, and its view is not read.
std::string Lamps(const CGroupHarness& group, int copy) {
    if (!group.Up(copy)) return "";
    const CGroupCopyView& view = group.View(copy);
    std::string lit;
    for (size_t node = 1; node <= group_copy::kNodes; ++node) {
        // Nodes with no floor assigned have no landing to name.
        if (view.nodeFloor[node] <= 0) continue;
        const std::string where = std::to_string(view.nodeFloor[node]) + (view.nodeSide[node] == 1 ? "m" : "s");
        if (view.ackUp[node] != 0) lit += " up " + where;
        if (view.ackDown[node] != 0) lit += " down " + where;
    }
    return "  landing lamps lit:" + (lit.empty() ? std::string(" none") : lit) +
           (group.Frozen(copy) ? " (frozen)" : "") + "\n";
}

}  // namespace

CGroupSoakResult GroupSoak_run(const CGroupSoakOptions& options) {
    CGroupHarness group(options.group);
    CGroupCalls calls(options.pressSeed, options.pressPeriod, options.settleTicks);
    CGroupServiceWatch watch(options.limits);
    // The first break comes half a period after settling: with 100 settle ticks and `every` 1000,
    // at tick 600.
    CServiceBreaks breaks(options.breaks, options.settleTicks + options.breaks.every / 2);
    CGroupFaults faults(options.faults, options.settleTicks);
    CGroupSoakResult result;
    // The first step shows the copies' installations to the presses.
    group.Step();
    // Tested before each round, so the round that brings the first fault still writes its report
    // before the loop ends.
    while (group.Ticks() < options.ticks && !(options.stopAtFirstFault && watch.FaultCount() > 0)) {
        for (const CGroupPress& press : calls.BeforeStep(group)) watch.Pressed(group, press);
        breaks.BeforeStep(group, watch);
        faults.BeforeStep(group, calls, watch);
        group.Step();
        watch.AfterStep(group);
        // Runs after the watch has judged the step, so the text shows the state in which the fault
        // was found. Two kinds first seen in one step give two blocks with the same state.
        const auto describe = [&](const std::string& why) {
            result.report += "=== " + why + ", after tick " + std::to_string(group.Ticks()) + "\n";
            for (int copy = 1; copy <= group.Copies(); ++copy)
                result.report += group.Describe(copy) + Lamps(group, copy);
            result.report += "last presses:\n" + calls.Recent() + "last faults made:\n" + faults.Recent();
        };
        for (const EGroupFault kind : watch.FirstFaultsOfStep())
            describe("the first " + std::string(GroupFault_name(kind)) + " fault");
        if (std::find(options.describeAt.begin(), options.describeAt.end(), group.Ticks()) != options.describeAt.end())
            describe("asked for");
    }
    // May still add faults for lamps lit and presses waiting at the end, so the counts and texts
    // are copied only after it. Such late faults get no block in the report.
    watch.Finish(group);
    result.faults = watch.Faults();
    for (size_t kind = 0; kind < kGroupFaultKinds; ++kind) {
        result.counts[kind] = watch.Count(static_cast<EGroupFault>(kind));
        result.firstFaults[kind] = watch.FirstFault(static_cast<EGroupFault>(kind));
    }
    result.ticks = group.Ticks();
    result.longestWait = watch.LongestWait();
    result.presses = calls.Presses();
    result.served = watch.Served();
    result.waits = watch.Waits();
    result.breaks = breaks.Count();
    result.serviceLeaves = watch.ServiceLeaves();
    result.faultsMade = faults.Counts();
    return result;
}

// The words must match the keys the soak runner parses; an option added there needs its word here,
// or the repeated run would differ.
std::string GroupSoak_command(const CGroupSoakOptions& o) {
    std::string command = "group_soak_run";
    const auto word = [&](const char* key, uint64_t value) {
        command += std::string(" ") + key + "=" + std::to_string(value);
    };
    word("copies", static_cast<uint64_t>(o.group.copies));
    word("press-seed", o.pressSeed);
    word("press-every", o.pressPeriod);
    word("ticks", o.ticks);
    if (o.group.fixedDelay > 0) word("fixed-delay", static_cast<uint64_t>(o.group.fixedDelay));
    if (o.group.randomDelay > 0) {
        word("random-delay", static_cast<uint64_t>(o.group.randomDelay));
        word("delay-seed", o.group.delaySeed);
    }
    if (o.breaks.every > 0) {
        word("breaks-every", o.breaks.every);
        word("breaks-length", o.breaks.length);
    }
    // Seed 0 means no mixed faults, so the rest of the mix is written only with a seed.
    if (o.faults.seed != 0) {
        word("fault-seed", o.faults.seed);
        word("gap-min", o.faults.gapMin);
        word("gap-max", o.faults.gapMax);
        word("car-calls-in-stopped", o.faults.carCallsInStoppedCar ? 1 : 0);
        if (o.faults.kinds != CGroupFaultMix{}.kinds) word("fault-kinds", o.faults.kinds);
    }
    // Written only when set, because the runner starts from false, unlike the default in the
    // options.
    if (o.stopAtFirstFault) word("stop-at-first", 1);
    return command;
}
