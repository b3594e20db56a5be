// A raw draw turned into [0, 1]: the division by 2^32 - 1 against
// FrazioneDelMassimo, which must give the same bits. The raw values walk the
// 32-bit range with an odd stride.
#include <benchmark/benchmark.h>
#include <bit>
#include <cstdint>
#include "sim/MtRandom.h"

namespace {
constexpr uint32_t passo = 0x9e3779b9u;  // odd: visits every value in turn

bool StessiBit(uint32_t u) {
  return std::bit_cast<uint64_t>(FrazioneDelMassimo(u)) == std::bit_cast<uint64_t>(u / 4294967295.0);
}

void BM_DrawDivision(benchmark::State& state) {
  uint32_t u = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u / 4294967295.0);
    u += passo;
  }
}
BENCHMARK(BM_DrawDivision);

// Before timing, 2^22 values of the walk and the edges of the two ways are
// compared with the division; a difference stops the benchmark.
void BM_DrawWithoutDivision(benchmark::State& state) {
  const uint32_t bordi[] = {0u, 1u, (1u << 23) - 1, 1u << 23, (1u << 23) + 1, 2147483647u, 2147483648u,
                            4294967294u, 4294967295u};
  bool uguali = true;
  for (uint32_t u : bordi) uguali = uguali && StessiBit(u);
  uint32_t v = 12345u;
  for (int i = 0; i < (1 << 22) && uguali; ++i, v += passo) uguali = StessiBit(v);
  if (!uguali) {
    state.SkipWithError("FrazioneDelMassimo differs from the division");
    return;
  }
  uint32_t u = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FrazioneDelMassimo(u));
    u += passo;
  }
}
BENCHMARK(BM_DrawWithoutDivision);
}  // namespace
