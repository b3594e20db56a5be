#!/bin/sh
# Electrons per second of varnisk-sim for iron, carbon and gold at 10 and
# 30 keV in a 20 um cube. Whole runs are timed, start-up included; each run is
# sized from shorter trials so that it takes about TARGET seconds.
#
# usage: bench/sim_rate.sh [path/to/varnisk-sim] [data dir]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:-$here/build/varnisk-sim}
data=${2:-$here}
target=${TARGET:-3}

if [ ! -x "$sim" ]; then
  echo "sim_rate.sh: no executable at $sim (pass its path as the first argument)" >&2
  exit 2
fi

now() { date +%s.%N; }

# Prints the seconds one run of $1 electrons takes; the rest are varnisk-sim's options.
timed_run() {
  k=$1
  shift
  t0=$(now)
  "$sim" --data "$data" --seed 1 --electrons "$k" --size-x 20000 --size-y 20000 --size-z 20000 "$@" >/dev/null 2>&1
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}

printf '%-8s %6s %10s %8s %14s\n' element keV electrons seconds electrons/s
for el in "26 Fe" "6 C" "79 Au"; do
  z=${el% *}
  name=${el#* }
  for kev in 10 30; do
    # Grow the trial until it takes a third of the target, then scale to the target.
    k=200
    while :; do
      t=$(timed_run "$k" --element "$z" --energy "$kev")
      if awk -v t="$t" -v g="$target" 'BEGIN { exit !(t >= g / 3) }'; then break; fi
      k=$(awk -v k="$k" -v t="$t" -v g="$target" 'BEGIN { n = k * g / 3 / (t > 0.05 ? t : 0.05); printf "%d", (n > 4 * k ? 4 * k : (n < 2 * k ? 2 * k : n)) }')
    done
    k=$(awk -v k="$k" -v t="$t" -v g="$target" 'BEGIN { printf "%d", k * g / t }')
    t=$(timed_run "$k" --element "$z" --energy "$kev")
    printf '%-8s %6s %10s %8.2f %14.0f\n' "$name" "$kev" "$k" "$t" "$(awk -v k="$k" -v t="$t" 'BEGIN { print k / t }')"
  done
done
