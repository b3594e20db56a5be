// Formulas of the scattering step: screening, cross-section, free path,
// deflection and energy loss.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sim/crossSection.h"
#include "sim/deflection.h"
#include "sim/energyLoss.h"
#include "sim/freePath.h"

namespace {

// Carbon-like material at 10 keV.
TEST(Formule, ValoriDiRiferimento) {
  const double z = 6, a = 12, rho = 2, e = 10;
  const double alpha = ScreeningAlpha(ZPow067(z), e);
  const double sigma = CrossSectionCm2(z, e, alpha);
  const double lambda = MeanFreePathCm(a, rho, sigma);
  EXPECT_NEAR(alpha, 0.001129, 0.0000005);
  EXPECT_NEAR(sigma, 5.29e-18, 0.005e-18);
  EXPECT_NEAR(lambda, 1.88e-6, 0.005e-6);
}

// The constants marked single precision are used at that precision.
TEST(Formule, CostantiInSingolaPrecisione) {
  struct Caso {
    double z, e;
  };
  for (const Caso c : {Caso{6, 10}, Caso{26, 10}, Caso{79, 30}, Caso{13, 1}}) {
    const double alpha = ScreeningAlpha(ZPow067(c.z), c.e);
    EXPECT_DOUBLE_EQ(alpha, 0.0034f * std::pow(c.z, 0.67f) / c.e) << c.z;
    const double sigma = CrossSectionCm2(c.z, c.e, alpha);
    const double atteso = 5.21e-21f * c.z * c.z * 4 * std::numbers::pi * (c.e + 511.0) * (c.e + 511.0) /
                          (c.e * c.e * alpha * (1 + alpha) * (c.e + 1024.0) * (c.e + 1024.0));
    EXPECT_NEAR(sigma / atteso, 1.0, 1e-14) << c.z;
    EXPECT_NEAR(MeanFreePathCm(55.845, 7.874, sigma) / (55.845 / (7.874 * 6.0221414e23f * sigma)), 1.0, 1e-14);
  }
  EXPECT_NE(avogadro, 6.0221414e23);
  EXPECT_EQ(avogadro, static_cast<double>(6.0221414e23f));
}

TEST(Formule, PercorsoLibero) {
  const double lambda = 3.2e-7;
  EXPECT_DOUBLE_EQ(FreePathCm(lambda, 0.5), lambda * std::log(2.0));
  EXPECT_DOUBLE_EQ(FreePathCm(lambda, std::exp(-3.0)), 3.0 * lambda);
  // A draw of 1 gives a path of exactly 0, replaced by 1e-33 cm.
  EXPECT_EQ(FreePathCm(lambda, 1.0), 1e-33);
  EXPECT_GT(FreePathCm(lambda, 1e-300), 0.0);
  EXPECT_TRUE(std::isfinite(FreePathCm(lambda, 1.0 / 4294967295.0)));
}

// A draw of 1 can round the cosine a hair below -1; the angle stays pi.
TEST(Formule, AngoloConEstrazioneUno) {
  int sottoMenoUno = 0;
  for (int z = 1; z <= 99; ++z) {
    for (double e : {0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 50.0}) {
      const double alpha = ScreeningAlpha(ZPow067(z), e);
      if (1.0 - 2.0 * alpha * 1.0 / (1.0 + alpha - 1.0) < -1.0) ++sottoMenoUno;
      const double theta = ScatteringAngle(alpha, 1.0);
      ASSERT_FALSE(std::isnan(theta)) << "Z " << z << " E " << e;
      ASSERT_NEAR(theta, std::numbers::pi, 1e-4) << "Z " << z << " E " << e;
      ASSERT_EQ(ScatteringAngle(alpha, 0.0), 0.0);
      // Small draws give small angles, growing with the draw.
      ASSERT_LT(ScatteringAngle(alpha, 0.25), ScatteringAngle(alpha, 0.75));
    }
  }
  EXPECT_GT(sottoMenoUno, 0);  // the rounding case occurs among real materials
}

double Prodotto(const Direzione& a, const Direzione& b) { return a.ca * b.ca + a.cb * b.cb + a.cc * b.cc; }

// The new direction makes the angle theta with the old one and stays of
// unit length; cc = 0 takes the 9.9e37 branch and still gives a direction.
TEST(Formule, Deviazione) {
  const double s = std::sqrt(1.0 / 3.0);
  const Direzione direzioni[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {s, s, s}, {0.6, 0, 0.8}, {-0.6, 0.8, 0}};
  for (const Direzione& d : direzioni) {
    for (double theta : {0.0, 0.01, 0.5, 1.5, 3.0, std::numbers::pi}) {
      for (double phi : {0.0, 1.0, 2.5, 4.0, 6.0}) {
        const Direzione n = Deflect(d, theta, phi);
        ASSERT_TRUE(std::isfinite(n.ca) && std::isfinite(n.cb) && std::isfinite(n.cc));
        ASSERT_NEAR(Prodotto(n, n), 1.0, 1e-9) << d.ca << " " << d.cb << " " << d.cc << " " << theta;
        ASSERT_NEAR(Prodotto(n, d), std::cos(theta), 1e-9) << d.ca << " " << d.cb << " " << d.cc << " " << theta;
      }
    }
  }
  const Direzione ferma = Deflect({0.6, 0, 0.8}, 0.0, 2.0);
  EXPECT_EQ(ferma.ca, 0.6);
  EXPECT_EQ(ferma.cb, 0.0);
  EXPECT_EQ(ferma.cc, 0.8);
}

// The azimuth turns the new direction around the old one.
TEST(Formule, AzimutGiraAttornoAllaDirezione) {
  const Direzione d{0, 0, 1};
  const Direzione a = Deflect(d, 0.5, 0.0), b = Deflect(d, 0.5, std::numbers::pi);
  EXPECT_NEAR(a.ca, -b.ca, 1e-12);
  EXPECT_NEAR(a.cb, -b.cb, 1e-12);
  EXPECT_NEAR(a.cc, b.cc, 1e-12);
}

TEST(Formule, PerditaDiEnergia) {
  struct Caso {
    double rho, z, a, e, j, s;
  };
  const Caso casi[] = {{7.874, 26, 55.845, 10, 0.28526, 3e-7}, {2.0, 6, 12, 10, 0.078, 1.9e-6}, {19.3, 79, 196.97, 30, 0.797, 1e-7}};
  for (const Caso& c : casi) {
    const double atteso = 78500.0 * c.rho * c.z * c.s / (c.a * c.e) * std::log(1.166f * (c.e + 0.85f * c.j) / c.j);
    EXPECT_DOUBLE_EQ(EnergyLossKev(c.rho, c.z, c.a, c.e, c.j, c.s), atteso);
    EXPECT_GT(atteso, 0.0);
  }
  // Proportional to the path.
  EXPECT_DOUBLE_EQ(EnergyLossKev(2, 6, 12, 10, 0.078, 2e-6), 2 * EnergyLossKev(2, 6, 12, 10, 0.078, 1e-6));
}

}  // namespace
