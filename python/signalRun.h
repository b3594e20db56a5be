#pragma once
// A run started from Python: its blocks run on threads without the
// interpreter's lock, and between blocks the interpreter's signal handlers
// run with it held.
#include <cstdint>
#include "records/parallelRun.h"
#include "records/singleRun.h"

// The whole run of the prepared experiment. A handler that raises (Ctrl-C:
// KeyboardInterrupt) stops it at the next block boundary and its exception
// is thrown here: a partial outcome is never returned.
RunOutcome RunWithSignals(const SingleRun& run, uint64_t electrons, uint32_t seed, unsigned threads);
