// Where the program finds its data: the directory set (the batch runner's
// --data), or the first of the usual places that holds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sample/percorsi.h"
#include "tests/core/supporto.h"

namespace {

namespace fs = std::filesystem;

// Scratch directories and a data directory of the test's own; the working
// directory is put back afterwards.
class CercaDati : public ::testing::Test {
protected:
  void SetUp() override {
    lavoro = fs::current_path();
    radice = prova::CartellaTemporanea();
  }
  void TearDown() override {
    fs::current_path(lavoro);
    fs::remove_all(radice);
  }
  // A directory below the scratch one, holding some of the data files
  // (elements, compounds, sample).
  std::string Cartella(const std::string& nome, bool elementi, bool composti, bool campione) const {
    const std::string c = radice + "/" + nome;
    fs::create_directories(c);
    if (elementi) prova::ScriviFile(c, "ini/defAtomieDens.VarniskDati", "1 H 1.008 0.00009\n");
    if (composti) prova::ScriviFile(c, "ini/defComposti.VarniskDati", "1;Acqua;2;1;1;2;8;1\n");
    if (campione) prova::ScriviFile(c, "ini/sample.ini", "[NUMERO CAMPIONI]\n1\n");
    return c;
  }
  std::string Completa(const std::string& nome) const { return Cartella(nome, true, true, true); }

  fs::path lavoro;
  std::string radice;
  CartellaDati cartellaDati;
};

TEST_F(CercaDati, TheFirstPlaceHoldingAllTheDataIsTaken) {
  const std::string vuota = Cartella("vuota", false, false, false);
  const std::string senzaCampione = Cartella("senza-campione", true, true, false);
  const std::string senzaComposti = Cartella("senza-composti", true, false, true);
  const std::string prima = Completa("prima"), seconda = Completa("seconda");
  const struct {
    const char* caso;
    std::vector<std::string> cartelle;
    std::string scelta;  // empty: none holds the data
  } casi[] = {
      {"the first", {prima, seconda}, prima},
      {"past an empty one", {vuota, seconda, prima}, seconda},
      {"past incomplete ones", {senzaCampione, senzaComposti, seconda}, seconda},
      {"a place that does not exist", {radice + "/manca", prima}, prima},
      {"none", {vuota, senzaCampione, radice + "/manca"}, ""},
      {"no places", {}, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    cartellaDati.ImpostaCartellaDati("/prima/della/ricerca");
    EXPECT_EQ(cartellaDati.CercaCartellaDati(c.cartelle), !c.scelta.empty());
    EXPECT_EQ(cartellaDati.PercorsoDati("ini/x"), (c.scelta.empty() ? "/prima/della/ricerca" : c.scelta) + "/ini/x");
  }
}

// The working directory ("") comes first, and stays a relative path.
TEST_F(CercaDati, TheWorkingDirectoryComesFirst) {
  fs::current_path(Completa("lavoro"));
  cartellaDati.ImpostaCartellaDati("");
  EXPECT_TRUE(ContieneDati(""));
  EXPECT_TRUE(cartellaDati.CercaCartellaDati({"", Completa("altra")}));
  EXPECT_EQ(cartellaDati.PercorsoDati("ini/x"), "ini/x");
  EXPECT_TRUE(cartellaDati.TrovaDati());
  EXPECT_EQ(cartellaDati.PercorsoDati("ini/x"), "ini/x");
  EXPECT_EQ(CartelleDatiPossibili().front(), "");
}

// A directory that was set is kept even without the data: the batch runner's
// --data takes precedence over any search.
TEST_F(CercaDati, ASetDirectoryIsNeverReplaced) {
  fs::current_path(Completa("lavoro"));
  const std::string vuota = Cartella("vuota", false, false, false);
  cartellaDati.ImpostaCartellaDati(vuota);
  EXPECT_FALSE(cartellaDati.TrovaDati());
  EXPECT_EQ(cartellaDati.PercorsoDati("ini/x"), vuota + "/ini/x");
  const std::string dati = Completa("dati");
  cartellaDati.ImpostaCartellaDati(dati);
  EXPECT_TRUE(cartellaDati.TrovaDati());
  EXPECT_EQ(cartellaDati.PercorsoDati("ini/x"), dati + "/ini/x");
}

}  // namespace
