// The runner's --elastic: the Mott model changes the physics (less
// backscattering from gold at 10 keV), keeps the same bits for the same seed
// whatever the threads, and refuses what its tables do not cover before any
// electron is followed.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "simTestSupport.h"

namespace {

using simtest::Json;
using simtest::Lines;
using simtest::ParseJson;
using simtest::RunResult;
using simtest::RunSim;
using simtest::With;

const std::vector<std::string> gold = {"--data", VARNISK_SOURCE_DIR, "--element", "79", "--energy", "10",
                                       "--electrons", "4000", "--seed", "11"};

TEST(ElasticModel, MottBackscattersLessFromGoldAndNamesItsModel) {
  const RunResult r = RunSim(With(gold, {"--elastic", "rutherford"}));
  const RunResult m = RunSim(With(gold, {"--elastic", "mott"}));
  const RunResult byDefault = RunSim(gold);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(m.status, 0) << m.err;
  EXPECT_EQ(byDefault.out, r.out);
  const Json rj = ParseJson(r.out), mj = ParseJson(m.out);
  EXPECT_EQ(rj["elastic_model"].text, "rutherford");
  EXPECT_EQ(mj["elastic_model"].text, "mott");
  const double etaR = rj["backscatter_coefficient"].num, etaM = mj["backscatter_coefficient"].num;
  const double se = std::hypot(rj["backscatter_coefficient_stderr"].num, mj["backscatter_coefficient_stderr"].num);
  EXPECT_GT(etaR - etaM, 5 * se) << etaR << " vs " << etaM;
}

TEST(ElasticModel, TabulatedModelsGiveTheSameBitsOnAnyThreadCount) {
  for (const char* model : {"mott", "nist"}) {
    SCOPED_TRACE(model);
    // A film of gold on silicon, tilted: layers, interfaces and compounds of the table.
    const std::vector<std::string> args = {"--data",  VARNISK_SOURCE_DIR, "--elastic", model, "--layer", "Au:40",
                                           "--layer", "Si", "--tilt", "30", "--energy", "20", "--electrons", "3000"};
    const RunResult one = RunSim(With(args, {"--threads", "1"}));
    const RunResult three = RunSim(With(args, {"--threads", "3"}));
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(ParseJson(one.out)["elastic_model"].text, model);
    std::string a, b;  // all but the thread count
    for (const std::string& l : Lines(one.out)) a += l.find("\"threads\"") == std::string::npos ? l + "\n" : "";
    for (const std::string& l : Lines(three.out)) b += l.find("\"threads\"") == std::string::npos ? l + "\n" : "";
    EXPECT_EQ(a, b);
  }
}

TEST(ElasticModel, WhatTheTablesDoNotCoverIsRefusedBeforeAnyElectron) {
  const char* const faulty = "is known to be faulty: use the nist or rutherford model";
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* why;
  } cases[] = {
      {"above 30 keV", {"--element", "79", "--energy", "30.5", "--elastic", "mott"}, "30 keV"},
      {"one energy of a list above 30 keV", {"--element", "79", "--energy", "10,40", "--elastic", "mott"}, "30 keV"},
      {"element 95", {"--element", "95", "--energy", "10", "--elastic", "mott"}, "1 to 94"},
      {"a layer of element 96", {"--layer", "Au:20", "--layer", "96", "--energy", "10", "--elastic", "mott"},
       "1 to 94"},
      {"molybdenum", {"--element", "42", "--energy", "20", "--elastic", "mott"}, faulty},
      {"rubidium among other elements", {"--element", "29,37", "--energy", "10", "--elastic", "mott"}, faulty},
      {"a layer of rubidium", {"--layer", "Au:20", "--layer", "Rb", "--energy", "10", "--elastic", "mott"}, faulty},
      {"NIST above 20 keV", {"--element", "79", "--energy", "20.5", "--elastic", "nist"}, "NIST tables end at 20 keV"},
      {"NIST for element 97", {"--layer", "Au:20", "--layer", "97", "--energy", "10", "--elastic", "nist"},
       "NIST tables hold elements 1 to 96, not atomic number 97"},
      {"an unknown model", {"--element", "79", "--elastic", "classical"}, "mott, nist or rutherford"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> args = With({"--data", VARNISK_SOURCE_DIR, "--electrons", "10"}, c.args);
    const RunResult r = RunSim(args);
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    ASSERT_EQ(Lines(r.err).size(), 1u) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << c.name << ": " << r.err;
  }
  // Thirty keV itself is the Mott tables' last energy, 20 keV the NIST tables', 96 their last element.
  for (const std::vector<std::string>& last : {std::vector<std::string>{"--element", "79", "--energy", "30", "--elastic",
                                                                       "mott"},
                                              {"--element", "96", "--energy", "20", "--elastic", "nist"}})
    EXPECT_EQ(RunSim(With({"--data", VARNISK_SOURCE_DIR, "--electrons", "10"}, last)).status, 0) << last[1];
}

TEST(ElasticModel, CsvRowsNameTheModelOnlyWhenItWasGiven) {
  const std::vector<std::string> sweep = {"--data", VARNISK_SOURCE_DIR, "--element", "6,29", "--energy", "10,20",
                                          "--electrons", "50", "--csv"};
  const std::vector<std::string> stack = {"--data", VARNISK_SOURCE_DIR, "--layer", "Au:20", "--layer", "Si",
                                          "--energy", "10", "--electrons", "50", "--csv"};
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* headerEnd;
    const char* rowEnd;  // nullptr: the rows end as the header does, without a model
  } cases[] = {
      {"no model", sweep, ",seconds", nullptr},
      {"rutherford", With(sweep, {"--elastic", "rutherford"}), ",seconds,elastic_model", ",rutherford"},
      {"mott", With(sweep, {"--elastic", "mott"}), ",seconds,elastic_model", ",mott"},
      {"layers, no model", stack, ",layers,tilt_deg", nullptr},
      {"layers and mott", With(stack, {"--elastic", "mott"}), ",layers,tilt_deg,elastic_model", ",mott"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunSim(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u) << r.out;
    const std::string& header = lines[0];
    const std::string end = c.headerEnd;
    ASSERT_GE(header.size(), end.size());
    EXPECT_EQ(header.substr(header.size() - end.size()), end) << header;
    const size_t columns = std::count(header.begin(), header.end(), ',');
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), columns) << lines[i];
      const std::string model = lines[i].substr(lines[i].rfind(','));
      if (c.rowEnd) EXPECT_EQ(model, c.rowEnd) << lines[i];
      else EXPECT_TRUE(model != ",mott" && model != ",rutherford") << lines[i];
    }
  }
  // Giving the default model changes the rows by their last column only.
  const RunResult plain = RunSim(sweep), named = RunSim(With(sweep, {"--elastic", "rutherford"}));
  const std::vector<std::string> a = Lines(plain.out), b = Lines(named.out);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 1; i < a.size(); ++i) {
    // Up to the seconds, which differ from run to run.
    const std::string plainFields = a[i].substr(0, a[i].rfind(','));
    const std::string namedFields = b[i].substr(0, b[i].rfind(',', b[i].rfind(',') - 1));
    EXPECT_EQ(plainFields, namedFields);
  }
}

}  // namespace
