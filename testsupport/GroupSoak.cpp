#include "testsupport/GroupSoak.h"

#include "testsupport/GroupCalls.h"
#include "testsupport/GroupServiceWatch.h"

CGroupSoakResult GroupSoak_run(const CGroupSoakOptions& options) {
    CGroupHarness group(options.group);
    CGroupCalls calls(options.pressSeed, options.pressPeriod, options.settleTicks);
    CGroupServiceWatch watch(options.servedWindow, options.boundTicks);
    // The first step shows the copies' installations to the presses.
    group.Step();
    while (group.Ticks() < options.ticks && watch.Faults().empty()) {
        calls.BeforeStep(group);
        group.Step();
        watch.AfterStep(group);
    }
    watch.Finish(group);
    CGroupSoakResult result{watch.Faults(), watch.LongestWait(), calls.Presses(), watch.Served(), {}};
    if (!result.faults.empty()) {
        for (int copy = 1; copy <= group.Copies(); ++copy) result.report += group.Describe(copy);
        result.report += "last presses:\n" + calls.Recent();
    }
    return result;
}
