#!/usr/bin/env bash
# Builds the readers' libFuzzer target with clang and runs it.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
# Build directory: $VARNISK_FUZZ_BUILD, default build-fuzz. Corpus, crash
# inputs and sanitizer reports go to fuzz-run/ inside it; the exit status is
# the fuzzer's (non-zero when it found something).
set -euo pipefail
cd "$(dirname "$0")/.."
secondi="${1:-60}"
dir="${VARNISK_FUZZ_BUILD:-build-fuzz}"
CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNISK_FUZZ=ON \
  -DVARNISK_GUI=OFF -DVARNISK_BENCH=OFF -DVARNISK_TESTS=OFF > /dev/null
cmake --build "$dir" -j2 --target varnisk_fuzz_readers
run="$(cd "$dir" && pwd)/fuzz-run"
mkdir -p "$run/corpus" "$run/artifacts"
# Seed the corpus with the program's own data files.
cp ini/defAtomieDens.VarniskDati ini/defComposti.VarniskDati ini/sample.ini "$run/corpus/" 2>/dev/null || true
ASAN_OPTIONS="detect_leaks=0:log_path=$run/asan" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$run/ubsan" \
  "$dir/tests/fuzz/varnisk_fuzz_readers" -max_total_time="$secondi" -max_len=4096 -timeout=10 \
  -artifact_prefix="$run/artifacts/" -print_final_stats=1 "$run/corpus"
