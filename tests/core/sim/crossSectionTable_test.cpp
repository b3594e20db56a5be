// The cross sections the report prints against the tables and formulas
// recomputed here by hand, and against the angles the steps actually draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "sample/composition.h"
#include "sample/materiali.h"
#include "sample/mottTable.h"
#include "sim/MtRandom.h"
#include "sim/crossSection.h"
#include "sim/crossSectionTable.h"
#include "sim/deflection.h"
#include "sim/layers.h"
#include "sim/mottModel.h"
#include "shippedTables.h"

namespace {

using shipped::Atoms;
using shipped::Compounds;
using shipped::dataDir;
using shipped::Radians;
using shipped::Raw;

// A box of one material of the tables with its Mott materials, as a run builds them.
struct Material {
  _Campione box;
  std::shared_ptr<const MottMaterials> mott;
};
Material Of(MaterialChoice choice) {
  Material m;
  m.box.Azzera();
  EXPECT_TRUE(Compose(m.box, Atoms(), Compounds(), choice));
  m.box.CalcolaMedie(Atoms());
  EXPECT_EQ(BuildMottMaterials(m.box, SingleLayer(m.box), Atoms(), Compounds(), dataDir, m.mott), "");
  return m;
}
Material Element(int z) { return Of({MaterialChoice::element, z}); }

// Trapezoids over the grid of 2 pi sin(theta) f(theta) g(theta), A^2.
template <class G>
double GridIntegral(const MottTable& t, int i, G g) {
  double sum = 0;
  for (int j = 0; j + 1 < mottAngleCount; ++j) {
    const double a = Radians(j), b = Radians(j + 1);
    sum += 0.5 * (b - a) * 2 * std::numbers::pi *
           (std::sin(a) * t.dcsA2PerSr[i][j] * g(a) + std::sin(b) * t.dcsA2PerSr[i][j + 1] * g(b));
  }
  return sum;
}

// <1 - mu> of the drawn angles at table energy i: each grid interval with its
// trapezoid's share, mu uniform within it.
double DrawnMeanOneMinusMu(const MottTable& t, int i) {
  double all = 0, weighted = 0;
  for (int j = 0; j + 1 < mottAngleCount; ++j) {
    const double a = Radians(j), b = Radians(j + 1);
    const double p = (b - a) * (std::sin(a) * t.dcsA2PerSr[i][j] + std::sin(b) * t.dcsA2PerSr[i][j + 1]);
    all += p;
    weighted += p * (1 - 0.5 * (std::cos(a) + std::cos(b)));
  }
  return weighted / all;
}

// Mott's sigma(E), A^2, and the drawn <1 - mu>(E), from the raw table.
double SigmaA2(const MottTable& t, double eKev, double& meanOneMinusMu) {
  const MottBracket b = MottEnergyBracket(eKev);
  const double w = std::log(eKev / mottEnergiesKev[b.i]) / std::log(mottEnergiesKev[b.i + 1] / mottEnergiesKev[b.i]);
  meanOneMinusMu = (1 - w) * DrawnMeanOneMinusMu(t, b.i) + w * DrawnMeanOneMinusMu(t, b.i + 1);
  return t.totalA2[b.i] * std::pow(t.totalA2[b.i + 1] / t.totalA2[b.i], w);
}

constexpr double nm2PerA2 = 0.01;

TEST(CrossSectionTable, MottTransportAtTenKev) {
  // Published transport cross sections at 10 keV, A^2: the tabulated
  // differential cross section's own integral of (1 - cos theta) over the grid.
  const struct {
    int z;
    double referenceA2;
  } cases[] = {{6, 6.52e-4}, {29, 1.05e-2}, {79, 4.60e-2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("Z " + std::to_string(c.z));
    const MottTable raw = Raw(c.z);
    const int i = 21;  // 10 keV
    ASSERT_EQ(mottEnergiesKev[i], 10.0);
    const double integralA2 = GridIntegral(raw, i, [](double th) { return 1 - std::cos(th); });
    EXPECT_NEAR(integralA2 / c.referenceA2, 1.0, 0.01) << "the table read is not the published one";

    const Material m = Element(c.z);
    const CrossSections x = MottCrossSections(m.box, *m.mott, 0, 10.0);
    // What the steps draw: the tabulated total times the mean of the drawn
    // 1 - mu, the grid's trapezoids normalised and mu uniform within each.
    double mean = 0;
    const double sigmaA2 = SigmaA2(raw, 10.0, mean);
    EXPECT_NEAR(x.elasticNm2 / (sigmaA2 * nm2PerA2), 1.0, 1e-12);
    EXPECT_NEAR(x.transportNm2 / (sigmaA2 * mean * nm2PerA2), 1.0, 1e-12);
    // That lies 2 to 3 % above the reference: the tabulated total is 1.1 to
    // 1.7 % above the grid's integral of the same table, and mu uniform within
    // an interval puts a little more weight at its wide-angle end.
    EXPECT_GT(x.transportNm2 / (c.referenceA2 * nm2PerA2), 1.01);
    EXPECT_LT(x.transportNm2 / (c.referenceA2 * nm2PerA2), 1.03);
  }
}

TEST(CrossSectionTable, GoldScreenedRutherfordOverMottTransport) {
  // The screened Rutherford formula deflects gold's electrons more than the
  // Mott tables do, much more at low energy.
  const struct {
    double eKev, ratio;
  } cases[] = {{10.0, 1.8}, {1.0, 5.0}};
  const Material gold = Element(79);
  for (const auto& c : cases) {
    const double r = RutherfordCrossSections(gold.box, c.eKev).transportNm2 /
                     MottCrossSections(gold.box, *gold.mott, 0, c.eKev).transportNm2;
    EXPECT_NEAR(r / c.ratio, 1.0, 0.15) << c.eKev << " keV: " << r;
  }
}

TEST(CrossSectionTable, ACompoundPerMoleculeAndItsFreePathsFromItsElements) {
  const int slot = Compounds().SlotDelCodice(1, Atoms());  // SiO2, 2.65 g/cm^3
  ASSERT_GE(slot, 0);
  const Material quartz = Of({MaterialChoice::compound, slot});
  const double aSi = Atoms().pesoAtomico[14], aO = Atoms().pesoAtomico[8];
  const double molecules = 2.65 * avogadro / (aSi + 2 * aO);  // per cm^3
  const double eKev = 12.0;                                   // between tables

  // Mott: sigma_Si + 2 sigma_O, free paths 1 / (N sigma).
  double meanSi = 0, meanO = 0;
  const double sigmaSi = SigmaA2(Raw(14), eKev, meanSi), sigmaO = SigmaA2(Raw(8), eKev, meanO);
  const double mottA2 = sigmaSi + 2 * sigmaO, mottTrA2 = sigmaSi * meanSi + 2 * sigmaO * meanO;
  const CrossSections m = MottCrossSections(quartz.box, *quartz.mott, 0, eKev);
  EXPECT_NEAR(m.elasticNm2 / (mottA2 * nm2PerA2), 1.0, 1e-12);
  EXPECT_NEAR(m.transportNm2 / (mottTrA2 * nm2PerA2), 1.0, 1e-12);
  EXPECT_NEAR(m.elasticFreePathNm / (1e7 / (molecules * mottA2 * 1e-16)), 1.0, 1e-12);
  EXPECT_NEAR(m.transportFreePathNm / (1e7 / (molecules * mottTrA2 * 1e-16)), 1.0, 1e-12);

  // Screened Rutherford scatters from the mean atom, Z = (14 + 2 * 8) / 3 = 10:
  // three of them per molecule.
  const double z = 10.0, alpha = 0.0034f * std::pow(z, 0.67f) / eKev;
  const double e = eKev;
  const double atomCm2 = 5.21e-21f * z * z * 4 * std::numbers::pi * (e + 511) * (e + 511) /
                         (e * e * alpha * (1 + alpha) * (e + 1024) * (e + 1024));
  const CrossSections r = RutherfordCrossSections(quartz.box, eKev);
  EXPECT_NEAR(r.elasticNm2 / (3 * atomCm2 * 1e14), 1.0, 1e-12);
  EXPECT_NEAR(r.elasticFreePathNm / (1e7 / (molecules * 3 * atomCm2)), 1.0, 1e-12);
  EXPECT_NEAR(r.transportFreePathNm * r.transportNm2, r.elasticFreePathNm * r.elasticNm2,
              1e-12 * r.elasticFreePathNm * r.elasticNm2);
}

struct Generator {
  StatoMt state;
  _MtRandom caso{state};
  explicit Generator(uint32_t seed) { caso.generatore.seed(seed); }
  double Next() { return caso.GeneraDoubleCasuale(0.0, 1.0); }
};

// Mean and standard error of 1 - cos theta over n draws.
template <class Draw>
void MeanOneMinusCos(int n, Draw draw, double& mean, double& error) {
  double sum = 0, sum2 = 0;
  for (int s = 0; s < n; ++s) {
    const double x = 1 - draw();
    sum += x, sum2 += x * x;
  }
  mean = sum / n;
  error = std::sqrt((sum2 / n - mean * mean) / n);
}

TEST(CrossSectionTable, TransportOverElasticIsTheMeanOfTheDrawnDeflections) {
  // Mott at energies between table points: the element's own draws, and a
  // compound's, whose elements are drawn in proportion too.
  const struct {
    const char* name;
    MaterialChoice choice;
    double eKev;
  } cases[] = {{"gold", {MaterialChoice::element, 79}, 12.0},
               {"copper", {MaterialChoice::element, 29}, 2.5},
               {"quartz", {MaterialChoice::compound, Compounds().SlotDelCodice(1, Atoms())}, 6.5}};
  const int n = 1000000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Material m = Of(c.choice);
    const CrossSections x = MottCrossSections(m.box, *m.mott, 0, c.eKev);
    Generator g(2024);
    double mean = 0, error = 0;
    MeanOneMinusCos(n, [&] { return MottStep(*m.mott, 0, c.eKev, g.caso, false).cosTheta; }, mean, error);
    EXPECT_NEAR(x.transportNm2 / x.elasticNm2, mean, 4 * error);
  }
  // Screened Rutherford: the derived mean against the step's own angle.
  for (double alpha : {1e-4, 3e-3, 0.05, 0.8}) {
    Generator g(77);
    double mean = 0, error = 0;
    MeanOneMinusCos(n, [&] { return std::cos(ScatteringAngle(alpha, g.Next())); }, mean, error);
    EXPECT_NEAR(RutherfordMeanOneMinusCos(alpha), mean, 4 * error) << "alpha " << alpha;
  }
}

}  // namespace
