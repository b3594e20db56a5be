// Energy colour scale: bands, the 0.9 edge, continuity, and where the beam
// record stores a colour.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/globali.h"
#include "beam/energyColour.h"
#include "tests/core/supporto.h"

namespace {

struct Banda {
  double rapporto;
  float r, g, b;
};

constexpr Banda bande[] = {
    {1.0, 1.0f, 1.0f, 1.0f},  {0.95, 0.8f, 0.5f, 1.0f},  {0.85, 0.8f, 0.0f, 1.0f},  {0.75, 0.5f, 0.0f, 1.0f},
    {0.65, 0.0f, 0.5f, 1.0f}, {0.55, 0.0f, 1.0f, 0.5f},  {0.45, 0.5f, 1.0f, 0.0f},  {0.35, 1.0f, 0.75f, 0.0f},
    {0.25, 1.0f, 0.25f, 0.0f}, {0.15, 0.75f, 0.0f, 0.0f}, {0.05, 0.5f, 0.0f, 0.0f},  {0.0, 0.5f, 0.0f, 0.0f},
};

class ScalaColori : public ::testing::TestWithParam<Banda> {};

TEST_P(ScalaColori, ColoreDellaBanda) {
  const Banda& atteso = GetParam();
  const ColoreRGB c = ColoreDaRapporto(atteso.rapporto);
  EXPECT_NEAR(c.r, atteso.r, 1e-6);
  EXPECT_NEAR(c.g, atteso.g, 1e-6);
  EXPECT_NEAR(c.b, atteso.b, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Bande, ScalaColori, ::testing::ValuesIn(bande));

// A quotient of exactly 0.9 arrives rounded to single precision, just below
// 0.9, and takes the lower band's violet, which is also the top band's
// colour at its lower edge.
TEST(ScalaColori, BordoDi09) {
  const ColoreRGB sotto = ColoreDaRapporto(static_cast<float>(0.9));
  EXPECT_NEAR(sotto.r, 0.6f, 1e-6);
  EXPECT_EQ(sotto.g, 0.0f);  // the top band would give a tiny negative green here
  EXPECT_EQ(sotto.b, 1.0f);
  const ColoreRGB esatto = ColoreDaRapporto(0.9);
  EXPECT_NEAR(esatto.r, 0.6f, 1e-6);
  EXPECT_NEAR(esatto.g, 0.0f, 1e-6);
  EXPECT_EQ(esatto.b, 1.0f);
}

// On each band edge the two neighbouring formulas agree.
TEST(ScalaColori, ContinuaAiBordi) {
  for (int k = 1; k <= 9; ++k) {
    const double bordo = k / 10.0;
    const ColoreRGB su = ColoreDaRapporto(bordo);
    const ColoreRGB giu = ColoreDaRapporto(std::nextafter(bordo, 0.0));
    EXPECT_NEAR(su.r, giu.r, 1e-5) << "bordo " << bordo;
    EXPECT_NEAR(su.g, giu.g, 1e-5) << "bordo " << bordo;
    EXPECT_NEAR(su.b, giu.b, 1e-5) << "bordo " << bordo;
  }
}

// No band is black, so the drawing never drops a coloured point.
TEST(ScalaColori, MaiNero) {
  for (int i = -100; i <= 1100; ++i) {
    const ColoreRGB c = ColoreDaRapporto(i / 1000.0);
    ASSERT_TRUE(c.r > 0.0f || c.g > 0.0f || c.b > 0.0f) << "rapporto " << i / 1000.0;
  }
}

// Not clamped: above 1 the top band's formulas go on.
TEST(ScalaColori, SopraUnoNonTagliato) {
  const ColoreRGB c = ColoreDaRapporto(9999.9);
  EXPECT_FLOAT_EQ(c.r, static_cast<float>(4 * 9999.9 - 3));
  EXPECT_FLOAT_EQ(c.g, static_cast<float>((9999.9 - 0.9) / 0.1));
  EXPECT_EQ(c.b, 1.0f);
}

// A value that passes no test gets the top band.
TEST(ScalaColori, NonNumeroNellaBandaAlta) {
  const ColoreRGB c = ColoreDaRapporto(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(c.b, 1.0f);
  EXPECT_TRUE(std::isnan(c.r));
  EXPECT_TRUE(std::isnan(c.g));
}

class ImpostaColore : public prova::StatoCore {};

// Step s colours point s - 1 of the current slot and nothing else.
TEST_F(ImpostaColore, ColoraIlPuntoPrecedenteDelloSlotCorrente) {
  beam.elettroneCorrente = 7;
  beam.ImpostaColore(0.55, 1);
  EXPECT_EQ(beam.coloreR[7][0], 0.0f);
  EXPECT_EQ(beam.coloreG[7][0], 1.0f);
  EXPECT_NEAR(beam.coloreB[7][0], 0.5f, 1e-6);
  beam.ImpostaColore(0.15, 3000);
  EXPECT_NEAR(beam.coloreR[7][2999], 0.75f, 1e-6);
  EXPECT_EQ(beam.coloreG[7][2999], 0.0f);
  EXPECT_EQ(beam.coloreB[7][2999], 0.0f);
  // Untouched: the last point, the points between, and the other slots keep
  // the white that definisciFascio left.
  for (int p : {1, 1500, 2998, 3000}) {
    EXPECT_EQ(beam.coloreR[7][p], 1.0f) << p;
    EXPECT_EQ(beam.coloreG[7][p], 1.0f) << p;
  }
  for (int s : {0, 6, 8, 149}) {
    EXPECT_EQ(beam.coloreG[s][0], 1.0f) << s;
    EXPECT_EQ(beam.coloreG[s][2999], 1.0f) << s;
  }
  // No coordinate or region is written.
  EXPECT_EQ(beam.traiettoriaX[7][0], puntoVuoto);
  EXPECT_EQ(beam.regione[7][0], regioneUscito);
}

}  // namespace
