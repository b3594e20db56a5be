// The Mott tables shared among experiments: built from the same data they
// are the same tables, whoever asks and from whichever thread, and a table
// whose file changes is read again.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/mottModel.h"
#include "shippedTables.h"
#include "tests/core/supporto.h"

namespace {

using shipped::Atoms;
using shipped::Compounds;

// A box of gold.
struct GoldBox {
  _Campione box;
  SampleLayers layers;
  GoldBox() {
    box.Azzera();
    box.numeroAtomico[0] = 79, box.densita[0] = 19.3, box.numeroAtomi[0] = 1, box.totaleAtomi = 1;
    box.CalcolaMedie(Atoms());
    layers = SingleLayer(box);
  }
};

std::shared_ptr<const MottMaterials> Built(const std::string& dataDir) {
  const GoldBox s;
  std::shared_ptr<const MottMaterials> m;
  EXPECT_EQ(BuildMottMaterials(s.box, s.layers, Atoms(), Compounds(), dataDir, m), "");
  return m;
}

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream text;
  text << f.rdbuf();
  return text.str();
}

TEST(MottShared, ExperimentsOfTheSameDataShareOneTableFromAnyThread) {
  std::vector<std::shared_ptr<const MottMaterials>> built(6);
  std::vector<std::thread> threads;
  for (auto& m : built) threads.emplace_back([&m] { m = Built(shipped::dataDir); });
  for (std::thread& t : threads) t.join();
  for (const auto& m : built) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->elements[0], &built[0]->elements[0]);
    EXPECT_EQ(m->layer[0].nSigmaPerCm, built[0]->layer[0].nSigmaPerCm);
    EXPECT_EQ(m->cell, built[0]->cell);
  }
  // The same numbers a table of its own would give.
  EXPECT_EQ(built[0]->elements[0].z, 79);
  const MottElement own = MottElementOf(79, shipped::Raw(79));
  const MottElement& shared = built[0]->elements[0];
  EXPECT_EQ(0, std::memcmp(own.cumulative, shared.cumulative, sizeof own.cumulative));
  EXPECT_EQ(0, std::memcmp(own.sigmaA2, shared.sigmaA2, sizeof own.sigmaA2));
  EXPECT_EQ(0, std::memcmp(own.guide, shared.guide, sizeof own.guide));
}

TEST(MottShared, ATableWhoseFileChangesIsReadAgain) {
  const std::string dir = prova::CartellaTemporanea() + "/";
  const std::string gold = Read(shipped::dataDir + MottTableFile(79));
  prova::ScriviFile(dir + "ini/mott", "79.dat", gold);
  const auto first = Built(dir);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&Built(dir)->elements[0], &first->elements[0]);

  // Cut short (another size): refused now, though it was read before.
  prova::ScriviFile(dir + "ini/mott", "79.dat", gold.substr(0, gold.size() / 2));
  const GoldBox s;
  std::shared_ptr<const MottMaterials> m;
  const std::string bad = BuildMottMaterials(s.box, s.layers, Atoms(), Compounds(), dir, m);
  EXPECT_NE(bad.find(dir + "ini/mott/79.dat"), std::string::npos) << bad;
  // The experiment built before keeps its tables.
  EXPECT_EQ(first->elements[0].z, 79);
}

}  // namespace
