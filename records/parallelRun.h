#pragma once
// Runs the blocks of a batch on several engines and adds their recorders in
// block order, so that the result does not depend on the number of threads.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include "sim/blocchi.h"
#include "sim/experiment.h"
#include "records/runRecorders.h"
#include "records/runWatcher.h"

template <class Recorders = RunRecorders>
struct RunOutcomeOf {
  Recorders recorders;       // every block's that finished, added in block order
  uint64_t blocksDone = 0;   // blocks 0 .. blocksDone-1 are in the recorders
  bool complete = false;     // every block ran
  bool csvFailed = false;    // a block's rows could not be written

  explicit RunOutcomeOf(const Experiment& x) : recorders(x) {}
  const FateCounts& Fates() const { return recorders.Fates(); }
};
using RunOutcome = RunOutcomeOf<>;

// `stop` is read before each block is handed out (a signal handler may set
// it): the blocks already running finish, later ones are not started.
// With `csv`, every electron's rows are written there in electron order
// (the whole straight flight too with wholeFlight).
// Only blocks [firstBlock, endBlock) of the run run: every block is
// [0, BlockCount(electrons)), a shard's may be empty (then nothing runs).
// A range beyond the run's blocks is cut to them.
// An exception in any thread (no memory to be had) stops the others at their
// next block and is thrown here once they have stopped.
template <class Recorders = RunRecorders>
RunOutcomeOf<Recorders> RunBlocks(const Experiment& experiment, uint64_t electrons, uint32_t seed, unsigned threads,
                                  FILE* csv, bool wholeFlight, const std::atomic<bool>& stop, RunWatcher* progress,
                                  uint64_t firstBlock, uint64_t endBlock);

// The same with any keeper of the blocks' trajectories, `rows`:
//   struct Held;  // one block's trajectories, held until the blocks before it are in
//   void Run(BlockEngine<Recorders>&, uint64_t first, uint64_t count, uint64_t seed, Held&, Recorders&);
//   bool Append(Held&);  // on the calling thread, in block order; false when they were lost
// (RunBlocks: nothing, or CsvBlockRows into `csv`). outcome.csvFailed says a block's were lost.
template <class Recorders, class Rows>
RunOutcomeOf<Recorders> RunBlocksWith(const Experiment& experiment, uint64_t electrons, uint32_t seed,
                                      unsigned threads, Rows& rows, const std::atomic<bool>& stop,
                                      RunWatcher* progress, uint64_t firstBlock, uint64_t endBlock);

#include "records/parallelRunBlocks.h"

extern template RunOutcome RunBlocks<RunRecorders>(const Experiment&, uint64_t, uint32_t, unsigned, FILE*, bool,
                                                   const std::atomic<bool>&, RunWatcher*, uint64_t, uint64_t);
