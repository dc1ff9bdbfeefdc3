// The rows of the speed targets: each workload's figure against a primitive timed in the same run, the
// ratio and the target it must not exceed, printed as one table.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Row {
    std::string workload;
    double value;
    const char* unit;
    double reference;
    const char* referenceName;
    double target; // the ratio value / reference must not exceed it
    double ratio;
};

constexpr int REPEATS = 7; // each figure is the median of this many runs

double median(std::vector<double> values);
// The time per operation of one run: run(n) does n operations.
double nsPerOp(const std::function<void(int)>& run, int n);

// The figures and references of `repeats` runs, timed in turn so that both see the same load of a shared
// machine.
struct Pairs {
    std::vector<double> figures;
    std::vector<double> references;
    std::vector<double> ratios;
};
Pairs measurePairs(const std::function<double()>& figure, const std::function<double()>& reference,
                   int repeats = REPEATS);
// A row of the medians of the figure, of the reference and of the ratio of each pair.
Row pairsRow(std::string workload, const char* unit, const char* referenceName, double target, const Pairs& pairs);
Row pairedRow(std::string workload, const char* unit, const char* referenceName, double target,
              const std::function<double()>& figure, const std::function<double()>& reference, int repeats = REPEATS);
// A row of a figure measured once against a fixed unit.
Row fixedRow(std::string workload, double value, const char* unit, double target);

// Prints the table; true when every row meets its target.
bool printRows(const std::vector<Row>& rows);

} // namespace bench
