// Opening and saving the window's sample as a description file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "state/applicaScelta.h"
#include "state/globali.h"
#include "state/windowSampleFile.h"
#include "tests/core/supporto.h"

namespace {

constexpr MaterialChoice Element(int z) { return {MaterialChoice::element, z}; }

template <class T>
std::vector<uint8_t> Bytes(const T& v) {
  std::vector<uint8_t> b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

// What opening a file may change, as it stands.
struct Seen {
  std::vector<uint8_t> sample, layers;
  double dims[3], sourceX, sourceY, energy, tilt;
  int count;
  static Seen Now() {
    const Experiment& x = g_varnisk.experiment;
    return {Bytes(sample1),     Bytes(x.layers), {sample1.dimX, sample1.dimY, sample1.dimZ},
            x.source.x,         x.source.y,      x.energyKev,
            x.tiltDeg,          g_varnisk.sample.layerCount};
  }
  bool operator==(const Seen&) const = default;
};

class WindowSampleFileTest : public prova::StatoCore {
protected:
  void SetUp() override {
    prova::StatoCore::SetUp();
    folder = prova::CartellaTemporanea();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    prova::StatoCore::TearDown();
  }
  std::string Open(const std::string& path) {
    ExperimentDescription d;
    std::string bad = ReadSampleFields(path, d);
    return bad.empty() ? ApplyWindowDescription(d, path) : bad;
  }
  std::string folder;
};

// A film on a substrate, tilted, saved and opened again over another sample,
// gives the same experiment bit for bit.
TEST_F(WindowSampleFileTest, SavedSampleOpensAsTheSameExperiment) {
  ASSERT_TRUE(ApplicaElemento(14));
  for (auto [modo, nm] : {std::pair{modoDimensioneX, 3000.0}, {modoDimensioneY, 1500.0}, {modoDimensioneZ, 2500.0}})
    ASSERT_TRUE(ApplicaDimensione(modo, nm));
  ApplicaEnergia(15);
  const LayerSpec film[] = {{Element(29), 80}, {{MaterialChoice::compound, 1}, 150}, {Element(14), 0}};
  ASSERT_EQ(ApplyLayers(film, 3), "");
  ASSERT_EQ(ApplyTilt(25), "");
  const Seen saved = Seen::Now();

  ExperimentDescription d;
  ASSERT_EQ(DescribeWindowSample(d), "");
  const std::string path = folder + "/film.json";
  ASSERT_EQ(WriteSampleFile(path, d), "");

  ASSERT_TRUE(ApplicaElemento(26));
  ApplicaDimensione(modoDimensioneY, 700);
  ApplicaEnergia(30);
  ASSERT_EQ(ApplyTilt(0), "");
  ASSERT_FALSE(Seen::Now() == saved);

  EXPECT_EQ(Open(path), "");
  EXPECT_TRUE(Seen::Now() == saved);
  EXPECT_EQ(g_varnisk.sample.layers[1].material, film[1].material);
}

// A file that gives only some fields changes only those; the start-up sample
// of one layer is saved without layers, below other layers it cannot be named.
TEST_F(WindowSampleFileTest, FieldsLeftOutKeepTheSampleAndTheStartUpMaterialHasNoName) {
  ExperimentDescription d;
  ASSERT_EQ(DescribeWindowSample(d), "");
  EXPECT_TRUE(d.layers.empty());
  EXPECT_EQ(d.sizeNm[1], sample1.dimY * 1000);

  const double densityBefore = sample1.densitaMedia;
  EXPECT_EQ(Open(prova::ScriviFile(folder, "tilt.json", R"({"tilt_deg": 12.5})")), "");
  EXPECT_EQ(sample1.densitaMedia, densityBefore);
  EXPECT_EQ(g_varnisk.experiment.tiltDeg, 12.5);

  const LayerSpec onStartUp[] = {{MaterialChoice{}, 100}, {Element(14), 0}};
  ASSERT_EQ(ApplyLayers(onStartUp, 2), "");
  EXPECT_EQ(DescribeWindowSample(d), "strato 1: il materiale di partenza non ha un nome nelle tabelle");
}

// A bad file is refused in one line naming the file and the field, and
// nothing of the sample, its layers, tilt or energy changes.
TEST_F(WindowSampleFileTest, BadFileNamesTheFileAndFieldAndChangesNothing) {
  const struct {
    const char* name;
    const char* text;  // nullptr: no such file
    const char* field;
  } cases[] = {
      {"unknown symbol", R"({"layers": [{"material": "Au", "thickness_nm": 50}, {"material": "Si"}]})",
       ": layers[0].material: 'Au'"},
      {"stack thicker than the box", R"({"layers": [{"material": "Cu", "thickness_nm": 900}, {"material": "Si"}]})",
       ": layers: gli strati tranne l'ultimo devono finire sopra la faccia inferiore del campione; l'ultimo strato "
       "riempie il resto"},
      {"box made too thin for the stack", R"({"layers": [{"material": "Cu", "thickness_nm": 500}, {"material": "Si"}],
          "size_nm": [800, 400, 800]})",
       ": layers: gli strati tranne l'ultimo devono finire sopra la faccia inferiore del campione di 400 nm"},
      {"missing thickness", R"({"layers": [{"material": "Cu"}, {"material": "Si"}]})", ": layers: strato 1"},
      {"tilt of 90", R"({"tilt_deg": 90})", ": tilt_deg"},
      {"energy too high", R"({"energy_kev": 5000})", ": energy_kev"},
      {"misspelt key", R"({"tilt": 10})", ": tilt: not a field"},
      {"not JSON", "{\"layers\": [", ": "},
      {"no such file", nullptr, ": "},
  };
  ASSERT_EQ(ApplyTilt(5), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        c.text ? prova::ScriviFile(folder, "bad.json", c.text) : folder + "/absent.json";
    const Seen before = Seen::Now();
    const std::string refusal = Open(path);
    EXPECT_EQ(refusal.rfind(path + c.field, 0), 0u) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos);
    EXPECT_TRUE(Seen::Now() == before);
  }
}

}  // namespace
