#!/usr/bin/env bash
# The MPI runner never mixes or hangs: ranks with different data, a rank that
# refuses its options, a failing MPI call and an unwritable --histograms path
# each end the run with a non-zero status, one line of its own and no summary.
# usage: mpi_refusals.sh CASE MPIEXEC VARNISK_SIM_MPI DATA_DIR
# CASE: data | refusal | failure | histograms | layers | mott
set -euo pipefail
case=$1 mpiexec=$2 mpi=$3 data=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Root and more ranks than cores are allowed here only, for the test machine.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 OMPI_MCA_rmaps_base_oversubscribe=1
base=(--element 26 --energy 20 --seed 7)
args=("${base[@]}" --electrons 3000)

fail() { echo "FAIL ($case): $*"; cat "$work/err"; exit 1; }

# Runs mpiexec with the rest of the line; a hang fails after 120 s.
run() {
  set +e
  timeout 120 "$mpiexec" "$@" > "$work/out" 2> "$work/err"
  status=$?
  set -e
  [ "$status" -ne 124 ] || fail "hung"
}

# A refused run: non-zero status, nothing on stdout, exactly one line of the
# runner's own on stderr (besides progress), holding every word given.
refused() {
  [ "$status" -ne 0 ] || fail "exit 0"
  [ ! -s "$work/out" ] || fail "a summary was printed"
  # Progress lines aside (a slow build shows some).
  grep '^varnisk-sim-mpi:' "$work/err" | grep -Ev '^varnisk-sim-mpi: [0-9]+/[0-9]+ electrons' > "$work/lines" || true
  [ "$(wc -l < "$work/lines")" -eq 1 ] || fail "not one line of the runner's"
  local line
  line=$(cat "$work/lines")
  for word in "$@"; do
    [[ "$line" == *"$word"* ]] || fail "'$word' missing from: $line"
  done
}

# A copy of the data directory; with a density, iron gets it.
copy_data() {
  mkdir -p "$work/$1/ini"
  cp -r "$data"/ini/* "$work/$1/ini/"
  if [ $# -gt 1 ]; then
    sed -i "s/^26;Fe;55.845;[0-9.]*/26;Fe;55.845;$2/" "$work/$1/ini/defAtomieDens.VarniskDati"
    grep -q "^26;Fe;55.845;$2" "$work/$1/ini/defAtomieDens.VarniskDati" || fail "iron's density not changed"
  fi
}

case $case in
  data)
    copy_data same
    copy_data denser 9.5
    run -np 1 "$mpi" --data "$data" "${args[@]}" : -np 1 "$mpi" --data "$work/denser" "${args[@]}"
    refused "rank 1" "/data/elements"
    # An identical copy elsewhere is the same data: the run goes ahead. Progress
    # lines (every 2 s, so only on a slow machine) carry the MPI runner's name.
    run -np 1 "$mpi" --data "$data" "${base[@]}" --electrons 40000 : \
        -np 1 "$mpi" --data "$work/same" "${base[@]}" --electrons 40000
    [ "$status" -eq 0 ] || fail "identical data refused (status $status)"
    grep -q '"complete": true' "$work/out" || fail "not complete"
    ! grep -q '^varnisk-sim:' "$work/err" || fail "a line under the single runner's name"
    ;;
  refusal)
    run -np 1 "$mpi" --data "$data" "${args[@]}" : -np 1 "$mpi" --data "$work/nonexistent" "${args[@]}"
    refused "rank 1" "$work/nonexistent" "not a directory"
    run -np 1 "$mpi" --data "$data" "${args[@]}" : -np 1 "$mpi" --data "$data" "${args[@]}" --energy 0.1
    refused "rank 1" "--energy"
    ;;
  failure)
    # Rank 1's second fetch of a block fails: reported through the gather.
    VARNISK_MPI_FAIL=fetch:1:2 run -np 2 "$mpi" --data "$data" "${args[@]}"
    refused "rank 1" "taking the next block failed"
    # Rank 1 fails the gather of the parts: the run aborts instead of waiting.
    VARNISK_MPI_FAIL=gather:1:2 run -np 2 "$mpi" --data "$data" "${args[@]}"
    refused "rank 1" "MPI_Gather failed"
    ;;
  layers)
    # Ranks that would stack or tilt the sample otherwise never mix.
    run -np 1 "$mpi" --data "$data" "${args[@]}" --tilt 10 : -np 1 "$mpi" --data "$data" "${args[@]}" --tilt 20
    refused "rank 1" "/tilt_deg"
    layered=(--layer Au:40 --layer Si --energy 20 --seed 7 --electrons 3000)
    run -np 1 "$mpi" --data "$data" "${layered[@]}" : \
        -np 1 "$mpi" --data "$data" --layer Au:50 --layer Si --energy 20 --seed 7 --electrons 3000
    refused "rank 1" "/layers/0/thickness_nm"
    ;;
  mott)
    # With Mott, every rank must have read the same tables; gold's differs in one digit.
    copy_data same
    copy_data other
    sed -i '1s/^\( *\)0\.[0-9]/\10.9/' "$work/other/ini/mott/79.dat"
    ! cmp -s "$data/ini/mott/79.dat" "$work/other/ini/mott/79.dat" || fail "gold's table not changed"
    mott=(--element 79 --energy 10 --seed 7 --electrons 3000 --elastic mott)
    run -np 1 "$mpi" --data "$data" "${mott[@]}" : -np 1 "$mpi" --data "$work/other" "${mott[@]}"
    refused "rank 1" "/data/mott_tables/79"
    # The same tables elsewhere run; the default model does not read them.
    run -np 1 "$mpi" --data "$data" "${mott[@]}" : -np 1 "$mpi" --data "$work/same" "${mott[@]}"
    [ "$status" -eq 0 ] || fail "identical Mott tables refused (status $status)"
    grep -q '"elastic_model": "mott"' "$work/out" || fail "not a Mott run"
    plain=(--element 79 --energy 10 --seed 7 --electrons 3000)
    run -np 1 "$mpi" --data "$data" "${plain[@]}" : -np 1 "$mpi" --data "$work/other" "${plain[@]}"
    [ "$status" -eq 0 ] || fail "screened Rutherford refused over a Mott table (status $status)"
    ;;
  histograms)
    # Refused before the first electron: this many would outlast the time-out.
    for target in "$work/missing/h.json" "$work"; do
      run -np 2 "$mpi" --data "$data" "${base[@]}" --electrons 1000000000 --histograms "$target"
      refused "--histograms" "$target"
    done
    [ ! -e "$work/missing" ] || fail "a directory was made"
    ;;
  *)
    echo "unknown case $case"; exit 2 ;;
esac
echo "$case: refused as it should"
