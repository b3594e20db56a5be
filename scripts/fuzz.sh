#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (default 60, every target)
# Targets: readers (the data tables, the sample file, the JSON sample
# description and a Mott table), part (a shard's summary given to merge,
# seeded with real parts: homogeneous, layered and tilted, Mott, NIST), options
# (the command line). Each has a dictionary of its keywords, tests/fuzz/TARGET.dict.
# Needs clang and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev).
# Build directory: $VARNISK_FUZZ_BUILD, default build-fuzz. Each target's
# corpus, crash inputs and sanitizer reports go to fuzz-run/TARGET/ inside it;
# the exit status is non-zero when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/pacchetti.sh
installa_mancanti clang libclang-rt-14-dev python3
secondi="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(readers part options)
dir="${VARNISK_FUZZ_BUILD:-build-fuzz}"
CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNISK_FUZZ=ON \
  -DVARNISK_GUI=OFF -DVARNISK_BENCH=OFF -DVARNISK_TESTS=OFF > /dev/null
build=(varnisk-sim)
for t in "${targets[@]}"; do build+=("varnisk_fuzz_$t"); done
cmake --build "$dir" -j2 --target "${build[@]}"
runs="$(cd "$dir" && pwd)/fuzz-run"

# Seeds: files the program itself reads or writes.
seed() {
  local t=$1 corpus=$2
  case "$t" in
    readers)
      cp ini/defAtomieDens.VarniskDati ini/defComposti.VarniskDati ini/sample.ini "$corpus/" 2>/dev/null || true
      cp ini/mott/79.dat "$corpus/mott-79.dat" 2>/dev/null || true
      printf '%s' '{"layers": [{"material": "Au", "thickness_nm": 50}, {"material": "c12", "thickness_nm": 1e3}, {"material": "14"}], "size_nm": [20000, 20000, 20000], "tilt_deg": 30, "energy_kev": 20, "elastic_model": "mott", "max_steps": 3000}' \
        > "$corpus/sample-layers.json" ;;
    part)
      local sim=("$dir/varnisk-sim" --data . --element 29 --energy 20 --size-y 300 --threads 1)
      ASAN_OPTIONS=detect_leaks=0 "${sim[@]}" --electrons 2500 --shard 0/2 > "$corpus/whole-part.json" 2>/dev/null
      ASAN_OPTIONS=detect_leaks=0 "${sim[@]}" --electrons 1000 --shard 2/3 > "$corpus/empty-part.json" 2>/dev/null
      # The same parts without their distributions: small, so that mutations reach the counts.
      for f in whole-part empty-part; do
        python3 -c 'import json,sys; j=json.load(open(sys.argv[1])); j["part"].pop("histograms"); print(json.dumps(j))' \
          "$corpus/$f.json" > "$corpus/$f-counts.json"
      done
      # Parts of a stack, tilted, and of a Mott run: their layers, deposits by layer and tables.
      ASAN_OPTIONS=detect_leaks=0 "$dir/varnisk-sim" --data . --layer Au:50 --layer Si --tilt 20 --energy 15 \
        --size-y 2000 --threads 1 --electrons 1000 --shard 0/1 > "$corpus/layers-part.json" 2>/dev/null
      ASAN_OPTIONS=detect_leaks=0 "$dir/varnisk-sim" --data . --layer Cu:100 --layer c12 --elastic mott --energy 10 \
        --threads 1 --electrons 1000 --shard 0/1 > "$corpus/mott-part.json" 2>/dev/null
      ASAN_OPTIONS=detect_leaks=0 "$dir/varnisk-sim" --data . --layer Au:30 --layer Si --elastic nist --energy 10 \
        --threads 1 --electrons 1000 --shard 0/1 > "$corpus/nist-part.json" 2>/dev/null
      for f in layers-part mott-part nist-part; do
        python3 -c 'import json,sys; j=json.load(open(sys.argv[1])); j["part"].pop("histograms"); print(json.dumps(j))' \
          "$corpus/$f.json" > "$corpus/$f-counts.json"
      done ;;
    options)
      printf -- '--element\x00' > "$corpus/none"
      printf -- '--electrons\x0010000000000000\x00--shard\x002/3\x00--seed\x004294967295' > "$corpus/shard"
      printf -- '--element\x006,29\x00--energy=10,20.5\x00--csv\x00--size-y\x001e3' > "$corpus/sweep"
      printf -- '--single-stream\x00--threads\x001\x00--trajectories\x00t.csv\x00--trajectories-all\x00--max-steps\x001000000' \
        > "$corpus/stream"
      printf -- '--layer\x00Au:10,20,50\x00--layer\x00c12:300\x00--layer\x00Si\x00--tilt\x000,30\x00--elastic\x00mott\x00--energy\x0020' \
        > "$corpus/layers"
      printf -- '--sample\x00s.json\x00--size-x\x000.5\x00--tilt=-0\x00--elastic=rutherford\x00--histograms\x00h.json' \
        > "$corpus/sample" ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  run="$runs/$t"
  mkdir -p "$run/corpus" "$run/artifacts"
  seed "$t" "$run/corpus"
  case "$t" in part) len=400000 ;; options) len=512 ;; *) len=40000 ;; esac
  # An input takes under a second alone, but ten times that on a machine shared
  # with builds: the time limit finds hangs, not a busy host.
  timeout=60
  echo "== $t: $secondi s"
  ASAN_OPTIONS="detect_leaks=0:log_path=$run/asan" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$run/ubsan" \
    "$dir/tests/fuzz/varnisk_fuzz_$t" -max_total_time="$secondi" -max_len="$len" -timeout="$timeout" -rss_limit_mb=4096 \
    -dict="tests/fuzz/$t.dict" \
    -artifact_prefix="$run/artifacts/" -print_final_stats=1 "$run/corpus" || status=$?
done
exit "$status"
