#include "testsupport/GroupSoak.h"

#include "testsupport/GroupCalls.h"
#include "testsupport/GroupServiceWatch.h"

namespace {

// Opens and closes the in-car emergency stop of the copies in turn; the watch hears which car is out.
class CServiceBreaks {
public:
    CServiceBreaks(const CGroupServiceBreaks& breaks, uint64_t firstTick) : m_breaks(breaks), m_first(firstTick) {}

    void BeforeStep(CGroupHarness& group, CGroupServiceWatch& watch) {
        if (m_breaks.every == 0 || group.Ticks() < m_first) return;
        const uint64_t since = group.Ticks() - m_first;
        const uint64_t phase = since % m_breaks.every;
        if (m_copy != 0 && phase <= m_breaks.length) watch.TakenOut(m_copy, group.Ticks());
        if (phase == 0) {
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
    int m_copy = 0;
};

}  // namespace

CGroupSoakResult GroupSoak_run(const CGroupSoakOptions& options) {
    CGroupHarness group(options.group);
    CGroupCalls calls(options.pressSeed, options.pressPeriod, options.settleTicks);
    CGroupServiceWatch watch(options.servedWindow, options.boundTicks);
    CServiceBreaks breaks(options.breaks, options.settleTicks + options.breaks.every / 2);
    // The first step shows the copies' installations to the presses.
    group.Step();
    while (group.Ticks() < options.ticks && watch.Faults().empty()) {
        calls.BeforeStep(group);
        breaks.BeforeStep(group, watch);
        group.Step();
        watch.AfterStep(group);
    }
    watch.Finish(group);
    CGroupSoakResult result{watch.Faults(),
                            watch.LongestWait(),
                            calls.Presses(),
                            watch.Served(),
                            breaks.Count(),
                            watch.ServiceLeaves(),
                            {}};
    if (!result.faults.empty()) {
        for (int copy = 1; copy <= group.Copies(); ++copy) result.report += group.Describe(copy);
        result.report += "last presses:\n" + calls.Recent();
    }
    return result;
}
