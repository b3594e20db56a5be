// varnisk-sim-mpi: one run across many machines. Every rank follows blocks of
// electrons, taking the next free block from a counter on rank 0 (so fast
// ranks take more); rank 0 adds the ranks' parts, whose sums do not depend on
// who ran which block, and prints what varnisk-sim prints.
#include <mpi.h>
#include <unistd.h>
#include <wx/init.h>
#include <cstdio>
#include <string>
#include <vector>
#include "sim/blocchi.h"
#include "tools/interrupt.h"
#include "tools/part.h"
#include "tools/progress.h"
#include "tools/simOptions.h"
#include "tools/simRun.h"
#include "tools/summaryJson.h"

namespace {

constexpr const char* kProg = "varnisk-sim-mpi: ";

// One line on rank 0 only.
int Say(int rank, const std::string& line, int status) {
  if (rank == 0) std::fprintf(stderr, "%s%s\n", kProg, line.c_str());
  return status;
}

bool Ok(int code) { return code == MPI_SUCCESS; }

// Runs blocks taken from the shared counter until none is left or a stop is asked.
Part RunMyBlocks(const Experiment& x, const SimOptions& o, MPI_Win counter, int rank, uint64_t blocks,
                 bool& failed) {
  Part part;
  part.totalBlocks = blocks;
  part.hasHistograms = true;
  part.histograms = Histograms::For(x.campione, x.xSorgente, x.zSorgente, x.energiaFascio);
  BlockEngine engine(x);
  Progress progress(o.electrons, stderr, isatty(STDERR_FILENO) == 1);
  const uint64_t one = 1;
  for (;;) {
    if (stopRequested.load()) break;
    uint64_t b = 0;
    failed = failed || !Ok(MPI_Win_lock(MPI_LOCK_SHARED, 0, 0, counter)) ||
             !Ok(MPI_Fetch_and_op(&one, &b, MPI_UINT64_T, 0, 0, MPI_SUM, counter)) ||
             !Ok(MPI_Win_unlock(0, counter));
    if (failed || b >= blocks) break;
    Histograms h = Histograms::For(x.campione, x.xSorgente, x.zSorgente, x.energiaFascio);
    part.totals.Add(engine.Run(BlockFirst(b), BlockSize(o.electrons, b), BlockSeed(o.seed, b), nullptr, &h));
    part.histograms.Merge(h);
    ++part.endBlock;  // here: how many blocks this rank ran
    if (rank == 0) progress.Update(std::min(blocks, b + 1) * electronsPerBlock);
  }
  progress.Finish();
  return part;
}

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  int rank = 0, size = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);

  const std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions o;
  std::string error;
  int status = 0;
  switch (ParseSimOptions(args, o, error)) {
    case ParseStatus::help:
      if (rank == 0) std::fputs(SimUsage(), stdout);
      MPI_Finalize();
      return 0;
    case ParseStatus::error:
      status = Say(rank, error + " (see --help)", 2);
      break;
    case ParseStatus::ok:
      if (o.singleStream || o.hasShard || !o.trajectories.empty() || o.IsSweep())
        status = Say(rank, "--single-stream, --shard, --trajectories and lists need varnisk-sim", 2);
      break;
  }
  if (status != 0) {
    MPI_Finalize();
    return status;
  }

  wxInitializer wx;
  Experiment x;
  const std::string refusal = wx.IsOk() ? PrepareSingleRun(o, x) : "wxWidgets could not be initialised";
  if (!refusal.empty()) {
    MPI_Finalize();
    return Say(rank, refusal, 2);
  }

  // The next free block, on rank 0.
  uint64_t* next = nullptr;
  MPI_Win counter;
  MPI_Win_allocate(rank == 0 ? sizeof(uint64_t) : 0, sizeof(uint64_t), MPI_INFO_NULL, MPI_COMM_WORLD, &next,
                   &counter);
  if (rank == 0) {
    MPI_Win_lock(MPI_LOCK_EXCLUSIVE, 0, 0, counter);
    *next = 0;
    MPI_Win_unlock(0, counter);
  }
  MPI_Barrier(MPI_COMM_WORLD);

  const uint64_t blocks = BlockCount(o.electrons);
  bool failed = false;
  Part mine;
  {
    InterruptGuard guard;
    mine = RunMyBlocks(x, o, counter, rank, blocks, failed);
  }

  // Rank 0 gathers every rank's part.
  const std::string text = PartJson(mine).dump();
  int length = static_cast<int>(text.size());
  std::vector<int> lengths(rank == 0 ? size : 0), offsets(rank == 0 ? size : 0);
  failed = failed || !Ok(MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD));
  std::string all;
  if (rank == 0 && !failed) {
    size_t total = 0;
    for (int r = 0; r < size; ++r) offsets[r] = static_cast<int>(total), total += static_cast<size_t>(lengths[r]);
    all.resize(total);
  }
  failed = failed || !Ok(MPI_Gatherv(text.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(),
                                     MPI_CHAR, 0, MPI_COMM_WORLD));
  int interrupted = Interrupted() ? 1 : 0, anyInterrupted = 0;
  MPI_Reduce(&interrupted, &anyInterrupted, 1, MPI_INT, MPI_MAX, 0, MPI_COMM_WORLD);
  MPI_Win_free(&counter);

  if (rank == 0) {
    if (failed) {
      status = Say(rank, "a rank failed: no summary", 1);
    } else {
      RunTotals totals;
      Histograms histograms = Histograms::For(x.campione, x.xSorgente, x.zSorgente, x.energiaFascio);
      uint64_t ran = 0;
      for (int r = 0; r < size && status == 0; ++r) {
        Part p;
        std::string why;
        const auto j = nlohmann::ordered_json::parse(all.substr(offsets[r], lengths[r]), nullptr, false);
        if (j.is_discarded() || !PartFromJson(j, p, why)) {
          status = Say(rank, "rank " + std::to_string(r) + " sent a broken part: no summary", 1);
          break;
        }
        totals.Add(p.totals);
        histograms.Merge(p.histograms);
        ran += p.endBlock;
      }
      if (status == 0) {
        RunDescription run;
        run.seed = o.seed;
        run.energyKeV = x.energiaFascio;
        run.sample = &x.campione;
        run.threads = 1;
        run.maxSteps = o.maxSteps;
        run.complete = ran == blocks;
        std::fputs((SummaryJson(run, totals.Result(), &histograms).dump(2) + "\n").c_str(), stdout);
        if (!o.histograms.empty()) {
          FILE* f = std::fopen(o.histograms.c_str(), "w");
          const std::string h = HistogramsJson(histograms).dump() + "\n";
          if (!f || std::fwrite(h.data(), 1, h.size(), f) != h.size() || std::fclose(f) != 0)
            status = Say(rank, "writing '" + o.histograms + "' failed", 1);
        }
        if (!run.complete) status = anyInterrupted ? 130 : 1;
      }
    }
  }
  MPI_Finalize();
  return status;
}
