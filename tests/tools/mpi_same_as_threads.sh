#!/usr/bin/env bash
# The MPI runner on 2 ranks prints what varnisk-sim prints on one thread.
# usage: mpi_same_as_threads.sh MPIEXEC VARNISK_SIM_MPI VARNISK_SIM DATA_DIR
set -euo pipefail
mpiexec=$1 mpi=$2 sim=$3 data=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Root and more ranks than cores are allowed here only, for the test machine.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 OMPI_MCA_rmaps_base_oversubscribe=1
# A plain run, and a tilted stack: its layers, tilt and deposits by layer too.
plain=(--element 29 --energy 20 --size-y 400)
stack=(--layer Au:40 --layer C:150 --layer Si --tilt 30 --energy 20 --size-y 1000)
for case in plain stack; do
  declare -n sample=$case
  args=(--data "$data" "${sample[@]}" --electrons 3500 --seed 12)
  "$mpiexec" -np 2 "$mpi" "${args[@]}" --histograms "$work/mpi.json" > "$work/mpi.out"
  "$sim" "${args[@]}" --threads 1 --histograms "$work/one.json" > "$work/one.out"
  cmp "$work/mpi.out" "$work/one.out"
  cmp "$work/mpi.json" "$work/one.json"
  grep -q '"complete": true' "$work/mpi.out"
done
grep -q '"deposited_by_layer_kev"' "$work/mpi.out"
echo "same summary and histograms"
