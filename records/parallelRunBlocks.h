#pragma once
// RunBlocks' body (see records/parallelRun.h), for any list of recorders.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include "records/trajectoryCsv.h"
#include "sim/blockEngine.h"

namespace block_run {

template <class Recorders>
struct Finished {
  Recorders recorders;
  FILE* rows = nullptr;  // the block's trajectory rows, rewound; null without a file
  bool rowsFailed = false;
};

// Copies a block's rows to the output and closes the block's file.
bool Append(FILE* from, FILE* to);

// One block into `f`, its rows into a file of its own when there is a csv.
template <class Recorders>
void RunOne(BlockEngine<Recorders>& engine, const Experiment& x, uint64_t electrons, uint32_t seed, uint64_t b,
            FILE* csv, bool wholeFlight, Finished<Recorders>& f) {
  if (!csv) return engine.Run(BlockFirst(b), BlockSize(electrons, b), BlockSeed(seed, b), f.recorders);
  f.rows = std::tmpfile();
  if (!f.rows) {
    f.rowsFailed = true;
    return;
  }
  CsvSink sink(f.rows, wholeFlight, x.layers.Layered() ? &x.layers : nullptr);
  engine.Run(BlockFirst(b), BlockSize(electrons, b), BlockSeed(seed, b), sink, f.recorders);
  f.rowsFailed = std::fflush(f.rows) != 0 || std::ferror(f.rows);
}

}  // namespace block_run

template <class Recorders>
RunOutcomeOf<Recorders> RunBlocks(const Experiment& experiment, uint64_t electrons, uint32_t seed, unsigned threads,
                                  FILE* csv, bool wholeFlight, const std::atomic<bool>& stop, RunWatcher* progress,
                                  uint64_t firstBlock, uint64_t endBlock) {
  using Finished = block_run::Finished<Recorders>;
  const Recorders empty(experiment);
  const uint64_t blocks = std::min(endBlock, BlockCount(electrons));
  firstBlock = std::min(firstBlock, blocks);
  std::atomic<uint64_t> next{firstBlock};
  std::mutex mutex;
  std::condition_variable ready;
  std::map<uint64_t, Finished> finished;
  unsigned running = 0;

  auto work = [&] {
    BlockEngine<Recorders> engine(experiment);
    for (;;) {
      if (stop.load()) break;
      const uint64_t b = next.fetch_add(1);
      if (b >= blocks) break;
      Finished f{empty};
      block_run::RunOne(engine, experiment, electrons, seed, b, csv, wholeFlight, f);
      std::lock_guard lock(mutex);
      finished.emplace(b, std::move(f));
      ready.notify_one();
    }
    std::lock_guard lock(mutex);
    --running;
    ready.notify_one();
  };

  const uint64_t mine = blocks > firstBlock ? blocks - firstBlock : 0;
  const unsigned n = static_cast<unsigned>(std::min<uint64_t>(threads ? threads : 1, mine ? mine : 1));
  std::vector<std::thread> pool;
  running = n;
  for (unsigned i = 0; i < n; ++i) pool.emplace_back(work);

  RunOutcomeOf<Recorders> out(experiment);
  out.blocksDone = firstBlock;
  uint64_t done = 0;
  {
    std::unique_lock lock(mutex);
    for (;;) {
      while (!finished.empty() && finished.begin()->first == out.blocksDone) {
        Finished f = std::move(finished.begin()->second);
        finished.erase(finished.begin());
        lock.unlock();
        out.recorders.Add(f.recorders);
        if (f.rows && !block_run::Append(f.rows, csv)) out.csvFailed = true;
        if (f.rowsFailed) out.csvFailed = true;
        done += f.recorders.Fates().electrons;
        ++out.blocksDone;
        lock.lock();
      }
      if (running == 0 && (finished.empty() || finished.begin()->first != out.blocksDone)) break;
      ready.wait_for(lock, std::chrono::milliseconds(200));
      if (progress) {
        lock.unlock();
        progress->Update(done);
        lock.lock();
      }
    }
  }
  for (std::thread& t : pool) t.join();
  // Blocks are handed out in order and every one handed out finishes, so
  // what was merged is a whole prefix; anything left over is a fault.
  for (auto& [b, f] : finished)
    if (f.rows) std::fclose(f.rows);
  out.complete = out.blocksDone == blocks;
  out.blocksDone -= firstBlock;
  return out;
}
