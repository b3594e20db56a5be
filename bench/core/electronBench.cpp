// Time per electron of a summary run on one engine (BlockEngine::Run without a
// sink, as varnisk-sim --threads 1 runs it) against the scattering steps the
// electron takes: an element (the argument, Z) at 20 keV in a 20 um cube.
//
// Each iteration runs one block of 1000 electrons, then as many scattering
// steps at the beam energy as that block took inside, so that a busy machine
// weighs on both alike; both are timed in the thread's CPU time, which a
// shared machine disturbs less than the wall clock. Counters:
//   ns_per_electron   the blocks' time per electron
//   inside_steps      steps per electron that started inside the sample
//   all_steps         steps per electron computed (the inside ones, the
//                     flight to the sample, the exit)
//   step_ns           one scattering step (see BM_ScatteringStep)
//   ratio             ns_per_electron / (inside_steps * step_ns)
#include <benchmark/benchmark.h>
#include <ctime>
#include "bench/core/banco.h"

namespace {
constexpr uint32_t seme = 5489;

void BM_ElectronSummary(benchmark::State& state) {
  const Experiment x = banco::Esperimento(static_cast<int>(state.range(0)), 20.0);
  BlockEngine<RunRecorders> engine(x);
  const RunRecorders vuoti(x);
  banco::PassiDentro passi(x, seme);
  double nsBlocchi = 0, nsPassi = 0;
  uint64_t elettroni = 0, dentro = 0, fatti = 0, passiMisurati = 0, blocco = 0;
  for (auto _ : state) {
    const uint64_t semeBlocco = BlockSeed(seme, blocco);
    state.PauseTiming();
    const banco::ContoBlocco conto = banco::ContaBlocco(x, electronsPerBlock, semeBlocco);
    state.ResumeTiming();

    const double t0 = banco::NsCpu();
    RunRecorders registri = vuoti;
    engine.Run(BlockFirst(blocco), electronsPerBlock, semeBlocco, registri);
    const FateCounts& t = registri.Fates();
    const double t1 = banco::NsCpu();
    for (uint64_t i = 0; i < conto.passiDentro; ++i) passi.Passo();
    benchmark::DoNotOptimize(passi.Calc().energiaDopo);
    const double t2 = banco::NsCpu();

    // The counting pass must have followed the very electrons the engine ran.
    if (t.steps != conto.passiTotali || t.electrons != electronsPerBlock) {
      state.SkipWithError("the counting pass and the engine disagree");
      break;
    }
    nsBlocchi += t1 - t0;
    nsPassi += t2 - t1;
    elettroni += t.electrons, dentro += conto.passiDentro, fatti += conto.passiFatti;
    passiMisurati += conto.passiDentro;
    ++blocco;
  }
  if (elettroni == 0) return;
  const double perElettrone = nsBlocchi / elettroni;
  const double passiDentro = static_cast<double>(dentro) / elettroni;
  const double costoPasso = nsPassi / passiMisurati;
  state.counters["ns_per_electron"] = perElettrone;
  state.counters["inside_steps"] = passiDentro;
  state.counters["all_steps"] = static_cast<double>(fatti) / elettroni;
  state.counters["step_ns"] = costoPasso;
  state.counters["ratio"] = perElettrone / (passiDentro * costoPasso);
  state.SetItemsProcessed(static_cast<int64_t>(elettroni));
}
BENCHMARK(BM_ElectronSummary)->Arg(6)->Arg(29)->Arg(79)->Unit(benchmark::kMillisecond);
}  // namespace
