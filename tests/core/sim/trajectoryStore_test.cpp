// The closing pass the stores share: the straight flight after the last
// inside point is marked as not drawn, and each store starts it where its
// own points end.
#include <gtest/gtest.h>

#include <vector>

#include "state/globali.h"
#include "sim/trajectoryStore.h"
#include "tests/core/supporto.h"

namespace {

constexpr int D = regioneDentro, F = regioneFuori, U = regioneUscito;

TEST(ClosingPass, MarksTheFlightDownToTheFirstOtherCode) {
  struct Case {
    const char* name;
    std::vector<int> codes;
    int from;
    std::vector<int> expected;
  } cases[] = {
      {"flight after the last inside point", {U, D, D, F, F, F}, 5, {U, D, D, U, U, U}},
      {"points already marked are passed over", {U, D, F, U, F}, 4, {U, D, U, U, U}},
      {"an outside stretch before an inside point stays", {U, F, D, F, F}, 4, {U, F, D, U, U}},
      {"codes after the start are not read", {U, D, F, F, D, F}, 3, {U, D, U, U, D, F}},
      {"ending inside changes nothing", {U, D, D, D}, 3, {U, D, D, D}},
      {"never inside: down to point 0", {F, F, F}, 2, {U, U, U}},
  };
  for (Case& c : cases) {
    MarkFlightNotDrawn(c.codes.data(), c.from);
    EXPECT_EQ(c.codes, c.expected) << c.name;
  }
}

class Stores : public prova::StatoCore {};

// Both stores hold an electron whose points end at n = 3 (inside, then two
// outside) over codes left by an older, longer electron: inside at 5, outside
// after it.
TEST_F(Stores, EachStartsWhereItsOwnPointsEnd) {
  constexpr int n = 3;
  const int thisElectron[n + 1] = {U, D, F, F};
  EsitoPercorso esito;
  esito.ultimoPunto = esito.passiFatti = n;
  esito.ultimoDentro = 1;
  esito.energiaFinale = 1.0;

  // The single store starts at its last computed point: the older codes stay.
  SingleTrajectory single(maxFreePath);
  for (int p = 0; p <= maxFreePath; ++p) single.regione[p] = p <= n ? thisElectron[p] : p == 5 ? D : F;
  const ElectronEnd end{esito, ElectronFate::backscattered, false, 0, 1.0};
  single.EndElectron(end);
  EXPECT_EQ(single.regione[2], U);
  EXPECT_EQ(single.regione[3], U);
  EXPECT_EQ(single.regione[5], D);
  EXPECT_EQ(single.regione[maxFreePath], F);

  // The ring starts at the slot's last point, as the window always has: the
  // pass stops at the older inside code and this electron's flight stays.
  const int slot = 0;
  for (int p = 0; p <= maxFreePath; ++p) beam.regione[slot][p] = p <= n ? thisElectron[p] : p == 5 ? D : F;
  RegistroAnello ring(beam, slot);
  ring.EndElectron(end);
  EXPECT_EQ(beam.regione[slot][2], F);
  EXPECT_EQ(beam.regione[slot][3], F);
  EXPECT_EQ(beam.regione[slot][5], D);
  EXPECT_EQ(beam.regione[slot][6], U);
  EXPECT_EQ(beam.regione[slot][maxFreePath], U);
}

}  // namespace
