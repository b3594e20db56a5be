// The tabulated models' one check and build path: the Mott tables known to be
// faulty (rubidium, molybdenum) are refused alone, in a compound and in any
// layer, in one line naming the other models; the NIST tables' range is
// refused as the Mott tables' is; what they cover gets its materials built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/elasticTables.h"
#include "sample/composition.h"
#include "tests/core/sim/shippedTables.h"

namespace {

using shipped::Atoms;
using shipped::Compounds;
using shipped::dataDir;

// A box of the given elements (atomic number, atoms in the formula, g/cm^3 of each), one layer.
Experiment Box(const std::vector<std::vector<double>>& parts, double eKev, ElasticModel m) {
  Experiment x;
  _Campione& s = x.sample;
  s.Azzera();
  s.dimX = s.dimY = s.dimZ = 1;
  for (size_t e = 0; e < parts.size(); ++e) {
    s.numeroAtomico[e] = parts[e][0], s.numeroAtomi[e] = static_cast<int>(parts[e][1]), s.densita[e] = parts[e][2];
    s.totaleAtomi += s.numeroAtomi[e];
  }
  s.CalcolaMedie(Atoms());
  x.layers = SingleLayer(s);
  x.energyKev = eKev, x.elastic = m;
  return x;
}

TEST(ElasticTables, RefusesWhatTheTablesDoNotCoverAndBuildsTheRest) {
  const char* faulty = "known to be faulty: use the nist or rutherford model";
  Experiment film = Box({{79, 1, 19.3}}, 10, ElasticModel::mott);  // gold over molybdenum
  const LayerSpec stack[] = {{{MaterialChoice::element, 79}, 30}, {{MaterialChoice::element, 42}, 0}};
  ASSERT_EQ(StackLayers(film.layers, film.sample, stack, 2, Atoms(), Compounds()), "");
  const struct {
    const char* name;
    Experiment x;
    const char* why;  // nullptr: built
  } cases[] = {
      {"Mott, molybdenum", Box({{42, 1, 10.28}}, 20, ElasticModel::mott), "element 42 is"},
      {"Mott, rubidium oxide", Box({{37, 2, 2.5}, {8, 1, 1.0}}, 5, ElasticModel::mott), "element 37 is"},
      {"Mott, molybdenum below gold", film, "element 42 is"},
      {"NIST, molybdenum below gold", [&] {
         Experiment x = film;
         x.elastic = ElasticModel::nist;
         return x;
       }(),
       nullptr},
      {"Mott, copper oxide", Box({{29, 1, 5.0}, {8, 1, 1.3}}, 5, ElasticModel::mott), nullptr},
      {"NIST, rubidium oxide", Box({{37, 2, 2.5}, {8, 1, 1.0}}, 5, ElasticModel::nist), nullptr},
      {"NIST at its last energy and element", Box({{96, 1, 13.5}}, 20, ElasticModel::nist), nullptr},
      {"NIST above 20 keV", Box({{29, 1, 8.9}}, 20.5, ElasticModel::nist),
       "the NIST tables end at 20 keV, the beam has 20.5 keV"},
      {"NIST, berkelium", Box({{97, 1, 14.8}}, 10, ElasticModel::nist),
       "the NIST tables hold elements 1 to 96, not atomic number 97"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Experiment x = c.x;
    DescriptionFault fault;
    const std::string bad = BuildElasticTables(x, Atoms(), Compounds(), dataDir, &fault);
    if (!c.why) {
      EXPECT_EQ(bad, "");
      EXPECT_FALSE(fault);
      const bool nist = x.elastic == ElasticModel::nist;
      ASSERT_TRUE(nist ? x.nist != nullptr : x.mott != nullptr);
      for (int k = 0; k < x.layers.count; ++k)
        EXPECT_GT(nist ? x.nist->layer[k].count : x.mott->layer[k].count, 0) << "layer " << k;
      continue;
    }
    EXPECT_NE(bad.find(c.why), std::string::npos) << bad;
    if (x.elastic == ElasticModel::mott) {
      EXPECT_NE(bad.find(faulty), std::string::npos) << bad;
    }
    EXPECT_EQ(bad.find('\n'), std::string::npos) << bad;
    EXPECT_EQ(fault.field, "elastic_model");  // what the window translates
    EXPECT_EQ(fault.Text(), bad);
    EXPECT_EQ(x.mott, nullptr);
    EXPECT_EQ(x.nist, nullptr);
  }
}

}  // namespace
