// The per-frame driver: what one electron leaves in its ring slot, the
// pause and stop flags, the ring's wrap, the one-time warning, and the
// backscatter of cubes whose faces do not survive a round trip in cm.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "state/globali.h"
#include "beam/energyColour.h"
#include "state/avviso.h"
#include "tests/core/supporto.h"

namespace {

struct Slot {
  double x[puntiTraiettoria], y[puntiTraiettoria], z[puntiTraiettoria];
  float r[puntiTraiettoria], g[puntiTraiettoria], b[puntiTraiettoria];
  int regione[puntiTraiettoria];
};

class Driver : public prova::StatoCore {
protected:
  std::unique_ptr<Slot> atteso = std::make_unique<Slot>();

  // What the driver must leave in slot c, built step by step with
  // CalcolaStep and the colour scale.
  void Riferimento(int c) {
    Slot& o = *atteso;
    for (int p = 0; p < puntiTraiettoria; ++p) {
      o.x[p] = o.y[p] = o.z[p] = puntoVuoto;
      o.r[p] = o.g[p] = o.b[p] = 0.0f;
      o.regione[p] = beam.regione[c][p];
    }
    prova::Posiziona(calc, beam.xSorgente, beam.ySorgente, beam.zSorgente, beam.xIngresso, beam.yIngresso,
                     beam.zIngresso);
    calc.energia = beam.energiaFascio;
    calc.energiaDopo = 99999.0;
    for (int s = 1; s <= maxFreePath && calc.energiaDopo >= 0.5; ++s) {
      calc.CalcolaStep(s);
      o.x[s - 1] = calc.xInizio, o.y[s - 1] = calc.yInizio, o.z[s - 1] = calc.zInizio;
      o.x[s] = calc.xFine, o.y[s] = calc.yFine, o.z[s] = calc.zFine;
      const ColoreRGB col = ColoreDaRapporto(static_cast<float>(calc.energiaDopo / beam.energiaFascio));
      o.r[s - 1] = col.r, o.g[s - 1] = col.g, o.b[s - 1] = col.b;
      o.regione[s] = calc.prima;
      prova::Posiziona(calc, calc.xInizio, calc.yInizio, calc.zInizio, calc.xFine, calc.yFine, calc.zFine);
      calc.energia = calc.energiaDopo;
    }
    for (int p = maxFreePath; p >= 0; --p) {
      if (o.regione[p] == regioneFuori)
        o.regione[p] = regioneUscito;
      else if (o.regione[p] != regioneUscito)
        break;
    }
  }

  void ConfrontaSlot(int c, const char* caso) {
    const Slot& o = *atteso;
    for (int p = 0; p < puntiTraiettoria; ++p) {
      ASSERT_EQ(beam.traiettoriaX[c][p], o.x[p]) << caso << " punto " << p;
      ASSERT_EQ(beam.traiettoriaY[c][p], o.y[p]) << caso << " punto " << p;
      ASSERT_EQ(beam.traiettoriaZ[c][p], o.z[p]) << caso << " punto " << p;
      ASSERT_EQ(beam.coloreR[c][p], o.r[p]) << caso << " punto " << p;
      ASSERT_EQ(beam.coloreG[c][p], o.g[p]) << caso << " punto " << p;
      ASSERT_EQ(beam.coloreB[c][p], o.b[p]) << caso << " punto " << p;
      ASSERT_EQ(beam.regione[c][p], o.regione[p]) << caso << " punto " << p;
    }
  }

  static void Mancato() {
    sample1.centroX = 5.0;
    sample1.SistemaCampione();
    beam.definisciFascio();
  }
};

// Each stored step: start and end points, the colour of the energy after
// the step on its first point, the end's region, the final pass.
TEST_F(Driver, SlotComeIlPassoLoDescrive) {
  struct Caso {
    const char* nome;
    void (*prepara)();
    uint32_t seme;
  };
  const Caso casi[] = {
      {"ferro10keV", [] {}, 11u},
      {"ferro10keVAltroSeme", [] {}, 12u},
      {"carbonio2keVGrande", [] { Elemento(6); Cubo(20.0); beam.energiaFascio = 2.0; BindWindowExperiment(); }, 13u},
      {"ferro750nm", [] { Cubo(0.75); }, 14u},
      {"mancato", [] { Mancato(); }, 15u},
  };
  for (const Caso& caso : casi) {
    SetUp();
    caso.prepara();
    for (int elettrone = 0; elettrone < 3; ++elettrone) {
      const int c = beam.elettroneCorrente;
      const uint32_t seme = caso.seme * 100 + elettrone;
      g_varnisk.mtRandom.generatore.seed(seme);
      Riferimento(c);
      g_varnisk.mtRandom.generatore.seed(seme);
      calcola();
      ConfrontaSlot(c, caso.nome);
      EXPECT_EQ(beam.elettroneCorrente, c + 1);
    }
  }
}

// Points 0..n are present and n+1.. empty; the colours of points 0..n-1 are
// never black, those from n on are; region codes run 1 then 5, point 0 is 5;
// an electron that stops inside ends dark red on a region-1 point.
TEST_F(Driver, FormaDiOgniTraiettoria) {
  int assorbiti = 0, usciti = 0;
  for (int e = 0; e < 60; ++e) {
    const int c = beam.elettroneCorrente;
    calcola();
    const int n = prova::UltimoPunto(c);
    ASSERT_GE(n, 1);
    for (int p = 0; p <= n; ++p) ASSERT_NE(beam.traiettoriaX[c][p], puntoVuoto) << p;
    for (int p = 0; p < n; ++p) {
      ASSERT_TRUE(beam.coloreR[c][p] > 0 || beam.coloreG[c][p] > 0 || beam.coloreB[c][p] > 0) << p;
      // Above 1 only for an electron that never entered.
      ASSERT_LE(beam.coloreR[c][p], 1.0f) << p;
      ASSERT_LE(beam.coloreG[c][p], 1.0f) << p;
    }
    for (int p = n; p < puntiTraiettoria; ++p)
      ASSERT_TRUE(beam.coloreR[c][p] == 0 && beam.coloreG[c][p] == 0 && beam.coloreB[c][p] == 0) << p;
    EXPECT_EQ(beam.regione[c][0], regioneUscito);
    int p = 1;
    while (p <= maxFreePath && beam.regione[c][p] == regioneDentro) ++p;
    const int ultimoDentro = p - 1;
    for (; p <= maxFreePath; ++p) ASSERT_EQ(beam.regione[c][p], regioneUscito) << p;
    if (n < maxFreePath) {
      ++assorbiti;
      EXPECT_EQ(ultimoDentro, n);
      EXPECT_LT(calc.energiaDopo, 0.5);
      EXPECT_EQ(beam.coloreR[c][n - 1], 0.5f);
      EXPECT_EQ(beam.coloreG[c][n - 1], 0.0f);
    } else if (ultimoDentro < n) {
      ++usciti;
      // The straight flight keeps its energy, so its colour.
      EXPECT_EQ(beam.coloreR[c][n - 1], beam.coloreR[c][ultimoDentro]);
      EXPECT_EQ(beam.coloreG[c][n - 1], beam.coloreG[c][ultimoDentro]);
      EXPECT_GE(calc.energiaDopo, 0.5);
    }
  }
  EXPECT_GT(assorbiti, 5);
  EXPECT_GT(usciti, 5);
}

// A beam that misses the sample: 3000 straight steps of 10000 µm downward,
// every point code 5, and the colour of a ratio above 1 (99999 / E0).
TEST_F(Driver, FascioCheMancaIlCampione) {
  Mancato();
  calcola();
  EXPECT_EQ(beam.traiettoriaY[0][0], -99999999.0 - 0.8 / 900000);
  for (int p = 0; p <= maxFreePath; ++p) {
    ASSERT_EQ(beam.regione[0][p], regioneUscito) << p;
    ASSERT_EQ(beam.traiettoriaX[0][p], 0.0) << p;
    ASSERT_EQ(beam.traiettoriaZ[0][p], 0.0) << p;
    ASSERT_NEAR(beam.traiettoriaY[0][p], beam.traiettoriaY[0][0] - 10000.0 * p, 1e-4) << p;
  }
  const ColoreRGB sopra = ColoreDaRapporto(static_cast<float>(99999.0 / 10.0));
  EXPECT_EQ(beam.coloreR[0][0], sopra.r);
  EXPECT_GT(beam.coloreR[0][0], 1.0f);
  EXPECT_EQ(beam.coloreR[0][2999], sopra.r);
  EXPECT_EQ(calc.energiaDopo, 99999.0);
}

TEST_F(Driver, InPausaNienteCambia) {
  beam.elettroneCorrente = 3;
  beam.traiettoriaX[3][0] = 0.5;
  pausa = true;
  calcola();
  EXPECT_EQ(beam.elettroneCorrente, 3);
  EXPECT_EQ(beam.traiettoriaX[3][0], 0.5);
  EXPECT_EQ(beam.coloreR[3][5], 1.0f);  // not cleared
  EXPECT_EQ(beam.traiettoriaX[3][1], puntoVuoto);
  g_varnisk.mtRandom.GeneraDoubleCasuale(0, 1);
  EXPECT_EQ(g_varnisk.mtRandom.ultimoIntero, 3499211612u);  // nothing drawn
}

TEST_F(Driver, InChiusuraNienteCambia) {
  g_varnisk.inChiusura = true;
  calc.xAttuale = 123.0;
  calcola();
  EXPECT_EQ(calc.xAttuale, 123.0);
  EXPECT_EQ(beam.elettroneCorrente, 0);
  EXPECT_EQ(beam.coloreR[0][5], 1.0f);
  g_varnisk.mtRandom.GeneraDoubleCasuale(0, 1);
  EXPECT_EQ(g_varnisk.mtRandom.ultimoIntero, 3499211612u);
}

// 149 slots: after slot 148 the driver goes back to 0; slot 149 never holds
// a trajectory.
TEST_F(Driver, AnelloDi149) {
  for (int i = 0; i < 149; ++i) {
    ASSERT_EQ(beam.elettroneCorrente, i);
    calcola();
    ASSERT_NE(beam.traiettoriaX[i][1], puntoVuoto) << i;
  }
  EXPECT_EQ(beam.elettroneCorrente, 0);
  const double slot1 = beam.traiettoriaX[1][1];
  beam.traiettoriaX[0][1] = 12345.0;
  calcola();
  EXPECT_EQ(beam.elettroneCorrente, 1);
  EXPECT_NE(beam.traiettoriaX[0][1], 12345.0);
  EXPECT_NE(beam.traiettoriaX[0][1], puntoVuoto);
  EXPECT_EQ(beam.traiettoriaX[1][1], slot1);
  for (int p = 0; p < puntiTraiettoria; ++p) {
    ASSERT_EQ(beam.traiettoriaX[149][p], puntoVuoto);
    ASSERT_EQ(beam.regione[149][p], regioneUscito);
    ASSERT_EQ(beam.coloreG[149][p], 1.0f);
  }
}

class Avviso : public Driver {
protected:
  // Iron at 200 keV in a 200 µm cube: many electrons are still inside with
  // energy to spare after 3000 steps.
  void SetUp() override {
    Driver::SetUp();
    Cubo(200.0);
    beam.energiaFascio = 200.0;
    BindWindowExperiment();
  }
  int ElettroniAncoraDentro(int quanti) {
    int dentro = 0;
    for (int i = 0; i < quanti; ++i) {
      const int c = beam.elettroneCorrente;
      calcola();
      if (beam.regione[c][maxFreePath] == regioneDentro && calc.energiaDopo > 0.5) ++dentro;
    }
    return dentro;
  }
};

TEST_F(Avviso, MostratoUnaVoltaSola) {
  ASSERT_GE(ElettroniAncoraDentro(12), 2);
  EXPECT_EQ(avvisiMostrati, 1);
  EXPECT_TRUE(oneTime);
  EXPECT_EQ(ultimoTesto, wxString::FromUTF8("Energia finale troppo alta è necessario aumentare maxFreePath "));
  EXPECT_EQ(ultimoTitolo, wxString(" _ _ "));
}

TEST_F(Avviso, GiaMostratoNonSiRipete) {
  oneTime = true;
  ASSERT_GE(ElettroniAncoraDentro(6), 1);
  EXPECT_EQ(avvisiMostrati, 0);
}

// Without a window the text goes once to standard error.
TEST_F(Avviso, SenzaFinestraSuStandardError) {
  ImpostaMostraAvviso(nullptr);
  ::testing::internal::CaptureStderr();
  const int dentro = ElettroniAncoraDentro(12);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_GE(dentro, 2);
  EXPECT_EQ(err, "Energia finale troppo alta \xC3\xA8 necessario aumentare maxFreePath \n");
}

TEST_F(Driver, NessunAvvisoSeGliElettroniSiFermano) {
  for (int i = 0; i < 40; ++i) calcola();
  EXPECT_EQ(avvisiMostrati, 0);
  EXPECT_FALSE(oneTime);
}

// Backscatter: the last inside point is followed by a leave through the
// face nearest to it, and that face is y = yMax.
bool Retrodiffuso(int c) {
  const int n = prova::UltimoPunto(c);
  int l = 0;
  for (int p = 1; p <= n; ++p)
    if (beam.regione[c][p] == regioneDentro) l = p;
  if (l == 0 || l == n) return false;
  const _Campione& s = sample1;
  const double x = beam.traiettoriaX[c][l], y = beam.traiettoriaY[c][l], z = beam.traiettoriaZ[c][l];
  const double distanze[6] = {std::fabs(s.yMax - y), std::fabs(y - s.yMin), std::fabs(s.xMax - x),
                              std::fabs(x - s.xMin), std::fabs(s.zMax - z), std::fabs(z - s.zMin)};
  int vicina = 0;
  for (int f = 1; f < 6; ++f)
    if (distanze[f] < distanze[vicina]) vicina = f;
  return vicina == 0;
}

// A 750 nm iron cube, whose faces at ±0.375 µm do not survive a round trip
// through centimetres, backscatters as much as an 800 nm one.
TEST_F(Driver, RetrodiffusioneNonDipendeDalLatoDelCubo) {
  const int elettroni = 3000;
  double coefficiente[2];
  const double lati[2] = {0.75, 0.8};
  for (int i = 0; i < 2; ++i) {
    Cubo(lati[i]);
    g_varnisk.mtRandom.generatore.seed(1000u + i);
    int indietro = 0;
    for (int e = 0; e < elettroni; ++e) {
      const int c = beam.elettroneCorrente;
      calcola();
      if (Retrodiffuso(c)) ++indietro;
    }
    coefficiente[i] = static_cast<double>(indietro) / elettroni;
    EXPECT_GT(coefficiente[i], 0.15) << lati[i];
    EXPECT_LT(coefficiente[i], 0.45) << lati[i];
  }
  const double sigma = std::sqrt(coefficiente[0] * (1 - coefficiente[0]) / elettroni +
                                 coefficiente[1] * (1 - coefficiente[1]) / elettroni);
  EXPECT_LT(std::fabs(coefficiente[0] - coefficiente[1]), 4 * sigma)
      << "750 nm: " << coefficiente[0] << "  800 nm: " << coefficiente[1];
}

}  // namespace
