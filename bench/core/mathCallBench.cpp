// What each library call of a screened-Rutherford step costs on the
// arguments the step gives it (gold, 20 keV): the azimuth's sine and cosine
// (2 pi times a draw over [0, 1000), so mostly far beyond 2 pi, where the
// library first reduces the argument), the polar angle's (small angles),
// its arc cosine and the free path's logarithm. Calls are independent of
// one another, so this is their throughput, the least a step can spend on
// them; the sum over one step's calls bounds from below what any step that
// keeps the library's results costs.
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>
#include "sim/crossSection.h"
#include "sim/deflection.h"

namespace {

constexpr int argumentCount = 4096;  // a 32 KiB table: stays in the first-level cache

std::vector<double> Uniforms() {
  std::mt19937_64 g(20);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> v(argumentCount);
  for (double& x : v) x = u(g);
  return v;
}

std::vector<double> Azimuths() {
  std::vector<double> v = Uniforms();
  for (double& x : v) x = 2.0 * std::numbers::pi * (x * 1000.0);
  return v;
}

std::vector<double> PolarAngles() {
  const double alpha = ScreeningAlpha(ZPow067(79), 20.0);
  std::vector<double> v = Uniforms();
  for (double& x : v) x = ScatteringAngle(alpha, x);
  return v;
}

template <class Call>
void Run(benchmark::State& state, const std::vector<double>& args, Call call) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(args[i]));
    i = (i + 1) % args.size();
  }
  state.SetItemsProcessed(state.iterations());
}

struct SinCos {
  double s, c;
};
SinCos SinAndCos(double x) { return {std::sin(x), std::cos(x)}; }

void BM_SinCosOfAzimuth(benchmark::State& state) { Run(state, Azimuths(), SinAndCos); }
BENCHMARK(BM_SinCosOfAzimuth);

void BM_SinCosOfPolarAngle(benchmark::State& state) { Run(state, PolarAngles(), SinAndCos); }
BENCHMARK(BM_SinCosOfPolarAngle);

void BM_ArcCosOfPolarCosine(benchmark::State& state) {
  std::vector<double> v = PolarAngles();
  for (double& x : v) x = std::cos(x);
  Run(state, v, [](double x) { return std::acos(x); });
}
BENCHMARK(BM_ArcCosOfPolarCosine);

void BM_LogOfDraw(benchmark::State& state) {
  Run(state, Uniforms(), [](double x) { return std::log(x); });
}
BENCHMARK(BM_LogOfDraw);

}  // namespace
