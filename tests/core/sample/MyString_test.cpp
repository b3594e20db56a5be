// Line reader of the sample file: line grammar, parts of long lines,
// end-of-file behaviour and the missing-file message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample/MyString.h"
#include "tests/core/supporto.h"

namespace {

struct Riga {
  bool dato, sezione;
  std::string testo;
  int valore;
};

struct CasoGrammatica {
  const char* nome;
  std::string contenuto;
  std::vector<Riga> attese;  // the lines that count, in order; then false
};

class Grammatica : public ::testing::TestWithParam<CasoGrammatica> {};

TEST_P(Grammatica, RigheCheContano) {
  const CasoGrammatica& caso = GetParam();
  const std::string percorso = prova::ScriviFile(prova::CartellaTemporanea(), "sample.ini", caso.contenuto);
  MyString m;
  for (size_t i = 0; i < caso.attese.size(); ++i) {
    ASSERT_TRUE(m.LeggiRigaDaFile(percorso.c_str())) << "riga " << i;
    const Riga& r = caso.attese[i];
    EXPECT_EQ(m.datoValido, r.dato) << "riga " << i;
    EXPECT_EQ(m.sezione, r.sezione) << "riga " << i;
    EXPECT_EQ(std::string(m.testo), r.testo) << "riga " << i;
    EXPECT_EQ(m.lunghezza, static_cast<int32_t>(r.testo.size())) << "riga " << i;
    EXPECT_EQ(m.valore, r.valore) << "riga " << i;
  }
  EXPECT_FALSE(m.LeggiRigaDaFile(percorso.c_str()));
  EXPECT_FALSE(m.datoValido);
  EXPECT_FALSE(m.sezione);
  EXPECT_EQ(m.file, nullptr);
}

const std::string lunga = "3;" + std::string(997, 'x') + "77;" + std::string(198, 'y') + "\n";

INSTANTIATE_TEST_SUITE_P(
    Righe, Grammatica,
    ::testing::Values(
        CasoGrammatica{"numeroEPuntoEVirgola", "12;\n", {{true, false, "12", 12}}},
        CasoGrammatica{"spazioPrimaDelPuntoEVirgola", "12 ; nota\n", {{true, false, "12 ", 12}}},
        CasoGrammatica{"ultimoSegnoCommentoNonConta", "7; x // nota\n", {}},
        CasoGrammatica{"soloCommento", "// nota\n", {}},
        CasoGrammatica{"testoVuotoPrimaDelSegno", ";7\n", {}},
        CasoGrammatica{"senzaSegni", "riga qualunque\n", {}},
        CasoGrammatica{"rigaVuota", "\n", {}},
        CasoGrammatica{"ultimoSegnoPuntoEVirgola", "5 // nota ; altro\n", {{true, false, "5 ", 5}}},
        CasoGrammatica{"lettereDannoValoreZero", "abc;\n", {{true, false, "abc", 0}}},
        CasoGrammatica{"segnoESpaziIniziali", "  -42xyz;\n", {{true, false, "  -42xyz", -42}}},
        CasoGrammatica{"segnoPiu", "+7;\n", {{true, false, "+7", 7}}},
        CasoGrammatica{"fineRigaWindows", "12;\r\n", {{true, false, "12", 12}}},
        CasoGrammatica{"intestazioneConPuntoEVirgola", "[NUMERO CAMPIONI];\n",
                       {{false, true, "[NUMERO CAMPIONI]", 0}}},
        CasoGrammatica{"intestazioneConCommento", "[NUMERO CAMPIONI]// nota\n",
                       {{false, true, "[NUMERO CAMPIONI]", 0}}},
        CasoGrammatica{"intestazioneSenzaSegnoNonRiconosciuta", "[NUMERO CAMPIONI]\n", {}},
        CasoGrammatica{"intestazioneConSpazioPrimaDelSegno", "[A] ;\n", {{true, false, "[A] ", 0}}},
        CasoGrammatica{"ultimaRigaSenzaFineRigaPersa", "1;\n2;", {{true, false, "1", 1}}},
        CasoGrammatica{"righeMiste", "// intestazione\n[S];\n\n4;\nx\n9; // nota ;\n",
                       {{false, true, "[S]", 0}, {true, false, "4", 4}, {true, false, "9", 9}}},
        // 1200 characters arrive as 999 and the rest, each classified alone.
        CasoGrammatica{"rigaLungaInDueParti", lunga,
                       {{true, false, "3", 3}, {true, false, "77", 77}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// After the end, the next call starts again from the first line.
TEST(MyString, DopoLaFineRiapreDallInizio) {
  const std::string percorso = prova::ScriviFile(prova::CartellaTemporanea(), "sample.ini", "1;\n2;\n");
  MyString m;
  for (int giro = 0; giro < 2; ++giro) {
    ASSERT_TRUE(m.LeggiRigaDaFile(percorso.c_str()));
    EXPECT_EQ(m.valore, 1);
    ASSERT_TRUE(m.LeggiRigaDaFile(percorso.c_str()));
    EXPECT_EQ(m.valore, 2);
    EXPECT_FALSE(m.LeggiRigaDaFile(percorso.c_str()));
  }
}

// The path matters only while no file is open.
TEST(MyString, PercorsoIgnoratoAFileAperto) {
  const std::string cartella = prova::CartellaTemporanea();
  const std::string a = prova::ScriviFile(cartella, "a.ini", "1;\n2;\n");
  const std::string b = prova::ScriviFile(cartella, "b.ini", "8;\n");
  MyString m;
  ASSERT_TRUE(m.LeggiRigaDaFile(a.c_str()));
  ASSERT_TRUE(m.LeggiRigaDaFile(b.c_str()));
  EXPECT_EQ(m.valore, 2);
}

TEST(MyString, FileMancante) {
  const std::string percorso = prova::CartellaTemporanea() + "/manca.ini";
  MyString m;
  EXPECT_FALSE(m.datoValido);
  EXPECT_FALSE(m.sezione);
  EXPECT_EQ(m.file, nullptr);
  for (int volta = 0; volta < 2; ++volta) {  // no file stays open: each call tries again
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(m.LeggiRigaDaFile(percorso.c_str()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nIl file ini: " + percorso + " non esiste\n\n");
    EXPECT_EQ(m.file, nullptr);
  }
}

}  // namespace
