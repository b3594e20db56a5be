// Blocks with streams of their own, and runs that stop following an electron
// once it has left for good: same numbers as following every step.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "state/globali.h"
#include "records/runRecorders.h"
#include "sim/blockEngine.h"
#include "sim/percorso.h"
#include "tests/core/supporto.h"
#include "state/applicaScelta.h"

namespace {

TEST(BlockStreams, SplitMixAndBlockSeeds) {
  // The standard SplitMix64 sequence from state 0 starts with these outputs.
  EXPECT_EQ(SplitMix64(0), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(SplitMix64(0x9e3779b97f4a7c15ULL), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(BlockSeed(0, 0), 0xe220a8397b1dcdafULL);
  // seed * 2^32 + block: seeds and blocks never collide.
  EXPECT_EQ(BlockSeed(1, 0), SplitMix64(1ULL << 32));
  EXPECT_EQ(BlockSeed(5489, 7), SplitMix64((5489ULL << 32) + 7));
  EXPECT_NE(BlockSeed(1, 0), BlockSeed(0, 1));
}

// The key array is {low 32 bits, high 32 bits}, in that order.
TEST(BlockStreams, KeyArrayIsLowThenHighWord) {
  const uint64_t key = 0x0000045600000123ULL;
  StatoMt referenceState;
  MTRand_int32 reference(referenceState);
  const uint32_t keys[2] = {0x123u, 0x456u};
  reference.seed(keys, 2);
  StatoMt stato;
  MTRand_int32 block(stato);
  SeedBlockStream(block, key);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(block(), reference()) << i;
}

// Blocks 3962 and 32673 of seed 5489 share the low 32 bits of their keys:
// seeded with those bits alone they drew the same electrons.
TEST(BlockStreams, BlocksWithTheSameLowWordDrawDifferentStreams) {
  const uint64_t a = BlockSeed(5489, 3962), b = BlockSeed(5489, 32673);
  ASSERT_EQ(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
  StatoMt sa, sb;
  MTRand_int32 ga(sa), gb(sb);
  SeedBlockStream(ga, a);
  SeedBlockStream(gb, b);
  int same = 0;
  for (int i = 0; i < 1000; ++i) same += ga() == gb() ? 1 : 0;
  EXPECT_LT(same, 2);
}

TEST(BlockStreams, BlocksCoverTheRunInOrder) {
  struct Case {
    uint64_t electrons, blocks, lastSize;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {999, 1, 999}, {1000, 1, 1000}, {1001, 2, 1}, {7500, 8, 500}};
  for (const Case& c : cases) {
    EXPECT_EQ(BlockCount(c.electrons), c.blocks) << c.electrons;
    if (c.blocks == 0) continue;
    EXPECT_EQ(BlockSize(c.electrons, c.blocks - 1), c.lastSize) << c.electrons;
    EXPECT_EQ(BlockFirst(c.blocks - 1) + c.lastSize, c.electrons);
  }
}

TEST(BlockStreams, PrivateStreamLeavesTheSharedOneAlone) {
  MTRand_int32 condiviso;
  condiviso.seed(5489u);
  StatoMt stato;
  MTRand_int32 proprio(stato);
  EXPECT_EQ(proprio(), 3499211612u);  // the reference first output for 5489
  proprio.seed(42u);
  for (int i = 0; i < 1000; ++i) proprio();
  EXPECT_EQ(condiviso(), 3499211612u);  // untouched by the private draws

  // Two private streams with one seed draw the same values.
  StatoMt a, b;
  _MtRandom ra(a), rb(b);
  ra.generatore.seed(7u);
  rb.generatore.seed(7u);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(ra.GeneraDoubleCasuale(0, 1), rb.GeneraDoubleCasuale(0, 1)) << i;
}

class EarlyStop : public prova::StatoCore {
protected:
  // Full run (every step handed to a store) against the summary-only run.
  static void Confronta(const Experiment& x, const char* caso, uint64_t electrons = 400) {
    SingleTrajectory unused(x.maxSteps);
    struct Discard {
      bool NeedsWholeFlight() const { return true; }
      void Electron(uint64_t, const SingleTrajectory&) {}
    } discard;
    BlockEngine<RunRecorders> full(x), fast(x);
    RunRecorders ra(x), rb(x);
    full.Run(0, electrons, 99u, discard, ra);
    fast.Run(0, electrons, 99u, rb);
    const FateCounts& a = ra.Fates();
    const FateCounts& b = rb.Fates();
    EXPECT_EQ(a.electrons, electrons) << caso;
    for (int f = 0; f < fateCount; ++f) EXPECT_EQ(a.fate[f], b.fate[f]) << caso << " fate " << f;
    EXPECT_EQ(a.steps, b.steps) << caso;
    EXPECT_EQ(a.warnings, b.warnings) << caso;
    const PlusXFaceRecorder& fa = ra.Get<PlusXFaceRecorder>();
    const PlusXFaceRecorder& fb = rb.Get<PlusXFaceRecorder>();
    EXPECT_EQ(fa.Electrons(), fb.Electrons()) << caso;
    const double ea = fa.EnergyKev(), eb = fb.EnergyKev();
    EXPECT_EQ(std::memcmp(&ea, &eb, sizeof(double)), 0) << caso;
  }

};

TEST_F(EarlyStop, SameCountsStepsAndCountersAsTheFullRun) {
  struct Case {
    const char* name;
    int z;
    double keV, dx, dy, dz;
    int maxPassi;
  } cases[] = {
      {"thin copper film", 29, 20, 1.0, 0.01, 1.0, maxFreePath},
      {"carbon film, 30 keV", 6, 30, 0.5, 0.02, 0.5, maxFreePath},
      {"10 nm copper cube: edges and corners", 29, 10, 0.01, 0.01, 0.01, maxFreePath},
      {"narrow zinc rod: side exits", 30, 20, 0.02, 2.0, 0.02, maxFreePath},
      {"bulk iron", 26, 10, 0.8, 0.8, 0.8, maxFreePath},
      {"step limit in bulk zinc", 30, 20, 5.0, 5.0, 5.0, 40},
      {"step limit in a zinc film", 30, 30, 1.0, 0.05, 1.0, 25},
  };
  for (const Case& c : cases) {
    Experiment x = Box(c.z, c.keV, c.dx, c.dy, c.dz);
    x.maxSteps = c.maxPassi;
    Confronta(x, c.name);
  }
}

TEST_F(EarlyStop, ElectronsThatNeverEnter) {
  // An empty box: every point is outside, every electron is missed.
  Experiment vuoto = Box(26, 10, 0.8, 0.8, 0.8);
  vuoto.sample.Azzera();
  vuoto.sample.CalcolaMedie(Atomo);
  ASSERT_EQ(vuoto.sample.densitaMedia, 0.0);
  Confronta(vuoto, "empty box", 50);

  // A box beside the beam: the entry point lies far below it.
  sample1.centroX = 5.0;
  sample1.SistemaCampione();
  beam.definisciFascio();
  Confronta(ExperimentOf(sample1, beam), "box beside the beam", 50);

  BlockEngine<RunRecorders> engine(vuoto);
  RunRecorders r(vuoto);
  engine.Run(0, 50, 1u, r);
  const FateCounts& t = r.Fates();
  EXPECT_EQ(t.Of(ElectronFate::missed), 50u);
  EXPECT_EQ(t.steps, 50u * maxFreePath);
}

// Points set by hand: does the flight from previous to current ever come back?
TEST_F(EarlyStop, LeftForGoodOnlyWhenTheFlightMovesAwayByAMargin) {
  Box(26, 10, 2.0, 2.0, 2.0);  // x, y, z in [-1, 1] um
  struct Case {
    const char* name;
    double prev[3], cur[3];
    int restanti;
    bool lontano;
  } cases[] = {
      {"straight up through the top", {0, 1, 0}, {0, 1.5, 0}, 2999, true},
      {"out of the +x face", {1, 0, 0}, {1.2, 0.1, 0}, 2999, true},
      {"out of the -z face at an angle", {0, 0, -1}, {0.3, 0.2, -1.01}, 2999, true},
      {"above the top but heading down", {0, 2, 0}, {0, 1.5, 0}, 2999, false},
      {"grazing the top face", {0, 1, 0}, {0.5, 1.0 + 1e-9, 0}, 2999, false},
      {"on the face, not beyond it", {0, 0.5, 0}, {0, 1.0, 0}, 2999, false},
      {"beyond +x, moving along the face", {1.5, 0, 0}, {1.5, 0, 0.3}, 2999, false},
      {"no movement at all", {1.5, 0, 0}, {1.5, 0, 0}, 2999, false},
      {"far away, plenty of margin", {0, 1e4, 0}, {1e4, 2e4, 0}, 100, true},
  };
  for (const Case& c : cases) {
    prova::Posiziona(calc, c.prev[0], c.prev[1], c.prev[2], c.cur[0], c.cur[1], c.cur[2]);
    EXPECT_EQ(calc.NonTornaPiu(c.restanti), c.lontano) << c.name;
  }
  // Any point of an empty box is outside for good.
  sample1.Azzera();
  sample1.SistemaCampione();
  prova::Posiziona(calc, 0, 0, 0, 0, 0.5, 0);
  EXPECT_TRUE(calc.NonTornaPiu(100));
}

TEST_F(EarlyStop, SingleTrajectoryHoldsWhatTheRingHolds) {
  // The same electron through the ring and through a block engine's store.
  Cubo(0.05);
  Elemento(29);
  beam.definisciFascio();
  const Experiment x = ExperimentOf(sample1, beam);
  SingleTrajectory store(maxFreePath);
  StatoMt stato;
  _MtRandom caso(stato);
  Calcola propria;
  propria.Collega(x.sample, caso);
  for (int e = 0; e < 30; ++e) {
    // The shared generator at the same point as the private one.
    caso.generatore.seed(1000u + e);
    g_varnisk.mtRandom.generatore.seed(1000u + e);
    const int slot = beam.elettroneCorrente;
    calcola();
    StartElectron(propria, x);
    ImpostazioniPercorso imp;
    const EsitoPercorso esito = propria.Segui(x.energyKev, imp, store);
    const int n = prova::UltimoPunto(slot);
    ASSERT_EQ(esito.ultimoPunto, n) << e;
    for (int p = 0; p <= n; ++p) {
      ASSERT_EQ(store.x[p], beam.traiettoriaX[slot][p]) << e << " " << p;
      ASSERT_EQ(store.y[p], beam.traiettoriaY[slot][p]) << e << " " << p;
      ASSERT_EQ(store.z[p], beam.traiettoriaZ[slot][p]) << e << " " << p;
      ASSERT_EQ(store.r[p], beam.coloreR[slot][p]) << e << " " << p;
      ASSERT_EQ(store.g[p], beam.coloreG[slot][p]) << e << " " << p;
      ASSERT_EQ(store.b[p], beam.coloreB[slot][p]) << e << " " << p;
      // The ring's final pass may stop on an older electron's code past n; up to n they agree.
      if (beam.regione[slot][n] == store.regione[n]) {
        ASSERT_EQ(store.regione[p], beam.regione[slot][p]) << e << " " << p;
      }
    }
  }
}

}  // namespace
