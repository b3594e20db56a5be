// The program's command line: --seed starts the generator from a number,
// bad values of --seed and --lang stop the start.
#include "app/raccoltaFinestra.h"
#include "avvioCon.h"
#include "sim/mtrand.h"

using namespace guitest;

namespace {

TEST(OpzioniAvvio, SeedStartsTheGeneratorFromTheNumberInsteadOfTheClock) {
  for (const char* seme : {"1234", "0", "4294967295"}) {
    SCOPED_TRACE(seme);
    ASSERT_TRUE(AvviaCon({"--seed", seme}));
    StatoMt stato;
    MTRand_int32 riferimento(stato);
    riferimento.seed(static_cast<uint32_t>(std::stoul(seme)));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(g_varnisk.mtRandom.generatore(), riferimento()) << "draw " << k;
    EXPECT_TRUE(DatiFinestra().semeFisso);
    EXPECT_EQ(DatiFinestra().seme, std::stoul(seme));
  }
  ASSERT_TRUE(AvviaCon({}));
  EXPECT_FALSE(DatiFinestra().semeFisso);
  RiapriFinestraPrincipale();
}

TEST(OpzioniAvvio, BadValuesStopTheStart) {
  for (auto argomenti : {std::pair{"--seed", "-1"}, std::pair{"--seed", "4294967296"}, std::pair{"--seed", "x"},
                         std::pair{"--lang", "fr"}}) {
    SCOPED_TRACE(testing::Message() << argomenti.first << " " << argomenti.second);
    EXPECT_FALSE(AvviaCon({argomenti.first, argomenti.second}));
    EXPECT_EQ(FinestraPrincipale(), nullptr);
  }
  RiapriFinestraPrincipale();
}

}  // namespace
