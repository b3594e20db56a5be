// The cost of a step in a sample of layers against a step in the homogeneous
// box: blocks of 1000 electrons at 20 keV in a 20 um cube, one block of each
// in turn so that a busy machine weighs on both alike, timed in the thread's
// CPU time. The stacks are of copper, like the box, so the electrons take
// the same paths on average. Argument: 0, three layers (50 nm and 200 nm on
// the rest); 1, sixteen layers of 100 nm; 2, a 19 um layer on a 1 um one,
// whose interface no electron reaches (the same electrons: the cost of the
// layered step alone); 3, the box against itself (what the machine's noise
// and the order of the two runs make of equal work). Counters:
//   one_layer_step_ns   CPU time per step that started inside, one layer
//   layered_step_ns     the same in the stack
//   ratio               layered_step_ns / one_layer_step_ns
#include <benchmark/benchmark.h>
#include <vector>
#include "bench/core/banco.h"
#include "state/globali.h"

namespace {
constexpr uint32_t seme = 5489;

Experiment Pila(const Experiment& box, int layers, double thicknessNm, double firstNm) {
  Experiment x = box;
  std::vector<LayerSpec> specs(layers, LayerSpec{{MaterialChoice::element, 29}, thicknessNm});
  specs[0].thicknessNm = firstNm;
  StackLayers(x.layers, x.sample, specs.data(), layers, Atomo, Composto);
  return x;
}

void BM_LayeredStep(benchmark::State& state) {
  const Experiment box = banco::Esperimento(29, 20.0);
  const int64_t kind = state.range(0);
  const Experiment pila = kind == 0   ? Pila(box, 3, 200, 50)
                          : kind == 1 ? Pila(box, 16, 100, 100)
                          : kind == 2 ? Pila(box, 2, 0, 19000)
                                      : box;
  if (pila.layers.count < 2 && kind != 3) {
    state.SkipWithError("the stack was refused");
    return;
  }
  BlockEngine<RunRecorders> uno(box), strati(pila);
  const RunRecorders vuotiUno(box), vuotiStrati(pila);
  double nsUno = 0, nsStrati = 0;
  uint64_t passiUno = 0, passiStrati = 0, blocco = 0;
  for (auto _ : state) {
    const uint64_t s = BlockSeed(seme, blocco++);
    const double t0 = banco::NsCpu();
    RunRecorders ra = vuotiUno, rb = vuotiStrati;
    uno.Run(0, electronsPerBlock, s, ra);
    const double t1 = banco::NsCpu();
    strati.Run(0, electronsPerBlock, s, rb);
    const double t2 = banco::NsCpu();
    const FateCounts &a = ra.Fates(), &b = rb.Fates();
    nsUno += t1 - t0, nsStrati += t2 - t1;
    passiUno += a.stepsInside, passiStrati += b.stepsInside;
    // Where no interface is ever met the stack must follow the very same electrons.
    if (state.range(0) >= 2 && a.steps != b.steps) {
      state.SkipWithError("a stack that is never crossed followed other electrons");
      break;
    }
  }
  if (passiUno == 0 || passiStrati == 0) return;
  const double unoNs = nsUno / passiUno, stratiNs = nsStrati / passiStrati;
  state.counters["one_layer_step_ns"] = unoNs;
  state.counters["layered_step_ns"] = stratiNs;
  state.counters["ratio"] = stratiNs / unoNs;
}
BENCHMARK(BM_LayeredStep)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
}  // namespace
