// Start-up of the simulation state, and the data files shipped with the
// program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "state/globali.h"
#include "sample/percorsi.h"
#include "tests/core/supporto.h"

namespace {

class Avvio : public prova::StatoCore {};

// Tables read from the data directory, elements before compounds, then the
// default sample and a 10 keV beam defined from it.
TEST_F(Avvio, MySysInitDallaCartellaDati) {
  Atomo = _Atomi();
  Composto.Azzera();
  sample1 = _Campione();
  beam.energiaFascio = 3.0;
  beam.elettroneCorrente = 17;
  g_varnisk.cartellaDati.ImpostaCartellaDati(prova::Fixture(""));
  ::testing::internal::CaptureStdout();
  mySysInit();
  const std::string uscita = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(uscita.find("------------- riga letta:         [NUMERO CAMPIONI]\n"), std::string::npos);
  EXPECT_EQ(Atomo.numeroAtomico[26], 26);
  EXPECT_EQ(Composto.codice[0], 1);
  EXPECT_DOUBLE_EQ(Composto.densita[1], 2.65);
  EXPECT_EQ(sample1.densitaMedia, 7.873000144958496);
  EXPECT_EQ(sample1.pesoAtomicoMedio, 55.845);  // needs the element table read first
  EXPECT_EQ(beam.energiaFascio, 10.0);
  EXPECT_EQ(beam.elettroneCorrente, 0);
  EXPECT_DOUBLE_EQ(beam.yIngresso, 0.4 - 0.8 / 900000);
  EXPECT_EQ(beam.traiettoriaX[0][0], puntoVuoto);
}

TEST(Percorsi, CartellaDati) {
  CartellaDati dati;
  dati.ImpostaCartellaDati("/a/b");
  EXPECT_EQ(dati.PercorsoDati("ini/x"), "/a/b/ini/x");
  dati.ImpostaCartellaDati("/a/b/");
  EXPECT_EQ(dati.PercorsoDati("ini/x"), "/a/b/ini/x");
  dati.ImpostaCartellaDati("");
  EXPECT_EQ(dati.PercorsoDati("ini/x"), "ini/x");
}

std::string Minuscolo(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string NomeComposto(int c) {
  std::string s;
  for (int p = 0; p < caratteriNome; ++p)
    if (Composto.nome[p][c] != '#') s += Composto.nome[p][c];
  return s;
}

// The first compound whose name holds the first of the names that any holds.
int CercaComposto(std::initializer_list<const char*> nomi) {
  for (const char* n : nomi)
    for (int c = 0; c < slotComposti; ++c)
      if (Composto.densita[c] > 0 && Minuscolo(NomeComposto(c)).find(Minuscolo(n)) != std::string::npos) return c;
  return -1;
}

// The files in ini/ load without refusals and hold the known values.
TEST_F(Avvio, FileDatiDelProgramma) {
  const std::string ini = std::string(VARNISK_SOURCE_DIR) + "/ini/";
  Atomo = _Atomi();
  Composto.Azzera();
  Atomo.LeggiDati((ini + "defAtomieDens.VarniskDati").c_str());
  ::testing::internal::CaptureStderr();
  Composto.LeggiDati((ini + "defComposti.VarniskDati").c_str());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  for (int z = 1; z <= ultimoElemento; ++z) {
    EXPECT_EQ(Atomo.numeroAtomico[z], z);
    EXPECT_GT(Atomo.pesoAtomico[z], 0.0) << z;
    EXPECT_GT(Atomo.densita[z], 0.0) << z;
  }
  EXPECT_EQ(Atomo.simbolo1[26], 'F');
  EXPECT_EQ(Atomo.simbolo2[26], 'e');
  EXPECT_NEAR(Atomo.pesoAtomico[26], 55.845, 0.01);
  EXPECT_NEAR(Atomo.densita[26], 7.87, 0.01);
  EXPECT_EQ(Atomo.simbolo1[79], 'A');
  EXPECT_EQ(Atomo.simbolo2[79], 'u');
  EXPECT_NEAR(Atomo.pesoAtomico[79], 196.97, 0.01);
  EXPECT_NEAR(Atomo.densita[79], 19.3, 0.05);
  EXPECT_EQ(Atomo.simbolo1[99], 'E');
  EXPECT_EQ(Atomo.simbolo2[99], 's');

  // At least 40 usable compounds, numbered below 100 in increasing order.
  int offerti = 0, ultimoCodice = 0;
  for (int c = 0; c < 100; ++c) {
    if (Composto.densita[c] <= 0) continue;
    ++offerti;
    EXPECT_TRUE(Composto.Utilizzabile(c)) << c;
    EXPECT_GT(Composto.codice[c], ultimoCodice) << c;
    EXPECT_LT(Composto.codice[c], 100) << c;
    ultimoCodice = Composto.codice[c];
  }
  EXPECT_GE(offerti, 40);

  const int acqua = CercaComposto({"acqua", "water", "H2O"});
  ASSERT_GE(acqua, 0);
  EXPECT_NEAR(Composto.densita[acqua], 1.0, 0.01);
  EXPECT_EQ(Composto.totaleAtomi[acqua], 3);
  const int silice = CercaComposto({"SiO2"});
  ASSERT_GE(silice, 0);
  EXPECT_GE(Composto.densita[silice], 2.2);
  EXPECT_LE(Composto.densita[silice], 2.65);
  EXPECT_EQ(Composto.zElemento[0][silice] + Composto.zElemento[1][silice], 14 + 8);

  // The program's sample file gives the default sample.
  g_varnisk.cartellaDati.ImpostaCartellaDati(VARNISK_SOURCE_DIR);
  ::testing::internal::CaptureStdout();
  definisciCampione();
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("[NUMERO CAMPIONI]"), std::string::npos);
  EXPECT_EQ(sample1.numeroAtomicoMedio, 26.0);
  EXPECT_EQ(sample1.pesoAtomicoMedio, Atomo.pesoAtomico[26]);
}

}  // namespace
