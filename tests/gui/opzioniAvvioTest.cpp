// The program's command line: --seed starts the generator from a number,
// bad values of --seed and --lang stop the start.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "state/raccoltaFinestra.h"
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

// The program itself, started on the test's display or with none: --help
// prints the usage on standard output and ends with 0, a bad option still fails.
TEST(OpzioniAvvio, HelpPrintsTheUsageAndEndsWithZero) {
  const struct {
    const char* argomenti;
    bool senzaSchermo;  // DISPLAY and WAYLAND_DISPLAY unset
    int stato;
    bool uso;  // the usage on standard output
  } casi[] = {
      {"--help", false, 0, true},
      {"-h", false, 0, true},
      {"--lang en --help", false, 0, true},
      {"--lang fr", false, 255, false},
      {"--nessuna", false, 255, false},
      {"--help", true, 0, true},
      {"-h", true, 0, true},
      {"--seed 3 --help", true, 0, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.argomenti) + (c.senzaSchermo ? ", no display" : ""));
    // A program that opened its window instead would be ended by the time-out.
    const std::string comando = std::string(c.senzaSchermo ? "env -u DISPLAY -u WAYLAND_DISPLAY " : "") +
                                "timeout 30 '" + VARNISK_EXE + "' " + c.argomenti + " 2>/dev/null";
    FILE* p = popen(comando.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string uscita;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) uscita.append(buf, n);
    const int stato = pclose(p);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), c.stato);
    const bool uso = uscita.find("Usage:") != std::string::npos && uscita.find("--seed") != std::string::npos &&
                     uscita.find("--lang") != std::string::npos;
    EXPECT_EQ(uso, c.uso) << uscita;
  }
}

}  // namespace
