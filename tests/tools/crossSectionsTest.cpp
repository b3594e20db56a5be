// `varnisk-sim cross-sections`: the report's shape in JSON and CSV, one
// material however it is named, and refusals in one line with nothing on
// stdout. The numbers themselves are checked in the engine's tests.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "simTestSupport.h"

namespace {

using simtest::Json;
using simtest::Lines;
using simtest::ParseJson;
using simtest::RunResult;
using simtest::RunSim;

RunResult CrossSections(std::vector<std::string> args) {
  args.insert(args.begin(), {"cross-sections", "--data", VARNISK_SOURCE_DIR});
  return RunSim(args);
}

const std::vector<std::string> modelKeys = {"elastic_cross_section_nm2", "elastic_mean_free_path_nm",
                                            "transport_cross_section_nm2", "transport_mean_free_path_nm"};

TEST(CrossSections, JsonHoldsEveryEnergyForEachModel) {
  const struct {
    std::vector<std::string> args;
    const char* material;
    std::vector<std::string> models;
  } cases[] = {
      {{"--element", "79", "--energy", "1,10,20"}, "Au", {"mott", "nist", "rutherford"}},
      // Beyond the NIST tables' energies, or on a faulty Mott table: those columns left out.
      {{"--element", "79", "--energy", "1,10,30"}, "Au", {"mott", "rutherford"}},
      {{"--element", "42", "--energy", "1,10,20"}, "Mo", {"nist", "rutherford"}},
      {{"--element", "37", "--energy", "1,10,20"}, "Rb", {"nist", "rutherford"}},
      {{"--element", "95", "--energy", "1,10,20", "--elastic", "nist"}, "Am", {"nist"}},
      {{"--element", "79", "--energy", "1,10,30", "--elastic", "mott"}, "Au", {"mott"}},
      {{"--element", "79", "--energy", "1,10,30", "--elastic", "rutherford"}, "Au", {"rutherford"}},
  };
  for (const auto& c : cases) {
    const RunResult r = CrossSections(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = ParseJson(r.out);
    EXPECT_EQ(j.Keys(), (std::vector<std::string>{"material", "energies_kev", "models"}));
    EXPECT_EQ(j["material"].text, c.material);
    ASSERT_EQ(j["energies_kev"].items.size(), 3u);
    EXPECT_EQ(j["energies_kev"].items[1].num, 10.0);
    EXPECT_EQ(j["models"].Keys(), c.models);
    for (const std::string& model : c.models) {
      const Json& m = j["models"][model];
      EXPECT_EQ(m.Keys(), modelKeys) << model;
      for (const std::string& key : modelKeys) {
        ASSERT_EQ(m[key].items.size(), 3u) << model << " " << key;
        for (const Json& v : m[key].items) EXPECT_GT(v.num, 0.0) << model << " " << key;
      }
      // Higher energies scatter less: the free path grows.
      const auto& path = m["elastic_mean_free_path_nm"].items;
      EXPECT_LT(path[0].num, path[1].num) << model;
      EXPECT_LT(path[1].num, path[2].num) << model;
    }
  }
}

TEST(CrossSections, CsvRowsCarryTheJsonNumbers) {
  const std::vector<std::string> args = {"--compound", "1", "--energy", "2,20"};
  const RunResult json = CrossSections(args);
  std::vector<std::string> csvArgs = args;
  csvArgs.push_back("--csv");
  const RunResult csv = CrossSections(csvArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  ASSERT_EQ(csv.status, 0) << csv.err;
  const Json j = ParseJson(json.out);
  const auto lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 7u) << csv.out;
  EXPECT_EQ(lines[0],
            "material,energy_kev,model,elastic_cross_section_nm2,elastic_mean_free_path_nm,"
            "transport_cross_section_nm2,transport_mean_free_path_nm");
  // Energy by energy, each model in the JSON's order.
  const char* order[6][2] = {{"2", "mott"},  {"2", "nist"},  {"2", "rutherford"},
                             {"20", "mott"}, {"20", "nist"}, {"20", "rutherford"}};
  for (size_t row = 0; row < 6; ++row) {
    SCOPED_TRACE(lines[row + 1]);
    const std::string prefix = std::string("SiO2 (quarzo),") + order[row][0] + "," + order[row][1] + ",";
    ASSERT_EQ(lines[row + 1].rfind(prefix, 0), 0u);
    std::string rest = lines[row + 1].substr(prefix.size());
    for (size_t k = 0; k < modelKeys.size(); ++k) {
      const size_t comma = rest.find(',');
      const double csvValue = std::strtod(rest.substr(0, comma).c_str(), nullptr);
      EXPECT_EQ(csvValue, j["models"][order[row][1]][modelKeys[k]].items[row / 3].num) << modelKeys[k];
      rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
  }
}

TEST(CrossSections, OneMaterialWhateverItsName) {
  const struct {
    std::vector<std::string> a, b;
  } cases[] = {
      {{"--element", "14"}, {"--layer", "Si"}},
      {{"--element", "14"}, {"--layer", "14"}},
      {{"--compound", "1"}, {"--layer", "c1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> a = c.a, b = c.b;
    for (auto* args : {&a, &b}) args->insert(args->end(), {"--energy", "5,15"});
    const RunResult ra = CrossSections(a), rb = CrossSections(b);
    ASSERT_EQ(ra.status, 0) << ra.err;
    EXPECT_EQ(ra.out, rb.out) << c.b[1];
  }
}

TEST(CrossSections, RefusesInOneLineWithNothingOnStdout) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"Mott above its tables", {"--element", "79", "--energy", "10,40", "--elastic", "mott"}, "30 keV"},
      {"both models above Mott's tables", {"--element", "79", "--energy", "40"}, "--elastic rutherford"},
      {"an element beyond Mott's tables", {"--element", "95", "--energy", "10", "--elastic", "mott"}, "1 to 94"},
      {"Mott's faulty table", {"--element", "42", "--energy", "10", "--elastic", "mott"}, "known to be faulty"},
      {"NIST above its tables", {"--element", "79", "--energy", "10,25", "--elastic", "nist"}, "20 keV"},
      {"both models for an element beyond them", {"--element", "95", "--energy", "10"}, "--elastic rutherford"},
      {"a bad energy", {"--element", "79", "--energy", "10,abc"}, "'abc'"},
      {"an energy below the stop energy", {"--element", "79", "--energy", "0.4"}, "--energy"},
      {"an empty energy list", {"--element", "79", "--energy", ""}, "--energy"},
      {"no energy", {"--element", "79"}, "no energy"},
      {"no material", {"--energy", "10"}, "no material"},
      {"an unknown symbol", {"--layer", "Qq", "--energy", "10"}, "'Qq'"},
      {"an unknown compound", {"--compound", "987", "--energy", "10"}, "987"},
      {"a stack", {"--layer", "Au", "--layer", "Si", "--energy", "10"}, "one material"},
      {"a thickness", {"--layer", "Au:40", "--energy", "10"}, "'Au:40'"},
      {"two materials", {"--element", "79", "--compound", "1", "--energy", "10"}, "--compound"},
      {"an option of runs only", {"--element", "79", "--energy", "10", "--electrons", "5"}, "'--electrons'"},
      {"an unknown model", {"--element", "79", "--energy", "10", "--elastic", "classical"}, "mott, nist or rutherford"},
  };
  for (const auto& c : cases) {
    const RunResult r = CrossSections(c.args);
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    ASSERT_EQ(Lines(r.err).size(), 1u) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
  }
  // Screened Rutherford alone has no such limit.
  EXPECT_EQ(CrossSections({"--element", "95", "--energy", "40", "--elastic", "rutherford"}).status, 0);
}

}  // namespace
