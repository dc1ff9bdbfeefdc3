#!/usr/bin/env bash
# Builds the default preset and runs the benchmarks: the speed targets of the framework and of the whole
# system on the hand-driven tick (each workload as a ratio to a reference timed in the same run), event
# throughput, and the real tick's drift and jitter over 30 s (pass
# another number of seconds as the first argument). Exits non-zero when a target or the drift is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset default >/dev/null
cmake --build --preset default -j4 --target framework_targets system_targets framework_benchmarks tick_drift
status=0
build/default/benchmarks/framework_targets || status=1
build/default/benchmarks/system_targets || status=1
build/default/benchmarks/framework_benchmarks
build/default/benchmarks/tick_drift "$seconds" || status=1
exit "$status"
