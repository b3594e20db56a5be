// Element and compound tables: slot rules, limits, encodings and the
// refusal of records that would lead a choice outside the tables.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/log.h>

#include "state/globali.h"
#include "sample/materiali.h"
#include "tests/core/supporto.h"

namespace {

std::string Nome(const _Composti& t, int c) {
  std::string s;
  for (int p = 0; p < caratteriNome; ++p) s += t.nome[p][c];
  return s;
}

std::vector<std::string> Righe(const std::string& testo) {
  std::vector<std::string> righe;
  std::istringstream in(testo);
  for (std::string r; std::getline(in, r);)
    if (!r.empty()) righe.push_back(r);
  return righe;
}

TEST(Atomi, NuovaTabella) {
  const _Atomi a;
  for (int z = 0; z < slotAtomi; ++z) {
    EXPECT_EQ(a.numeroAtomico[z], 0);
    EXPECT_EQ(a.pesoAtomico[z], 0.0);
    EXPECT_EQ(a.densita[z], 0.0);
    EXPECT_EQ(a.simbolo1[z], 'X');
    EXPECT_EQ(a.simbolo2[z], 'X');
  }
}

TEST(Atomi, FileDiProva) {
  _Atomi a;
  a.LeggiDati(prova::Fixture("ini/defAtomieDens.VarniskDati").c_str());
  EXPECT_EQ(a.numeroAtomico[26], 26);
  EXPECT_DOUBLE_EQ(a.pesoAtomico[26], 55.845);
  EXPECT_DOUBLE_EQ(a.densita[26], 7.874);
  EXPECT_EQ(a.simbolo1[26], 'F');
  EXPECT_EQ(a.simbolo2[26], 'e');
  EXPECT_EQ(a.simbolo1[1], 'H');  // one-letter symbol
  EXPECT_EQ(a.simbolo2[1], '\0');
  for (int z = 1; z <= 30; ++z) EXPECT_EQ(a.numeroAtomico[z], z);
  // Slot 0 is never filled; slots past the file's records keep their state.
  EXPECT_EQ(a.simbolo1[0], 'X');
  EXPECT_EQ(a.numeroAtomico[0], 0);
  EXPECT_EQ(a.numeroAtomico[31], 0);
  EXPECT_EQ(a.simbolo1[31], 'X');
}

// Comment lines take no slot; an empty line takes one, with empty fields.
TEST(Atomi, CommentiERigheVuote) {
  const std::string percorso = prova::ScriviFile(prova::CartellaTemporanea(), "e.VarniskDati",
                                                 "# primo\n1;H;1.008;0.07\n\n# altro\n3; Li ;6.94;0.534\n");
  _Atomi a;
  a.LeggiDati(percorso.c_str());
  EXPECT_EQ(a.numeroAtomico[1], 1);
  EXPECT_EQ(a.numeroAtomico[2], 0);
  EXPECT_EQ(a.pesoAtomico[2], 0.0);
  EXPECT_EQ(a.simbolo1[2], '\0');
  EXPECT_EQ(a.simbolo2[2], '\0');
  EXPECT_EQ(a.numeroAtomico[3], 3);
  EXPECT_EQ(a.simbolo1[3], ' ');  // text fields are taken exactly
  EXPECT_EQ(a.simbolo2[3], 'L');
  EXPECT_EQ(a.simbolo1[4], 'X');
}

TEST(Atomi, SoloLePrime99Righe) {
  std::string testo;
  for (int i = 1; i <= 120; ++i) testo += std::to_string(i) + ";Ab;" + std::to_string(2 * i) + ";" + std::to_string(i) + ".5\n";
  const std::string percorso = prova::ScriviFile(prova::CartellaTemporanea(), "e.VarniskDati", testo);
  _Atomi a;
  a.LeggiDati(percorso.c_str());
  for (int z = 1; z <= 99; ++z) {
    ASSERT_EQ(a.numeroAtomico[z], z);
    ASSERT_EQ(a.pesoAtomico[z], 2.0 * z);
  }
  EXPECT_EQ(a.numeroAtomico[0], 0);
}

struct Codifica {
  const char* nome;
  std::string byte;
};

class CodificheAtomi : public ::testing::TestWithParam<Codifica> {};

// The same two records in each encoding and line-end style.
TEST_P(CodificheAtomi, StessiValori) {
  const std::string percorso = prova::ScriviFile(prova::CartellaTemporanea(), "e.VarniskDati", GetParam().byte);
  _Atomi a;
  a.LeggiDati(percorso.c_str());
  EXPECT_EQ(a.numeroAtomico[1], 1);
  EXPECT_EQ(a.simbolo1[1], 'H');
  EXPECT_EQ(a.simbolo2[1], '\0');
  EXPECT_DOUBLE_EQ(a.densita[1], 0.0708);
  EXPECT_EQ(a.numeroAtomico[2], 2);
  EXPECT_EQ(a.simbolo1[2], 'H');
  EXPECT_EQ(a.simbolo2[2], 'e');
  EXPECT_DOUBLE_EQ(a.pesoAtomico[2], 4.0026);
  EXPECT_EQ(a.simbolo1[3], 'X');
}

std::string Utf16le(const std::string& ascii) {
  std::string s = "\xFF\xFE";
  for (char c : ascii) {
    s += c;
    s += '\0';
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    File, CodificheAtomi,
    ::testing::Values(Codifica{"lf", "1;H;1.008;0.0708\n2;He;4.0026;0.125\n"},
                      Codifica{"bomUtf8CrLf", "\xEF\xBB\xBF" "1;H;1.008;0.0708\r\n2;He;4.0026;0.125\r\n"},
                      Codifica{"soloCr", "1;H;1.008;0.0708\r2;He;4.0026;0.125\r"},
                      Codifica{"senzaFineRigaFinale", "1;H;1.008;0.0708\n2;He;4.0026;0.125"},
                      Codifica{"latin1", "# densit\xE0 in g/cm3\n1;H;1.008;0.0708\n2;He;4.0026;0.125\n"},
                      Codifica{"utf16", Utf16le("1;H;1.008;0.0708\r\n2;He;4.0026;0.125\r\n")}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Atomi, FileMancanteLasciaLaTabellaIniziale) {
  wxLogNull silenzio;
  _Atomi a;
  a.LeggiDati((prova::CartellaTemporanea() + "/manca.VarniskDati").c_str());
  EXPECT_EQ(a.numeroAtomico[26], 0);
  EXPECT_EQ(a.simbolo1[26], 'X');
  EXPECT_EQ(a.simbolo2[26], 'X');
}

// A record whose atomic number does not match its slot cannot make a lookup
// leave the table.
TEST(Atomi, PesoAtomicoFuoriTabella) {
  const std::string percorso =
      prova::ScriviFile(prova::CartellaTemporanea(), "e.VarniskDati", "150;Xx;300;9\n-4;Yy;5;1\n");
  _Atomi a;
  a.LeggiDati(percorso.c_str());
  EXPECT_EQ(a.numeroAtomico[1], 150);
  EXPECT_EQ(a.numeroAtomico[2], -4);
  EXPECT_EQ(a.PesoAtomicoDi(1), 300.0);
  EXPECT_EQ(a.PesoAtomicoDi(2), 5.0);
  for (int z : {a.numeroAtomico[1], a.numeroAtomico[2], 0, 100, -1}) EXPECT_EQ(a.PesoAtomicoDi(z), 0.0) << z;
}

// The compound tables depend on the element table's weights; each test
// loads the fixture elements into the global table first.
class Composti_ : public ::testing::Test {
protected:
  void SetUp() override { prova::CaricaTabelleDiProva(); }
  std::unique_ptr<_Composti> tabella = std::make_unique<_Composti>();
  void Leggi(const std::string& testo) {
    tabella->LeggiDati(prova::ScriviFile(prova::CartellaTemporanea(), "c.VarniskDati", testo).c_str());
  }
};

TEST_F(Composti_, NuovaTabellaEAzzera) {
  Leggi("1;Acqua;2;1.0;1;2;8;1\n");
  ASSERT_EQ(tabella->codice[0], 1);
  tabella->Azzera();
  for (int c = 0; c < slotComposti; ++c) {
    ASSERT_EQ(tabella->codice[c], 0);
    ASSERT_EQ(tabella->numeroElementi[c], 0);
    ASSERT_EQ(tabella->totaleAtomi[c], 0);
    ASSERT_EQ(tabella->densita[c], 0.0);
    ASSERT_EQ(Nome(*tabella, c), std::string(26, '#'));
    for (int e = 0; e < maxElementiComposto; ++e) {
      ASSERT_EQ(tabella->zElemento[e][c], 0);
      ASSERT_EQ(tabella->atomiElemento[e][c], 0.0);
    }
  }
}

TEST_F(Composti_, FileDiProva) {
  tabella->LeggiDati(prova::Fixture("ini/defComposti.VarniskDati").c_str());
  EXPECT_EQ(tabella->codice[0], 1);
  EXPECT_EQ(Nome(*tabella, 0), "Acqua" + std::string(21, '#'));
  EXPECT_EQ(tabella->numeroElementi[0], 2);
  EXPECT_EQ(tabella->totaleAtomi[0], 3);
  EXPECT_EQ(tabella->zElemento[0][0], 1);
  EXPECT_EQ(tabella->atomiElemento[0][0], 2.0);
  EXPECT_EQ(tabella->zElemento[1][0], 8);
  EXPECT_EQ(tabella->atomiElemento[1][0], 1.0);
  EXPECT_EQ(tabella->densita[0], 1.0);
  EXPECT_NEAR(tabella->MassaFormula(0), 2 * 1.008 + 15.999, 1e-12);
  EXPECT_EQ(tabella->codice[2], 3);
  EXPECT_EQ(tabella->totaleAtomi[2], 3);
  for (int c = 0; c < 6; ++c) EXPECT_TRUE(tabella->Utilizzabile(c)) << c;
  EXPECT_EQ(tabella->densita[6], 0.0);
}

TEST_F(Composti_, NomiLunghiECorti) {
  Leggi("1;Un nome di trenta caratteri!!;1;1.0;6;1\n2;Corto;1;1.0;6;1\n3;;1;1.0;6;1\n");
  EXPECT_EQ(Nome(*tabella, 0), "Un nome di trenta caratter");
  EXPECT_EQ(Nome(*tabella, 1), "Corto" + std::string(21, '#'));
  EXPECT_EQ(Nome(*tabella, 2), std::string(26, '#'));
}

// Atom counts are whole numbers: 2.9 counts as 2; totaleAtomi sums them.
TEST_F(Composti_, TotaleAtomi) {
  Leggi("1;Tre;3;2.0;6;2;8;1;1;4\n2;Tronco;2;2.0;6;2.9;8;1.2\n");
  EXPECT_EQ(tabella->totaleAtomi[0], 7);
  EXPECT_EQ(tabella->atomiElemento[0][1], 2.0);
  EXPECT_EQ(tabella->atomiElemento[1][1], 1.0);
  EXPECT_EQ(tabella->totaleAtomi[1], 3);
}

TEST_F(Composti_, CommentiERigheVuote) {
  // The empty line is a record of its own (all fields empty), so the next
  // record lands one slot further on.
  Leggi("# c\n1;A;1;1.0;6;1\n\n# c\n2;B;1;1.0;6;1\n");
  EXPECT_EQ(tabella->codice[0], 1);
  EXPECT_EQ(tabella->densita[1], 0.0);
  EXPECT_EQ(tabella->codice[2], 2);
}

struct Limite {
  int righe;
  int ultimoSlot;
};

TEST_F(Composti_, Al_Piu101Righe) {
  for (const Limite l : {Limite{101, 100}, Limite{102, 100}, Limite{130, 100}, Limite{50, 49}}) {
    std::string testo;
    for (int i = 1; i <= l.righe; ++i) testo += std::to_string(i) + ";C" + std::to_string(i) + ";1;2.0;6;1\n";
    tabella->Azzera();
    Leggi(testo);
    for (int c = 0; c <= l.ultimoSlot; ++c) {
      ASSERT_EQ(tabella->codice[c], c + 1) << l.righe << " righe";
    }
    if (l.ultimoSlot + 1 < slotComposti) {
      EXPECT_EQ(tabella->codice[l.ultimoSlot + 1], 0);
    }
  }
}

TEST_F(Composti_, FileMancante) {
  wxLogNull silenzio;
  tabella->LeggiDati((prova::CartellaTemporanea() + "/manca.VarniskDati").c_str());
  for (int c = 0; c < slotComposti; ++c) ASSERT_EQ(tabella->densita[c], 0.0);
}

// Records with an atomic number outside 1..99, more than 8 elements, or a
// formula mass that is not positive are refused with one line each on
// stderr that names the file and the record; their slots stay empty and the
// records around them load as usual.
TEST_F(Composti_, RecordRifiutati) {
  const std::string percorso = prova::Fixture("composti_rifiutati/defComposti.VarniskDati");
  ::testing::internal::CaptureStderr();
  tabella->LeggiDati(percorso.c_str());
  const std::vector<std::string> righe = Righe(::testing::internal::GetCapturedStderr());
  const char* rifiutati[] = {"Zeta zero", "Zeta cento", "Nove elementi", "Zeta negativo", "Atomi zero",
                             "Elementi negativi"};
  ASSERT_EQ(righe.size(), std::size(rifiutati));
  for (size_t i = 0; i < righe.size(); ++i) {
    EXPECT_NE(righe[i].find(percorso), std::string::npos) << righe[i];
    EXPECT_NE(righe[i].find(rifiutati[i]), std::string::npos) << righe[i];
  }
  // Slots: 0 good, 1..5 refused, 6 no elements, 7 refused, 8 good.
  EXPECT_EQ(tabella->codice[0], 10);
  EXPECT_TRUE(tabella->Utilizzabile(0));
  for (int c : {1, 2, 3, 4, 5, 7}) {
    EXPECT_EQ(tabella->densita[c], 0.0) << c;
    EXPECT_FALSE(tabella->Utilizzabile(c)) << c;
    for (int e = 0; e < maxElementiComposto; ++e) EXPECT_EQ(tabella->zElemento[e][c], 0) << c;
  }
  // A record that lists no elements has nothing to read outside the tables:
  // it stays, and choosing it gives an empty box.
  EXPECT_EQ(tabella->codice[6], 16);
  EXPECT_TRUE(tabella->Utilizzabile(6));
  EXPECT_EQ(tabella->codice[8], 18);
  EXPECT_TRUE(tabella->Utilizzabile(8));
  EXPECT_DOUBLE_EQ(tabella->densita[8], 3.0);
  EXPECT_FALSE(tabella->Utilizzabile(-1));
  EXPECT_FALSE(tabella->Utilizzabile(slotComposti));
}

// An element that the element table does not hold has no weight: a compound
// made only of it has no formula mass and is refused.
TEST_F(Composti_, ElementoAssenteDallaTabella) {
  ::testing::internal::CaptureStderr();
  Leggi("1;Stagno;1;7.3;50;1\n2;Stagno e ossigeno;2;6.9;50;1;8;2\n");
  EXPECT_EQ(Righe(::testing::internal::GetCapturedStderr()).size(), 1u);
  EXPECT_FALSE(tabella->Utilizzabile(0));
  EXPECT_EQ(tabella->densita[0], 0.0);
  EXPECT_TRUE(tabella->Utilizzabile(1));
  EXPECT_NEAR(tabella->MassaFormula(1), 2 * 15.999, 1e-12);
}

}  // namespace
