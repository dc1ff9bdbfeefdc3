// The speed targets of events posted from another thread: a producer on one core posts to the main task's
// loop on another, against a plain mutex + condition-variable deque of the same run, on a quiet machine
// and with one busy thread per core: time per event, the use of the CPU share each side was given, and the
// latency of paced events.
#pragma once

#include <vector>

#include "benchmarks/TargetRows.h"

namespace bench {

std::vector<Row> crossThreadRows();

} // namespace bench
