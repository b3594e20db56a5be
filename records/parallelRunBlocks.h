#pragma once
// RunBlocks' body (see records/parallelRun.h), for any list of recorders and
// any keeper of the blocks' trajectories.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "records/trajectoryCsv.h"
#include "sim/blockEngine.h"

namespace block_run {

// Copies a block's rows to the output and closes the block's file.
bool Append(FILE* from, FILE* to);

struct CloseFile {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace block_run

// A run whose blocks keep no trajectories: the summary only.
template <class Recorders>
struct NoBlockRows {
  struct Held {};
  void Run(BlockEngine<Recorders>& engine, uint64_t first, uint64_t count, uint64_t seed, Held&, Recorders& into) {
    engine.Run(first, count, seed, into);
  }
  bool Append(Held&) { return true; }
};

// The runner's trajectories file: each block's rows in a file of their own
// while the block runs, then copied to the output in block order.
template <class Recorders>
struct CsvBlockRows {
  FILE* out;
  bool wholeFlight;
  const SampleLayers* layers;  // null for one layer

  struct Held {
    std::unique_ptr<FILE, block_run::CloseFile> rows;
    bool failed = false;
  };
  void Run(BlockEngine<Recorders>& engine, uint64_t first, uint64_t count, uint64_t seed, Held& h, Recorders& into) {
    h.rows.reset(std::tmpfile());
    if (!h.rows) {
      h.failed = true;
      return;
    }
    CsvSink sink(h.rows.get(), wholeFlight, layers);
    engine.Run(first, count, seed, sink, into);
    h.failed = std::fflush(h.rows.get()) != 0 || std::ferror(h.rows.get());
  }
  bool Append(Held& h) {
    const bool copied = !h.rows || block_run::Append(h.rows.release(), out);
    return copied && !h.failed;
  }
};

template <class Recorders, class Rows>
RunOutcomeOf<Recorders> RunBlocksWith(const Experiment& experiment, uint64_t electrons, uint32_t seed,
                                      unsigned threads, Rows& rows, const std::atomic<bool>& stop,
                                      RunWatcher* progress, uint64_t firstBlock, uint64_t endBlock) {
  struct Finished {
    Recorders recorders;
    typename Rows::Held held;
  };
  const Recorders empty(experiment);
  const uint64_t blocks = std::min(endBlock, BlockCount(electrons));
  firstBlock = std::min(firstBlock, blocks);
  std::atomic<uint64_t> next{firstBlock};
  std::mutex mutex;
  std::condition_variable ready;
  std::map<uint64_t, Finished> finished;
  unsigned running = 0;
  // The first exception of any thread (memory that cannot be had): the
  // other threads stop at their next block, and it is thrown once all have.
  std::exception_ptr error;
  std::atomic<bool> failed{false};
  const auto fail = [&] {
    std::lock_guard lock(mutex);
    if (!error) error = std::current_exception();
    failed.store(true);
  };

  auto work = [&] {
    try {
      BlockEngine<Recorders> engine(experiment);
      for (;;) {
        if (stop.load() || failed.load()) break;
        const uint64_t b = next.fetch_add(1);
        if (b >= blocks) break;
        Finished f{empty, {}};
        rows.Run(engine, BlockFirst(b), BlockSize(electrons, b), BlockSeed(seed, b), f.held, f.recorders);
        std::lock_guard lock(mutex);
        finished.emplace(b, std::move(f));
        ready.notify_one();
      }
    } catch (...) {
      fail();
    }
    std::lock_guard lock(mutex);
    --running;
    ready.notify_one();
  };

  const uint64_t mine = blocks > firstBlock ? blocks - firstBlock : 0;
  // No thread for a run without blocks (a sweep's configurations of no electrons).
  const unsigned n = static_cast<unsigned>(std::min<uint64_t>(threads ? threads : 1, mine));
  std::vector<std::thread> pool;
  pool.reserve(n);
  running = n;
  RunOutcomeOf<Recorders> out(experiment);
  out.blocksDone = firstBlock;
  uint64_t done = 0;
  try {
    for (unsigned i = 0; i < n; ++i) {
      try {
        pool.emplace_back(work);
      } catch (...) {
        std::lock_guard lock(mutex);
        running -= n - i;  // those never started
        throw;
      }
    }
    std::unique_lock lock(mutex);
    for (;;) {
      while (!failed.load() && !finished.empty() && finished.begin()->first == out.blocksDone) {
        Finished f = std::move(finished.begin()->second);
        finished.erase(finished.begin());
        lock.unlock();
        out.recorders.Add(f.recorders);
        if (!rows.Append(f.held)) out.csvFailed = true;
        done += f.recorders.Fates().electrons;
        ++out.blocksDone;
        lock.lock();
      }
      if (running == 0 && (failed.load() || finished.empty() || finished.begin()->first != out.blocksDone)) break;
      ready.wait_for(lock, std::chrono::milliseconds(200));
      if (progress) {
        lock.unlock();
        progress->Update(done);
        lock.lock();
      }
    }
  } catch (...) {
    fail();
  }
  for (std::thread& t : pool) t.join();
  finished.clear();
  if (error) std::rethrow_exception(error);
  // Blocks are handed out in order and every one handed out finishes, so
  // what was merged is a whole prefix; anything left over is a fault.
  out.complete = out.blocksDone == blocks;
  out.blocksDone -= firstBlock;
  return out;
}

template <class Recorders>
RunOutcomeOf<Recorders> RunBlocks(const Experiment& experiment, uint64_t electrons, uint32_t seed, unsigned threads,
                                  FILE* csv, bool wholeFlight, const std::atomic<bool>& stop, RunWatcher* progress,
                                  uint64_t firstBlock, uint64_t endBlock) {
  if (!csv) {
    NoBlockRows<Recorders> none;
    return RunBlocksWith<Recorders>(experiment, electrons, seed, threads, none, stop, progress, firstBlock, endBlock);
  }
  CsvBlockRows<Recorders> file{csv, wholeFlight, experiment.layers.Layered() ? &experiment.layers : nullptr};
  return RunBlocksWith<Recorders>(experiment, electrons, seed, threads, file, stop, progress, firstBlock, endBlock);
}
