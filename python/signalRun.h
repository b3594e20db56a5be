#pragma once
// A run started from Python: its blocks run on threads without the
// interpreter's lock, and between blocks the interpreter's signal handlers
// and the caller's progress callable run with it held.
#include <pybind11/pybind11.h>
#include <cstdint>
#include <cstdio>
#include "python/trajectoryPoints.h"
#include "records/parallelRun.h"
#include "records/singleRun.h"

// The whole run of the prepared experiment. `progress`, unless None, is
// called with the electrons of the blocks finished so far. A signal handler
// (Ctrl-C: KeyboardInterrupt) or `progress` that raises stops the run at the
// next block boundary and its exception is thrown here: a partial outcome is
// never returned.
RunOutcome RunWithSignals(const SingleRun& run, uint64_t electrons, uint32_t seed, unsigned threads,
                          const pybind11::object& progress);

// The same, every point the runner's trajectories file would hold (the whole
// flight too with wholeFlight) appended to `points` as the blocks end.
RunOutcome RunWithSignals(const SingleRun& run, uint64_t electrons, uint32_t seed, unsigned threads,
                          PointArray& points, bool wholeFlight);
