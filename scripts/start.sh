#!/usr/bin/env bash
# Installs what is missing, builds the simulator and starts one instance.
# Running it again while instances run starts the next one (up to four).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vellomarin-gui
exec build/default/host/vellomarin-gui "$@"
