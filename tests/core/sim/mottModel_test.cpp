// The Mott model's draws against the shipped tables, recomputed here from
// the raw numbers: the angles at a table energy follow the tabulated
// distribution, between energies the mean of 1 - cos(theta) follows the
// interpolation in ln E, and a compound scatters from its elements in
// proportion n_k sigma_k with the free path of the summed cross sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "sample/materiali.h"
#include "sample/mottTable.h"
#include "sim/MtRandom.h"
#include "sim/mottModel.h"
#include "shippedTables.h"

namespace {

using shipped::Atoms;
using shipped::dataDir;
using shipped::Radians;
using shipped::Raw;

// Probability of each grid interval at table energy i: the trapezoid of
// 2 pi sin(theta) f(theta), normalised.
std::vector<double> IntervalProbabilities(const MottTable& t, int i) {
  std::vector<double> p;
  double sum = 0;
  for (int j = 0; j + 1 < mottAngleCount; ++j) {
    const double a = Radians(j), b = Radians(j + 1);
    p.push_back(0.5 * (b - a) * 2 * std::numbers::pi *
                (std::sin(a) * t.dcsA2PerSr[i][j] + std::sin(b) * t.dcsA2PerSr[i][j + 1]));
    sum += p.back();
  }
  for (double& x : p) x /= sum;
  return p;
}

// <1 - mu> at table energy i, mu uniform within each interval.
double MeanOneMinusMu(const MottTable& t, int i) {
  const std::vector<double> p = IntervalProbabilities(t, i);
  double m = 0;
  for (int j = 0; j + 1 < mottAngleCount; ++j)
    m += p[j] * (1 - 0.5 * (std::cos(Radians(j)) + std::cos(Radians(j + 1))));
  return m;
}

// Pearson's chi-square of counts against expected counts, bins of fewer than
// 5 expected pooled; `dof` receives the degrees of freedom.
double ChiSquare(const std::vector<double>& counts, const std::vector<double>& expected, int& dof) {
  double chi = 0, c = 0, e = 0;
  dof = -1;
  for (size_t k = 0; k < counts.size(); ++k) {
    c += counts[k], e += expected[k];
    if (e < 5 && k + 1 < counts.size()) continue;
    chi += (c - e) * (c - e) / e;
    ++dof;
    c = e = 0;
  }
  return chi;
}

// A bound that a sound chi-square exceeds about once in 10^5 tries.
double ChiBound(int dof) { return dof + 6.0 * std::sqrt(2.0 * dof); }

struct Generator {
  StatoMt state;
  _MtRandom caso{state};
  explicit Generator(uint32_t seed) { caso.generatore.seed(seed); }
  double Next() { return caso.GeneraDoubleCasuale(0.0, 1.0); }
};

// The box filled with the given elements (atomic number, g/cm^3), as the Mott materials take it.
std::shared_ptr<const MottMaterials> Materials(const std::vector<std::pair<int, double>>& elements,
                                               const _Atomi& atoms) {
  _Campione box;
  box.Azzera();
  for (size_t e = 0; e < elements.size(); ++e) {
    box.numeroAtomico[e] = elements[e].first;
    box.densita[e] = elements[e].second;
    box.numeroAtomi[e] = 1;
  }
  box.totaleAtomi = static_cast<int>(elements.size());
  box.CalcolaMedie(atoms);
  std::shared_ptr<const MottMaterials> m;
  EXPECT_EQ(BuildMottMaterials(box, SingleLayer(box), atoms, _Composti(), dataDir, m), "");
  return m;
}

TEST(MottModel, AnglesAtATableEnergyFollowTheTable) {
  const int n = 400000;
  const struct {
    int z, i;  // element, table energy
  } cases[] = {{6, 12}, {6, 23}, {79, 12}, {79, 23}};  // 1 and 20 keV
  for (const auto& c : cases) {
    SCOPED_TRACE("Z " + std::to_string(c.z) + " at " + std::to_string(mottEnergiesKev[c.i]) + " keV");
    const MottTable raw = Raw(c.z);
    const MottElement el = MottElementOf(c.z, raw);
    const std::vector<double> p = IntervalProbabilities(raw, c.i);
    std::vector<double> counts(p.size()), expected(p.size());
    // Within an interval mu is uniform: the position of mu across it, in tenths.
    std::vector<double> tenths(10), flat(10, n / 10.0);
    Generator g(1234);
    for (int s = 0; s < n; ++s) {
      const double mu = MottCosTheta(el, c.i, g.Next());
      int j = 0;
      while (j + 2 < mottAngleCount && mu < el.mu[j + 1]) ++j;
      counts[j] += 1;
      const double across = (el.mu[j] - mu) / (el.mu[j] - el.mu[j + 1]);
      tenths[std::min(9, static_cast<int>(across * 10))] += 1;
    }
    for (size_t j = 0; j < p.size(); ++j) expected[j] = n * p[j];
    int dof = 0;
    const double chi = ChiSquare(counts, expected, dof);
    EXPECT_LT(chi, ChiBound(dof)) << "intervals, dof " << dof;
    const double chiAcross = ChiSquare(tenths, flat, dof);
    EXPECT_LT(chiAcross, ChiBound(dof)) << "across the intervals";
  }
}

TEST(MottModel, BetweenEnergiesTheMeanDeflectionFollowsTheInterpolation) {
  const struct {
    int z;
    double eKev;
  } cases[] = {{79, 12.0}, {29, 4.5}, {6, 1.5}};
  const int n = 300000;
  for (const auto& c : cases) {
    SCOPED_TRACE("Z " + std::to_string(c.z) + " at " + std::to_string(c.eKev) + " keV");
    const MottTable raw = Raw(c.z);
    const auto m = Materials({{c.z, 5.0}}, Atoms());
    const MottBracket b = MottEnergyBracket(c.eKev);
    ASSERT_LE(mottEnergiesKev[b.i], c.eKev);
    ASSERT_LT(c.eKev, mottEnergiesKev[b.i + 1]);
    const double low = MeanOneMinusMu(raw, b.i), high = MeanOneMinusMu(raw, b.i + 1);
    const double w = std::log(c.eKev / mottEnergiesKev[b.i]) / std::log(mottEnergiesKev[b.i + 1] / mottEnergiesKev[b.i]);
    const double expected = (1 - w) * low + w * high;
    Generator g(99);
    double sum = 0, sum2 = 0;
    for (int s = 0; s < n; ++s) {
      const MottScatter x = MottStep(*m, 0, c.eKev, g.caso, false);
      ASSERT_NEAR(x.cosTheta * x.cosTheta + x.sinTheta * x.sinTheta, 1.0, 1e-12);
      sum += 1 - x.cosTheta, sum2 += (1 - x.cosTheta) * (1 - x.cosTheta);
    }
    const double mean = sum / n, sigma = std::sqrt((sum2 / n - mean * mean) / n);
    EXPECT_NEAR(mean, expected, 4 * sigma);
    // The test tells the mixture from either table alone.
    EXPECT_GT(std::fabs(low - expected), 8 * sigma);
    EXPECT_GT(std::fabs(high - expected), 8 * sigma);
  }
}

TEST(MottModel, ACompoundScattersFromItsElementsInProportion) {
  // Carbon, copper and gold sharing 9 g/cm^3, at an energy between tables.
  const std::vector<std::pair<int, double>> parts = {{6, 1.0}, {29, 3.0}, {79, 5.0}};
  const auto m = Materials(parts, Atoms());
  const double eKev = 7.3;
  const int i = 18;  // 7 keV
  ASSERT_EQ(MottEnergyBracket(eKev).i, i);
  const double w = std::log(eKev / 7.0) / std::log(8.0 / 7.0);
  std::vector<double> weight;
  double total = 0;
  for (const auto& [z, rho] : parts) {
    const MottTable raw = Raw(z);
    const double sigmaCm2 = raw.totalA2[i] * std::pow(raw.totalA2[i + 1] / raw.totalA2[i], w) * 1e-16;
    weight.push_back(avogadro * rho / Atoms().pesoAtomico[z] * sigmaCm2);
    total += weight.back();
  }
  const int n = 300000;
  std::vector<double> counts(parts.size()), expected;
  for (double x : weight) expected.push_back(n * x / total);
  Generator g(7);
  double path = 0;
  for (int s = 0; s < n; ++s) {
    const MottScatter x = MottStep(*m, 0, eKev, g.caso, false);
    counts[x.element] += 1;
    path += x.freePathCm;
  }
  int dof = 0;
  const double chi = ChiSquare(counts, expected, dof);
  EXPECT_LT(chi, ChiBound(dof));
  // The exponential's standard deviation is its mean.
  const double lambda = 1 / total;
  EXPECT_NEAR(path / n, lambda, 4 * lambda / std::sqrt(n));
  // A straight step draws its free path only, and from the same sum.
  Generator a(5), b(5);
  const MottScatter straight = MottStep(*m, 0, eKev, a.caso, true);
  b.Next();
  EXPECT_EQ(a.Next(), b.Next());
  EXPECT_EQ(straight.cosTheta, 1.0);
}

// The angle search from the guide is a shortcut: it must land where a search
// of the whole grid lands, on grid values and the guide's cell edges too,
// where a slip by one would show.
TEST(MottModel, TheGuidedSearchFindsWhatTheWholeSearchFinds) {
  for (int z : {1, 6, 79, 94}) {
    const MottElement el = MottElementOf(z, Raw(z));
    for (int i = 0; i < mottEnergyCount; ++i) {
      const double* c = el.cumulative[i];
      const double last = c[mottAngleCount - 1];
      std::vector<double> us = {0.0, 1.0, std::nextafter(1.0, 0.0)};
      for (int g = 0; g <= mottGuideCount; ++g) {
        const double u = static_cast<double>(g) / mottGuideCount;
        us.insert(us.end(), {u, std::nextafter(u, 0.0), std::nextafter(u, 2.0)});
      }
      for (int j = 0; j < mottAngleCount; ++j) {
        const double u = c[j] / last;
        us.insert(us.end(), {u, std::nextafter(u, 0.0), std::nextafter(u, 2.0)});
      }
      Generator g(static_cast<uint32_t>(100 * z + i));
      for (int k = 0; k < 2000; ++k) us.push_back(g.Next());
      for (double u : us) {
        if (!(u >= 0 && u <= 1)) continue;
        const double t = u * last;
        const int j = static_cast<int>(std::upper_bound(c, c + mottAngleCount, t) - c) - 1;
        const double expected = j >= mottAngleCount - 1
                                    ? el.mu[mottAngleCount - 1]
                                    : el.mu[j] + (t - c[j]) / (c[j + 1] - c[j]) * (el.mu[j + 1] - el.mu[j]);
        ASSERT_EQ(MottCosTheta(el, i, u), expected) << "Z " << z << ", table " << i << ", u " << u;
      }
    }
  }
}

// The energy grid against the rules it stands for: at every node the log-log
// cross sections to the bit and the interval's weight; between nodes within
// the bounds the model states; across table energies without a jump; and a
// compound's sums element by element.
TEST(MottModel, TheEnergyGridFollowsTheRulesBetweenTables) {
  const std::vector<std::pair<int, double>> parts = {{6, 1.0}, {29, 3.0}, {79, 5.0}};
  const auto m = Materials(parts, Atoms());
  const MottLayer& l = m->layer[0];
  ASSERT_EQ(l.count, 3);
  // The log-log sums and the exact weight at an energy.
  auto exact = [&](double e, double* sums) {
    const MottBracket b = MottEnergyBracket(e);
    double total = 0;
    for (int k = 0; k < l.count; ++k) sums[k] = total += l.nScaled[k] * MottSigmaA2(m->elements[l.element[k]], b);
    return b;
  };
  double want[maxCostituenti], got[maxCostituenti];
  for (int g = mottGridFirst; g < mottGridLast; ++g) {
    const double e = g / mottGridPerKev;
    const MottGridPoint p{g, 0.0};
    // 200 E may round just off g: then at the cell's start, or at the end of the one below.
    const MottGridPoint found = MottGridAt(e);
    ASSERT_TRUE((found.g == g && found.f < 1e-12) || (found.g == g - 1 && found.f > 1 - 1e-12)) << e << " keV";
    const MottBracket b = exact(e, want);
    MottSumPerCm(l, p, got);
    for (int k = 0; k < l.count; ++k) ASSERT_EQ(got[k], want[k]) << e << " keV";
    ASSERT_EQ(MottGridBracket(*m, p).i, b.i) << e << " keV";
    ASSERT_EQ(MottGridBracket(*m, p).w, b.w) << e << " keV";
  }
  // At a table energy the cell below ends with its upper table for sure, the
  // cell above starts with its lower table for sure: the same draw either way.
  for (int i = 1; i + 1 < mottEnergyCount; ++i) {
    const MottBracket below = MottGridBracket(*m, {static_cast<int>(mottEnergiesKev[i] * mottGridPerKev) - 1, 1.0});
    EXPECT_EQ(below.i + 1, i);
    EXPECT_EQ(below.w, 1.0);
  }
  Generator r(17);
  for (int s = 0; s < 200000; ++s) {
    const double e = 0.5 + 29.5 * r.Next();
    const MottBracket b = exact(e, want);
    const MottBracket onGrid = MottGridBracket(*m, MottGridAt(e));
    MottSumPerCm(l, MottGridAt(e), got);
    ASSERT_EQ(onGrid.i, b.i) << e << " keV";
    ASSERT_NEAR(onGrid.w, b.w, 1e-4) << e << " keV";
    for (int k = 0; k < l.count; ++k) ASSERT_NEAR(got[k] / want[k], 1.0, 3e-5) << e << " keV, element " << k;
  }
  // Energies off the ends read the end cells, never beyond.
  for (double e : {0.0, 0.001, 30.0}) {
    const MottGridPoint p = MottGridAt(e);
    EXPECT_GE(p.g, mottGridFirst);
    EXPECT_LT(p.g, mottGridLast);
    EXPECT_TRUE(p.f >= 0.0 && p.f <= 1.0) << e;
  }
}

TEST(MottModel, RefusesElementsBeyondTheTablesAndMissingTables) {
  _Campione box;
  box.Azzera();
  box.numeroAtomico[0] = 95, box.densita[0] = 10, box.numeroAtomi[0] = 1, box.totaleAtomi = 1;
  std::shared_ptr<const MottMaterials> m;
  EXPECT_NE(BuildMottMaterials(box, SingleLayer(box), Atoms(), _Composti(), dataDir, m).find("1 to 94"),
            std::string::npos);
  box.numeroAtomico[0] = 26;
  const std::string bad = BuildMottMaterials(box, SingleLayer(box), Atoms(), _Composti(), "/nonexistent/", m);
  EXPECT_NE(bad.find("'/nonexistent/ini/mott/26.dat': missing"), std::string::npos) << bad;
  EXPECT_EQ(m, nullptr);
}

}  // namespace
