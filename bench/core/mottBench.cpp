// The Mott step against the screened-Rutherford step: blocks of 1000
// electrons in a 20 um cube of one element, one block of each model in turn
// so that a busy machine weighs on both alike, timed in the thread's CPU
// time. Arguments: atomic number, beam energy in keV. Counters:
//   rutherford_step_ns   CPU time per step that started inside, screened Rutherford
//   mott_step_ns         the same with the Mott tables
//   ratio                mott_step_ns / rutherford_step_ns
//   rutherford_e_per_s, mott_e_per_s   electrons per CPU second
#include <benchmark/benchmark.h>
#include <string>
#include "bench/core/banco.h"
#include "state/globali.h"

namespace {
constexpr uint32_t seme = 5489;

void BM_MottStep(benchmark::State& state) {
  const int z = static_cast<int>(state.range(0));
  const double kev = static_cast<double>(state.range(1));
  const Experiment rutherford = banco::Esperimento(z, kev);
  Experiment mott = rutherford;
  mott.elastic = ElasticModel::mott;
  if (!BuildMottMaterials(mott.sample, mott.layers, Atomo, Composto, std::string(VARNISK_SOURCE_DIR) + "/", mott.mott)
           .empty()) {
    state.SkipWithError("the Mott tables could not be read");
    return;
  }
  BlockEngine<RunRecorders> r(rutherford), m(mott);
  const RunRecorders vuotiR(rutherford), vuotiM(mott);
  double nsR = 0, nsM = 0;
  uint64_t stepsR = 0, stepsM = 0, electrons = 0, block = 0;
  for (auto _ : state) {
    const uint64_t s = BlockSeed(seme, block++);
    const double t0 = banco::NsCpu();
    RunRecorders ra = vuotiR, rb = vuotiM;
    r.Run(0, electronsPerBlock, s, ra);
    const double t1 = banco::NsCpu();
    m.Run(0, electronsPerBlock, s, rb);
    const double t2 = banco::NsCpu();
    const FateCounts &a = ra.Fates(), &b = rb.Fates();
    nsR += t1 - t0, nsM += t2 - t1;
    stepsR += a.stepsInside, stepsM += b.stepsInside;
    electrons += electronsPerBlock;
  }
  if (stepsR == 0 || stepsM == 0) return;
  state.counters["rutherford_step_ns"] = nsR / stepsR;
  state.counters["mott_step_ns"] = nsM / stepsM;
  state.counters["ratio"] = (nsM / stepsM) / (nsR / stepsR);
  state.counters["rutherford_e_per_s"] = electrons / (nsR * 1e-9);
  state.counters["mott_e_per_s"] = electrons / (nsM * 1e-9);
}
BENCHMARK(BM_MottStep)
    ->ArgsProduct({{6, 29, 79}, {5, 10, 20, 30}})
    ->Unit(benchmark::kMillisecond);
}  // namespace
