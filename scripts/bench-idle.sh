#!/usr/bin/env bash
# Starts four idle copies of the simulator (one group) under a virtual X server of its own and measures the
# processor time they use together over 60 s (pass another number of seconds as the first argument).
# The aim: the four together under 0.5 % of one core. VELLOMARIN_BENCH_GUI names another program to measure
# (an older build, for a comparison); without it the simulator is built first. Then, with the copies ended,
# four programs that do nothing but wake as often as the copies did show the floor on this machine.
# VELLOMARIN_BENCH_DISPLAY names the display number for the virtual X server (for example 57, or :57), so
# that two runs side by side keep apart; without it the server takes the lowest free number.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
settle=5
gui=${VELLOMARIN_BENCH_GUI:-}
cmake --preset default >/dev/null
if [ -z "$gui" ]; then
  cmake --build --preset default -j 3 --target vellomarin-gui idle_floor >/dev/null
  gui=build/default/host/vellomarin-gui
else
  cmake --build --preset default -j 3 --target idle_floor >/dev/null
fi
floor=build/default/benchmarks/idle_floor

work=$(mktemp -d)
shm=VellomarinGUI.bench.$$
pids=()
xvfb=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -f "/dev/shm/$shm"
  rm -rf "$work"
}
trap cleanup EXIT

# The server writes the number of the display it took (the one asked for, or the lowest free one).
display=${VELLOMARIN_BENCH_DISPLAY:-}
display=${display#:}
if [ -n "$display" ]; then
  [[ "$display" =~ ^[0-9]+$ ]] || { echo "bench-idle.sh: VELLOMARIN_BENCH_DISPLAY=$display is no display number" >&2; exit 1; }
  Xvfb ":$display" -displayfd 3 -nolisten tcp 3>"$work/display" 2>/dev/null &
else
  Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" 2>/dev/null &
fi
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; kill -0 "$xvfb" 2>/dev/null || break; sleep 0.1; done
[ -s "$work/display" ] || { echo "bench-idle.sh: Xvfb did not start${display:+ on display :$display (is it taken?)}" >&2; exit 1; }

export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work" VELLOMARIN_SHM_NAME="$shm"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for n in 1 2 3 4; do
  "$gui" 2>"$work/copy$n.log" &
  pids+=($!)
  # One after the other, so that each takes the next number.
  for _ in $(seq 100); do [ -S "$work/VellomarinGUI - $n" ] && break; sleep 0.1; done
done
sleep "$settle"

# User and system time of each copy, in clock ticks.
times() { for pid in "${pids[@]}"; do awk '{print $14 + $15}' "/proc/$pid/stat"; done; }
# The same of every thread: copy, thread id, name, ticks. The first thread is the window's; the
# framework's threads carry the program's name.
thread_times() {
  for i in "${!pids[@]}"; do
    local main name
    main=$(cat "/proc/${pids[i]}/comm")
    for task in /proc/"${pids[i]}"/task/*; do
      name=$(tr ' ' _ <"$task/comm")
      if [ "${task##*/}" = "${pids[i]}" ]; then name=window; elif [ "$name" = "$main" ]; then name=framework; fi
      printf '%d %s %s %s %s\n' "$((i + 1))" "${task##*/}" "$name" "$(sed 's/^.*) //' "$task/stat" | awk '{print $12 + $13}')" \
        "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done
  done
}
# Other work on the machine makes every wake-up dearer: the load goes with the figures.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
mapfile -t before < <(times)
thread_times >"$work/threads.before"
sleep "$seconds"
mapfile -t after < <(times)
thread_times >"$work/threads.after"

hz=$(getconf CLK_TCK)
total=0
for i in "${!pids[@]}"; do
  used=$((after[i] - before[i]))
  total=$((total + used))
  awk -v t="$used" -v hz="$hz" -v s="$seconds" -v n="$((i + 1))" \
    'BEGIN { printf "copy %d: %.3f %% of one core\n", n, 100 * t / hz / s }'
done
awk -v t="$total" -v hz="$hz" -v s="$seconds" \
  'BEGIN { p = 100 * t / hz / s; printf "four idle copies over %d s: %.3f %% of one core (aim: under 0.5 %%)\n", s, p }'
# Where it went: the four copies' threads of one name together (threads that ended are not counted).
awk -v hz="$hz" -v s="$seconds" '
  NR == FNR { start[$1 " " $2] = $4; next }
  ($1 " " $2) in start { used[$3] += $4 - start[$1 " " $2] }
  END { for (name in used) printf "  threads %-16s %.3f %%\n", name, 100 * used[name] / hz / s }
' "$work/threads.before" "$work/threads.after" | sort

# Wake-ups of each copy per second (its threads' voluntary switches), then the floor at those rates.
mapfile -t rates < <(awk -v s="$seconds" '
  NR == FNR { start[$1 " " $2] = $5; next }
  ($1 " " $2) in start { woke[$1] += $5 - start[$1 " " $2] }
  END { for (n = 1; n <= 4; ++n) printf "%.1f\n", woke[n] / s }
' "$work/threads.before" "$work/threads.after")
for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
pids=()
echo "wake-ups per second of the copies: ${rates[*]}"
floorSeconds=20
floorPids=()
for i in "${!rates[@]}"; do
  "$floor" "${rates[i]}" "$floorSeconds" >"$work/floor$i" &
  floorPids+=($!)
done
wait "${floorPids[@]}"
cat "$work"/floor* | awk -v s="$floorSeconds" '{ t += $1 } END {
  printf "floor: four programs that only wake as often, over %d s: %.3f %% of one core\n", s, t }'
