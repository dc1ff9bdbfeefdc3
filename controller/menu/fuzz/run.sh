#!/usr/bin/env bash
# Fuzzes the setup-line reader for a bounded time: run.sh [SECONDS] (default 60).
# With clang: a libFuzzer build under address and undefined-behaviour sanitizers in build/fuzz.
# Without clang: the random-line driver, built with the default compiler under the same sanitizers.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$root/build/fuzz"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -g -O1"
if command -v clang++ >/dev/null 2>&1; then
  cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLO_FUZZ=ON \
        -DVELLO_BUILD_HOST=OFF -DVELLO_BUILD_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS=$flags -fsanitize=fuzzer-no-link" >/dev/null
  cmake --build "$build" --target setup_line_fuzz -j8 >/dev/null
  corpus="$build/setup_line_corpus"
  mkdir -p "$corpus"
  "$build/controller/menu/fuzz/setup_line_fuzz" -max_total_time="$seconds" -max_len=300 \
      "$corpus" "$root/controller/menu/fuzz/corpus"
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLO_BUILD_HOST=OFF \
        -DVELLO_BUILD_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
  cmake --build "$build" --target setup_line_fuzz -j8 >/dev/null
  "$build/controller/menu/fuzz/setup_line_fuzz" "$seconds"
fi
