// The sample record: defaults, derived bounds and means, the sample file
// scan of definisciCampione.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "state/globali.h"
#include "sample/percorsi.h"
#include "tests/core/supporto.h"

namespace {

double JGenerale(double z) { return (9.76 * z + 58.5 / std::pow(z, 0.19)) / 1000; }

class Campione_ : public prova::StatoCore {
protected:
  struct Costituente {
    double z;
    int atomi;
    double densita;
  };
  static void Componi(std::initializer_list<Costituente> lista, int totale) {
    sample1.Azzera();
    int i = 0;
    for (const Costituente& c : lista) {
      sample1.numeroAtomico[i] = c.z;
      sample1.numeroAtomi[i] = c.atomi;
      sample1.densita[i] = c.densita;
      ++i;
    }
    sample1.totaleAtomi = totale;
    sample1.SistemaCampione();
  }
};

TEST(Campione, NuovoRecord) {
  const _Campione c;
  EXPECT_EQ(c.centroY, 0.0);
  EXPECT_EQ(c.centroX, -10.0);
  EXPECT_EQ(c.centroZ, 0.0);
  EXPECT_EQ(c.dimY, 0.0001);
  EXPECT_EQ(c.dimX, 10.0);
  EXPECT_EQ(c.dimZ, 0.001);
  EXPECT_EQ(c.coloreR, 0.8f);
  EXPECT_EQ(c.densitaMedia, -1.0);
  EXPECT_EQ(c.pesoAtomicoMedio, -1.0);
  EXPECT_EQ(c.totaleAtomi, 0);
  for (int i = 0; i < maxCostituenti; ++i) EXPECT_EQ(c.densita[i], 0.0);
}

TEST_F(Campione_, PredefinitoDopoDefinisciCampione) {
  sample1.Azzera();
  sample1.dimX = 3.0;
  counterElettroni = 5;
  counterEnergia = 2.0;
  beam.totaleElettroni = 9;
  ::testing::internal::CaptureStdout();
  definisciCampione();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(sample1.xMax, 0.4);
  EXPECT_EQ(sample1.xMin, -0.4);
  EXPECT_EQ(sample1.yMax, 0.4);
  EXPECT_EQ(sample1.yMin, -0.4);
  EXPECT_EQ(sample1.zMax, 0.4);
  EXPECT_EQ(sample1.zMin, -0.4);
  EXPECT_EQ(sample1.dimX, 0.8);
  EXPECT_EQ(sample1.coloreR, 0.6f);
  EXPECT_EQ(sample1.coloreG, 0.6f);
  EXPECT_EQ(sample1.coloreB, 0.6f);
  EXPECT_EQ(sample1.densita[0], 7.873000144958496);
  EXPECT_EQ(sample1.densitaMedia, 7.873000144958496);
  EXPECT_EQ(sample1.numeroAtomicoMedio, 26.0);
  EXPECT_EQ(sample1.totaleAtomi, 1);
  EXPECT_NEAR(sample1.potenzialeIonizzazione, 0.28526, 5e-6);
  EXPECT_DOUBLE_EQ(sample1.potenzialeIonizzazione, JGenerale(26));
  EXPECT_EQ(sample1.pesoAtomicoMedio, Atomo.pesoAtomico[26]);
  EXPECT_EQ(counterElettroni, 0u);
  EXPECT_EQ(counterEnergia, 0.0);
  EXPECT_EQ(beam.totaleElettroni, 0);
  for (int i = 1; i < maxCostituenti; ++i) EXPECT_EQ(sample1.densita[i], 0.0);
}

struct Composizione {
  const char* nome;
  std::vector<double> z;
  std::vector<int> atomi;
  std::vector<double> densita;
  int totale;
  double zMedio, densitaMedia, j;
};

TEST_F(Campione_, MedieDellaComposizione) {
  const double aH = 1.008, aB = 10.81, aC = 12.011, aN = 14.007, aO = 15.999;
  const Composizione casi[] = {
      {"carbonio", {6}, {1}, {2.26}, 1, 6.0, 2.26, 0.078},
      {"BCN", {5, 6, 7}, {1, 1, 1}, {0.7, 0.6, 0.7}, 3, 6.0, 2.0, JGenerale(6)},
      {"CBN", {6, 5, 7}, {1, 1, 1}, {0.6, 0.7, 0.7}, 3, 6.0, 2.0, 0.078},
      {"acqua", {1, 8}, {2, 1}, {0.11, 0.89}, 3, 10.0 / 3, 1.0, JGenerale(10.0 / 3)},
      // A constituent without density does not count, but its atoms still
      // divide the means.
      {"densitaZero", {6, 8}, {1, 1}, {2.0, 0.0}, 2, 3.0, 2.0, JGenerale(3.0)},
  };
  const double pesi[] = {aC, (aB + aC + aN) / 3, (aC + aB + aN) / 3, (2 * aH + aO) / 3, aC / 2};
  int k = 0;
  for (const Composizione& c : casi) {
    sample1.Azzera();
    for (size_t i = 0; i < c.z.size(); ++i) {
      sample1.numeroAtomico[i] = c.z[i];
      sample1.numeroAtomi[i] = c.atomi[i];
      sample1.densita[i] = c.densita[i];
    }
    sample1.totaleAtomi = c.totale;
    sample1.SistemaCampione();
    EXPECT_DOUBLE_EQ(sample1.numeroAtomicoMedio, c.zMedio) << c.nome;
    EXPECT_DOUBLE_EQ(sample1.densitaMedia, c.densitaMedia) << c.nome;
    EXPECT_DOUBLE_EQ(sample1.potenzialeIonizzazione, c.j) << c.nome;
    EXPECT_DOUBLE_EQ(sample1.pesoAtomicoMedio, pesi[k]) << c.nome;
    ++k;
  }
  EXPECT_NE(JGenerale(6), 0.078);
  EXPECT_NEAR(JGenerale(6), 0.10018, 1e-5);
}

TEST_F(Campione_, SenzaCostituentiScatolaVuota) {
  sample1.Azzera();
  EXPECT_EQ(sample1.densitaMedia, -1.0);
  sample1.SistemaCampione();
  EXPECT_EQ(sample1.densitaMedia, 0.0);
  EXPECT_EQ(sample1.numeroAtomicoMedio, 0.0);
  EXPECT_EQ(sample1.potenzialeIonizzazione, 0.0);
}

// totaleAtomi 0 empties the box whatever the constituents hold.
TEST_F(Campione_, TotaleAtomiZero) {
  Componi({{26, 1, 7.874}}, 0);
  EXPECT_EQ(sample1.densitaMedia, 0.0);
  EXPECT_EQ(sample1.potenzialeIonizzazione, 0.0);
}

// Constituents that give a mean atomic number of 0 keep J at 0 instead of
// dividing by zero.
TEST_F(Campione_, NumeroAtomicoMedioZero) {
  Componi({{26, 0, 7.874}}, 1);
  EXPECT_EQ(sample1.numeroAtomicoMedio, 0.0);
  EXPECT_EQ(sample1.potenzialeIonizzazione, 0.0);
  EXPECT_FALSE(std::isnan(sample1.pesoAtomicoMedio));
  EXPECT_GT(sample1.densitaMedia, 0.0);
}

// An atomic number outside the element table contributes no weight and
// reads nothing outside the table.
TEST_F(Campione_, NumeroAtomicoFuoriTabella) {
  Componi({{150, 1, 3.0}, {8, 1, 1.0}}, 2);
  EXPECT_DOUBLE_EQ(sample1.pesoAtomicoMedio, Atomo.pesoAtomico[8] / 2);
  EXPECT_DOUBLE_EQ(sample1.numeroAtomicoMedio, 79.0);
  Componi({{1e12, 1, 3.0}}, 1);
  EXPECT_EQ(sample1.pesoAtomicoMedio, 0.0);
}

TEST_F(Campione_, CambioDiSpessore) {
  sample1.dimY = 2.0;
  sample1.SistemaCampione();
  EXPECT_EQ(sample1.yMax, 1.0);
  EXPECT_EQ(sample1.yMin, -1.0);
  EXPECT_EQ(sample1.xMax, 0.4);
  EXPECT_EQ(sample1.xMin, -0.4);
  EXPECT_EQ(sample1.zMax, 0.4);
  EXPECT_EQ(sample1.zMin, -0.4);
}

TEST_F(Campione_, CentroSpostato) {
  sample1.centroX = 1.5;
  sample1.centroY = -2.0;
  sample1.centroZ = 0.25;
  sample1.dimX = 1.0;
  sample1.dimY = 3.0;
  sample1.dimZ = 0.5;
  sample1.SistemaCampione();
  EXPECT_EQ(sample1.xMax, 2.0);
  EXPECT_EQ(sample1.xMin, 1.0);
  EXPECT_EQ(sample1.yMax, -0.5);
  EXPECT_EQ(sample1.yMin, -3.5);
  EXPECT_EQ(sample1.zMax, 0.5);
  EXPECT_EQ(sample1.zMin, 0.0);
}

// Recomputing resets the beam's total and the counters, not the ring.
TEST_F(Campione_, RicalcoloAzzeraIContatori) {
  beam.totaleElettroni = 3;
  counterElettroni = 4;
  counterEnergia = 1.5;
  beam.traiettoriaX[0][0] = 0.125;
  beam.elettroneCorrente = 6;
  sample1.SistemaCampione();
  EXPECT_EQ(beam.totaleElettroni, 0);
  EXPECT_EQ(counterElettroni, 0u);
  EXPECT_EQ(counterEnergia, 0.0);
  EXPECT_EQ(beam.traiettoriaX[0][0], 0.125);
  EXPECT_EQ(beam.elettroneCorrente, 6);
}

// Without an element table the weights are 0; the sample is defined anyway.
TEST_F(Campione_, SenzaTabellaDegliElementi) {
  Atomo = _Atomi();
  ::testing::internal::CaptureStdout();
  definisciCampione();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(sample1.pesoAtomicoMedio, 0.0);
  EXPECT_EQ(sample1.densitaMedia, 7.873000144958496);
  EXPECT_EQ(sample1.numeroAtomicoMedio, 26.0);
}

TEST_F(Campione_, EcoDelleIntestazioni) {
  ::testing::internal::CaptureStdout();
  definisciCampione();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "------------- riga letta:         [NUMERO CAMPIONI]\n"
            "------------- riga letta:         [CAMPIONE 1]\n");
}

TEST_F(Campione_, FileMancanteCampioneDefinitoComunque) {
  const std::string cartella = prova::CartellaTemporanea();
  g_varnisk.cartellaDati.ImpostaCartellaDati(cartella);
  sample1.Azzera();
  ::testing::internal::CaptureStdout();
  definisciCampione();
  const std::string uscita = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(uscita.find("Il file ini: "), std::string::npos);
  EXPECT_NE(uscita.find("sample.ini non esiste"), std::string::npos);
  EXPECT_EQ(sample1.densitaMedia, 7.873000144958496);
}

// A file that ends right after "[NUMERO CAMPIONI]" ends the scan: the file
// is never reopened. Run in a child process with an alarm, since a reopen
// loop would never return.
TEST_F(Campione_, FileCheFinisceDopoLIntestazione) {
  g_varnisk.cartellaDati.ImpostaCartellaDati(prova::Fixture("campione_tronco"));
  EXPECT_EXIT(
      {
        alarm(10);
        ::testing::internal::CaptureStdout();
        definisciCampione();
        const std::string uscita = ::testing::internal::GetCapturedStdout();
        const bool eco = uscita == "------------- riga letta:         [NUMERO CAMPIONI]\n";
        std::_Exit(eco && sample1.densitaMedia > 7.8 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
