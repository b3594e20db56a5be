// varnisk-sim with materials by formula and by mass fraction: a formula of a
// table's compound gives that compound's numbers in every model, bad texts
// are refused in one line, and parts of such a run merge.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "simTestSupport.h"

namespace {

using simtest::ReadAll;
using simtest::RunResult;
using simtest::RunSim;
using simtest::TempDir;
using simtest::With;
using simtest::Write;
using Json = nlohmann::ordered_json;

const std::vector<std::string> kRun = {"--data",  VARNISK_SOURCE_DIR, "--seed",      "7",   "--energy",
                                       "15",      "--electrons",      "2500",        "--size-y", "3000"};

// A summary without the two keys that spell the material and the thread count.
Json WithoutSpelling(Json j) {
  j.erase("threads");
  for (Json& layer : j["layers"]) layer.erase("material"), layer.erase("name");
  return j;
}

TEST(Formula, SapphireByFormulaGivesTheTablesSapphireInEveryModel) {
  TempDir dir;
  for (const char* model : {"rutherford", "mott", "nist"}) {
    const RunResult table = RunSim(With(kRun, {"--layer", "c3", "--elastic", model, "--histograms", dir.File("t.json")}));
    const RunResult formula =
        RunSim(With(kRun, {"--layer", "Al2O3@3.98", "--elastic", model, "--histograms", dir.File("f.json")}));
    ASSERT_EQ(table.status, 0) << table.err;
    ASSERT_EQ(formula.status, 0) << formula.err;
    const Json t = Json::parse(table.out), f = Json::parse(formula.out);
    EXPECT_EQ(f["layers"][0]["material"], "Al2O3@3.98") << model;
    EXPECT_EQ(WithoutSpelling(t), WithoutSpelling(f)) << model;
    EXPECT_EQ(ReadAll(dir.File("t.json")), ReadAll(dir.File("f.json"))) << model;
  }
}

TEST(Formula, BadMaterialsExitTwoWithOneLine) {
  const struct {
    const char* material;
    const char* words;  // what the line must say
  } cases[] = {
      {"Al2O3", "is a gas"},
      {"Al=0.5+Fe=0.4", "add up to"},
      {"Al=0.5+Fe=0.5005+", "a part"},
      {"Fe3Qq", "\"Qq\" is not an element symbol"},
      {"Al0Fe", "zero atoms"},
      {"Al=0+Fe=1", "must be positive"},
      {"Al=-0.2+Fe=1.2", "must be positive"},
      {"@3.98", "an empty formula"},
      {"Al2O3@-1", "density"},
      {"Al2O3@", "density"},
      {"Al=0.5+Al=0.5", "given twice"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunSim(With(kRun, {"--layer", c.material}));
    EXPECT_EQ(r.status, 2) << c.material;
    EXPECT_EQ(r.out, "") << c.material;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << c.material << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.material << ": " << r.err;
  }
}

// The default density is the table's, mixed by volume: 1 / sum(w_i / rho_i).
TEST(Formula, DefaultDensityIsSaidInTheSummary) {
  const RunResult r =
      RunSim({"--data", VARNISK_SOURCE_DIR, "--layer", "Al=0.25+Fe=0.75", "--electrons", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  const double expected = 1 / (0.25 / 2.699 + 0.75 / 7.874);  // Al and Fe in ini/defAtomieDens
  EXPECT_NEAR(Json::parse(r.out)["layers"][0]["density"].get<double>(), expected, 1e-12 * expected);
}

TEST(Formula, PartsOfAFormulaStackMergeIntoTheWholeRun) {
  TempDir dir;
  const std::vector<std::string> args =
      With(kRun, {"--layer", "Au=0.6+Cu=0.4:100", "--layer", "FeS2", "--elastic", "mott", "--threads", "1"});
  const RunResult whole = RunSim(args);
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::vector<std::string> merge = {"merge"};
  for (int k = 0; k < 2; ++k) {
    const RunResult part = RunSim(With(args, {"--shard", std::to_string(k) + "/2"}));
    ASSERT_EQ(part.status, 0) << part.err;
    merge.push_back(dir.File("part" + std::to_string(k) + ".json"));
    Write(merge.back(), part.out);
  }
  const RunResult merged = RunSim(merge);
  ASSERT_EQ(merged.status, 0) << merged.err;
  Json a = Json::parse(whole.out), b = Json::parse(merged.out);
  a.erase("threads"), b.erase("threads");
  EXPECT_EQ(a, b);
  EXPECT_EQ(b["layers"][0]["material"], "Au=0.6+Cu=0.4");
}

TEST(Formula, SampleFileTakesAFormula) {
  TempDir dir;
  Write(dir.File("s.json"), R"({"layers": [{"material": "Al2O3@3.98"}], "elastic_model": "mott"})");
  const RunResult file = RunSim(With(kRun, {"--sample", dir.File("s.json")}));
  const RunResult option = RunSim(With(kRun, {"--layer", "Al2O3@3.98", "--elastic", "mott"}));
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, option.out);
  Write(dir.File("bad.json"), R"({"layers": [{"material": "Al2O3"}]})");
  const RunResult bad = RunSim(With(kRun, {"--sample", dir.File("bad.json")}));
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("layers[0].material"), std::string::npos) << bad.err;
}

}  // namespace
