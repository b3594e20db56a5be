#pragma once
#include <cstdint>
#include <cstdio>
#include "sim/blocchi.h"
#include "tools/parallelRun.h"
#include "tools/progress.h"

// The window's own engine and generator (calc, g_varnisk.mtRandom, the
// counters), one electron after another: the sequence the window draws.
RunOutcome RunSingleStream(const Experiment& x, uint64_t electrons, FILE* csv, bool wholeFlight, bool histograms,
                           Progress& progress);
