#!/usr/bin/env bash
# Soaks the group: runs the mixed table of group rows (2, 3 and 4 controller copies on the hand tick, seeded
# presses and bursts, cars stopped by their in-car emergency stop while travelling and standing, frozen and
# restarted copies, random delays) for HOURS simulated hours of each group size, over all cores, with a
# progress line, and ends with a summary per group size: simulated hours, presses, waits by percentile, waits
# over 300 s, lamps dark while their call stands, and each kind of fault with the commands that repeat it.
#
#   scripts/soak.sh HOURS [JOBS]      JOBS: parallel runs, all cores by default; HOURS may be Nm for minutes
#   SOAK_SEED=N                       another table of seeds (default 1)
#   SOAK_SIZES="2 3"                  only these group sizes
#   SOAK_RUN_MINUTES=M                simulated minutes of one run (default 120)
#   SOAK_BUILD=DIR                    a build directory that has group_soak_run (else the ci preset's is built)
#   SOAK_OUT=DIR                      where the runs' output goes (default a new directory under /tmp)
#   SOAK_DEADLINE=TIME                stop at this wall-clock time (date -d, e.g. 14:15): the runs not done by
#                                     then are left out of the summary, which says so
# Exits non-zero when a fault was found.
set -euo pipefail
cd "$(dirname "$0")/.."

hours=${1:?usage: scripts/soak.sh HOURS [JOBS]}
jobs=${2:-$(nproc)}
seed=${SOAK_SEED:-1}
sizes=${SOAK_SIZES:-2 3 4}
run_minutes=${SOAK_RUN_MINUTES:-120}
if [[ $hours =~ ^[0-9]+m$ ]]; then minutes=${hours%m}; else minutes=$((${hours//[^0-9]/0} * 60)); fi
if ! [[ $hours =~ ^[0-9]+m?$ && $run_minutes =~ ^[0-9]+$ && $jobs =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ ]] ||
  [ "$minutes" -eq 0 ] || [ "$run_minutes" -eq 0 ] || [ "$jobs" -eq 0 ]; then
  echo "soak.sh: HOURS (or Nm), JOBS, SOAK_SEED and SOAK_RUN_MINUTES are whole numbers above 0" >&2
  exit 2
fi
[ "$run_minutes" -le "$minutes" ] || run_minutes=$minutes

if [ -n "${SOAK_BUILD:-}" ]; then
  runner=$SOAK_BUILD/testsupport/group_soak_run
else
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j "$jobs" --target group_soak_run >/dev/null
  runner=build/ci/testsupport/group_soak_run
fi
[ -x "$runner" ] || { echo "soak.sh: no runner at $runner" >&2; exit 2; }
runner=$(realpath "$runner")

out=${SOAK_OUT:-$(mktemp -d /tmp/soak.XXXXXX)}
rm -rf "$out/runs"
mkdir -p "$out/runs"
table=$out/table
: >"$table"
runs_per_size=$(((minutes + run_minutes - 1) / run_minutes))
# One row per run: the options vary with the row's number, so that the table mixes presses every 6 and 15 s,
# delays of 0 to 2 ticks, and rows with and without car calls in a stopped car. The group sizes take turns, so
# that a soak cut short has run each about as long.
for ((i = 1; i <= runs_per_size; i++)); do
  for copies in $sizes; do
    n=$((seed * 100000 + i))
    every=$((i % 3 == 0 ? 150 : 60))
    echo "copies=$copies press-seed=$n press-every=$every random-delay=$((i % 3)) delay-seed=$n" \
      "fault-seed=$n car-calls-in-stopped=$((i % 2)) ticks=$((run_minutes * 600))" >>"$table"
  done
done
total=$(wc -l <"$table")
echo "soak: $total runs of $run_minutes min (${sizes// /, } copies, $minutes min each), $jobs at a time, output in $out"

run_one() {
  local runner=$1 out=$2 line=$3
  local name
  name=$(tr ' =' '_-' <<<"$line")
  # shellcheck disable=SC2086
  "$runner" $line report="$out/runs/$name.report" >"$out/runs/$name.tmp" 2>"$out/runs/$name.err" &&
    mv "$out/runs/$name.tmp" "$out/runs/$name.out"
}
export -f run_one

deadline=
[ -z "${SOAK_DEADLINE:-}" ] || deadline=$(date -d "$SOAK_DEADLINE" +%s)
start=$(date +%s)
# The runs in a process group of their own, so that a deadline or an interrupt ends them all.
setsid xargs -P "$jobs" -I{} bash -c 'run_one "$0" "$1" "$2"' "$runner" "$out" {} <"$table" &
pid=$!
trap 'kill -- -"$pid" 2>/dev/null || true' EXIT
progress() {
  local done faults elapsed
  done=$(find "$out/runs" -name '*.out' | wc -l)
  faults=$(find "$out/runs" -name '*.out' -exec cat {} + |
    awk '/^RESULT/ { for (i = 2; i <= NF; i++) if ($i ~ /^faults=/) s += substr($i, 8) } END { print s + 0 }')
  elapsed=$(($(date +%s) - start))
  printf '\rsoak: %d/%d runs, %d simulated hours, %d faults, %d s' "$done" "$total" $((done * run_minutes / 60)) "$faults" "$elapsed"
}
cut=0
while kill -0 "$pid" 2>/dev/null; do
  progress
  if [ -n "$deadline" ] && [ "$(date +%s)" -ge "$deadline" ]; then
    kill -- -"$pid" 2>/dev/null || true
    cut=1
    break
  fi
  sleep 5
done
wait "$pid" 2>/dev/null || true
progress
echo

# The summary: per group size the figures of all runs, the waits' percentiles from the per-second counts.
results=$(find "$out/runs" -name '*.out' | sort)
[ -n "$results" ] || { echo "soak: no run ended (see $out/runs/*.err)"; exit 1; }
status=0
awk -v runner="$runner" '
  /^RESULT/ {
    for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    c = v["copies"]; sizes[c] = 1
    runs[c]++; ticks[c] += v["ticks"]; presses[c] += v["presses"]; over[c] += v["over"]; dark[c] += v["dark"]
    if (v["longest"] + 0 > longest[c]) longest[c] = v["longest"] + 0
  }
  /^WAITS/ {
    c = $2
    for (i = 3; i <= NF; i++) { split($i, sc, ":"); hist[c, sc[1] + 0] += sc[2]; count[c] += sc[2]; if (sc[1] + 0 > top[c]) top[c] = sc[1] + 0 }
  }
  /^FAULT/ {
    kind = $2; kinds[c, kind] += $3; seen[c, kind] = 1; allkinds[kind] = 1
    text = $0; sub(/^FAULT [^ ]+ [0-9]+ /, "", text)
    if (examples[c, kind] < 3) {
      e = ++examples[c, kind]; example[c, kind, e] = text; pend[++npend] = c SUBSEP kind SUBSEP e
    }
  }
  /^REPEAT/ {
    cmd = $0; sub(/^REPEAT group_soak_run/, runner, cmd); sub(/ report=[^ ]*/, "", cmd)
    for (j = 1; j <= npend; j++) repeat[pend[j]] = cmd
    npend = 0
  }
  function pct(c, share,   need, acc, s) {
    if (count[c] == 0) return 0
    need = share * count[c]; acc = 0
    for (s = 0; s <= top[c]; s++) { acc += hist[c, s]; if (acc >= need) return s }
    return top[c]
  }
  END {
    bad = 0
    for (c = 2; c <= 4; c++) {
      if (!(c in sizes)) continue
      printf "%d copies: %d runs, %.1f simulated hours, %d presses, %d waits: p50 %d s, p90 %d s, p99 %d s, max %d s; waits over 300 s %d; lamps dark while their call stands %d; longest wait %.1f s\n",
        c, runs[c], ticks[c] / 36000, presses[c], count[c], pct(c, 0.5), pct(c, 0.9), pct(c, 0.99), top[c], over[c], dark[c], longest[c]
      for (k in allkinds) {
        if (!((c, k) in seen)) continue
        bad = 1
        printf "  fault %s: %d\n", k, kinds[c, k]
        for (e = 1; e <= examples[c, k]; e++) printf "    %s\n      repeat: %s\n", example[c, k, e], repeat[c, k, e]
      }
    }
    exit bad
  }' $results | tee "$out/summary" || status=1
missing=$((total - $(find "$out/runs" -name '*.out' | wc -l)))
if [ "$cut" -eq 1 ]; then
  echo "soak: the deadline ended the soak; $missing of $total runs are not in the summary"
elif [ "$missing" -gt 0 ]; then
  echo "soak: $missing runs ended without a result (see $out/runs/*.err)"
  status=1
fi
echo "soak: summary in $out/summary, reports of the copies' state at each first fault in $out/runs/*.report"
exit "$status"
