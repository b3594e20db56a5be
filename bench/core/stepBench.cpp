// Cost of one scattering step against the bare mathematics it needs.
#include <benchmark/benchmark.h>
#include <cmath>
#include "app/globali.h"
#include "app/percorsi.h"

namespace {
void PreparaFerro() {
  static bool pronto = false;
  if (pronto) return;
  ImpostaCartellaDati(VARNISK_SOURCE_DIR);
  mySysInit();  // the default 0.8 um iron cube, 10 keV
  pronto = true;
}

// One scattering step from the centre of the cube, heading down.
void BM_ScatteringStep(benchmark::State& state) {
  PreparaFerro();
  for (auto _ : state) {
    calc.xPrecedente = 0.0, calc.yPrecedente = 0.001, calc.zPrecedente = 0.0;
    calc.xAttuale = 0.0, calc.yAttuale = 0.0, calc.zAttuale = 0.0;
    calc.energia = 10.0;
    benchmark::DoNotOptimize(calc.CalcolaStep(1));
  }
}
BENCHMARK(BM_ScatteringStep);

// Three draws, one log, one acos, one sine and one cosine, one sqrt, the powers.
void BM_BareMathematics(benchmark::State& state) {
  PreparaFerro();
  _MtRandom& caso = g_varnisk.mtRandom;
  double z = 26.0, e = 10.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(z);
    benchmark::DoNotOptimize(e);
    const double r1 = caso.GeneraDoubleCasuale(0.0, 1.0);
    const double r2 = caso.GeneraDoubleCasuale(0.0, 1.0);
    const double r3 = caso.GeneraDoubleCasuale(0.0, 1000.0);
    const double alpha = 0.0034f * std::pow(z, 0.67f) / e;
    const double sigma = z * z * (e + 511.0) * (e + 511.0) / (e * e * alpha * (e + 1024.0) * (e + 1024.0));
    const double s = -std::log(r1) / sigma;
    const double theta = std::acos(1.0 - 2.0 * alpha * r2 / (1.0 + alpha - r2));
    const double phi = r3 * 6.283185307179586;
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(std::sin(theta) + std::cos(phi) + std::sqrt(s + theta));
  }
}
BENCHMARK(BM_BareMathematics);

// A whole electron of the driver in the default cube.
void BM_ElectronDefaultCube(benchmark::State& state) {
  PreparaFerro();
  for (auto _ : state) calcola();
}
BENCHMARK(BM_ElectronDefaultCube);
}  // namespace
