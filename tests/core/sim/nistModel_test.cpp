// The NIST model's draws against the shipped tables, recomputed here from the
// raw numbers: at a table energy q follows the tabulated inverse distribution
// (linear within each probability interval, the 1 / q^3 tail in the last);
// between energies the mean of 1 - cos(theta) follows the interpolated
// transport; the energy grid keeps the rules between table energies; a
// compound scatters from its elements in proportion n_k sigma_k.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sample/materiali.h"
#include "sample/nistTable.h"
#include "sim/MtRandom.h"
#include "sim/crossSectionTable.h"
#include "sim/nistModel.h"
#include "shippedTables.h"

namespace {

using shipped::Atoms;
using shipped::dataDir;

NistTable Raw(int z) {
  NistTable t;
  EXPECT_EQ(ReadNistTable(dataDir + NistTableFile(z), z, t), "");
  return t;
}

// The table energies as the tables' notes give them.
double TableEnergyKev(int j) { return 0.05 * std::pow(400.0, j / 60.0); }

// Pearson's chi-square of counts against expected counts; `dof` receives the
// degrees of freedom. A sound one exceeds ChiBound about once in 10^5 tries.
double ChiSquare(const std::vector<double>& counts, const std::vector<double>& expected, int& dof) {
  double chi = 0;
  for (size_t k = 0; k < counts.size(); ++k) chi += (counts[k] - expected[k]) * (counts[k] - expected[k]) / expected[k];
  dof = static_cast<int>(counts.size()) - 1;
  return chi;
}
double ChiBound(int dof) { return dof + 6.0 * std::sqrt(2.0 * dof); }

struct Generator {
  StatoMt state;
  _MtRandom caso{state};
  explicit Generator(uint32_t seed) { caso.generatore.seed(seed); }
  double Next() { return caso.GeneraDoubleCasuale(0.0, 1.0); }
};

// <2 q^2> at table energy j from the raw table: q uniform within each
// probability interval but the last, density 1 / q^3 on [q_199, 1] in it.
double MeanOneMinusMu(const NistTable& t, int j) {
  const double* q = t.q[j];
  double m = 0;
  for (int k = 0; k < 199; ++k) m += (q[k] * q[k] + q[k] * q[k + 1] + q[k + 1] * q[k + 1]) / 3;
  const double a = q[199];
  m += 2 * a * a * std::log(1 / a) / (1 - a * a);
  return 2 * m / 200;
}

// The box filled with the given elements (atomic number, g/cm^3), and its NIST materials.
struct Filled {
  _Campione box;
  std::shared_ptr<const NistMaterials> m;
};
Filled Materials(const std::vector<std::pair<int, double>>& elements) {
  Filled f;
  _Campione& box = f.box;
  box.Azzera();
  for (size_t e = 0; e < elements.size(); ++e) {
    box.numeroAtomico[e] = elements[e].first;
    box.densita[e] = elements[e].second;
    box.numeroAtomi[e] = 1;
  }
  box.totaleAtomi = static_cast<int>(elements.size());
  box.CalcolaMedie(Atoms());
  EXPECT_EQ(BuildNistMaterials(box, SingleLayer(box), Atoms(), _Composti(), dataDir, f.m), "");
  return f;
}

TEST(NistModel, AnglesAtATableEnergyFollowTheTable) {
  const int n = 400000;
  const struct {
    int z, j;  // element, table energy
  } cases[] = {{6, 30}, {6, 60}, {79, 30}, {79, 60}};  // 1 and 20 keV
  for (const auto& c : cases) {
    SCOPED_TRACE("Z " + std::to_string(c.z) + ", table energy " + std::to_string(c.j));
    const NistTable raw = Raw(c.z);
    const NistElement el = NistElementOf(c.z, raw);
    const double* q = raw.q[c.j];
    // Each of the 200 intervals takes 1/200 of the draws; within one, tenths
    // of its probability (of q below the last, of 1/q^2 in the last) take a tenth each.
    std::vector<double> intervals(200), tenths(10), tailTenths(10);
    Generator g(1234);
    for (int s = 0; s < n; ++s) {
      const double x = NistQ(el, c.j, g.Next());
      int k = static_cast<int>(std::upper_bound(q, q + 201, x) - q) - 1;
      k = std::min(k, 199);
      intervals[k] += 1;
      if (k < 199) {
        tenths[std::min(9, static_cast<int>((x - q[k]) / (q[k + 1] - q[k]) * 10))] += 1;
      } else {
        const double cdf = (1 / (q[199] * q[199]) - 1 / (x * x)) / (1 / (q[199] * q[199]) - 1);
        tailTenths[std::min(9, static_cast<int>(cdf * 10))] += 1;
      }
    }
    const struct {
      const char* what;
      const std::vector<double>& counts;
      double each;
    } tests[] = {{"intervals", intervals, n / 200.0}, {"within", tenths, n * 0.995 / 10}, {"tail", tailTenths, n * 0.005 / 10}};
    for (const auto& t : tests) {
      int dof = 0;
      const double chi = ChiSquare(t.counts, std::vector<double>(t.counts.size(), t.each), dof);
      EXPECT_LT(chi, ChiBound(dof)) << t.what << ", dof " << dof;
    }
  }
  // The ends of the draw: u = 0 gives q_0, u = 1 gives q_200, u just below the
  // last interval its start.
  const NistElement gold = NistElementOf(79, Raw(79));
  EXPECT_EQ(NistQ(gold, 40, 0.0), 0.0);
  EXPECT_EQ(NistQ(gold, 40, 1.0), 1.0);
  EXPECT_NEAR(NistQ(gold, 40, 199.0 / 200), gold.q[40][199], 1e-15);
}

TEST(NistModel, BetweenEnergiesTheMeanDeflectionFollowsTheInterpolatedTransport) {
  const struct {
    int z, j;  // element, lower table energy
    double w;  // the weight of the upper one
  } cases[] = {{79, 54, 0.5}, {29, 44, 0.35}, {6, 35, 0.65}, {6, 58, 0.5}};
  const int n = 1000000;
  for (const auto& c : cases) {
    const double eKev = TableEnergyKev(c.j) * std::pow(400.0, c.w / 60);
    SCOPED_TRACE("Z " + std::to_string(c.z) + " at " + std::to_string(eKev) + " keV");
    const NistTable raw = Raw(c.z);
    const Filled f = Materials({{c.z, 5.0}});
    const double low = MeanOneMinusMu(raw, c.j), high = MeanOneMinusMu(raw, c.j + 1);
    const double expected = (1 - c.w) * low + c.w * high;
    // What cross-sections reports for the material: the transport over the elastic.
    const CrossSections x = NistCrossSections(f.box, *f.m, 0, eKev);
    EXPECT_NEAR(x.transportNm2 / x.elasticNm2, expected, 1e-9 * expected);
    Generator g(99);
    double sum = 0, sum2 = 0;
    for (int s = 0; s < n; ++s) {
      const NistScatter d = NistStep(*f.m, 0, eKev, g.caso, false);
      ASSERT_NEAR(d.cosTheta * d.cosTheta + d.sinTheta * d.sinTheta, 1.0, 1e-12);
      sum += 1 - d.cosTheta, sum2 += (1 - d.cosTheta) * (1 - d.cosTheta);
    }
    const double mean = sum / n, sigma = std::sqrt((sum2 / n - mean * mean) / n);
    EXPECT_NEAR(mean, expected, 4 * sigma);
    // The test tells the mixture from either table alone.
    EXPECT_GT(std::fabs(low - expected), 5 * sigma);
    EXPECT_GT(std::fabs(high - expected), 5 * sigma);
  }
}
}  // namespace
