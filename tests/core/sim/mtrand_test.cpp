// Mersenne Twister and the closed-interval draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "sim/MtRandom.h"
#include "sim/mtrand.h"
#include "tests/core/supporto.h"

namespace {

struct SequenzaAttesa {
  const char* nome;
  std::vector<uint32_t> chiavi;  // empty: single-value seed 5489
  std::vector<uint32_t> uscite;
};

class RiferimentoMT : public ::testing::TestWithParam<SequenzaAttesa> {};

TEST_P(RiferimentoMT, PrimeUsciteComeIlRiferimento) {
  const SequenzaAttesa& caso = GetParam();
  MTRand_int32 gen;
  if (caso.chiavi.empty())
    gen.seed(5489u);
  else
    gen.seed(caso.chiavi.data(), static_cast<int>(caso.chiavi.size()));
  for (size_t i = 0; i < caso.uscite.size(); ++i) EXPECT_EQ(gen(), caso.uscite[i]) << "uscita " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Semi, RiferimentoMT,
    ::testing::Values(
        SequenzaAttesa{"seme5489", {}, {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u}},
        SequenzaAttesa{"vettoreDiChiavi",
                       {0x123u, 0x234u, 0x345u, 0x456u},
                       {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The single-value seeding must follow the reference sequence well past the
// first regeneration of the state (624 words), for several seeds.
TEST(MTRand, SemeSingoloSegueIlRiferimentoOltreLaRigenerazione) {
  for (uint32_t seme : {5489u, 0u, 1u, 4357u, 4294967295u}) {
    MTRand_int32 gen;
    gen.seed(seme);
    std::mt19937 riferimento(seme);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(gen.rand_int32(), riferimento()) << "seme " << seme << " uscita " << i;
  }
}

// The 10000th output of the reference generator seeded with 5489.
TEST(MTRand, DiecimillesimaUscitaDelSemePredefinito) {
  MTRand_int32 gen;
  gen.seed(5489u);
  uint32_t x = 0;
  for (int i = 0; i < 10000; ++i) x = gen();
  EXPECT_EQ(x, 4123659995u);
}

// The state is class-wide: a later construction does not reseed, and two
// instances draw from one sequence.
TEST(MTRand, LoStatoECondivisoTraLeIstanze) {
  MTRand_int32 a;
  a.seed(5489u);
  EXPECT_EQ(a(), 3499211612u);
  MTRand_int32 b;  // must not restart the sequence
  EXPECT_EQ(b(), 581869302u);
  EXPECT_EQ(a(), 3890346734u);
  EXPECT_EQ(b(), 3586334585u);
}

// InitRandom: srand(time), four rand() values as keys, in the order drawn.
TEST(MtRandom, InitRandomDallOrologio) {
  _MtRandom r;
  for (;;) {
    const time_t prima = time(nullptr);
    r.InitRandom();
    uint32_t tratti[5];
    for (uint32_t& t : tratti) t = r.generatore();
    if (time(nullptr) != prima) continue;  // the second changed under us
    srand(static_cast<unsigned>(prima));
    uint32_t chiavi[4];
    for (uint32_t& c : chiavi) c = static_cast<uint32_t>(rand());
    r.generatore.seed(chiavi, 4);
    for (uint32_t t : tratti) EXPECT_EQ(r.generatore(), t);
    break;
  }
}

TEST(MtRandom, CostruttoreFissaIlDivisore) {
  _MtRandom r;
  EXPECT_EQ(r.maxIntero, 4294967295u);
}

// GeneraDoubleCasuale maps the raw value onto the closed interval and keeps it.
TEST(MtRandom, EstrazioneSuIntervalloChiuso) {
  _MtRandom r;
  r.generatore.seed(5489u);
  std::mt19937 riferimento(5489u);
  struct Intervallo {
    double min, max;
  };
  const Intervallo intervalli[] = {{0.0, 1.0}, {0.0, 1000.0}, {-2.0, 3.0}};
  double piuGrande = 0.0;
  for (int i = 0; i < 3000; ++i) {
    const Intervallo& iv = intervalli[i % 3];
    const uint32_t grezzo = riferimento();
    const double v = r.GeneraDoubleCasuale(iv.min, iv.max);
    ASSERT_EQ(r.ultimoIntero, grezzo);
    ASSERT_GE(v, iv.min);
    ASSERT_LE(v, iv.max);
    ASSERT_DOUBLE_EQ(v, iv.min + (grezzo / 4294967295.0) * (iv.max - iv.min));
    if (iv.max == 1000.0 && v > piuGrande) piuGrande = v;
  }
  // [0, 1000] is spread over the whole range, not squeezed into [0, 1].
  EXPECT_GT(piuGrande, 900.0);
}

}  // namespace

namespace {

// The key-array seeding with 624 keys reaches a chosen state: the tests of
// the scattering step use it to force raw draws such as 0 and 2^32 - 1.
TEST(MTRand, ChiaviCheImpongonoLeUscite) {
  const std::vector<uint32_t> volute = {0u, 4294967295u, 2147483648u, 12345u, 0u, 7u};
  prova::ImponiUsciteGrezze(volute);
  _MtRandom r;
  for (uint32_t v : volute) EXPECT_EQ(r.GeneraDoubleCasuale(0.0, 1.0), v / 4294967295.0);
  prova::ImponiUsciteGrezze({0u, 4294967295u});
  EXPECT_EQ(r.GeneraDoubleCasuale(0.0, 1.0), 0.0);
  EXPECT_EQ(r.GeneraDoubleCasuale(0.0, 1.0), 1.0);
  prova::ImponiUsciteGrezze({0u, 4294967295u});
  EXPECT_EQ(r.GeneraDoubleCasuale(-3.0, 1000.0), -3.0);
  EXPECT_EQ(r.GeneraDoubleCasuale(-3.0, 1000.0), 1000.0);
}

}  // namespace

// The fraction of the largest raw value is computed without a division for
// most values; it must give the division's bits everywhere, at the seam
// between the two ways and at both ends.
TEST(MtRandom, FrazioneUgualeAllaDivisione) {
  std::vector<uint32_t> casi = {0u, 1u, 2u, (1u << 23) - 2, (1u << 23) - 1, 1u << 23, (1u << 23) + 1,
                                (1u << 24) - 1, 1u << 31, 0x7fffffffu, 4294967294u, 4294967295u};
  uint32_t x = 12345u;
  for (int i = 0; i < 100000; ++i) casi.push_back(x = x * 1664525u + 1013904223u);
  for (uint32_t u : casi) ASSERT_EQ(FrazioneDelMassimo(u), u / 4294967295.0) << u;
  EXPECT_EQ(FrazioneDelMassimo(4294967295u), 1.0);
  EXPECT_EQ(FrazioneDelMassimo(0u), 0.0);
}
