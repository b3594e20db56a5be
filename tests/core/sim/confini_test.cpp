// Region test, frame transforms and the cutting of a step at the faces.
#include <gtest/gtest.h>

#include <cmath>

#include "state/globali.h"
#include "tests/core/supporto.h"

namespace {

// A cube of side 2 µm centred on the origin: every face at ±1.
class Confini : public prova::StatoCore {
protected:
  void SetUp() override {
    StatoCore::SetUp();
    Cubo(2.0);
  }
  struct Punto {
    double x, y, z;
  };
  static void Segmento(Punto s, Punto e, double freePath = 77.0) {
    calc.xInizio = s.x, calc.yInizio = s.y, calc.zInizio = s.z;
    calc.xFine = e.x, calc.yFine = e.y, calc.zFine = e.z;
    calc.freePath = freePath;
  }
};

TEST_F(Confini, RegionePerPuntiEBordi) {
  struct Caso {
    double x, y, z;
    int regione;
  };
  const double poco = std::nextafter(1.0, 2.0);
  const Caso casi[] = {
      {0, 0, 0, 1},     {1, 1, 1, 1},       {-1, -1, -1, 1},    {1, 0, 0, 1},      {0, -1, 0.5, 1},
      {poco, 0, 0, 4},  {0, -poco, 0, 4},   {0, 0, poco, 4},    {0, 5, 0, 4},      {-3, 0, 0, 4},
  };
  for (const Caso& c : casi) EXPECT_EQ(WoBinIch(c.x, c.y, c.z), c.regione) << c.x << " " << c.y << " " << c.z;
  // Without material every point is outside.
  for (double densita : {0.0, -1.0}) {
    sample1.densitaMedia = densita;
    EXPECT_EQ(WoBinIch(0, 0, 0), regioneFuori);
    EXPECT_EQ(WoBinIch(1, 1, 1), regioneFuori);
  }
}

TEST_F(Confini, DoveSonoLeggeIlPuntoAttualeOLaFine) {
  prova::Posiziona(calc, 9, 9, 9, 0.5, 0.5, 0.5);
  calc.xFine = 3, calc.yFine = 0, calc.zFine = 0;
  EXPECT_EQ(calc.DoveSono(true), regioneDentro);
  EXPECT_EQ(calc.prima, regioneDentro);
  EXPECT_EQ(calc.DoveSono(false), regioneFuori);
  EXPECT_EQ(calc.prima, regioneFuori);
}

TEST_F(Confini, ContenutoInSegmento) {
  struct Caso {
    double s[3], e[3], p[3];
    bool dentro;
  };
  const Caso casi[] = {
      {{0, 0, 0}, {1, 1, 1}, {0.5, 0.5, 0.5}, true},
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, false},       // the start is never on it
      {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, true},        // the end is
      {{0, 0, 0}, {1, 1, 1}, {1.5, 0.5, 0.5}, false},
      {{0, 0, 0}, {-1, -1, -1}, {-0.5, -0.5, -0.5}, true},
      {{0, 0, 0}, {-1, -1, -1}, {-1, -1, -1}, true},
      {{0, 0, 0}, {-1, -1, -1}, {0, -0.5, -0.5}, false},
      {{0, 0, 0}, {1, -1, 1}, {0.5, -0.5, 0.5}, true},
      {{0, 0, 0}, {0, 1, 1}, {0, 0.5, 0.5}, false},   // no movement along x
      {{0, 0, 0}, {1, 1, 1}, {0.5, 0.5, -0.1}, false},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(calc.ContenutoInSegmento(c.s[0], c.s[1], c.s[2], c.e[0], c.e[1], c.e[2], c.p[0], c.p[1], c.p[2]),
              c.dentro)
        << c.p[0] << " " << c.p[1] << " " << c.p[2];
}

struct Taglio {
  const char* nome;
  double s[3], e[3];
  bool tagliato;
  double fine[3];  // where the end must be after the search
};

class TaglioAlleFacce : public Confini, public ::testing::WithParamInterface<Taglio> {};

TEST_P(TaglioAlleFacce, FineEPercorso) {
  const Taglio& t = GetParam();
  Segmento({t.s[0], t.s[1], t.s[2]}, {t.e[0], t.e[1], t.e[2]});
  EXPECT_EQ(calc.CercaCambioFase(1), 0);
  EXPECT_EQ(calc.xInizio, t.s[0]);
  EXPECT_EQ(calc.yInizio, t.s[1]);
  EXPECT_EQ(calc.zInizio, t.s[2]);
  const double* atteso = t.tagliato ? t.fine : t.e;
  EXPECT_DOUBLE_EQ(calc.xFine, atteso[0]);
  EXPECT_DOUBLE_EQ(calc.yFine, atteso[1]);
  EXPECT_DOUBLE_EQ(calc.zFine, atteso[2]);
  if (t.tagliato) {
    const double dx = atteso[0] - t.s[0], dy = atteso[1] - t.s[1], dz = atteso[2] - t.s[2];
    EXPECT_DOUBLE_EQ(calc.freePath, std::sqrt(dx * dx + dy * dy + dz * dz) / 10000.0);
  } else {
    EXPECT_EQ(calc.freePath, 77.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Segmenti, TaglioAlleFacce,
    ::testing::Values(
        Taglio{"esceDallAlto", {0, 0.5, 0}, {0.2, 1.5, 0.1}, true, {0.1, 1, 0.05}},
        Taglio{"dallAltoVersoLAlto", {0, 1, 0}, {0.1, 2, 0.1}, false, {}},
        Taglio{"dallAltoAttraversoIlFondo", {0.1, 1, 0.1}, {0.2, -3, 0.3}, true, {0.15, -1, 0.2}},
        Taglio{"dentroDentro", {0, 0, 0}, {0.3, -0.2, 0.5}, false, {}},
        Taglio{"fermoLungoX", {0, 0, 0}, {0, 5, 3}, false, {}},
        Taglio{"fermoLungoY", {0, 0, 0}, {5, 0, 3}, false, {}},
        Taglio{"fuoriFuoriTagliatoAllIngresso", {0.1, 5, 0}, {0.3, -5, 0.2}, true, {0.18, 1, 0.08}},
        Taglio{"fuoriLontano", {2, 2, 2}, {3, 3, 3}, false, {}},
        Taglio{"fineEsattaSullaFaccia", {0, 0, 0}, {0.5, 1, 0.25}, true, {0.5, 1, 0.25}},
        Taglio{"zMax", {0, 0, 0}, {0.25, 0.5, 2}, true, {0.125, 0.25, 1}},
        Taglio{"fondo", {0, 0, 0}, {0.5, -2, 0.25}, true, {0.25, -1, 0.125}},
        Taglio{"zMin", {0, 0, 0}, {0.5, 0.25, -2}, true, {0.25, 0.125, -1}},
        Taglio{"xMax", {0, 0, 0}, {2, 0.5, 0.25}, true, {1, 0.25, 0.125}},
        Taglio{"xMin", {0, 0, 0}, {-2, 0.5, 0.25}, true, {-1, 0.25, 0.125}},
        // The top plane is crossed first, but outside the box's extent.
        Taglio{"pianoFuoriDallaScatola", {0, 3, 3}, {0.1, -3, -1}, true, {0.05, 0, 1}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The plane coordinate of a cut is snapped exactly onto its face.
TEST_F(Confini, TaglioEsattamenteSullaFaccia) {
  Segmento({0.1, 0.3, -0.7}, {0.37, 1.9, 0.13});
  calc.CercaCambioFase(1);
  EXPECT_EQ(calc.yFine, 1.0);
  Segmento({0.1, 0.3, -0.7}, {1.37, -0.9, 0.13});
  calc.CercaCambioFase(1);
  EXPECT_EQ(calc.xFine, 1.0);
}

// Through the edge between the top and the x = xMax face both faces give a
// candidate at the same distance; the later face (x = xMax) wins, so the
// cut's x is exactly xMax. Segments are chosen so that rounding leaves the
// interpolated coordinate just inside the edge, where the two candidates
// differ.
TEST_F(Confini, SpigoloVinceLaFacciaSuccessiva) {
  int spigoliDistinti = 0;
  for (int i = 550; i < 700; ++i) {
    for (int j = 1; j < 50; ++j) {
      const double a = i / 997.0 * 0.9, b = j / 37.0;
      const double s[3] = {1 - a, 1 - a, 0.0};
      const double e[3] = {1 + b, 1 + b, 0.5};
      // x and y move alike, so both faces meet the line at the same t.
      const double t = (1.0 - s[1]) / (e[1] - s[1]);
      const double interpolato = s[0] + t * (e[0] - s[0]);
      if (interpolato > 1.0) continue;  // both candidates outside the box: no cut
      Segmento({s[0], s[1], s[2]}, {e[0], e[1], e[2]});
      calc.CercaCambioFase(1);
      ASSERT_EQ(calc.xFine, 1.0) << "a " << a << " b " << b;
      ASSERT_EQ(calc.yFine, interpolato) << "a " << a << " b " << b;
      if (interpolato != 1.0) ++spigoliDistinti;
    }
  }
  EXPECT_GT(spigoliDistinti, 0);  // the tie between distinct points was met
}

// With no material the search cuts nothing and keeps the bounds of the last
// search with material.
TEST_F(Confini, SenzaMaterialeNessunTaglio) {
  Segmento({0, 0.5, 0}, {0.2, 1.5, 0.1});
  calc.CercaCambioFase(1);
  EXPECT_EQ(calc.r1Max, 1.0);
  EXPECT_EQ(calc.r1Min, -1.0);
  EXPECT_EQ(calc.r2Max, 1.0);
  EXPECT_EQ(calc.r2Min, -1.0);
  EXPECT_EQ(calc.r3Max, 1.0);
  EXPECT_EQ(calc.r3Min, -1.0);
  sample1.dimX = 6.0;
  sample1.SistemaCampione();
  sample1.densitaMedia = 0.0;
  BindWindowExperiment();  // the engine works on the window's experiment
  Segmento({0, 0.5, 0}, {0.2, 1.5, 0.1});
  calc.CercaCambioFase(1);
  EXPECT_EQ(calc.yFine, 1.5);
  EXPECT_EQ(calc.freePath, 77.0);
  EXPECT_EQ(calc.r2Max, 1.0);
  EXPECT_EQ(calc.r2Min, -1.0);
}

// The bounds copied into the record are in the rette frame (z, x, y).
TEST_F(Confini, LimitiNelSistemaRette) {
  sample1.centroX = 1.0, sample1.centroY = 2.0, sample1.centroZ = 3.0;
  sample1.dimX = 0.5, sample1.dimY = 1.0, sample1.dimZ = 2.0;
  sample1.SistemaCampione();
  Segmento({0, 0, 0}, {0.1, 0.1, 0.1});
  calc.CercaCambioFase(1);
  EXPECT_EQ(calc.r1Max, 4.0);
  EXPECT_EQ(calc.r1Min, 2.0);
  EXPECT_EQ(calc.r2Max, 1.25);
  EXPECT_EQ(calc.r2Min, 0.75);
  EXPECT_EQ(calc.r3Max, 2.5);
  EXPECT_EQ(calc.r3Min, 1.5);
}

TEST_F(Confini, Trasformazioni) {
  const double k = 10000.0;
  EXPECT_EQ(calc.scala, k);
  auto Riempi = [] {
    prova::Posiziona(calc, 1, 2, 3, 4, 5, 6);
    calc.xInizio = 7, calc.yInizio = 8, calc.zInizio = 9;
    calc.xFine = 10, calc.yFine = 11, calc.zFine = 12;
  };
  // openGL -> Joy: J1 = -z/k, J2 = x/k, J3 = -y/k, on all four points.
  Riempi();
  calc.TrasformaDaopenGLAJoy();
  const double joy[4][3] = {{-3 / k, 1 / k, -2 / k}, {-6 / k, 4 / k, -5 / k}, {-9 / k, 7 / k, -8 / k}, {-12 / k, 10 / k, -11 / k}};
  const double* campi[4][3] = {{&calc.xPrecedente, &calc.yPrecedente, &calc.zPrecedente},
                               {&calc.xAttuale, &calc.yAttuale, &calc.zAttuale},
                               {&calc.xInizio, &calc.yInizio, &calc.zInizio},
                               {&calc.xFine, &calc.yFine, &calc.zFine}};
  for (int p = 0; p < 4; ++p)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(*campi[p][a], joy[p][a]) << p << "," << a;
  // Joy -> openGL: x = k J2, y = -k J3, z = -k J1.
  Riempi();
  calc.TrasformaDaJoyAopenGL();
  const double gl[4][3] = {{k * 2, -k * 3, -k * 1}, {k * 5, -k * 6, -k * 4}, {k * 8, -k * 9, -k * 7}, {k * 11, -k * 12, -k * 10}};
  for (int p = 0; p < 4; ++p)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(*campi[p][a], gl[p][a]) << p << "," << a;
  // Rette: (R1, R2, R3) = (z, x, y), on the segment only.
  Riempi();
  calc.TrasformaDaopenGLAsistemaRette();
  EXPECT_EQ(calc.xInizio, 9);
  EXPECT_EQ(calc.yInizio, 7);
  EXPECT_EQ(calc.zInizio, 8);
  EXPECT_EQ(calc.xFine, 12);
  EXPECT_EQ(calc.yFine, 10);
  EXPECT_EQ(calc.zFine, 11);
  EXPECT_EQ(calc.xAttuale, 4);
  EXPECT_EQ(calc.xPrecedente, 1);
  calc.TrasformaDaSitemaRetteAopenGL();
  EXPECT_EQ(calc.xInizio, 7);
  EXPECT_EQ(calc.yInizio, 8);
  EXPECT_EQ(calc.zInizio, 9);
  EXPECT_EQ(calc.xFine, 10);
  EXPECT_EQ(calc.yFine, 11);
  EXPECT_EQ(calc.zFine, 12);
}

}  // namespace
