#include "records/parallelRun.h"
#include "records/partCheck.h"
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include "records/trajectoryCsv.h"
#include "sim/blockEngine.h"

namespace {

struct Finished {
  Tally tally;
  Histograms histograms;
  FILE* rows = nullptr;  // the block's trajectory rows, rewound; null without a file
  bool rowsFailed = false;
};

// Copies a block's rows to the output and closes the block's file.
bool Append(FILE* from, FILE* to) {
  char buf[1 << 16];
  size_t got;
  std::rewind(from);
  bool ok = true;
  while ((got = std::fread(buf, 1, sizeof buf, from)) > 0)
    if (std::fwrite(buf, 1, got, to) != got) ok = false;
  ok = ok && !std::ferror(from);
  std::fclose(from);
  return ok;
}

}  // namespace

RunOutcome RunBlocks(const Experiment& experiment, uint64_t electrons, uint32_t seed, unsigned threads, FILE* csv,
                     bool wholeFlight, bool histograms, const std::atomic<bool>& stop, RunWatcher* progress,
                     uint64_t firstBlock, uint64_t endBlock) {
  const Histograms empty =
      histograms ? ExpectedLayout(experiment)
                 : Histograms{};
  const uint64_t blocks = std::min(endBlock, BlockCount(electrons));
  firstBlock = std::min(firstBlock, blocks);
  std::atomic<uint64_t> next{firstBlock};
  std::mutex mutex;
  std::condition_variable ready;
  std::map<uint64_t, Finished> finished;
  unsigned running = 0;

  auto work = [&] {
    BlockEngine engine(experiment);
    for (;;) {
      if (stop.load()) break;
      const uint64_t b = next.fetch_add(1);
      if (b >= blocks) break;
      Finished f;
      Histograms* h = nullptr;
      if (histograms) {
        f.histograms = empty;
        h = &f.histograms;
      }
      if (csv) {
        f.rows = std::tmpfile();
        if (f.rows) {
          CsvSink sink(f.rows, wholeFlight, experiment.layers.Layered() ? &experiment.layers : nullptr);
          f.tally = engine.Run(BlockFirst(b), BlockSize(electrons, b), BlockSeed(seed, b), sink, h);
          f.rowsFailed = std::fflush(f.rows) != 0 || std::ferror(f.rows);
        } else {
          f.rowsFailed = true;
        }
      } else {
        f.tally = engine.Run(BlockFirst(b), BlockSize(electrons, b), BlockSeed(seed, b), h);
      }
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

  RunOutcome out;
  out.histograms = empty;
  out.blocksDone = firstBlock;
  uint64_t done = 0;
  {
    std::unique_lock lock(mutex);
    for (;;) {
      while (!finished.empty() && finished.begin()->first == out.blocksDone) {
        Finished f = std::move(finished.begin()->second);
        finished.erase(finished.begin());
        lock.unlock();
        out.totals.Add(f.tally);
        if (histograms) out.histograms.Merge(f.histograms);
        if (f.rows && !Append(f.rows, csv)) out.csvFailed = true;
        if (f.rowsFailed) out.csvFailed = true;
        done += f.tally.electrons;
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
  out.tally = out.totals.Result();
  return out;
}
