// The sample description file: what it accepts, what it refuses (naming the
// field), and that what is written reads back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "records/sampleFile.h"
#include "sample/materiali.h"
#include "state/globali.h"
#include "tests/core/supporto.h"

namespace {

TEST(SampleFile, ReadsEveryField) {
  ExperimentDescription d;
  ASSERT_EQ(ParseSampleText(R"({"layers": [{"material": "Cu", "thickness_nm": 50}, {"material": 14}],
                               "size_nm": [1000, 2000, 3000], "tilt_deg": 45.5, "energy_kev": 20})",
                            "s.json", d),
            "");
  ASSERT_EQ(d.layers.size(), 2u);
  EXPECT_EQ(d.layers[0].material, "Cu");
  EXPECT_TRUE(d.layers[0].hasThickness);
  EXPECT_EQ(d.layers[0].thicknessNm, 50.0);
  EXPECT_EQ(d.layers[1].material, "14");
  EXPECT_FALSE(d.layers[1].hasThickness);
  EXPECT_EQ(d.sizeNm[1], 2000.0);
  EXPECT_TRUE(d.hasSize[2]);
  EXPECT_TRUE(d.hasTilt);
  EXPECT_EQ(d.tiltDeg, 45.5);
  EXPECT_TRUE(d.hasEnergy);
  EXPECT_EQ(d.energyKev, 20.0);

  ExperimentDescription vuoto;
  ASSERT_EQ(ParseSampleText("{}", "s.json", vuoto), "");
  EXPECT_TRUE(vuoto.layers.empty());
  EXPECT_FALSE(vuoto.hasLayers || vuoto.hasTilt || vuoto.hasEnergy || vuoto.hasSize[0] || vuoto.hasElastic ||
               vuoto.hasMaxSteps);
}

TEST(SampleFile, RefusesNamingTheField) {
  const struct {
    const char* text;
    const char* field;
  } casi[] = {
      {"[1, 2]", "JSON object"},
      {R"({"layers": [{"material": "Au"}, {"material": "Si"}]})", "layer 1"},  // thickness missing
      {R"({"layers": [{"material": "Au", "thickness_nm": 5}]})", "layer 1"},    // on the last
      {R"({"layers": [{"material": "Au", "thickness_nm": 0}, {"material": "Si"}]})", "layer 1"},
      {R"({"layers": [{"material": "Au", "thickness_nm": -3}, {"material": "Si"}]})", "layer 1"},
      {R"({"layers": [{"material": "Au", "thickness_nm": "10"}, {"material": "Si"}]})", "layers[0].thickness_nm"},
      {R"({"layers": [{"thickness_nm": 10}, {"material": "Si"}]})", "layers[0].material"},
      {R"({"layers": [{"material": "Si", "colour": 1}]})", "layers[0].colour"},
      {R"({"layers": [{"material": -4}]})", "layers[0].material"},
      {R"({"layers": []})", "1 to 16 layers"},
      {R"({"layers": {"material": "Si"}})", "layers"},
      {R"({"size_nm": [10, 20]})", "size_nm"},
      {R"({"size_nm": [10, 0, 20]})", "size_nm[1]: a length of at least 1 nm"},
      {R"({"size_nm": [10, 20, 1e-300]})", "size_nm[2]: a length of at least 1 nm"},
      {R"({"layers": [{"material": "Si"}], "colour\u0000\u001b[2J": 1})", "'colour\\x00\\x1b[2J': not a field"},
      {R"({"layers": [{"material": "Au", "thickness_nm": 0}, {"material": "Si"}]})", "layers[0].thickness_nm: layer 1"},
      {R"({"size_nm": [10, 400000, 20]})", "size_nm"},
      {R"({"tilt_deg": 90})", "tilt_deg"},
      {R"({"tilt_deg": -1})", "tilt_deg"},
      {R"({"energy_kev": 0.5})", "energy_kev"},
      {R"({"energy_kev": 1001})", "energy_kev"},
      {R"({"energy_kev": 20, "energy_kev": 30})", "energy_kev"},  // a repeated key
      {R"({"tilt": 10})", "tilt"},
      {R"({"elastic_model": "classic"})", "elastic_model"},
      {R"({"elastic_model": "mott", "energy_kev": 40})", "elastic_model: the tables end at 30 keV"},
      {R"({"max_steps": 0})", "max_steps"},
      {R"({"max_steps": 2.5})", "max_steps"},
      {R"({"max_steps": 1e30})", "max_steps"},
      {R"({"tilt_deg": 1e999})", "s.json"},
      {"{\"layers\": [", "s.json"},
  };
  for (const auto& c : casi) {
    ExperimentDescription d;
    d.tiltDeg = 7;
    const std::string errore = ParseSampleText(c.text, "s.json", d);
    EXPECT_NE(errore.find(c.field), std::string::npos) << c.text << " -> " << errore;
    EXPECT_EQ(errore.rfind("s.json: ", 0), 0u) << errore;
    EXPECT_EQ(errore.find('\n'), std::string::npos) << errore;
    EXPECT_EQ(d.tiltDeg, 7.0) << c.text;  // left as it was
  }
  // More layers than a stack holds.
  std::string molti = R"({"layers": [)";
  for (int k = 0; k < 17; ++k) molti += R"({"material": "Si", "thickness_nm": 1},)";
  molti += R"({"material": "Si"}]})";
  ExperimentDescription d;
  EXPECT_NE(ParseSampleText(molti, "s.json", d).find("layers: a sample has 1 to 16 layers"), std::string::npos);
}

TEST(SampleFile, WrittenFileReadsBackTheSame) {
  ExperimentDescription d;
  d.hasLayers = true;
  d.layers = {{"Au", true, 12.345678901234567}, {"c2", true, 1e-3}, {"Si", false, 0}};
  d.hasSize[0] = d.hasSize[1] = d.hasSize[2] = true;
  d.sizeNm[0] = 20000, d.sizeNm[1] = 30000, d.sizeNm[2] = minSizeNm;  // the smallest size reads back
  d.hasTilt = true, d.tiltDeg = 89.99;
  d.hasElastic = true, d.elastic = ElasticModel::mott;
  d.hasMaxSteps = true, d.maxSteps = 20000;
  const std::string path = prova::CartellaTemporanea() + "/campione.json";
  ASSERT_EQ(WriteSampleFile(path, d), "");
  ExperimentDescription letto;
  ASSERT_EQ(ReadSampleFile(path, letto), "");
  ASSERT_EQ(letto.layers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(letto.layers[i].material, d.layers[i].material);
    EXPECT_EQ(letto.layers[i].hasThickness, d.layers[i].hasThickness);
    EXPECT_EQ(letto.layers[i].thicknessNm, d.layers[i].thicknessNm);  // every bit
  }
  for (int a = 0; a < 3; ++a) EXPECT_EQ(letto.sizeNm[a], d.sizeNm[a]);
  EXPECT_EQ(letto.tiltDeg, d.tiltDeg);
  EXPECT_FALSE(letto.hasEnergy);
  EXPECT_TRUE(letto.hasElastic);
  EXPECT_EQ(letto.elastic, ElasticModel::mott);
  EXPECT_TRUE(letto.hasMaxSteps);
  EXPECT_EQ(letto.maxSteps, 20000);
  // Screened Rutherford, the default, is written too: the file says which model it was made for.
  d.elastic = ElasticModel::screenedRutherford, d.hasMaxSteps = false;
  ASSERT_EQ(WriteSampleFile(path, d), "");
  ASSERT_EQ(ReadSampleFile(path, letto), "");
  EXPECT_TRUE(letto.hasElastic);
  EXPECT_EQ(letto.elastic, ElasticModel::screenedRutherford);
  EXPECT_FALSE(letto.hasMaxSteps);

  EXPECT_NE(ReadSampleFile(path + ".manca", letto), "");
  EXPECT_NE(WriteSampleFile("/nonexistent-dir/campione.json", d).find("/nonexistent-dir/campione.json"),
            std::string::npos);
}

TEST(SampleFile, MaterialsByNameNumberOrCode) {
  prova::CaricaTabelleDiProva();
  const struct {
    const char* text;
    MaterialChoice::Kind kind;  // asLoaded: refused
    int slot;
  } casi[] = {
      {"Cu", MaterialChoice::element, 29}, {"29", MaterialChoice::element, 29},
      {"C", MaterialChoice::element, 6},   {"c6", MaterialChoice::compound, Composto.SlotDelCodice(6, Atomo)},
      {"c2", MaterialChoice::compound, Composto.SlotDelCodice(2, Atomo)},
      {"cu", MaterialChoice::asLoaded, 0}, {"CU", MaterialChoice::asLoaded, 0},
      {"79", MaterialChoice::asLoaded, 0},  // not in this table
      {"0", MaterialChoice::asLoaded, 0},  {"c999", MaterialChoice::asLoaded, 0},
      {"c", MaterialChoice::asLoaded, 0},  {"", MaterialChoice::asLoaded, 0},
      {"Cu ", MaterialChoice::asLoaded, 0}, {"-6", MaterialChoice::asLoaded, 0},
      {"99999999999999999999", MaterialChoice::asLoaded, 0},
  };
  for (const auto& c : casi) {
    MaterialChoice m{MaterialChoice::element, 1};
    const std::string errore = ParseMaterial(c.text, Atomo, Composto, m);
    if (c.kind == MaterialChoice::asLoaded) {
      EXPECT_NE(errore, "") << c.text;
      EXPECT_EQ(m, (MaterialChoice{MaterialChoice::element, 1})) << c.text;
      continue;
    }
    ASSERT_EQ(errore, "") << c.text;
    EXPECT_EQ(m, (MaterialChoice{c.kind, c.slot})) << c.text;
    MaterialChoice ancora;
    ASSERT_EQ(ParseMaterial(MaterialText(m, Atomo, Composto), Atomo, Composto, ancora), "") << c.text;
    EXPECT_EQ(ancora, m) << c.text;
  }
}

// A formula or mass fractions read into a formula choice, written back as
// text that reads to the same choice; a symbol stays an element.
TEST(SampleFile, MaterialsByFormulaReadBackTheSame) {
  prova::CaricaTabelleDiProva();
  const struct {
    const char* text;
    const char* written;  // MaterialText of what was read
  } casi[] = {
      {"Al2O3@3.95", "Al2O3@3.95"}, {"Fe3C", "Fe3C"},           {"Al=0.241+Fe=0.759", "Al=0.241+Fe=0.759"},
      {"CoO@6.44", "CoO@6.44"},     {"O3Al2@4", "O3Al2@4"},     {"CH4CH4@0.5", "C2H8@0.5"},
      {"Cu=1", "Cu=1"},             {"Cu1@8", "Cu@8"},
  };
  for (const auto& c : casi) {
    MaterialChoice m;
    ASSERT_EQ(ParseMaterial(c.text, Atomo, Composto, m), "") << c.text;
    EXPECT_EQ(m.kind, MaterialChoice::formula) << c.text;
    EXPECT_EQ(MaterialText(m, Atomo, Composto), c.written) << c.text;
    MaterialChoice ancora;
    ASSERT_EQ(ParseMaterial(MaterialText(m, Atomo, Composto), Atomo, Composto, ancora), "") << c.text;
    EXPECT_EQ(ancora, m) << c.text;
  }
  MaterialChoice m;
  ASSERT_EQ(ParseMaterial("Co", Atomo, Composto, m), "");
  EXPECT_EQ(m, (MaterialChoice{MaterialChoice::element, 27}));
  const std::string rifiuto = ParseMaterial("Al2O3", Atomo, Composto, m);
  EXPECT_NE(rifiuto.find("'Al2O3': element 8 is a gas"), std::string::npos) << rifiuto;
  EXPECT_EQ(m, (MaterialChoice{MaterialChoice::element, 27}));  // unchanged
}

}  // namespace
