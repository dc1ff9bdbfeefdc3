#!/usr/bin/env bash
# Builds the default preset and runs the framework benchmarks: event throughput, timeout scheduling, and the
# real tick's drift and jitter over 30 s (pass another number of seconds as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target framework_benchmarks tick_drift
build/default/benchmarks/framework_benchmarks
build/default/benchmarks/tick_drift "$seconds"
