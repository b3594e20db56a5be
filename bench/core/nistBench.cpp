// The NIST step against the screened-Rutherford step: blocks of 1000
// electrons in a 20 um cube of one element, one block of each model in turn
// so that a busy machine weighs on both alike, timed in the thread's CPU
// time. Arguments: atomic number, beam energy in keV. Counters:
//   rutherford_step_ns   CPU time per step that started inside, screened Rutherford
//   nist_step_ns         the same with the NIST tables
//   ratio                nist_step_ns / rutherford_step_ns
//   rutherford_e_per_s, nist_e_per_s   electrons per CPU second
#include <benchmark/benchmark.h>
#include <string>
#include "bench/core/banco.h"
#include "state/globali.h"

namespace {
constexpr uint32_t seme = 5489;

void BM_NistStep(benchmark::State& state) {
  const int z = static_cast<int>(state.range(0));
  const double kev = static_cast<double>(state.range(1));
  const Experiment rutherford = banco::Esperimento(z, kev);
  Experiment nist = rutherford;
  nist.elastic = ElasticModel::nist;
  if (!BuildNistMaterials(nist.sample, nist.layers, Atomo, Composto, std::string(VARNISK_SOURCE_DIR) + "/", nist.nist)
           .empty()) {
    state.SkipWithError("the NIST tables could not be read");
    return;
  }
  BlockEngine<RunRecorders> r(rutherford), n(nist);
  const RunRecorders vuotiR(rutherford), vuotiN(nist);
  double nsR = 0, nsN = 0;
  uint64_t stepsR = 0, stepsN = 0, electrons = 0, block = 0;
  for (auto _ : state) {
    const uint64_t s = BlockSeed(seme, block++);
    const double t0 = banco::NsCpu();
    RunRecorders ra = vuotiR, rb = vuotiN;
    r.Run(0, electronsPerBlock, s, ra);
    const double t1 = banco::NsCpu();
    n.Run(0, electronsPerBlock, s, rb);
    const double t2 = banco::NsCpu();
    const FateCounts &a = ra.Fates(), &b = rb.Fates();
    nsR += t1 - t0, nsN += t2 - t1;
    stepsR += a.stepsInside, stepsN += b.stepsInside;
    electrons += electronsPerBlock;
  }
  if (stepsR == 0 || stepsN == 0) return;
  state.counters["rutherford_step_ns"] = nsR / stepsR;
  state.counters["nist_step_ns"] = nsN / stepsN;
  state.counters["ratio"] = (nsN / stepsN) / (nsR / stepsR);
  state.counters["rutherford_e_per_s"] = electrons / (nsR * 1e-9);
  state.counters["nist_e_per_s"] = electrons / (nsN * 1e-9);
}
BENCHMARK(BM_NistStep)
    ->ArgsProduct({{6, 29, 79}, {5, 10, 20}})
    ->Unit(benchmark::kMillisecond);
}  // namespace
