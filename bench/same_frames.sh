#!/bin/sh
# Whether two builds draw the same window: for a table of seeds and electron
# counts, each build's picture tool (tests/gui/tools/schermata.cpp) follows
# exactly that many electrons from that seed, pauses, and takes a picture of
# the main window; the two PNG files must be the same bytes.
#
# usage: bench/same_frames.sh OLD_SCHERMATA NEW_SCHERMATA
# Runs on the current display, or on a private Xvfb when there is none.
# KEEP=dir keeps the pictures there. Exit status 1 on any difference.
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_SCHERMATA NEW_SCHERMATA" >&2
  exit 2
fi
old=$1
new=$2
for tool in "$old" "$new"; do
  if [ ! -x "$tool" ]; then
    echo "$0: $tool is not an executable" >&2
    exit 2
  fi
done
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${KEEP:-}" ]; then
  work=$KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/same-frames-XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi

# seed, electrons: none (the empty box), a few, a ring not yet full, a ring
# filled and overwritten.
cases='
1       0
1       5
7       60
12345   149
424242  400
'

picture() {  # tool, output, seed, electrons
  "$here/tests/gui/run_under_xvfb.sh" "$1" "$2" --seed "$3" --electrons "$4" >"$2.log" 2>&1
}

fails=0
runs=0
echo "$cases" | while read -r seed electrons; do
  [ -n "$seed" ] || continue
  echo "$seed $electrons"
done >"$work/cases"
while read -r seed electrons; do
  runs=$((runs + 1))
  a="$work/old-$seed-$electrons.png"
  b="$work/new-$seed-$electrons.png"
  result=same
  if ! picture "$old" "$a" "$seed" "$electrons"; then
    result="old failed: $(tail -n 1 "$a.log")"
  elif ! picture "$new" "$b" "$seed" "$electrons"; then
    result="new failed: $(tail -n 1 "$b.log")"
  elif ! cmp -s "$a" "$b"; then
    result=DIFFERENT
  fi
  [ "$result" = same ] || fails=$((fails + 1))
  printf 'seed %-8s electrons %-5s %s\n' "$seed" "$electrons" "$result"
done <"$work/cases"

if [ "$fails" -eq 0 ]; then
  echo "same_frames: all $runs pictures identical"
else
  echo "same_frames: $fails of $runs pictures differ or failed"
  exit 1
fi
