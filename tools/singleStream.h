#pragma once
#include <cstdint>
#include <cstdio>
#include "sim/experiment.h"
#include "records/parallelRun.h"
#include "tools/progress.h"

// One generator seeded with `seed`, one engine, one electron after another:
// the sequence the window draws for the same experiment and seed.
RunOutcome RunSingleStream(const Experiment& x, uint32_t seed, uint64_t electrons, FILE* csv, bool wholeFlight,
                           Progress& progress);
