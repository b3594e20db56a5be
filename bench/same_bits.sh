#!/bin/sh
# Whether two builds of varnisk-sim give the same bytes: for a table of
# materials, energies and sample sizes, the summaries of blocks runs on the
# default one thread and on two, the summary of a single-stream run, and the
# summary and trajectories file of a single-stream run that stores every point.
#
# usage: bench/same_bits.sh OLD_SIM NEW_SIM [data dir]
# ELECTRONS (default 3000) sets the summary runs, TRAJ_ELECTRONS (default 40)
# the runs that write trajectories. Exit status 1 on any difference.
set -eu

old=$1
new=$2
here=$(cd "$(dirname "$0")/.." && pwd)
data=${3:-$here}
electrons=${ELECTRONS:-3000}
traj=${TRAJ_ELECTRONS:-40}
work=$(mktemp -d /tmp/same-bits-XXXXXX)
trap 'rm -rf "$work"' EXIT

# element or compound option, keV, size x y z in nm (thin films and narrow
# bars make transmitted, side and +x-face electrons as well as backscattered).
cases='
--element=6    20 20000 20000 20000
--element=29   20 20000 20000 20000
--element=79   20 20000 20000 20000
--element=26   10 20000 20000 20000
--element=13   30 20000 20000 20000
--element=47    5 20000 20000 20000
--element=79   30   200   500   300
--element=6    10 20000   300 20000
--element=29   30  1000  2000   400
--element=14   15   800   800   800
--compound=1   20  2000  1000  2000
'

fails=0
runs=0
compare() {  # label, then the options of both runs
  label=$1
  shift
  runs=$((runs + 1))
  "$old" --data "$data" "$@" >"$work/old.json" 2>"$work/old.err" || echo "exit $?" >>"$work/old.err"
  if [ -f "$work/t.csv" ]; then mv "$work/t.csv" "$work/old.csv"; fi
  "$new" --data "$data" "$@" >"$work/new.json" 2>"$work/new.err" || echo "exit $?" >>"$work/new.err"
  same=yes
  cmp -s "$work/old.json" "$work/new.json" || same=no
  cmp -s "$work/old.err" "$work/new.err" || same=no
  if [ -f "$work/old.csv" ]; then
    cmp -s "$work/old.csv" "$work/t.csv" || same=no
    rm -f "$work/old.csv" "$work/t.csv"
  fi
  if [ $same = no ]; then
    fails=$((fails + 1))
    echo "DIFFERENT: $label"
  fi
}

echo "$cases" | while read -r material kev sx sy sz; do
  [ -n "$material" ] || continue
  common="$material --energy $kev --size-x $sx --size-y $sy --size-z $sz --seed 7"
  # shellcheck disable=SC2086
  compare "blocks $common" $common --electrons "$electrons"
  # shellcheck disable=SC2086
  compare "blocks 2 threads $common" $common --electrons "$electrons" --threads 2
  # shellcheck disable=SC2086
  compare "single stream $common" $common --electrons "$electrons" --single-stream
  # shellcheck disable=SC2086
  compare "single stream, trajectories $common" $common --electrons "$traj" --single-stream --trajectories "$work/t.csv"
  echo "$runs $fails" >"$work/count"
done
read -r runs fails <"$work/count"
echo "$runs comparisons, $fails different"
[ "$fails" -eq 0 ]
