// One scattering step: straight flight outside, scattering inside, the
// draws it makes, the counters of the +x face, and the faults it must not
// have (sticking to faces, infinite paths, NaN angles).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "state/globali.h"
#include "sim/crossSection.h"
#include "sim/deflection.h"
#include "sim/energyLoss.h"
#include "sim/freePath.h"
#include "state/contatoriFaccia.h"
#include "tests/core/supporto.h"

namespace {

constexpr double k = 10000.0;
constexpr double massimoGrezzo = 4294967295.0;

class Passo : public prova::StatoCore {
protected:
  // Mean free path of the current sample at energy e, cm.
  static double Lambda(double e) {
    const double z = sample1.numeroAtomicoMedio;
    const double alpha = ScreeningAlpha(ZPow067(z), e);
    return MeanFreePathCm(sample1.pesoAtomicoMedio, sample1.densitaMedia, CrossSectionCm2(z, e, alpha));
  }
  static double Alpha(double e) { return ScreeningAlpha(ZPow067(sample1.numeroAtomicoMedio), e); }
  static double Perdita(double e, double s) {
    return EnergyLossKev(sample1.densitaMedia, sample1.numeroAtomicoMedio, sample1.pesoAtomicoMedio, e,
                         sample1.potenzialeIonizzazione, s);
  }
  static uint32_t ProssimoGrezzo() {
    g_varnisk.mtRandom.GeneraDoubleCasuale(0.0, 1.0);
    return g_varnisk.mtRandom.ultimoIntero;
  }
  static void Energie(double e) {
    calc.energia = e;
    calc.energiaDopo = 99999.0;
  }
};

struct Volo {
  const char* nome;
  double precedente[3], attuale[3], fine[3];
};

class VoloFuori : public Passo, public ::testing::WithParamInterface<Volo> {};

// Outside the sample: 1 cm (10000 µm) along the present direction, no
// draw, no loss.
TEST_P(VoloFuori, UnCentimetroSenzaPerdita) {
  const Volo& v = GetParam();
  prova::Posiziona(calc, v.precedente[0], v.precedente[1], v.precedente[2], v.attuale[0], v.attuale[1], v.attuale[2]);
  calc.energia = 10.0;
  calc.energiaDopo = 7.25;
  EXPECT_EQ(calc.CalcolaStep(1), regioneFuori);
  EXPECT_EQ(calc.prima, regioneFuori);
  EXPECT_EQ(calc.xInizio, v.attuale[0]);
  EXPECT_EQ(calc.yInizio, v.attuale[1]);
  EXPECT_EQ(calc.zInizio, v.attuale[2]);
  EXPECT_NEAR(calc.xFine, v.fine[0], 1e-9);
  EXPECT_NEAR(calc.yFine, v.fine[1], 1e-9);
  EXPECT_NEAR(calc.zFine, v.fine[2], 1e-9);
  EXPECT_EQ(calc.energiaDopo, 7.25);
  EXPECT_EQ(ProssimoGrezzo(), 3499211612u);  // nothing drawn
}

INSTANTIATE_TEST_SUITE_P(
    Direzioni, VoloFuori,
    ::testing::Values(Volo{"versoPiuX", {4, 50, 5}, {5, 50, 5}, {10005, 50, 5}},
                      Volo{"versoMenoY", {5, 60, 5}, {5, 50, 5}, {5, -9950, 5}},
                      Volo{"versoPiuZ", {5, 50, 3}, {5, 50, 5}, {5, 50, 10005}},
                      Volo{"obliquo", {2, 46, 5}, {5, 50, 5}, {6005, 8050, 5}},
                      // Equal points: the Joy direction (0, 1, 0), openGL +x.
                      Volo{"puntiUguali", {5, 50, 5}, {5, 50, 5}, {10005, 50, 5}},
                      // Straight down through the box: no movement along x
                      // and z, so no face cuts it.
                      Volo{"attraversoSenzaTaglio", {0, 60, 0}, {0, 50, 0}, {0, -9950, 0}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A flight that enters the box is cut on the face it enters through; the
// end lies on the face, which counts as inside.
TEST_F(Passo, VoloCheEntraTagliatoSullaFaccia) {
  prova::Posiziona(calc, 0.11, 5.5, 0.12, 0.1, 5.0, 0.1);
  calc.energia = 10.0;
  calc.energiaDopo = 3.0;
  EXPECT_EQ(calc.CalcolaStep(1), regioneDentro);
  EXPECT_EQ(calc.yFine, 0.4);
  EXPECT_NEAR(calc.xFine, 0.1 - 0.01 * 4.6 / 0.5, 1e-12);
  EXPECT_NEAR(calc.zFine, 0.1 - 0.02 * 4.6 / 0.5, 1e-12);
  EXPECT_EQ(calc.energiaDopo, 3.0);
}

// Inside: three draws, in the order free path, polar angle, azimuth; the
// end follows from them through the Joy frame, and the energy loss is taken
// over the step's length.
TEST_F(Passo, PassoNelCampioneDalleTreEstrazioni) {
  Cubo(20.0);
  struct Caso {
    double precedente[3], attuale[3];
  };
  const Caso casi[] = {{{0, 200, 0}, {0, 9.9, 0}}, {{0.3, 0.2, -0.1}, {0.35, 0.1, 0.05}}, {{-1, 2, 3}, {-1.2, 2.5, 2.6}}};
  std::mt19937 riferimento(5489u);
  g_varnisk.mtRandom.generatore.seed(5489u);
  for (const Caso& c : casi) {
    prova::Posiziona(calc, c.precedente[0], c.precedente[1], c.precedente[2], c.attuale[0], c.attuale[1], c.attuale[2]);
    Energie(10.0);
    const uint32_t g1 = riferimento(), g2 = riferimento(), g3 = riferimento();
    const double r1 = g1 / massimoGrezzo, r2 = g2 / massimoGrezzo, r3 = g3 / massimoGrezzo * 1000.0;
    ASSERT_EQ(calc.CalcolaStep(1), regioneDentro);
    EXPECT_EQ(g_varnisk.mtRandom.ultimoIntero, g3);

    // The same step written out from the model's formulas.
    const double alpha = Alpha(10.0);
    const double s = -Lambda(10.0) * std::log(r1);
    const double theta = std::acos(1 - 2 * alpha * r2 / (1 + alpha - r2));
    const double phi = 2 * std::numbers::pi * r3;
    const double p[3] = {-c.precedente[2] / k, c.precedente[0] / k, -c.precedente[1] / k};
    const double a[3] = {-c.attuale[2] / k, c.attuale[0] / k, -c.attuale[1] / k};
    const double d[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const Direzione n = Deflect({d[0] / l, d[1] / l, d[2] / l}, theta, phi);
    const double fine[3] = {a[0] + s * n.ca, a[1] + s * n.cb, a[2] + s * n.cc};
    EXPECT_DOUBLE_EQ(calc.freePath, s);
    EXPECT_NEAR(calc.xFine, k * fine[1], 1e-12);
    EXPECT_NEAR(calc.yFine, -k * fine[2], 1e-12);
    EXPECT_NEAR(calc.zFine, -k * fine[0], 1e-12);
    EXPECT_EQ(calc.xInizio, c.attuale[0]);
    EXPECT_EQ(calc.yInizio, c.attuale[1]);
    EXPECT_EQ(calc.zInizio, c.attuale[2]);
    EXPECT_DOUBLE_EQ(calc.energiaDopo, 10.0 - Perdita(10.0, s));
  }
}

// A point on a face counts as inside: the electron scatters once more.
TEST_F(Passo, SullaFacciaDiffondeAncora) {
  prova::Posiziona(calc, 0, 200, 0, 0.1, 0.4, -0.2);
  Energie(10.0);
  calc.CalcolaStep(1);
  EXPECT_LT(calc.energiaDopo, 10.0);
  EXPECT_GT(calc.freePath, 0.0);
  EXPECT_EQ(ProssimoGrezzo(), 3586334585u);  // the fourth output: three were drawn
}

// A draw R1 of exactly 0 is drawn again: the step is the one the next draws
// make, and its path is finite.
TEST_F(Passo, EstrazioneZeroRipetuta) {
  const uint32_t a = 2000000000u, b = 300000000u, c = 123456789u, dopo = 99u;
  struct Esito {
    double x, y, z, s, e;
  };
  auto Fai = [](const std::vector<uint32_t>& uscite) {
    prova::ImponiUsciteGrezze(uscite);
    prova::Posiziona(calc, 0, 200, 0, 0, beam.yIngresso, 0);
    Energie(10.0);
    calc.CalcolaStep(1);
    return Esito{calc.xFine, calc.yFine, calc.zFine, calc.freePath, calc.energiaDopo};
  };
  const Esito senza = Fai({a, b, c, dopo});
  EXPECT_EQ(ProssimoGrezzo(), dopo);
  for (const auto& uscite : {std::vector<uint32_t>{0u, a, b, c, dopo}, std::vector<uint32_t>{0u, 0u, 0u, a, b, c, dopo}}) {
    const Esito con = Fai(uscite);
    EXPECT_TRUE(std::isfinite(con.s));
    EXPECT_EQ(con.s, senza.s);
    EXPECT_EQ(con.x, senza.x);
    EXPECT_EQ(con.y, senza.y);
    EXPECT_EQ(con.z, senza.z);
    EXPECT_EQ(con.e, senza.e);
    EXPECT_EQ(ProssimoGrezzo(), dopo);
  }
}

// A draw R1 of exactly 1 gives a path of 0, replaced by 1e-33 cm.
TEST_F(Passo, EstrazioneUnoPercorsoMinimo) {
  prova::ImponiUsciteGrezze({4294967295u, 300000000u, 123456789u});
  prova::Posiziona(calc, 0, 200, 0, 0, beam.yIngresso, 0);
  Energie(10.0);
  EXPECT_EQ(calc.CalcolaStep(1), regioneDentro);
  EXPECT_EQ(calc.freePath, 1e-33);
  EXPECT_NEAR(calc.yFine, beam.yIngresso, 1e-15);
  EXPECT_DOUBLE_EQ(calc.energiaDopo, 10.0 - Perdita(10.0, 1e-33));
}

// A draw R2 of exactly 1 turns the electron straight back (no NaN): from
// just below the top it leaves through the top face, and the energy loss is
// taken over the cut path only.
TEST_F(Passo, EstrazioneUnoAngoloPiatto) {
  prova::ImponiUsciteGrezze({2147483648u, 4294967295u, 123456789u});
  prova::Posiziona(calc, 0, 200, 0, 0, beam.yIngresso, 0);
  Energie(10.0);
  EXPECT_EQ(calc.CalcolaStep(1), regioneDentro);  // on the face
  EXPECT_TRUE(std::isfinite(calc.xFine) && std::isfinite(calc.yFine) && std::isfinite(calc.zFine));
  EXPECT_EQ(calc.yFine, 0.4);
  EXPECT_NEAR(calc.freePath, (0.4 - beam.yIngresso) / k, 1e-15);
  EXPECT_LT(calc.freePath, -Lambda(10.0) * std::log(0.5));
  EXPECT_DOUBLE_EQ(calc.energiaDopo, 10.0 - Perdita(10.0, calc.freePath));
}

// A loss larger than the energy leaves 0.
TEST_F(Passo, PerditaOltreLEnergiaDaZero) {
  Elemento(6);
  Cubo(20.0);
  prova::ImponiUsciteGrezze({1u, 0u, 0u});  // the longest path the draws allow
  prova::Posiziona(calc, 0, 200, 0, 0, 5.0, 0);
  Energie(0.6);
  ASSERT_GT(Perdita(0.6, -Lambda(0.6) * std::log(1 / massimoGrezzo)), 0.6);
  calc.CalcolaStep(1);
  EXPECT_EQ(calc.energiaDopo, 0.0);
}

// Counted: steps that start inside below x = xMax and end on or beyond it.
// The step just made as the driver hands it to its recorders.
StepView Vista(const Calcola& c, double energiaPrima) {
  return {1, {c.xInizio, c.yInizio, c.zInizio}, {c.xFine, c.yFine, c.zFine}, energiaPrima, c.energiaDopo, true,
          c.prima == regioneDentro, c.prima, 0, nullptr};
}

// The window's +x face counters count the steps that start inside below the
// face and end on or beyond it, with the energies after them.
TEST_F(Passo, ContatoriDellaFacciaXMax) {
  std::mt19937 posti(7u);
  std::uniform_real_distribution<double> vicino(0.0, 0.01), laterale(-0.3, 0.3);
  uint32_t contati = 0;
  double somma = 0.0;
  ContatoriFacciaX faccia(g_varnisk.experiment, counterEnergia, counterElettroni);
  for (int i = 0; i < 400; ++i) {
    const double y = laterale(posti), z = laterale(posti);
    const double x = i % 10 == 0 ? 0.4 : 0.4 - vicino(posti);  // some start exactly on the face
    prova::Posiziona(calc, x - 0.01, y, z, x, y + 0.001, z);
    Energie(10.0);
    calc.CalcolaStep(1);
    faccia.Step(Vista(calc, 10.0));
    if (calc.xInizio < 0.4 && calc.xFine >= 0.4) {
      ++contati;
      somma += calc.energiaDopo;
    }
    ASSERT_EQ(counterElettroni, contati) << i;
    ASSERT_EQ(counterEnergia, somma) << i;
  }
  EXPECT_GT(contati, 10u);
}

// Frame conversions never move a point. For face coordinates v for which
// 10000 * (v / 10000) != v, a step that starts exactly on a face and goes
// out keeps its start bit for bit, is not cut back onto the face, and is
// not counted.
TEST_F(Passo, DallaFacciaVersoFuoriNonIncollato) {
  struct Faccia {
    const char* nome;
    int asse, segno;
  };
  const Faccia facce[] = {{"yMax", 1, 1}, {"zMax", 2, 1}, {"yMin", 1, -1}, {"zMin", 2, -1}, {"xMax", 0, 1}, {"xMin", 0, -1}};
  for (double nm : {750.0, 1500.0, 3000.0, 12000.0}) {
    const double lato = nm / 1000;
    Cubo(lato);
    const double v = lato / 2;
    ASSERT_NE(k * (v / k), v) << nm;  // the case that a round trip would move
    for (const Faccia& f : facce) {
      double attuale[3] = {0.3 * v, -0.2 * v, 0.1 * v}, precedente[3];
      attuale[f.asse] = f.segno * v;
      for (int i = 0; i < 3; ++i) precedente[i] = attuale[i] - (i == f.asse ? f.segno * 0.2 * v : 0.05 * v * (i + 1));
      // R2 = 0: no deflection, the step goes on outward.
      prova::ImponiUsciteGrezze({2147483648u, 0u, 777u});
      prova::Posiziona(calc, precedente[0], precedente[1], precedente[2], attuale[0], attuale[1], attuale[2]);
      Energie(10.0);
      EXPECT_EQ(calc.CalcolaStep(1), regioneFuori) << nm << " " << f.nome;
      EXPECT_EQ(calc.xInizio, attuale[0]) << nm << " " << f.nome;
      EXPECT_EQ(calc.yInizio, attuale[1]) << nm << " " << f.nome;
      EXPECT_EQ(calc.zInizio, attuale[2]) << nm << " " << f.nome;
      EXPECT_DOUBLE_EQ(calc.freePath, FreePathCm(Lambda(10.0), 2147483648u / massimoGrezzo)) << nm << " " << f.nome;
      const double fine[3] = {calc.xFine, calc.yFine, calc.zFine};
      EXPECT_GT(f.segno * fine[f.asse], v) << nm << " " << f.nome;
      EXPECT_FALSE(ReachesPlusXFace(Vista(calc, 10.0), PlusXFaceUm(sample1))) << nm << " " << f.nome;
    }
  }
}

// The same with random draws on the x = xMax face of a 750 nm cube: every
// step that ends outside went its full path and was not counted.
TEST_F(Passo, DallaFacciaXMaxConEstrazioniCasuali) {
  Cubo(0.75);
  int usciti = 0;
  for (uint32_t seme = 1; seme <= 300; ++seme) {
    g_varnisk.mtRandom.generatore.seed(seme);
    prova::Posiziona(calc, 0.3, 0.05, 0.02, 0.375, 0.1, 0.06);
    Energie(10.0);
    if (calc.CalcolaStep(1) != regioneFuori) continue;
    ++usciti;
    EXPECT_EQ(calc.xInizio, 0.375);
    EXPECT_GT(calc.xFine, 0.375) << seme;
    const double dx = calc.xFine - calc.xInizio, dy = calc.yFine - calc.yInizio, dz = calc.zFine - calc.zInizio;
    EXPECT_GT(std::sqrt(dx * dx + dy * dy + dz * dz), 1e-6) << seme;
    EXPECT_FALSE(ReachesPlusXFace(Vista(calc, 10.0), PlusXFaceUm(sample1))) << seme;
  }
  EXPECT_GT(usciti, 100);
}

}  // namespace
