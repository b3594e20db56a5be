// What the distributions cost: one block of 1000 electrons of gold at 20 keV
// in a 20 um cube, summary only, with and without filling the histograms
// (the runner always fills them, for the summary's depths and energy balance).
// The two run in turn, block by block, in the thread's CPU time; the counter
// `cost` is the time with histograms over the time without.
#include <benchmark/benchmark.h>
#include <ctime>
#include "bench/core/banco.h"

namespace {

void BM_Distributions(benchmark::State& state) {
  const Experiment x = banco::Esperimento(static_cast<int>(state.range(0)), 20.0);
  // The run's recorders without the distributions, and all of them.
  using Counts = RecorderSet<FateRecorder, PlusXFaceRecorder, EnergyBalanceRecorder, LayerDepositRecorder>;
  BlockEngine<Counts> counts(x);
  BlockEngine<RunRecorders> all(x);
  const Counts noCounts(x);
  const RunRecorders noRecorders(x);
  double without = 0, with = 0;
  uint64_t blocco = 0;
  for (auto _ : state) {
    const uint64_t seme = BlockSeed(5489, blocco++);
    const double t0 = banco::NsCpu();
    Counts a = noCounts;
    counts.Run(0, electronsPerBlock, seme, a);
    const double t1 = banco::NsCpu();
    RunRecorders b = noRecorders;
    all.Run(0, electronsPerBlock, seme, b);
    const double t2 = banco::NsCpu();
    if (a.Fates().steps != b.Fates().steps) {
      state.SkipWithError("the histograms changed the electrons");
      break;
    }
    without += t1 - t0;
    with += t2 - t1;
  }
  if (without > 0) state.counters["cost"] = with / without;
}
BENCHMARK(BM_Distributions)->Arg(79)->Arg(29)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
