#pragma once
// Runs the blocks of a batch on several engines and adds their tallies in
// block order, so that the result does not depend on the number of threads.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include "sim/blocchi.h"
#include "sim/conteggio.h"
#include "sim/experiment.h"
#include "sim/istogrammi.h"
#include "records/runWatcher.h"

struct RunOutcome {
  Tally tally;
  RunTotals totals;          // the same counts with order-free sums (blocks only)
  Histograms histograms;     // filled when asked for
  uint64_t blocksDone = 0;   // blocks 0 .. blocksDone-1 are in the tally
  bool complete = false;     // every block ran
  bool csvFailed = false;    // a block's rows could not be written
};

// `stop` is read before each block is handed out (a signal handler may set
// it): the blocks already running finish, later ones are not started.
// With `csv`, every electron's rows are written there in electron order
// (the whole straight flight too with wholeFlight).
// With `histograms`, the distributions are filled and added in block order.
// Only blocks [firstBlock, endBlock) of the run run: every block is
// [0, BlockCount(electrons)), a shard's may be empty (then nothing runs).
// A range beyond the run's blocks is cut to them.
RunOutcome RunBlocks(const Experiment& experiment, uint64_t electrons, uint32_t seed, unsigned threads, FILE* csv,
                     bool wholeFlight, bool histograms, const std::atomic<bool>& stop, RunWatcher* progress,
                     uint64_t firstBlock, uint64_t endBlock);
