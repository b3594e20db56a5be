#!/usr/bin/env bash
# A Slurm job array: 100 shards of one run of 10^9 gold electrons at 20 keV,
# each shard one task on 32 cores. Submit with:  sbatch scripts/cluster/varnisk-array.sbatch
# then, when every task is done:
#   varnisk-sim merge parts/part-*.json --histograms-out au20-histograms.json > au20.json
#SBATCH --job-name=varnisk-au20
#SBATCH --array=0-99
#SBATCH --cpus-per-task=32
#SBATCH --time=02:00:00
#SBATCH --output=parts/log-%a.txt
set -euo pipefail
mkdir -p parts
varnisk-sim --element 79 --energy 20 --size-x 20000 --size-y 20000 --size-z 20000 \
  --electrons 1000000000 --seed 2026 --threads "${SLURM_CPUS_PER_TASK:-32}" \
  --shard "${SLURM_ARRAY_TASK_ID}/${SLURM_ARRAY_TASK_COUNT:-100}" > "parts/part-${SLURM_ARRAY_TASK_ID}.json"
