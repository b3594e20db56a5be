// Cost of one scattering step against the bare mathematics it needs, for an
// element (the benchmark's argument, Z) at 20 keV in a 20 um cube.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <limits>
#include "state/globali.h"
#include "bench/core/banco.h"

namespace {
using Orologio = std::chrono::steady_clock;
constexpr double energiaKev = 20.0;
constexpr uint32_t seme = 4242;

void BM_ScatteringStep(benchmark::State& state) {
  const Experiment x = banco::Esperimento(static_cast<int>(state.range(0)), energiaKev);
  banco::PassiDentro passi(x, seme);
  for (auto _ : state) {
    passi.Passo();
    benchmark::DoNotOptimize(passi.Calc().energiaDopo);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScatteringStep)->Arg(6)->Arg(29)->Arg(79);

void BM_BareMathematics(benchmark::State& state) {
  const Experiment x = banco::Esperimento(static_cast<int>(state.range(0)), energiaKev);
  banco::SoloMatematica passi(x, seme);
  for (auto _ : state) benchmark::DoNotOptimize(passi.Passo());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareMathematics)->Arg(6)->Arg(29)->Arg(79);

// Both in turn, in chunks of steps, so that a busy machine weighs on both
// alike. ratio is the step over the bare mathematics from each one's fastest
// chunk (the least disturbed); ratio_mean from all chunks.
void BM_StepOverBareMath(benchmark::State& state) {
  const Experiment x = banco::Esperimento(static_cast<int>(state.range(0)), energiaKev);
  banco::PassiDentro passi(x, seme);
  banco::SoloMatematica mate(x, seme);
  constexpr int perPezzo = 4096;
  double minPasso = std::numeric_limits<double>::infinity(), minMate = minPasso;
  double totPasso = 0, totMate = 0;
  for (auto _ : state) {
    const auto t0 = Orologio::now();
    for (int i = 0; i < perPezzo; ++i) passi.Passo();
    benchmark::DoNotOptimize(passi.Calc().energiaDopo);
    const auto t1 = Orologio::now();
    for (int i = 0; i < perPezzo; ++i) benchmark::DoNotOptimize(mate.Passo());
    const auto t2 = Orologio::now();
    const double p = std::chrono::duration<double, std::nano>(t1 - t0).count() / perPezzo;
    const double m = std::chrono::duration<double, std::nano>(t2 - t1).count() / perPezzo;
    minPasso = std::min(minPasso, p), minMate = std::min(minMate, m);
    totPasso += p, totMate += m;
  }
  state.counters["step_ns"] = minPasso;
  state.counters["bare_ns"] = minMate;
  state.counters["ratio"] = minPasso / minMate;
  state.counters["ratio_mean"] = totPasso / totMate;
  state.SetItemsProcessed(state.iterations() * perPezzo * 2);
}
BENCHMARK(BM_StepOverBareMath)->Arg(6)->Arg(29)->Arg(79);

// A whole electron of the window's driver, through the program's shared
// instances, in 0.8 um of iron at 10 keV (the start-up sample).
void BM_ElectronDefaultCube(benchmark::State& state) {
  banco::Esperimento(26, 10.0, 800.0);
  for (auto _ : state) calcola();
}
BENCHMARK(BM_ElectronDefaultCube);
}  // namespace
