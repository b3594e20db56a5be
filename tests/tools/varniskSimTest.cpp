// varnisk-sim end to end: the executable run as a user runs it.
#include <gtest/gtest.h>
#include <algorithm>
#include <sys/stat.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "simTestSupport.h"
#include "slotFate.h"
#include "tools/simRun.h"

namespace {

using simtest::FixtureData;
using simtest::Json;
using simtest::Lines;
using simtest::ParseJson;
using simtest::RunResult;
using simtest::RunSim;
using simtest::TempDir;
using simtest::With;

// The base of most runs here. It names no seed and no thread count, so those keep their defaults.
// Several tests count on the 30 electrons in their expected values (a sum of 30, a division by 30,
// at least 24 transmitted), so a change here has to be made there too.
const std::vector<std::string> kFixture = {"--data", FixtureData(), "--electrons", "30"};

// Uses EXPECT because ASSERT needs a function that returns void. After a failed run the status and
// stderr are reported first; if stdout is then no JSON, ParseJson throws and the test ends. Runs
// that are meant to end with another status, such as the interrupted one, call ParseJson
// themselves.
Json Summary(const RunResult& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  return ParseJson(r.out);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// A refusal has one shape: status 2, nothing on stdout, one line on stderr that starts with the
// program's name, and no trajectory file. Each case is appended to arguments that are otherwise
// good, so the refusal comes from the case.
TEST(VarniskSim, BadArgumentsExitTwoWithOneLineBeforeAnySimulation) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after --data fixture, --electrons 30, --trajectories tmp
  };
  // Several values sit right at an edge. 4294967296 is 2^32, one more than 32 bits can hold, and
  // 0.5 is refused because an energy must be above the stop energy, not equal to it. Element 79 is
  // refused for want of a record in the fixture; the shipped table has it. The sweep of 6 and 13
  // is refused for the --trajectories option that each case carries.
  const Case cases[] = {
      {"element 0", {"--element", "0"}},
      {"element 100", {"--element", "100"}},
      {"element the table does not hold", {"--element", "79"}},
      {"unknown compound", {"--compound", "999"}},
      {"compound without density", {"--compound", "7"}},
      {"negative energy", {"--energy", "-1"}},
      {"zero size", {"--size-x", "0"}},
      {"size Y at the source", {"--size-y", "400000"}},
      {"unknown option", {"--colour", "red"}},
      {"missing value", {"--energy"}},
      {"non-numeric value", {"--size-z", "large"}},
      {"seed out of range", {"--seed", "4294967296"}},
      {"data directory that does not exist", {"--data", "/nonexistent/varnisk"}},
      // Energies the model cannot treat: at or below the stop energy, above the upper bound.
      {"energy 1e-10", {"--energy", "1e-10"}},
      {"energy 1e-300", {"--energy", "1e-300"}},
      {"energy at the stop energy", {"--energy", "0.5"}},
      {"energy 1e200", {"--energy", "1e200"}},
      {"energy just above the bound", {"--energy", "1000.001"}},
      {"threads 0", {"--threads", "0"}},
      {"threads 257", {"--threads", "257"}},
      {"step limit 0", {"--max-steps", "0"}},
      {"malformed energy list", {"--energy", "5,,x"}},
      {"energy list with a bad item", {"--energy", "10,0.2"}},
      {"element list with one the table does not hold", {"--element", "6,79"}},
      {"element list with a bad item", {"--element", "6,x"}},
      {"trajectories of a sweep", {"--element", "6,13"}},
      {"unwritable histograms file", {"--histograms", "/nonexistent/dir/h.json"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string csv = dir.File("x.csv");
    // The case's arguments come last, so the case with another --data gives that option twice and
    // expects the later one to count. The trajectory path lies in a fresh, writable directory: if
    // the file is absent afterwards, the refusal came before it was opened, not from a failure to
    // open it.
    const RunResult r = RunSim(With({"--data", FixtureData(), "--electrons", "30", "--trajectories", csv}, c.args));
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.what << ":\n" << r.err;
    // rfind with position 0 can match at index 0 and nowhere else, so this is a test for a prefix:
    // it gives 0 or npos.
    EXPECT_EQ(r.err.rfind("varnisk-sim: ", 0), 0u) << c.what << ": " << r.err;
    EXPECT_FALSE(Exists(csv)) << c.what << ": the trajectory file was written";
  }

  // Here the trajectory path itself is the bad argument, and the rest of the command line is good.
  const RunResult r = RunSim(With(kFixture, {"--trajectories", "/nonexistent/dir/x.csv"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
}

TEST(VarniskSim, RefusedCompoundRecordCannotBeChosen) {
  const std::string data = std::string(VARNISK_FIXTURES_DIR) + "/tools/rifiutato";
  const RunResult refused = RunSim({"--data", data, "--electrons", "20", "--compound", "9"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  const auto lines = Lines(refused.err);
  // Other lines may come before the refusal here, unlike in the one-line cases, so the last line
  // is the one examined. back() on an empty vector is undefined, hence the ASSERT.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("--compound"), std::string::npos) << refused.err;

  // The good record of the same file still works.
  const Json ok = Summary(RunSim({"--data", data, "--electrons", "20", "--compound", "3"}));
  // 10/3 has no exact double, and the last digit depends on the order of the additions and
  // divisions, so the comparison allows 1e-12.
  EXPECT_NEAR(ok["sample"]["mean_z"].num, 10.0 / 3.0, 1e-12);
}

TEST(VarniskSim, SummaryHasTheDocumentedKeysAndAddsUp) {
  const RunResult r = RunSim(kFixture);
  const Json j = Summary(r);
  // Comparing vectors checks the order as well as the names, since Json keeps its members as they
  // appear. A key added to the summary has to be added here at the same place.
  EXPECT_EQ(j.Keys(), (std::vector<std::string>{"electrons", "seed", "energy_kev", "elastic_model", "sample", "backscattered",
                                                 "transmitted", "side", "absorbed", "missed",
                                                 "backscatter_coefficient", "backscatter_coefficient_stderr",
                                                 "transmission_coefficient", "transmission_coefficient_stderr",
                                                 "counterElettroni", "counterEnergia", "energiaMedia",
                                                 "mean_steps", "mean_steps_inside", "backscattered_mean_energy_kev",
                                                 "backscattered_energy_fraction", "max_depth_p50_nm",
                                                 "max_depth_p90_nm", "max_depth_p95_nm", "stop_radius_p90_nm",
                                                 "kanaya_okayama_range_nm", "energy_balance", "warnings", "max_steps",
                                                 "complete", "threads", "mode"}));
  const Json& s = j["sample"];
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"dim_um", "density", "mean_z", "mean_a", "j_kev"}));

  // The start-up sample: the 0.8 um iron cube at 10 keV, the fixture's atomic weight.
  EXPECT_EQ(j["electrons"].num, 30);
  // The seed of a run without --seed. SeedMakesRunsReproducible passes this same number explicitly
  // and expects the same output.
  EXPECT_EQ(j["seed"].num, 5489);
  EXPECT_EQ(j["energy_kev"].num, 10.0);
  ASSERT_EQ(s["dim_um"].items.size(), 3u);
  for (const Json& d : s["dim_um"].items) EXPECT_EQ(d.num, 0.8);
  // The expected value is the float nearest to 7.873, widened to double. The double literal 7.873
  // is a slightly different number and would fail an exact comparison.
  EXPECT_EQ(s["density"].num, static_cast<double>(7.873f));
  EXPECT_EQ(s["mean_z"].num, 26.0);
  EXPECT_EQ(s["mean_a"].num, 55.845);
  EXPECT_NEAR(s["j_kev"].num, 0.28526, 1e-5);

  // Each electron has exactly one fate, so the five counts must add up to the number of electrons,
  // with none lost and none counted twice.
  const double counts = j["backscattered"].num + j["transmitted"].num + j["side"].num + j["absorbed"].num +
                        j["missed"].num;
  EXPECT_EQ(counts, 30);
  EXPECT_EQ(j["missed"].num, 0);
  EXPECT_GT(j["absorbed"].num, 0);
  // Exact equality holds because the same two whole numbers are divided here and the printed
  // digits read back to the same double. A summary printed with fewer digits would fail here.
  EXPECT_EQ(j["backscatter_coefficient"].num, j["backscattered"].num / 30);
  EXPECT_EQ(j["transmission_coefficient"].num, j["transmitted"].num / 30);
  EXPECT_GT(j["mean_steps"].num, 1.0);
  EXPECT_LE(j["mean_steps"].num, 3000.0);
  // With no electron counted the mean would be 0 / 0, which JSON cannot express, so null is
  // expected. The kind has to be checked, because num is 0 for a null as well.
  if (j["counterElettroni"].num == 0) {
    EXPECT_EQ(j["energiaMedia"].kind, Json::null);
  } else {
    EXPECT_EQ(j["energiaMedia"].num, j["counterEnergia"].num / j["counterElettroni"].num);
  }

  // The sample file's header echo goes to stderr, and only when asked for;
  // stdout is the summary alone.
  EXPECT_EQ(r.err.find("riga letta"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("riga letta"), std::string::npos);
  const RunResult verbose = RunSim(With(kFixture, {"--verbose"}));
  EXPECT_NE(verbose.err.find("[NUMERO CAMPIONI]"), std::string::npos) << verbose.err;
  // The extra output asked for with --verbose must not change stdout by a single byte, so that it
  // can still be parsed.
  EXPECT_EQ(verbose.out, r.out);
}

TEST(VarniskSim, SeedMakesRunsReproducible) {
  const RunResult a = RunSim(With(kFixture, {"--seed", "42"}));
  const RunResult b = RunSim(With(kFixture, {"--seed", "42"}));
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);

  const Json ja = ParseJson(a.out);
  const Json jc = Summary(RunSim(With(kFixture, {"--seed", "43"})));
  EXPECT_EQ(jc["seed"].num, 43);
  // The two outputs differ in any case through their seed key, so a computed result is compared to
  // show that the seed reaches the electrons.
  EXPECT_NE(ja["mean_steps"].num, jc["mean_steps"].num);

  // Without --seed the generator keeps its construction seed.
  EXPECT_EQ(RunSim(kFixture).out, RunSim(With(kFixture, {"--seed", "5489"})).out);
}

TEST(VarniskSim, OptionsReachTheSampleAndTheBeam) {
  // Carbon keeps its own ionisation potential; the smallest size, 1 nm, is taken as given.
  const Json c = Summary(RunSim(With(kFixture, {"--element", "6", "--energy", "20", "--size-x", "2000", "--size-y",
                                                "1500", "--size-z", "1"})));
  EXPECT_EQ(c["energy_kev"].num, 20.0);
  const auto& dim = c["sample"]["dim_um"].items;
  ASSERT_EQ(dim.size(), 3u);
  // Sizes are given in nanometres and reported in micrometres, in the order x, y, z: 2000 becomes
  // 2, 1500 becomes 1.5 and 1 becomes 0.001.
  EXPECT_EQ(dim[0].num, 2.0);
  EXPECT_EQ(dim[1].num, 1.5);
  EXPECT_EQ(dim[2].num, 0.001);
  EXPECT_EQ(c["sample"]["mean_z"].num, 6.0);
  EXPECT_EQ(c["sample"]["density"].num, 2.267);
  EXPECT_EQ(c["sample"]["j_kev"].num, 0.078);

  // Compounds are found by their code, not their place in the file.
  const Json w = Summary(RunSim(With(kFixture, {"--compound", "3"})));
  EXPECT_NEAR(w["sample"]["mean_z"].num, 10.0 / 3.0, 1e-12);
  EXPECT_NEAR(w["sample"]["density"].num, 1.0, 1e-12);
  const Json sic = Summary(RunSim(With(kFixture, {"--compound", "12"})));
  EXPECT_EQ(sic["sample"]["mean_z"].num, 10.0);
  EXPECT_NEAR(sic["sample"]["density"].num, 3.21, 1e-12);
}

TEST(VarniskSim, FatesFollowTheGeometry) {
  // An element without density would make a box without material, whose
  // numbers mean nothing: refused, naming the record.
  const RunResult empty = RunSim(With(kFixture, {"--element", "10"}));
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("record 10"), std::string::npos) << empty.err;

  // 10 nm of iron at 30 keV is nearly transparent.
  const Json film = Summary(RunSim(With(kFixture, {"--size-y", "10", "--energy", "30"})));
  // 24 of 30 is 80 percent, which leaves room for a few electrons scattered back or out of a side.
  // In so thin a film none may come to rest.
  EXPECT_GE(film["transmitted"].num, 24);
  EXPECT_EQ(film["absorbed"].num, 0);

  // A thick block: nothing comes out of the bottom or the sides.
  const Json bulk = Summary(RunSim(With(kFixture, {"--size-x", "20000", "--size-y", "20000", "--size-z", "20000"})));
  EXPECT_EQ(bulk["transmitted"].num, 0);
  EXPECT_EQ(bulk["side"].num, 0);
  // Backscattered electrons leave by the face they entered, so a block of any thickness still has
  // some. This also shows that the two zeros above do not come from a run in which nothing
  // happened.
  EXPECT_GT(bulk["backscattered"].num, 0);
}

TEST(VarniskSim, GoldBackscattersMoreThanCarbonWithTheShippedData) {
  // The shipped data is needed because the fixture has no record for element 79. With 100
  // electrons a coefficient near 0.5 has a standard error of sqrt(0.5 * 0.5 / 100) = 0.05, so the
  // two bounds below are set with a wide margin.
  const std::vector<std::string> cube = {"--data",   VARNISK_SOURCE_DIR, "--electrons", "100",   "--size-x",
                                         "20000",    "--size-y",         "20000",       "--size-z", "20000"};
  const Json au = Summary(RunSim(With(cube, {"--element", "79"})));
  const Json c = Summary(RunSim(With(cube, {"--element", "6"})));
  EXPECT_EQ(au["sample"]["mean_z"].num, 79.0);
  EXPECT_GT(au["backscatter_coefficient"].num, 0.3);
  EXPECT_LT(c["backscatter_coefficient"].num, 0.2);
}

TEST(VarniskSim, PlusXFaceCountersGiveTheMeanEnergy) {
  // A slab 100 nm wide in x: many steps reach the +x face.
  const Json j = Summary(RunSim(With(kFixture, {"--size-x", "100"})));
  EXPECT_GT(j["side"].num, 0);
  // Guarantees that the branch with a number is the one tested, where the summary test accepts a
  // null as well, and keeps the division below from being 0 / 0.
  ASSERT_GT(j["counterElettroni"].num, 0);
  ASSERT_EQ(j["energiaMedia"].kind, Json::number);
  EXPECT_EQ(j["energiaMedia"].num, j["counterEnergia"].num / j["counterElettroni"].num);
  // A counted electron has more than the stop energy of 0.5 keV and at most the 10 keV it started
  // with, so the mean must lie between them.
  EXPECT_GT(j["energiaMedia"].num, 0.5);
  EXPECT_LE(j["energiaMedia"].num, 10.0);
}

TEST(VarniskSim, ElectronsStillGoingAfterTheLastStepAreCountedAndWarnedOnce) {
  // Uranium at 100 keV: an electron needs more than 3000 steps to slow down.
  const RunResult r = RunSim({"--data", VARNISK_SOURCE_DIR, "--electrons", "20", "--element", "92", "--energy",
                              "100", "--size-x", "20000", "--size-y", "20000", "--size-z", "20000"});
  const Json j = Summary(r);
  // There must be at least two such electrons, or the check below that the message is printed once
  // would prove nothing.
  EXPECT_GT(j["warnings"].num, 1);
  // Such an electron ends inside the sample.
  EXPECT_LE(j["warnings"].num, j["absorbed"].num);
  const std::string text = "Energia finale troppo alta";
  const size_t first = r.err.find(text);
  // Has to stop the test: npos + 1 wraps to 0, and the search for a second message would then
  // start from the beginning.
  ASSERT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(text, first + 1), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find(text), std::string::npos);

  // The default run has none.
  EXPECT_EQ(Summary(RunSim(kFixture))["warnings"].num, 0);
}

// One row of the trajectories file, in the order of its columns. Electrons count from 0, and point
// starts again at 0 for each of them, which is how the test below finds where one electron ends
// and the next begins.
struct CsvRow {
  unsigned long electron;
  int point;
  double x, y, z;
  float r, g, b;
  int region;
};

TEST(VarniskSim, TrajectoryCsvMatchesTheSummary) {
  TempDir dir;
  const std::string path = dir.File("t.csv");
  // With --trajectories-all the rows go on to the electron's last point. Without it they end at
  // the first point outside, and the number of rows would no longer give the number of steps that
  // mean_steps is compared with.
  const RunResult run = RunSim(
      {"--data", FixtureData(), "--electrons", "25", "--seed", "7", "--trajectories", path, "--trajectories-all"});
  const Json j = Summary(run);
  const auto lines = Lines(simtest::ReadAll(path));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "electron,point,x,y,z,r,g,b,region");

  std::vector<std::vector<CsvRow>> electrons;
  for (size_t i = 1; i < lines.size(); ++i) {
    char xs[64], ys[64], zs[64], rs[32], gs[32], bs[32];
    CsvRow row{};
    // Coordinates and colours are read as text first, because the check below is about the printed
    // characters. The widths 63 and 31 leave room for the closing NUL in buffers of 64 and 32. All
    // nine fields must be found.
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "%lu,%d,%63[^,],%63[^,],%63[^,],%31[^,],%31[^,],%31[^,],%d", &row.electron,
                          &row.point, xs, ys, zs, rs, gs, bs, &row.region),
              9)
        << lines[i];
    // Coordinates and colours print so that they read back to the same value.
    char again[64];
    // 17 significant digits are enough to bring back any double and 9 any float. Printing the
    // value again must give the same characters; a file written with fewer digits would show up as
    // a difference for most values.
    for (const char* text : {xs, ys, zs}) {
      std::snprintf(again, sizeof again, "%.17g", std::strtod(text, nullptr));
      EXPECT_STREQ(again, text);
    }
    for (const char* text : {rs, gs, bs}) {
      std::snprintf(again, sizeof again, "%.9g", static_cast<double>(std::strtof(text, nullptr)));
      EXPECT_STREQ(again, text);
    }
    row.x = std::strtod(xs, nullptr);
    row.y = std::strtod(ys, nullptr);
    row.z = std::strtod(zs, nullptr);
    if (row.point == 0) electrons.emplace_back();
    // These two checks make the rows consecutive: no electron skipped, no point missing or
    // repeated. If the first row were not a point 0, size() - 1 would wrap to the largest value
    // and stop the test here, before back() is called on an empty vector.
    ASSERT_EQ(row.electron, electrons.size() - 1) << lines[i];
    ASSERT_EQ(static_cast<size_t>(row.point), electrons.back().size()) << lines[i];
    EXPECT_TRUE(row.region == 1 || row.region == 4 || row.region == 5) << lines[i];
    EXPECT_NE(row.x, puntoVuoto);
    electrons.back().push_back(row);
  }
  ASSERT_EQ(electrons.size(), 25u);

  // Re-judge every electron from its rows: the counts and the mean n must agree.
  const SampleBox box{-0.4, 0.4, -0.4, 0.4, -0.4, 0.4};
  // Indexed by ElectronFate as an int, one place for each of the five fates compared below. The
  // box above is the 0.8 um start-up cube centred on the origin, so each face lies at 0.8 / 2 =
  // 0.4.
  double fate[5] = {};
  double steps = 0;
  for (const auto& rows : electrons) {
    // Rebuilds a full ring slot from the rows: points without a row keep the empty mark and the
    // code for outside, and the electron is judged from the file alone.
    std::vector<double> x(puntiTraiettoria, puntoVuoto), y = x, z = x;
    std::vector<int> region(puntiTraiettoria, regioneUscito);
    for (const CsvRow& row : rows) {
      x[row.point] = row.x;
      y[row.point] = row.y;
      z[row.point] = row.z;
      region[row.point] = row.region;
    }
    EXPECT_EQ(rows.front().x, 0.0);
    EXPECT_EQ(rows.front().z, 0.0);
    // Point 0 is the start and not a step, so 5 rows mean n = 4.
    const int n = static_cast<int>(rows.size()) - 1;
    fate[static_cast<int>(ClassifyTrajectory({x.data(), y.data(), z.data(), region.data()}, n, box))] += 1;
    steps += n;
  }
  EXPECT_EQ(fate[static_cast<int>(ElectronFate::backscattered)], j["backscattered"].num);
  EXPECT_EQ(fate[static_cast<int>(ElectronFate::transmitted)], j["transmitted"].num);
  EXPECT_EQ(fate[static_cast<int>(ElectronFate::side)], j["side"].num);
  EXPECT_EQ(fate[static_cast<int>(ElectronFate::absorbed)], j["absorbed"].num);
  EXPECT_EQ(fate[static_cast<int>(ElectronFate::missed)], j["missed"].num);
  EXPECT_EQ(steps / 25, j["mean_steps"].num);

  // Writing the trajectories does not change the numbers.
  const RunResult plain = RunSim({"--data", FixtureData(), "--electrons", "25", "--seed", "7"});
  EXPECT_EQ(plain.out, run.out);
}

// The summary without the keys that name how it was run.
std::string Numbers(const std::string& summary) {
  // Drops whole lines, so it relies on the "threads" key standing on a line of its own. The other
  // lines stay in the comparison, "mode" among them.
  std::string out;
  for (const std::string& line : Lines(summary))
    if (line.find("\"threads\"") == std::string::npos) out += line + "\n";
  return out;
}

TEST(VarniskSim, ResultsDoNotDependOnTheNumberOfThreads) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"copper film, 3 blocks", {"--element", "29", "--energy", "20", "--size-y", "50", "--electrons", "2500"}},
      {"carbon 10 nm cube, one short block", {"--element", "6", "--size-x", "10", "--size-y", "10", "--size-z", "10",
                                              "--electrons", "700"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string summary[3], csv[3];
    // A block is 1000 electrons, so 2500 make blocks of 1000, 1000 and 500, and 700 make one short
    // block. Seven threads are more than either case has blocks, which covers the end where there
    // is not enough work for all.
    const char* threads[3] = {"1", "2", "7"};
    for (int i = 0; i < 3; ++i) {
      const std::string path = dir.File(std::string("t") + threads[i] + ".csv");
      const RunResult r =
          RunSim(With({"--data", VARNISK_SOURCE_DIR, "--seed", "11", "--threads", threads[i], "--trajectories", path},
                      c.args));
      ASSERT_EQ(r.status, 0) << c.name << r.err;
      summary[i] = r.out;
      csv[i] = simtest::ReadAll(path);
    }
    const Json j = ParseJson(summary[0]);
    EXPECT_EQ(j["mode"].text, "blocks");
    EXPECT_EQ(j["threads"].num, 1);
    EXPECT_TRUE(j["complete"].truth);
    for (int i = 1; i < 3; ++i) {
      EXPECT_EQ(Numbers(summary[i]), Numbers(summary[0])) << c.name << " threads " << threads[i];
      // EXPECT_EQ would print both files in full on a failure; comparing inside EXPECT_TRUE
      // reports just the case and the thread count.
      EXPECT_TRUE(csv[i] == csv[0]) << c.name << " threads " << threads[i];
    }
    // Without a trajectories file the electrons that left are not followed to
    // the end, and the numbers stay the same to the last digit.
    const RunResult fast = RunSim(With({"--data", VARNISK_SOURCE_DIR, "--seed", "11", "--threads", "2"}, c.args));
    EXPECT_EQ(Numbers(fast.out), Numbers(summary[0])) << c.name;
  }
}

TEST(VarniskSim, SingleStreamIsTheWindowsSequence) {
  TempDir dir;
  const std::string path = dir.File("t.csv");
  const std::vector<std::string> args = {"--data", FixtureData(), "--single-stream", "--seed", "5",
                                         "--electrons", "40", "--size-x", "100", "--size-y", "100"};
  // The faces 100 nm apart let electrons leave the sample. The output must be the same whether or
  // not their rows are written.
  const RunResult withRows = RunSim(With(args, {"--trajectories", path}));
  const RunResult plain = RunSim(args);
  const Json j = Summary(plain);
  EXPECT_EQ(j["mode"].text, "single-stream");
  EXPECT_EQ(withRows.out, plain.out);
  // Not the blocks' streams.
  const RunResult blocks = RunSim({"--data", FixtureData(), "--seed", "5", "--electrons", "40", "--size-x", "100",
                                   "--size-y", "100"});
  EXPECT_NE(Numbers(blocks.out), Numbers(plain.out));
}

TEST(VarniskSim, InterruptStopsAtABlockBoundaryAndSaysIncomplete) {
  // A hundred million electrons cannot finish in 700 ms, so the signal arrives during the run. The
  // status 130 is 128 + 2, the number of SIGINT, returned by the program itself; a child killed by
  // the signal would give -1.
  const RunResult r = RunSim({"--data", FixtureData(), "--electrons", "100000000", "--threads", "2"}, 700);
  ASSERT_EQ(r.status, 130) << r.err;
  const Json j = ParseJson(r.out);
  EXPECT_FALSE(j["complete"].truth);
  const double run = j["electrons"].num;
  EXPECT_LT(run, 100000000);
  // Blocks are finished or left out, not cut, so the count is a multiple of 1000. The fates
  // counted below must add up to this smaller number and not to the number asked for.
  EXPECT_EQ(std::fmod(run, 1000.0), 0.0);
  EXPECT_EQ(j["backscattered"].num + j["transmitted"].num + j["side"].num + j["absorbed"].num + j["missed"].num, run);
  EXPECT_NE(r.err.find("interrupted"), std::string::npos) << r.err;
}

// Rows of a trajectories file, per electron, as printed.
std::vector<std::vector<std::string>> RowsByElectron(const std::string& csv) {
  std::vector<std::vector<std::string>> out;
  const auto lines = Lines(csv);
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t comma = lines[i].find(',');
    const unsigned long e = std::stoul(lines[i].substr(0, comma));
    // Grows the list to the highest electron seen. An electron without rows leaves an empty entry,
    // so the size alone does not prove that each one was written.
    if (e >= out.size()) out.resize(e + 1);
    out[e].push_back(lines[i]);
  }
  return out;
}

TEST(VarniskSim, TrimmedTrajectoriesEndAtTheFirstPointOutside) {
  // A 10 nm carbon cube at 30 keV: every electron crosses and flies on.
  for (const char* mode : {"--threads=2", "--single-stream"}) {
    // Each mode is a single argument, which is why the thread count is joined with an equals sign.
    // The same seed is run twice, once with all the points and once trimmed, and the full file
    // then says where the trimmed one must end.
    TempDir dir;
    const std::vector<std::string> args = {"--data", VARNISK_SOURCE_DIR, "--element", "6", "--energy", "30",
                                           "--size-x", "10", "--size-y", "10", "--size-z", "10", "--electrons", "40",
                                           "--seed", "3", mode};
    ASSERT_EQ(RunSim(With(args, {"--trajectories", dir.File("all.csv"), "--trajectories-all"})).status, 0);
    const RunResult trimmedRun = RunSim(With(args, {"--trajectories", dir.File("cut.csv")}));
    ASSERT_EQ(trimmedRun.status, 0) << trimmedRun.err;
    const std::string allText = simtest::ReadAll(dir.File("all.csv")), cutText = simtest::ReadAll(dir.File("cut.csv"));
    const auto all = RowsByElectron(allText), cut = RowsByElectron(cutText);
    ASSERT_EQ(all.size(), 40u) << mode;
    ASSERT_EQ(cut.size(), 40u) << mode;
    for (size_t e = 0; e < all.size(); ++e) {
      // The region is the last column, and 1 is the code for inside. The loop keeps the last such
      // point, not the first exit, so an electron that leaves and comes back in would be kept up
      // to its final exit.
      int lastInside = 0;
      for (size_t p = 0; p < all[e].size(); ++p)
        if (all[e][p].substr(all[e][p].rfind(',') + 1) == "1") lastInside = static_cast<int>(p);
      // Points 0 to lastInside are lastInside + 1 rows, and the first point outside is one more:
      // with lastInside = 3 the rows 0 to 4 stay, which is 5. An electron that ends inside has no
      // such extra point, and min keeps the count at what exists.
      const size_t keep = std::min(all[e].size(), static_cast<size_t>(lastInside) + 2);
      ASSERT_EQ(cut[e].size(), keep) << mode << " electron " << e;
      for (size_t p = 0; p < keep; ++p) EXPECT_EQ(cut[e][p], all[e][p]) << mode << " electron " << e;
    }
    // The trimmed file must be less than a fiftieth of the full one, since nearly all the points
    // of these electrons lie outside the small cube.
    EXPECT_LT(cutText.size() * 50, allText.size()) << mode;
  }
}

// A data directory made by the test: the shipped files, one of them replaced.
class BrokenData {
public:
  // Three contents are special: "<missing>" leaves the file out, "<directory>" puts a directory in
  // its place, and an empty file name keeps the shipped files as they are. Anything else is
  // written byte for byte, NULs included, because the length comes from the string and not from a
  // terminator.
  BrokenData(const std::string& file, const std::string& bytes) {
    const std::string ini = dir_.File("ini");
    std::system(("mkdir -p '" + ini + "' && cp -r '" + std::string(VARNISK_SOURCE_DIR) + "'/ini/* '" + ini + "'").c_str());
    if (file.empty()) return;
    const std::string path = ini + "/" + file;
    std::remove(path.c_str());
    if (bytes == "<directory>") {
      std::system(("mkdir '" + path + "'").c_str());
    } else if (bytes != "<missing>") {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  std::string Path() const { return dir_.File(""); }

private:
  // The copied files live as long as this object, so it must outlast the run that reads them.
  TempDir dir_;
};

// The shipped element table with one record's fields replaced.
std::string ElementsWith(int z, const std::string& record) {
  std::string out;
  for (const std::string& line : Lines(simtest::ReadAll(std::string(VARNISK_SOURCE_DIR) + "/ini/defAtomieDens.VarniskDati"))) {
    // The semicolon belongs to the prefix: "2;" does not match the record "29;...". The new record
    // must bring its own number, since the whole line is replaced. If no line matches, the table
    // comes back unchanged.
    if (line.rfind(std::to_string(z) + ";", 0) == 0)
      out += record + "\n";
    else
      out += line + "\n";
  }
  return out;
}

TEST(VarniskSim, DataThatCannotBeReadIsRefusedInOneLine) {
  const std::string elements = "defAtomieDens.VarniskDati", compounds = "defComposti.VarniskDati";
  std::string utf16;
  // A NUL after each byte turns ASCII text into little-endian UTF-16 without its opening mark.
  for (char c : simtest::ReadAll(std::string(VARNISK_SOURCE_DIR) + "/ini/" + elements)) utf16 += std::string{c, '\0'};
  std::string shifted = simtest::ReadAll(std::string(VARNISK_SOURCE_DIR) + "/ini/" + elements);
  // The position after the newline is where record 1 starts, so the blank line goes in front of it
  // and moves every later record down by one. The start-up iron, element 26, then no longer stands
  // where it is expected, and the error has to name that record.
  shifted.insert(shifted.find("\n1;") + 1, "\n");
  struct Case {
    const char* what;
    std::string file, bytes;
    std::vector<std::string> args;
    const char* named;  // what the one line must name
  } cases[] = {
      {"no element table", elements, "<missing>", {}, "defAtomieDens"},
      {"element table is a directory", elements, "<directory>", {}, "defAtomieDens"},
      {"empty element table", elements, "", {}, "defAtomieDens"},
      {"garbage element table", elements, "\x01\x02garbage; ;;\n\xff\xfe\x00", {}, "defAtomieDens"},
      {"NUL-filled element table", elements, std::string(4096, '\0'), {}, "defAtomieDens"},
      {"UTF-16 element table without BOM", elements, utf16, {}, "defAtomieDens"},
      {"blank line shifts the table", elements, shifted, {}, "record 26"},
      {"negative atomic weight of the chosen element", elements, ElementsWith(29, "29;Cu;-63.5;8.96"),
       {"--element", "29"}, "record 29"},
      {"density nan", elements, ElementsWith(29, "29;Cu;63.5;nan"), {"--element", "29"}, "record 29"},
      {"density inf", elements, ElementsWith(29, "29;Cu;63.5;inf"), {"--element", "29"}, "record 29"},
      {"density 0x37", elements, ElementsWith(29, "29;Cu;63.5;0x37"), {"--element", "29"}, "record 29"},
      {"compound table is a directory", compounds, "<directory>", {"--compound", "1"}, "defComposti"},
      {"compound with zero elements", compounds, "1;Niente;0;2.0\n", {"--compound", "1"}, "defComposti"},
  };
  for (const Case& c : cases) {
    BrokenData data(c.file, c.bytes);
    // Cases without arguments of their own still need the element table, because the start-up
    // sample is iron. The bad records of element 29 are refused when that element is chosen, so
    // those cases ask for it.
    const RunResult r = RunSim(With({"--data", data.Path(), "--electrons", "20"}, c.args));
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.out;
    EXPECT_EQ(r.out, "") << c.what;
    ASSERT_EQ(Lines(r.err).size(), 1u) << c.what << ":\n" << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.what << ": " << r.err;
  }

  // A bad record refuses only the material it would make, not the table.
  BrokenData data(elements, ElementsWith(29, "29;Cu;-63.5;8.96"));
  // The negative weight that is refused above when element 29 is chosen is still in this table,
  // yet iron and gold must work from it.
  const Json iron = Summary(RunSim({"--data", data.Path(), "--electrons", "20"}));
  EXPECT_EQ(iron["sample"]["mean_z"].num, 26.0);
  EXPECT_EQ(Summary(RunSim({"--data", data.Path(), "--electrons", "20", "--element", "79"}))["sample"]["mean_z"].num,
            79.0);

  // From a directory without data, the same single line.
  TempDir empty;
  const RunResult none = RunSim({"--data", empty.File(""), "--electrons", "20"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(Lines(none.err).size(), 1u) << none.err;
}

TEST(VarniskSim, StepLimitCanBeLifted) {
  // Einsteinium at 50 keV in bulk: many electrons are still inside after 3000 steps.
  const std::vector<std::string> args = {"--data", VARNISK_SOURCE_DIR, "--element", "99", "--energy", "50",
                                         "--size-x", "20000", "--size-y", "20000", "--size-z", "20000",
                                         "--electrons", "30", "--seed", "2"};
  const Json limited = Summary(RunSim(args));
  EXPECT_GT(limited["warnings"].num, 0);
  EXPECT_EQ(limited["max_steps"].num, 3000);
  const Json lifted = Summary(RunSim(With(args, {"--max-steps", "100000"})));
  EXPECT_EQ(lifted["warnings"].num, 0);
  EXPECT_EQ(lifted["max_steps"].num, 100000);
  EXPECT_GT(lifted["mean_steps_inside"].num, 0);
  // A low limit stops most electrons inside; none takes more steps than it allows.
  const Json low = Summary(RunSim(With(args, {"--max-steps", "100"})));
  // More than half of the 30 electrons must run into the limit of 100. An electron that is stopped
  // has taken at most that many steps, so the mean cannot exceed 100 either.
  EXPECT_GT(low["warnings"].num, 15);
  EXPECT_LE(low["mean_steps"].num, 100);
}

TEST(VarniskSim, HistogramsDoNotDependOnTheNumberOfThreads) {
  TempDir dir;
  std::string files[2];
  const char* threads[2] = {"1", "2"};
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir.File(std::string("h") + threads[i] + ".json");
    const RunResult r = RunSim({"--data", VARNISK_SOURCE_DIR, "--element", "29", "--energy", "20", "--size-y", "300",
                                "--electrons", "2100", "--seed", "9", "--threads", threads[i], "--histograms", path});
    ASSERT_EQ(r.status, 0) << r.err;
    files[i] = simtest::ReadAll(path);
  }
  // 2100 electrons make three blocks, the last of 100, so with two threads the parts are really
  // put together from different threads.
  EXPECT_TRUE(files[0] == files[1]);
  const Json h = ParseJson(files[0]);
  for (const char* key : {"backscattered_energy", "transmitted_energy", "backscattered_angle", "max_depth",
                          "stop_depth", "stop_radius", "deposit_depth", "deposit_map", "units"})
    EXPECT_TRUE(h.Has(key)) << key;
  EXPECT_EQ(h["max_depth"]["edges"].items.size(), 401u);  // a film thinner than the range: capped by it
  // The last edge is the film's thickness, the 300 nm of --size-y. The 401 edges enclose 400 bins.
  EXPECT_EQ(h["max_depth"]["edges"].items.back().num, 300.0);
  EXPECT_EQ(h["deposit_map"]["sums_kev"].items.size(), 100u);
  EXPECT_EQ(h["deposit_map"]["sums_kev"].items[0].items.size(), 100u);
}

TEST(VarniskSim, ASweepRunsEveryCombinationAsEachWouldRunAlone) {
  const std::vector<std::string> common = {"--data", VARNISK_SOURCE_DIR, "--electrons", "300", "--seed", "4",
                                           "--size-y", "200"};
  const RunResult sweep = RunSim(With(common, {"--element", "6,29", "--energy", "10,20"}));
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const Json all = ParseJson(sweep.out);
  ASSERT_EQ(all.kind, Json::array);
  ASSERT_EQ(all.items.size(), 4u);
  // The first list turns slowest: both energies for element 6, then both for element 29. The
  // indices of the results below depend on this order.
  const struct {
    const char* z;
    const char* kev;
  } order[] = {{"6", "10"}, {"6", "20"}, {"29", "10"}, {"29", "20"}};
  for (size_t i = 0; i < 4; ++i) {
    const Json alone = Summary(RunSim(With(common, {"--element", order[i].z, "--energy", order[i].kev})));
    EXPECT_EQ(all.items[i]["material"]["element"].num, std::stod(order[i].z));
    // The numbers agree exactly just when each configuration starts afresh from the seed and does
    // not carry on with the generator of the one before.
    for (const char* key : {"energy_kev", "backscattered", "transmitted", "absorbed", "mean_steps",
                            "max_depth_p90_nm", "counterEnergia"})
      EXPECT_EQ(all.items[i][key].num, alone[key].num) << i << " " << key;
  }

  const RunResult rows = RunSim(With(common, {"--element", "6,29", "--energy", "10,20", "--csv"}));
  ASSERT_EQ(rows.status, 0) << rows.err;
  const auto lines = Lines(rows.out);
  // One header line and one row for each of the 2 x 2 configurations.
  ASSERT_EQ(lines.size(), 5u) << rows.out;
  EXPECT_EQ(lines[0].rfind("material,z_or_code,energy_kev,electrons,eta,eta_stderr,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("C,6,10,300,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[4].rfind("Cu,29,20,300,", 0), 0u) << lines[4];
}

// Writes a run's stdout to a file of the directory; returns its path.
std::string Saved(const TempDir& dir, const std::string& name, const RunResult& r) {
  const std::string path = dir.File(name);
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fwrite(r.out.data(), 1, r.out.size(), f);
  std::fclose(f);
  return path;
}

std::vector<std::string> MergeArgs(const std::vector<std::string>& files) {
  std::vector<std::string> args = {"merge"};
  args.insert(args.end(), files.begin(), files.end());
  return args;
}

TEST(VarniskSim, ShardsMergeIntoTheWholeRun) {
  TempDir dir;
  // 7 blocks in 3 shards of 2, 2 and 3 blocks; the last block is short.
  const std::vector<std::string> args = {"--data", VARNISK_SOURCE_DIR, "--element", "29", "--energy", "20",
                                         "--size-y", "400", "--electrons", "6500", "--seed", "8"};
  const RunResult whole = RunSim(With(args, {"--histograms", dir.File("whole.json")}));
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::vector<std::string> parts;
  // The shards run out of order so that merge has to sort them. The indices used below follow from
  // this: parts[0] is shard 2/3 with blocks 4 to 6, parts[1] is shard 0/3 with blocks 0 and 1, and
  // parts[2] is shard 1/3 with blocks 2 and 3, saved as part1.json.
  for (const char* shard : {"2/3", "0/3", "1/3"}) {
    const RunResult part = RunSim(With(args, {"--shard", shard, "--threads", "1"}));
    ASSERT_EQ(part.status, 0) << part.err;
    const Json j = ParseJson(part.out);
    // A shard that ran to its end exits with 0 but still calls itself incomplete, because it holds
    // just a part of the electrons asked for.
    EXPECT_FALSE(j["complete"].truth) << shard;
    parts.push_back(Saved(dir, std::string("part") + shard[0] + ".json", part));
  }
  const RunResult merged = RunSim(With(MergeArgs(parts), {"--histograms-out", dir.File("merged.json")}));
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(Numbers(merged.out), Numbers(whole.out));
  EXPECT_TRUE(simtest::ReadAll(dir.File("merged.json")) == simtest::ReadAll(dir.File("whole.json")));

  // What merge refuses, with one line naming the file.
  const RunResult other = RunSim({"--data", VARNISK_SOURCE_DIR, "--element", "29", "--energy", "21", "--size-y",
                                  "400", "--electrons", "6500", "--seed", "8", "--shard", "1/3"});
  const std::string otherPart = Saved(dir, "other.json", other);
  const std::string truncated = dir.File("truncated.json"), notPart = dir.File("notpart.json");
  {
    const std::string text = simtest::ReadAll(parts[0]);
    std::FILE* f = std::fopen(truncated.c_str(), "w");
    std::fwrite(text.data(), 1, text.size() / 2, f);
    std::fclose(f);
  }
  // A complete summary is good JSON, but it is not the output of a shard, so merge must refuse it.
  Saved(dir, "notpart.json", whole);
  struct Case {
    const char* what;
    std::vector<std::string> files;
    const char* named;
  } cases[] = {
      {"another configuration", {parts[1], otherPart, parts[0]}, "other.json"},
      {"a repeated part", {parts[1], parts[2], parts[0], parts[2]}, "part1.json"},
      {"a missing block", {parts[1], parts[0]}, "blocks"},
      {"a truncated file", {parts[1], truncated, parts[0]}, "truncated.json"},
      {"a summary that is not a part", {notPart, parts[1]}, "notpart.json"},
      {"a file that does not exist", {parts[1], dir.File("none.json")}, "none.json"},
  };
  for (const Case& c : cases) {
    // Each list mixes good parts with one fault, and the message must name the file at fault or,
    // where no file is wrong, the missing blocks.
    const RunResult r = RunSim(MergeArgs(c.files));
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    ASSERT_EQ(Lines(r.err).size(), 1u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.what << ": " << r.err;
  }
  // The same two files that were refused above are accepted with --allow-partial. They hold 2 x
  // 1000 electrons from shard 0/3 and 1000 + 1000 + 500 from shard 2/3, together 4500, and the
  // result still says that it is incomplete.
  const RunResult partial = RunSim(With(MergeArgs({parts[1], parts[0]}), {"--allow-partial"}));
  ASSERT_EQ(partial.status, 0) << partial.err;
  const Json p = ParseJson(partial.out);
  EXPECT_FALSE(p["complete"].truth);
  EXPECT_EQ(p["electrons"].num, 4500);  // blocks 0, 1 and 4 to 6 of 7
}

}  // namespace
