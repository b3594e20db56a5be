// Applying a choice of the selection lists to the sample or the beam.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "state/globali.h"
#include "tests/core/supporto.h"
#include "state/Lak.h"
#include "state/applicaScelta.h"

namespace {

class Scelta : public prova::StatoCore {
protected:
  // Leaves visible marks in the state that a choice may or may not reset.
  static void Segna() {
    beam.totaleElettroni = 11;
    counterElettroni = 12;
    counterEnergia = 13.0;
    beam.traiettoriaX[0][0] = 0.5;
    beam.elettroneCorrente = 9;
  }
  static bool CampioneUguale(const _Campione& a, const _Campione& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
};

// Element list: row r is slot r + 1; one constituent, one atom.
TEST_F(Scelta, Elemento) {
  Segna();
  ASSERT_TRUE(ApplicaScelta(modoElemento, 0));
  EXPECT_EQ(sample1.numeroAtomico[0], 1.0);
  EXPECT_EQ(sample1.numeroAtomi[0], 1);
  EXPECT_EQ(sample1.densita[0], Atomo.densita[1]);
  EXPECT_EQ(sample1.totaleAtomi, 1);
  EXPECT_EQ(sample1.densita[1], 0.0);
  EXPECT_EQ(sample1.densitaMedia, Atomo.densita[1]);
  EXPECT_EQ(beam.totaleElettroni, 0);
  EXPECT_EQ(counterElettroni, 0u);
  EXPECT_EQ(counterEnergia, 0.0);
  EXPECT_EQ(beam.traiettoriaX[0][0], 0.5);  // the ring stays
  EXPECT_EQ(beam.elettroneCorrente, 9);

  ASSERT_TRUE(ApplicaScelta(modoElemento, 13));  // silicon
  EXPECT_EQ(sample1.numeroAtomico[0], 14.0);
  EXPECT_EQ(sample1.pesoAtomicoMedio, Atomo.pesoAtomico[14]);
  EXPECT_EQ(sample1.dimX, 0.8);  // the box stays
}

// Compound list: row r is slot r; partial densities are the mass fractions
// of the compound's density.
TEST_F(Scelta, CompostoDiDueElementi) {
  Segna();
  ASSERT_TRUE(ApplicaScelta(modoComposto, 1));  // SiO2, density 2.65
  const double aSi = Atomo.pesoAtomico[14], aO = Atomo.pesoAtomico[8];
  const double m = aSi + 2 * aO;
  EXPECT_EQ(sample1.numeroAtomico[0], 14.0);
  EXPECT_EQ(sample1.numeroAtomi[0], 1);
  EXPECT_EQ(sample1.numeroAtomico[1], 8.0);
  EXPECT_EQ(sample1.numeroAtomi[1], 2);
  EXPECT_DOUBLE_EQ(sample1.densita[0], 2.65 * aSi / m);
  EXPECT_DOUBLE_EQ(sample1.densita[1], 2.65 * 2 * aO / m);
  EXPECT_DOUBLE_EQ(sample1.densitaMedia, 2.65);
  EXPECT_EQ(sample1.totaleAtomi, 3);
  EXPECT_DOUBLE_EQ(sample1.numeroAtomicoMedio, 30.0 / 3);
  EXPECT_EQ(sample1.densita[2], 0.0);
  EXPECT_EQ(counterElettroni, 0u);
  EXPECT_EQ(beam.totaleElettroni, 0);
  EXPECT_EQ(beam.traiettoriaX[0][0], 0.5);
}

TEST_F(Scelta, CompostoTreElementiCarbonioPrimo) {
  ASSERT_TRUE(ApplicaScelta(modoComposto, 3));  // CBN
  EXPECT_DOUBLE_EQ(sample1.numeroAtomicoMedio, 6.0);
  EXPECT_EQ(sample1.potenzialeIonizzazione, 0.078);
  ASSERT_TRUE(ApplicaScelta(modoComposto, 2));  // BCN
  EXPECT_NE(sample1.potenzialeIonizzazione, 0.078);
}

// A compound that lists no elements leaves no constituent: an empty box.
TEST_F(Scelta, CompostoSenzaElementi) {
  Composto.Azzera();
  Composto.LeggiDati(prova::ScriviFile(prova::CartellaTemporanea(), "c.VarniskDati", "1;Vuoto;0;1.5\n").c_str());
  ASSERT_TRUE(ApplicaComposto(0));
  EXPECT_EQ(sample1.totaleAtomi, 0);
  EXPECT_EQ(sample1.densitaMedia, 0.0);
  for (int i = 0; i < maxCostituenti; ++i) EXPECT_EQ(sample1.densita[i], 0.0);
}

// Refused records and positions outside the table are not applied and
// leave the sample and the counters as they were.
TEST_F(Scelta, CompostiNonApplicabili) {
  Composto.Azzera();
  ::testing::internal::CaptureStderr();
  Composto.LeggiDati(prova::Fixture("composti_rifiutati/defComposti.VarniskDati").c_str());
  ::testing::internal::GetCapturedStderr();
  const _Campione prima = sample1;
  for (int c : {1, 2, 3, 4, 5, 7, -1, 101, 5000}) {
    sample1 = prima;
    Segna();
    EXPECT_FALSE(ApplicaComposto(c)) << "slot " << c;
    EXPECT_TRUE(CampioneUguale(sample1, prima)) << "slot " << c;
    EXPECT_EQ(counterElettroni, 12u) << "slot " << c;
  }
  sample1 = prima;
  EXPECT_FALSE(ApplicaScelta(modoComposto, -1));
  EXPECT_TRUE(CampioneUguale(sample1, prima));
  ASSERT_TRUE(ApplicaComposto(8));
  EXPECT_DOUBLE_EQ(sample1.densitaMedia, 3.0);
}

// No row highlighted yet: the element list's position -1 addresses slot 0,
// which no record fills; it is not applied.
TEST_F(Scelta, ElementoSenzaRiga) {
  const _Campione prima = sample1;
  EXPECT_FALSE(ApplicaScelta(modoElemento, -1));
  EXPECT_FALSE(ApplicaElemento(0));
  EXPECT_FALSE(ApplicaElemento(100));
  EXPECT_TRUE(CampioneUguale(sample1, prima));
}

struct Energia {
  int riga;
  double keV;
};

// Energy list rows; position -1 gives 0, which becomes 1 keV.
TEST_F(Scelta, Energia_) {
  const Energia casi[] = {{0, 1.0}, {9, 10.0}, {10, 15.0}, {17, 50.0}, {-1, 1.0}};
  for (const Energia& e : casi) {
    Segna();
    const _Campione prima = sample1;
    const double yIngresso = beam.yIngresso;
    ASSERT_TRUE(ApplicaScelta(modoEnergia, e.riga));
    EXPECT_EQ(beam.energiaFascio, e.keV) << e.riga;
    EXPECT_EQ(counterEnergia, 0.0);
    EXPECT_EQ(counterElettroni, 0u);
    EXPECT_EQ(beam.totaleElettroni, 0);
    // No recomputation, no new ray: the stored trajectories stay.
    EXPECT_EQ(beam.traiettoriaX[0][0], 0.5);
    EXPECT_EQ(beam.elettroneCorrente, 9);
    EXPECT_EQ(beam.yIngresso, yIngresso);
    EXPECT_TRUE(CampioneUguale(sample1, prima));
  }
  ApplicaEnergia(0.0);
  EXPECT_EQ(beam.energiaFascio, 1.0);
  ApplicaEnergia(7.5);
  EXPECT_EQ(beam.energiaFascio, 7.5);
}

struct Dimensione {
  int riga;
  double micrometri;
};

// Size lists: row r is scale index r + 10 in nm; each list changes only its
// own edge, recomputes the sample and redefines the beam.
TEST_F(Scelta, Dimensioni) {
  const Dimensione casi[] = {{0, 0.01}, {43, 1.0}, {103, 20.0}, {-1, 0.009}};
  for (int modo : {modoDimensioneX, modoDimensioneY, modoDimensioneZ}) {
    for (const Dimensione& d : casi) {
      sample1.dimX = sample1.dimY = sample1.dimZ = 0.8;
      sample1.SistemaCampione();
      Segna();
      ASSERT_TRUE(ApplicaScelta(modo, d.riga));
      const double x = modo == modoDimensioneX ? d.micrometri : 0.8;
      const double y = modo == modoDimensioneY ? d.micrometri : 0.8;
      const double z = modo == modoDimensioneZ ? d.micrometri : 0.8;
      EXPECT_DOUBLE_EQ(sample1.dimX, x) << modo << " riga " << d.riga;
      EXPECT_DOUBLE_EQ(sample1.dimY, y) << modo << " riga " << d.riga;
      EXPECT_DOUBLE_EQ(sample1.dimZ, z) << modo << " riga " << d.riga;
      EXPECT_EQ(sample1.xMax, sample1.dimX / 2);
      EXPECT_EQ(sample1.yMin, -sample1.dimY / 2);
      EXPECT_EQ(sample1.zMax, sample1.dimZ / 2);
      // New ray, empty ring, writing from slot 0 again.
      EXPECT_DOUBLE_EQ(beam.yIngresso, y / 2 - y / 900000);
      EXPECT_EQ(beam.traiettoriaX[0][0], puntoVuoto);
      EXPECT_EQ(beam.elettroneCorrente, 0);
      EXPECT_EQ(beam.totaleElettroni, 0);
      EXPECT_EQ(counterElettroni, 0u);
    }
  }
}

TEST_F(Scelta, DimensioneMinima) {
  ApplicaDimensione(modoDimensioneY, 0.4);
  EXPECT_EQ(sample1.dimY, 0.001);
  ApplicaDimensione(modoDimensioneX, 0.0);
  EXPECT_EQ(sample1.dimX, 0.001);
  ApplicaDimensione(modoDimensioneZ, 1.0);
  EXPECT_EQ(sample1.dimZ, 0.001);
  ApplicaDimensione(modoDimensioneZ, 1.5);
  EXPECT_EQ(sample1.dimZ, 0.0015);
}

TEST_F(Scelta, AltriModiNonApplicano) {
  Segna();
  const _Campione prima = sample1;
  for (int modo : {0, 7, -1, 100}) {
    EXPECT_FALSE(ApplicaScelta(modo, 3)) << modo;
    EXPECT_TRUE(CampioneUguale(sample1, prima));
    EXPECT_EQ(beam.energiaFascio, 10.0);
    EXPECT_EQ(counterElettroni, 12u);
    EXPECT_EQ(beam.elettroneCorrente, 9);
  }
  ApplicaDimensione(modoEnergia, 500.0);  // not a size mode
  EXPECT_TRUE(CampioneUguale(sample1, prima));
  EXPECT_EQ(beam.elettroneCorrente, 9);
}

}  // namespace
