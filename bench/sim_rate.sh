#!/bin/sh
# Electrons per second of varnisk-sim for carbon, iron, copper and gold at 10,
# 20 and 30 keV in a 20 um cube, summary mode: on one engine (--threads 1), on
# two (--threads 2) and on the window's single stream (--single-stream), with
# the two-thread over one-thread ratio.
#
# Whole runs are timed, start-up included (its time, that of a one-electron
# run, is printed first). Each run is sized from a shorter trial on one thread
# so that it takes about TARGET seconds (default 1); the two-thread run gets
# twice the electrons. The load average is printed too: on a shared machine
# the figures, and above all the ratio, read low.
#
# usage: [TARGET=s] [ELEMENTS="6 C 26 Fe"] [ENERGIES="10 30"] bench/sim_rate.sh [path/to/varnisk-sim] [data dir]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:-$here/build/varnisk-sim}
data=${2:-$here}
target=${TARGET:-1}
elements=${ELEMENTS:-"6 C 26 Fe 29 Cu 79 Au"}
energies=${ENERGIES:-"10 20 30"}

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
  if ! "$sim" --data "$data" --seed 1 --electrons "$k" --size-x 20000 --size-y 20000 --size-z 20000 "$@" >/dev/null 2>&1; then
    echo "sim_rate.sh: varnisk-sim failed for --electrons $k $*" >&2
    exit 1
  fi
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}

# Rounds $1 up to a whole number of blocks of $2 electrons.
blocks_of() { awk -v k="$1" -v b="$2" 'BEGIN { n = int((k + b - 1) / b); if (n < 1) n = 1; printf "%d", n * b }'; }

rate() { awk -v k="$1" -v t="$2" 'BEGIN { printf "%.0f", k / t }'; }

# Start-up: the shortest of three one-electron runs.
startup=$(for _ in 1 2 3; do timed_run 1 --element 29 --energy 20 --threads 1; echo; done | sort -n | head -1)
# Time each run spends past start-up; at least half the target.
net=$(awk -v g="$target" -v s="$startup" 'BEGIN { n = g - s; printf "%.4f", n < g / 2 ? g / 2 : n }')
echo "# varnisk-sim, 20 um cube, whole runs of about ${target} s (start-up ${startup} s included);"
echo "# two threads run twice the electrons. Load average at start:$(uptime | sed 's/.*load average://')"
printf '%-3s %4s %9s %13s %13s %13s %7s\n' el keV electrons "1 thread/s" "2 threads/s" "single/s" 2t/1t
# shellcheck disable=SC2086 # the list is split into its words on purpose
set -- $elements
while [ $# -ge 2 ]; do
  z=$1
  name=$2
  shift 2
  for kev in $energies; do
    # Grow the trial until its time past start-up is a quarter of what the
    # target leaves after start-up, then scale to that.
    k=500
    while :; do
      t=$(timed_run "$k" --element "$z" --energy "$kev" --threads 1)
      if awk -v t="$t" -v s="$startup" -v g="$net" 'BEGIN { exit !(t - s >= g / 4) }'; then break; fi
      k=$(awk -v k="$k" -v t="$t" -v s="$startup" -v g="$net" 'BEGIN { d = t - s; n = k * g / 3 / (d > 0.02 ? d : 0.02); printf "%d", (n > 8 * k ? 8 * k : (n < 2 * k ? 2 * k : n)) }')
    done
    k=$(blocks_of "$(awk -v k="$k" -v t="$t" -v s="$startup" -v g="$net" 'BEGIN { printf "%d", k * g / (t - s) }')" 1000)
    k2=$(blocks_of $((2 * k)) 2000)
    t1=$(timed_run "$k" --element "$z" --energy "$kev" --threads 1)
    t2=$(timed_run "$k2" --element "$z" --energy "$kev" --threads 2)
    ts=$(timed_run "$k" --element "$z" --energy "$kev" --single-stream)
    r1=$(rate "$k" "$t1")
    r2=$(rate "$k2" "$t2")
    rs=$(rate "$k" "$ts")
    printf '%-3s %4s %9s %13s %13s %13s %7s\n' "$name" "$kev" "$k" "$r1" "$r2" "$rs" \
      "$(awk -v a="$r2" -v b="$r1" 'BEGIN { printf "%.2f", a / b }')"
  done
done
