#!/usr/bin/env bash
# Installs what is missing, builds the simulator and starts one instance.
# Running it again while instances run starts the next one (up to four).
set -euo pipefail
cd "$(dirname "$0")/.."
# The simulator opens windows: without a display it cannot start, so say so before building anything.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "start.sh: the simulator opens windows and needs a desktop or a virtual display, and none is set" \
       "(neither DISPLAY nor WAYLAND_DISPLAY)." >&2
  echo "Start it from a desktop session, or under a virtual X server (package xvfb; bash scripts/deps.sh" \
       "installs it):  xvfb-run -a bash scripts/start.sh" >&2
  exit 2
fi
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vellomarin-gui
exec build/default/host/vellomarin-gui "$@"
