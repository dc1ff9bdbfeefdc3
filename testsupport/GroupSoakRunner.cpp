// Runs one group soak row and prints its result as lines a script can read:
//   RESULT key=value ...                 the run's figures (ticks, presses, waits' percentiles in s, faults)
//   WAITS <copies> <s>:<count> ...       the waits served, per whole second
//   FAULT <kind> <count> <first text>    per kind of fault seen
//   REPEAT <command>                     the command that runs the same row again
// The options are key=value words (see kUsage); the same options give the same run. With report=FILE the
// copies' state at the first fault of each kind goes to FILE.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "testsupport/GroupSoak.h"

namespace {

// Options and results count in ticks; the printed waits are divided by this to give seconds.
constexpr uint64_t kTicksPerSecond = 10;

constexpr const char* kUsage =
    "usage: group_soak_run [copies=2..4] [press-seed=N] [press-every=TICKS] [ticks=N | hours=H]\n"
    "       [fixed-delay=TICKS] [random-delay=TICKS] [delay-seed=N] [breaks-every=TICKS] [breaks-length=TICKS]\n"
    "       [fault-seed=N (0 none)] [gap-min=TICKS] [gap-max=TICKS] [car-calls-in-stopped=0|1]\n"
    "       [fault-kinds=BITS (1 stop travelling, 2 stop standing, 4 freeze, 8 restart, 16 restart at a door,\n"
    "        32 burst; 63 all)]\n"
    "       [stop-at-first=0|1] [report=FILE] [describe-at=TICK ...]\n";

// Ends the process with status 2, so callers need no error path of their own after a bad word.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "group_soak_run: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

// Takes decimal text that is used up to its end: "12x" stops at the x and is refused. Empty text
// needs its own test, since there the end pointer already stands at the terminator.
uint64_t Number(const std::string& key, const std::string& text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') Usage("'" + key + "' needs a whole number, not '" + text + "'");
    return value;
}

// Needs the waits in ascending order and takes the lower neighbour without interpolating: of 5
// waits, share 0.9 gives 3.6 and so index 3. The empty case must return first, because size() - 1
// would wrap.
double Percentile(const std::vector<uint32_t>& sorted, double share) {
    if (sorted.empty()) return 0;
    const auto at = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1));
    return static_cast<double>(sorted[at]) / kTicksPerSecond;
}

}  // namespace

int main(int argc, char** argv) {
    CGroupSoakOptions options;
    // A soak counts the faults of the whole run unless stop-at-first=1 is given.
    options.stopAtFirstFault = false;
    std::string report;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Split at the first equals sign, so a report path may contain further ones.
        const size_t eq = word.find('=');
        if (eq == std::string::npos) Usage("'" + word + "' is not key=value");
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        // Handled before the number conversion, as its value is the one that is text.
        if (key == "report") {
            report = value;
            continue;
        }
        const uint64_t n = Number(key, value);
        if (key == "copies") {
            if (n < 2 || n > 4) Usage("copies are 2 to 4");
            options.group.copies = static_cast<int>(n);
        } else if (key == "press-seed") {
            options.pressSeed = static_cast<uint32_t>(n);
        } else if (key == "press-every") {
            if (n == 0) Usage("press-every is at least 1");
            options.pressPeriod = n;
        } else if (key == "ticks") {
            options.ticks = n;
        } else if (key == "hours") {
            // Sets the same field as ticks=, so the later of the two words wins; hours=2 gives
            // 72000 ticks.
            options.ticks = n * 3600 * kTicksPerSecond;
        } else if (key == "fixed-delay") {
            options.group.fixedDelay = static_cast<int>(n);
        } else if (key == "random-delay") {
            options.group.randomDelay = static_cast<int>(n);
        } else if (key == "delay-seed") {
            options.group.delaySeed = static_cast<uint32_t>(n);
        } else if (key == "breaks-every") {
            options.breaks.every = n;
        } else if (key == "breaks-length") {
            options.breaks.length = n;
        } else if (key == "fault-seed") {
            options.faults.seed = static_cast<uint32_t>(n);
        } else if (key == "gap-min") {
            options.faults.gapMin = n;
        } else if (key == "gap-max") {
            options.faults.gapMax = n;
        } else if (key == "fault-kinds") {
            options.faults.kinds = static_cast<uint32_t>(n);
        } else if (key == "car-calls-in-stopped") {
            options.faults.carCallsInStoppedCar = n != 0;
        } else if (key == "describe-at") {
            // May be given repeatedly; each word adds one tick.
            options.describeAt.push_back(n);
        } else if (key == "stop-at-first") {
            options.stopAtFirstFault = n != 0;
        } else {
            Usage("unknown option '" + key + "'");
        }
    }
    // Checked once all words are read, since they come in any order and a gap left out keeps its
    // default.
    if (options.faults.gapMax < options.faults.gapMin) Usage("gap-max is below gap-min");

    const CGroupSoakResult result = GroupSoak_run(options);

    // A sorted copy, as the percentiles need ascending order.
    std::vector<uint32_t> waits = result.waits;
    std::sort(waits.begin(), waits.end());
    uint64_t faults = 0;
    for (const uint64_t count : result.counts) faults += count;
    // max is the longest wait of a press that was served, while longest also covers lamps that
    // stayed lit, so the two may differ. over and dark are single kinds that faults counts as
    // well. The casts make the 64-bit counts fit %llu on every platform.
    std::printf(
        "RESULT copies=%d ticks=%llu presses=%llu waits=%zu p50=%.1f p90=%.1f p99=%.1f max=%.1f "
        "longest=%.1f over=%llu dark=%llu faults=%llu\n",
        options.group.copies, static_cast<unsigned long long>(result.ticks),
        static_cast<unsigned long long>(result.presses), waits.size(), Percentile(waits, 0.5), Percentile(waits, 0.9),
        Percentile(waits, 0.99), waits.empty() ? 0.0 : Percentile(waits, 1.0),
        static_cast<double>(result.longestWait) / kTicksPerSecond,
        static_cast<unsigned long long>(result.counts[static_cast<size_t>(EGroupFault::WaitPastBound)]),
        static_cast<unsigned long long>(result.counts[static_cast<size_t>(EGroupFault::LampDarkWithCall)]),
        static_cast<unsigned long long>(faults));
    // Whole seconds, rounded down: waits of 25 and 29 ticks both count under second 2 and print as
    // 2:2. The map keeps the seconds ascending, and seconds without a wait are left out.
    std::map<uint32_t, uint64_t> perSecond;
    for (const uint32_t w : waits) ++perSecond[w / kTicksPerSecond];
    std::printf("WAITS %d", options.group.copies);
    for (const auto& [second, count] : perSecond)
        std::printf(" %u:%llu", second, static_cast<unsigned long long>(count));
    std::printf("\n");
    for (size_t kind = 0; kind < kGroupFaultKinds; ++kind) {
        if (result.counts[kind] == 0) continue;
        const std::string name = GroupFault_name(static_cast<EGroupFault>(kind));
        std::printf("FAULT %s %llu %s\n", name.c_str(), static_cast<unsigned long long>(result.counts[kind]),
                    result.firstFaults[kind].c_str());
    }
    std::printf("MADE %s\n", result.faultsMade.c_str());
    const std::string command = GroupSoak_command(options);
    std::printf("REPEAT %s\n", command.c_str());
    // Written only when there is something to report, so a run without faults or describe-at
    // leaves an older file as it was. The command goes first, so that the file alone tells how to
    // repeat the run.
    if (!report.empty() && !result.report.empty()) std::ofstream(report) << command << "\n" << result.report;
    // Faults found do not change the exit status; a script has to read them from the RESULT or
    // FAULT lines.
    return 0;
}
