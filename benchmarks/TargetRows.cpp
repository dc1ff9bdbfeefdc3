/*
 * Times workloads against reference primitives and judges the results. Paired runs become per-run
 * ratios, medians reduce them to one row, and printing compares each row's ratio with its target
 * and returns the overall verdict.
 */
#include "benchmarks/TargetRows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

// Sorts its own copy, so the caller's run order survives. The list must not be empty; 7 values
// give index 3, and an even count gives the upper middle one.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double nsPerOp(const std::function<void(int)>& run, int n)
{
    const auto start = std::chrono::steady_clock::now();
    run(n);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
}

Pairs measurePairs(const std::function<double()>& figure, const std::function<double()>& reference, int repeats)
{
    Pairs pairs;
    for (int r = 0; r < repeats; ++r) {
        pairs.references.push_back(reference());
        pairs.figures.push_back(figure());
        pairs.ratios.push_back(pairs.figures.back() / pairs.references.back());
    }
    return pairs;
}

Row pairsRow(std::string workload, const char* unit, const char* referenceName, double target, const Pairs& pairs)
{
    // The ratio is not the quotient of the two printed medians: figures 10, 20, 30 over references
    // 5, 2, 3 give ratios 2, 10, 10, so 10 rather than 20 / 3.
    return {std::move(workload), median(pairs.figures), unit, median(pairs.references), referenceName, target,
            median(pairs.ratios)};
}

Row pairedRow(std::string workload, const char* unit, const char* referenceName, double target,
              const std::function<double()>& figure, const std::function<double()>& reference, int repeats)
{
    return pairsRow(std::move(workload), unit, referenceName, target, measurePairs(figure, reference, repeats));
}

Row fixedRow(std::string workload, double value, const char* unit, double target)
{
    // With a reference of 1.0 the ratio equals the value, so the target is an absolute limit.
    return {std::move(workload), value, unit, 1.0, "byte", target, value};
}

bool printRows(const std::vector<Row>& rows)
{
    bool allMet = true;
    std::printf("%-52s %12s %-6s %12s %-30s %7s %7s\n", "workload", "figure", "", "reference", "", "ratio", "target");
    for (const Row& row : rows) {
        // Meeting the target exactly passes; a NaN ratio misses.
        const bool met = row.ratio <= row.target;
        allMet = allMet && met;
        std::printf("%-52s %12.2f %-6s %12.2f %-30s %7.2f %7.2f %s\n", row.workload.c_str(), row.value, row.unit,
                    row.reference, row.referenceName, row.ratio, row.target, met ? "ok" : "MISSED");
    }
    return allMet;
}

} // namespace bench
