#!/usr/bin/env bash
# Sets up, builds and starts the program from the directory that holds ini/ and img/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/varnisk "$@"
