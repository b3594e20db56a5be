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

// Finished blocks, handed from the workers to the thread that adds them in block order.
template <class Recorders>
class Handover {
public:
  explicit Handover(unsigned workers) : running_(workers) {}

  void Put(uint64_t b, Finished<Recorders>&& f) {
    std::lock_guard lock(mutex_);
    finished_.emplace(b, std::move(f));
    ready_.notify_one();
  }
  void WorkerDone() {
    std::lock_guard lock(mutex_);
    --running_;
    ready_.notify_one();
  }
  // Adds the blocks from `next` on into `out` as they come, in order, until
  // the workers have stopped; then closes what could not be added. Returns the block after the last added.
  uint64_t AddInOrder(uint64_t next, RunOutcomeOf<Recorders>& out, FILE* csv, RunWatcher* progress) {
    uint64_t done = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      while (!finished_.empty() && finished_.begin()->first == next) {
        Finished<Recorders> f = std::move(finished_.begin()->second);
        finished_.erase(finished_.begin());
        lock.unlock();
        out.recorders.Add(f.recorders);
        if ((f.rows && !Append(f.rows, csv)) || f.rowsFailed) out.csvFailed = true;
        done += f.recorders.Fates().electrons;
        ++next;
        lock.lock();
      }
      if (running_ == 0 && (finished_.empty() || finished_.begin()->first != next)) break;
      ready_.wait_for(lock, std::chrono::milliseconds(200));
      if (progress) {
        lock.unlock();
        progress->Update(done);
        lock.lock();
      }
    }
    return next;
  }
  // Blocks are handed out in order and every one handed out finishes, so
  // what was added is a whole prefix; anything left over is a fault.
  void CloseLeftovers() {
    for (auto& [b, f] : finished_)
      if (f.rows) std::fclose(f.rows);
  }

private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::map<uint64_t, Finished<Recorders>> finished_;
  unsigned running_;
};

}  // namespace block_run

template <class Recorders>
RunOutcomeOf<Recorders> RunBlocks(const Experiment& experiment, uint64_t electrons, uint32_t seed, unsigned threads,
                                  FILE* csv, bool wholeFlight, const std::atomic<bool>& stop, RunWatcher* progress,
                                  uint64_t firstBlock, uint64_t endBlock) {
  const Recorders empty(experiment);
  const uint64_t blocks = std::min(endBlock, BlockCount(electrons));
  firstBlock = std::min(firstBlock, blocks);
  const uint64_t mine = blocks - firstBlock;
  const unsigned n = static_cast<unsigned>(std::min<uint64_t>(threads ? threads : 1, mine ? mine : 1));
  std::atomic<uint64_t> next{firstBlock};
  block_run::Handover<Recorders> handover(n);

  auto work = [&] {
    BlockEngine<Recorders> engine(experiment);
    for (;;) {
      if (stop.load()) break;
      const uint64_t b = next.fetch_add(1);
      if (b >= blocks) break;
      block_run::Finished<Recorders> f{empty};
      block_run::RunOne(engine, experiment, electrons, seed, b, csv, wholeFlight, f);
      handover.Put(b, std::move(f));
    }
    handover.WorkerDone();
  };
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < n; ++i) pool.emplace_back(work);

  RunOutcomeOf<Recorders> out(experiment);
  const uint64_t added = handover.AddInOrder(firstBlock, out, csv, progress);
  for (std::thread& t : pool) t.join();
  handover.CloseLeftovers();
  out.complete = added == blocks;
  out.blocksDone = added - firstBlock;
  return out;
}
