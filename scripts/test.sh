#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# the normal build with all tests, the address+undefined sanitizer build with all tests,
# the thread-sanitizer build with the tests that exercise threads, and a bounded fuzzing run.
# Prints a closing line "N passed, N failed" over all three runs.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh || exit 1
jobs=$(nproc)
passed=0
failed=0
status=0
failures=()
run_preset() {
  local preset=$1
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$jobs"; then
    echo "=== $preset: build failed"
    failed=$((failed + 1))
    failures+=("$preset: build")
    status=1
    return
  fi
  echo "=== $preset: test"
  local log
  log=$(mktemp)
  QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$jobs" --timeout 300 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    local total bad
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  elif [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))
  fi
  [ "$rc" -eq 0 ] || status=1
  # ctest names the failed tests after its summary; keep them for the closing lines.
  while IFS= read -r name; do failures+=("$preset: $name"); done < <(
    sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' | sed -E 's/^[[:space:]]+//')
  rm -f "$log"
}
run_preset ci
run_preset asan
run_preset tsan
# The setup-line reader under a bounded fuzzing run (address and undefined-behaviour sanitizers).
echo "=== fuzz: setup-line reader, 60 s"
if bash controller/menu/fuzz/run.sh 60; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  status=1
  failures+=("fuzz: setup-line reader")
fi
for f in "${failures[@]}"; do echo "FAILED $f"; done
echo "$passed passed, $failed failed"
exit $status
