#!/usr/bin/env bash
# Regenerates docs/validation.md and its figures: installs what is missing
# (Debian), builds the batch runner into build/ and runs the report script.
# Arguments go to tools/validation_report.py (e.g. --quick).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake ninja-build pkg-config libcli11-dev nlohmann-json3-dev python3 python3-matplotlib)
. scripts/pacchetti.sh
installa_mancanti "${PACKAGES[@]}"

if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNISK_GUI=OFF -DVARNISK_TESTS=OFF -DVARNISK_BENCH=OFF
fi
cmake --build build -j"${JOBS:-2}" --target varnisk-sim

PY=python3; [ -x /usr/bin/python3 ] && PY=/usr/bin/python3
exec "$PY" tools/validation_report.py "$@"
