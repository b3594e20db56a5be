// Beam record: the incident ray and the ring after definisciFascio and
// azzeraFascio.
#include <gtest/gtest.h>

#include "state/globali.h"
#include "tests/core/supporto.h"

namespace {

class Fascio_ : public prova::StatoCore {
protected:
  // Every point of every slot (149 included) is empty, white, code 5.
  static void AnelloVuoto() {
    for (int s = 0; s < slotFascio; ++s)
      for (int p = 0; p < puntiTraiettoria; ++p) {
        ASSERT_EQ(beam.traiettoriaX[s][p], puntoVuoto) << s << "," << p;
        ASSERT_EQ(beam.traiettoriaY[s][p], puntoVuoto) << s << "," << p;
        ASSERT_EQ(beam.traiettoriaZ[s][p], puntoVuoto) << s << "," << p;
        ASSERT_EQ(beam.coloreR[s][p], 1.0f);
        ASSERT_EQ(beam.coloreG[s][p], 1.0f);
        ASSERT_EQ(beam.coloreB[s][p], 1.0f);
        ASSERT_EQ(beam.regione[s][p], regioneUscito) << s << "," << p;
      }
  }
};

TEST_F(Fascio_, ValoreDelPuntoVuoto) {
  EXPECT_EQ(puntoVuoto, -9.960196304131625e33);
}

TEST_F(Fascio_, CampionePredefinitoIngressoSottoLaFacciaAlta) {
  beam.totaleElettroni = 12;
  beam.elettroneCorrente = 40;
  beam.regione[149][7] = regioneDentro;
  beam.energiaFascio = 23.0;
  beam.definisciFascio();
  EXPECT_EQ(beam.xSorgente, 0.0);
  EXPECT_EQ(beam.ySorgente, 200.0);
  EXPECT_EQ(beam.zSorgente, 0.0);
  EXPECT_EQ(beam.xIngresso, 0.0);
  EXPECT_EQ(beam.zIngresso, 0.0);
  EXPECT_DOUBLE_EQ(beam.yIngresso, 0.4 - 0.8 / 900000);
  EXPECT_LT(beam.yIngresso, sample1.yMax);  // inside, just below the top face
  EXPECT_EQ(beam.totaleElettroni, 0);
  EXPECT_EQ(beam.elettroneCorrente, 0);
  EXPECT_EQ(beam.energiaFascio, 23.0);  // not touched
  AnelloVuoto();
}

struct Bersaglio {
  const char* nome;
  double centroX, centroZ;
  bool vuoto;     // composition emptied: densitaMedia 0
  bool azzerato;  // Azzera without SistemaCampione: densitaMedia -1
  bool colpito;
};

class Ingresso : public prova::StatoCore, public ::testing::WithParamInterface<Bersaglio> {};

// The source lies on the sample's x and z extent (bounds inclusive) and the
// density is not 0: the entry is just below the top; otherwise far below.
TEST_P(Ingresso, SottoLaFacciaOLontano) {
  const Bersaglio& b = GetParam();
  sample1.centroX = b.centroX;
  sample1.centroZ = b.centroZ;
  sample1.dimX = 0.8;
  sample1.dimY = 2.0;
  sample1.dimZ = 0.8;
  if (b.vuoto) sample1.Azzera();
  sample1.SistemaCampione();
  if (b.azzerato) sample1.Azzera();
  beam.definisciFascio();
  const double atteso = b.colpito ? sample1.centroY + 1.0 - 2.0 / 900000 : -99999999.0 - 2.0 / 900000;
  EXPECT_DOUBLE_EQ(beam.yIngresso, atteso);
  EXPECT_EQ(beam.xIngresso, 0.0);
  EXPECT_EQ(beam.zIngresso, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Campioni, Ingresso,
    ::testing::Values(Bersaglio{"centrato", 0.0, 0.0, false, false, true},
                      Bersaglio{"bordoXMinSullaSorgente", 0.4, 0.0, false, false, true},
                      Bersaglio{"bordoZMaxSullaSorgente", 0.0, -0.4, false, false, true},
                      Bersaglio{"spostatoInX", 0.5, 0.0, false, false, false},
                      Bersaglio{"spostatoInZ", 0.0, -0.41, false, false, false},
                      Bersaglio{"densitaZero", 0.0, 0.0, true, false, false},
                      Bersaglio{"nonCalcolatoContaComeColpito", 0.0, 0.0, false, true, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// azzeraFascio empties coordinates and colours of one slot; region codes
// and the other slots stay.
TEST_F(Fascio_, AzzeraUnoSlot) {
  for (int s : {2, 3, 4})
    for (int p = 0; p < puntiTraiettoria; ++p) {
      beam.traiettoriaX[s][p] = beam.traiettoriaY[s][p] = beam.traiettoriaZ[s][p] = p;
      beam.coloreR[s][p] = beam.coloreG[s][p] = beam.coloreB[s][p] = 0.25f;
      beam.regione[s][p] = regioneDentro;
    }
  beam.azzeraFascio(3);
  for (int p = 0; p < puntiTraiettoria; ++p) {
    ASSERT_EQ(beam.traiettoriaX[3][p], puntoVuoto);
    ASSERT_EQ(beam.traiettoriaY[3][p], puntoVuoto);
    ASSERT_EQ(beam.traiettoriaZ[3][p], puntoVuoto);
    ASSERT_EQ(beam.coloreR[3][p], 0.0f);
    ASSERT_EQ(beam.coloreG[3][p], 0.0f);
    ASSERT_EQ(beam.coloreB[3][p], 0.0f);
    ASSERT_EQ(beam.regione[3][p], regioneDentro);
    for (int s : {2, 4}) {
      ASSERT_EQ(beam.traiettoriaY[s][p], p);
      ASSERT_EQ(beam.coloreB[s][p], 0.25f);
    }
  }
}

}  // namespace
