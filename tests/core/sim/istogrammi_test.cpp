// The distributions of a run: bins, quantiles, and what the engine puts in
// them, checked against the counts and against the conservation of energy.
#include <gtest/gtest.h>

#include <cmath>

#include "app/globali.h"
#include "sim/blocchi.h"
#include "sim/istogrammi.h"
#include "tests/core/supporto.h"
#include "ui/applicaScelta.h"

namespace {

TEST(Histogram, BinsAreHalfOpenButTheLastIsClosed) {
  Histogram h(0.0, 10.0, 10);
  struct Case {
    double v;
    int bin;
  } cases[] = {{0.0, 0}, {0.999, 0}, {1.0, 1}, {9.999, 9}, {10.0, 9}, {-1e-12, -1}, {10.0000001, -1}, {NAN, -1}};
  for (const Case& c : cases) EXPECT_EQ(h.Bin(c.v), c.bin) << c.v;
  for (const Case& c : cases) h.Add(c.v);
  EXPECT_EQ(h.Total(), 5u);
  EXPECT_EQ(h.Outside(), 3u);
  EXPECT_EQ(h.Counts()[9], 2u);
  EXPECT_EQ(h.Edge(0), 0.0);
  EXPECT_EQ(h.Edge(10), 10.0);
}

TEST(Histogram, QuantilesInterpolateWithinTheBin) {
  Histogram h(0.0, 100.0, 10);
  EXPECT_TRUE(std::isnan(h.Quantile(0.5)));
  for (int i = 0; i < 4; ++i) h.Add(15.0);  // bin [10, 20)
  for (int i = 0; i < 4; ++i) h.Add(35.0);  // bin [30, 40)
  EXPECT_DOUBLE_EQ(h.Quantile(0.25), 15.0);
  EXPECT_DOUBLE_EQ(h.Quantile(0.5), 20.0);
  EXPECT_DOUBLE_EQ(h.Quantile(0.75), 35.0);
  EXPECT_DOUBLE_EQ(h.Quantile(1.0), 40.0);

  Histogram other(0.0, 100.0, 10);
  other.Add(95.0);
  h.Merge(other);
  EXPECT_EQ(h.Total(), 9u);
  EXPECT_EQ(h.Counts()[9], 1u);
}

class Distributions : public prova::StatoCore {};

TEST_F(Distributions, EnergyIsConservedAndTotalsMatchTheFates) {
  struct Case {
    const char* name;
    int z;
    double keV, dx, dy, dz;
    int maxPassi;
  } cases[] = {
      {"bulk iron", 26, 10, 0.8, 0.8, 0.8, maxFreePath},
      {"thin carbon film: most pass through", 6, 30, 1.0, 0.02, 1.0, maxFreePath},
      {"copper film", 29, 20, 2.0, 0.1, 2.0, maxFreePath},
      {"narrow copper rod: side exits", 29, 20, 0.03, 3.0, 0.03, maxFreePath},
      {"zinc at a low step limit", 30, 20, 5.0, 5.0, 5.0, 60},
  };
  for (const Case& c : cases) {
    Experiment x = Box(c.z, c.keV, c.dx, c.dy, c.dz);
    x.maxPassi = c.maxPassi;
    Histograms h = Histograms::For(x.campione, x.xSorgente, x.zSorgente);
    BlockEngine engine(x);
    const uint64_t n = 500;
    const Tally t = engine.Run(0, n, 17u, nullptr, &h);

    const double beamKeV = n * c.keV;
    const double accounted = h.depositDepth.Total() + t.energyBackscattered + t.energyTransmitted + t.energySide +
                             t.energyMissed + t.energyAtLimit;
    EXPECT_NEAR(accounted, beamKeV, beamKeV * 1e-9) << c.name;
    EXPECT_NEAR(h.depositMap.Total(), h.depositDepth.Total(), beamKeV * 1e-12) << c.name;
    EXPECT_EQ(h.depositMap.Outside(), 0.0) << c.name;
    EXPECT_EQ(h.depositDepth.Outside(), 0.0) << c.name;

    EXPECT_EQ(h.backscatteredEnergy.Total(), t.Of(ElectronFate::backscattered)) << c.name;
    EXPECT_EQ(h.backscatteredAngle.Total(), t.Of(ElectronFate::backscattered)) << c.name;
    EXPECT_EQ(h.transmittedEnergy.Total(), t.Of(ElectronFate::transmitted)) << c.name;
    EXPECT_EQ(h.maxDepth.Total(), n - t.Of(ElectronFate::missed)) << c.name;
    EXPECT_EQ(h.stopDepth.Total(), t.Of(ElectronFate::absorbed)) << c.name;
    EXPECT_EQ(h.stopRadius.Total(), t.Of(ElectronFate::absorbed)) << c.name;
    for (const Histogram* inside : {&h.maxDepth, &h.stopDepth, &h.stopRadius, &h.backscatteredAngle,
                                    &h.backscatteredEnergy, &h.transmittedEnergy})
      EXPECT_EQ(inside->Outside(), 0u) << c.name;
    if (c.maxPassi < maxFreePath) {
      EXPECT_GT(t.energyAtLimit, 0.0) << c.name;
    }
  }
}

TEST_F(Distributions, ThinFilmPutsTheDoseNearTheTop) {
  // A film thinner than the range: the electrons cross it nearly straight,
  // so the deepest points spread over the whole film and few backscatter.
  const Experiment x = Box(6, 30, 1.0, 0.05, 1.0);
  Histograms h = Histograms::For(x.campione, x.xSorgente, x.zSorgente);
  BlockEngine engine(x);
  const Tally t = engine.Run(0, 400, 5u, nullptr, &h);
  EXPECT_GT(t.Of(ElectronFate::transmitted), 300u);
  EXPECT_GT(h.maxDepth.Counts().back(), 300u);  // most reach the bottom face
  // Transmitted electrons keep most of their energy.
  EXPECT_GT(h.transmittedEnergy.Quantile(0.5), 0.95);
}

}  // namespace
