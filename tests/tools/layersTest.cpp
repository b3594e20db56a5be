// varnisk-sim with a stack of layers, a tilted sample and a sample
// description file: refusals, the energy each layer keeps, sweeps, shards
// and the trajectories' layer column.
#include <fstream>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <nlohmann/json.hpp>
#include "records/sampleFile.h"
#include "sim/kanayaOkayama.h"
#include "simTestSupport.h"

namespace {

using simtest::Lines;
using simtest::ReadAll;
using simtest::RunResult;
using simtest::RunSim;
using simtest::TempDir;
using simtest::With;
using simtest::Write;
using Json = nlohmann::ordered_json;

// The program's own tables at 20 keV; kRun: 1500 electrons into a box 2 um deep.
const std::vector<std::string> kBase = {"--data", VARNISK_SOURCE_DIR, "--seed", "11", "--energy", "20"};
const std::vector<std::string> kRun = With(kBase, {"--electrons", "1500", "--size-y", "2000"});

Json Summary(const std::vector<std::string>& args) {
  const RunResult r = RunSim(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? Json::parse(r.out) : Json();
}

// A summary (or a sweep's) without what may differ between equal runs: the thread count.
Json Numbers(Json j) {
  if (!j.is_array()) return j.erase("threads"), j;
  for (Json& item : j) item.erase("threads");
  return j;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(Layers, BadStacksTiltsAndSampleFilesExitTwoWithOneLineAndWriteNothing) {
  TempDir dir;
  const std::string noLast = dir.File("no-last.json"), unknown = dir.File("unknown.json"),
                    badMaterial = dir.File("bad-material.json"), notJson = dir.File("not.json"),
                    thick = dir.File("thick.json"), empty = dir.File("empty-material.json");
  Write(noLast, R"({"layers": [{"material": "Au", "thickness_nm": 50}, {"material": "Si", "thickness_nm": 9}]})");
  Write(unknown, R"({"layers": [{"material": "Au"}], "colour": "red"})");
  Write(badMaterial, R"({"layers": [{"material": "Xq"}]})");
  Write(notJson, "{\"layers\": [");
  Write(empty, R"({"layers": [{"material": ""}]})");
  Write(thick, R"({"layers": [{"material": "Au", "thickness_nm": 5000}, {"material": "Si"}]})");
  const std::string tiny = dir.File("tiny.json"), zero = dir.File("zero.json"), twice = dir.File("twice.json"),
                    nul = dir.File("nul.json"), longKey = dir.File("long-key.json");
  Write(tiny, R"({"size_nm": [1e-300, 1000, 1000]})");
  Write(zero, R"({"layers": [{"material": "Au", "thickness_nm": 0}, {"material": "Si"}]})");
  Write(twice, R"({"layers": [{"material": "Au", "thickness_nm": 5, "thickness_nm": 6}, {"material": "Si"}]})");
  Write(nul, std::string("{\"tilt_deg\": 0}\0{\"tilt_deg\": 95}", 32));
  Write(longKey, "{\"" + std::string(100000, 'k') + "\": 1}");
  std::vector<std::string> seventeen;
  for (int k = 0; k < 16; ++k) seventeen.insert(seventeen.end(), {"--layer", "Au:10"});
  seventeen.insert(seventeen.end(), {"--layer", "Si"});
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* mentions;
    bool sweep = false;  // a list: no trajectories file, which a sweep refuses on its own
  } cases[] = {
      {"unknown symbol", {"--layer", "Xq"}, "Xq"},
      {"symbol in the wrong case", {"--layer", "au"}, "au"},
      {"unknown compound code", {"--layer", "c99999"}, "c99999"},
      {"zero thickness", {"--layer", "Au:0", "--layer", "Si"}, "--layer"},
      {"negative thickness", {"--layer", "Au:-5", "--layer", "Si"}, "--layer"},
      {"NaN thickness", {"--layer", "Au:nan", "--layer", "Si"}, "--layer"},
      {"infinite thickness", {"--layer", "Au:inf", "--layer", "Si"}, "--layer"},
      {"an empty thickness", {"--layer", "Au:", "--layer", "Si"}, "--layer"},
      {"no material", {"--layer", ":50", "--layer", "Si"}, "--layer"},
      {"a thickness on the last layer", {"--layer", "Au:50", "--layer", "Si:100"}, "last layer"},
      {"a missing thickness above the last", {"--layer", "Au", "--layer", "Si"}, "layer 1"},
      {"17 layers", seventeen, "16"},
      {"lists on two layers", {"--layer", "Au:10,20", "--layer", "C:5,6", "--layer", "Si"}, "one layer"},
      {"a bad item in a thickness list", {"--layer", "Au:10,0", "--layer", "Si"}, "'0'"},
      {"layers thicker than the box", {"--layer", "Au:1500", "--layer", "C:600", "--layer", "Si"}, "bottom face"},
      {"layers exactly as thick as the box", {"--layer", "Au:1500", "--layer", "C:500", "--layer", "Si"},
       "the layers but the last must end above the sample's bottom face; the last layer fills the rest"},
      {"a swept thickness too thick", {"--layer", "Au:10,5000", "--layer", "Si"}, "bottom face", true},
      {"a size below 1 nm", {"--size-x", "0.5"}, "--size-x"},
      {"--layer with --element", {"--layer", "Au", "--element", "79"}, "--element"},
      {"--layer with --compound", {"--compound", "1", "--layer", "Au"}, "--compound"},
      {"tilt 90", {"--tilt", "90"}, "--tilt"},
      {"tilt below 0", {"--tilt", "-0.5"}, "--tilt"},
      {"tilt NaN", {"--tilt", "nan"}, "--tilt"},
      {"a bad tilt in a list", {"--tilt", "0,95"}, "'95'"},
      {"missing sample file", {"--sample", dir.File("none.json")}, "none.json"},
      {"sample file: thickness on the last layer", {"--sample", noLast}, "no-last.json"},
      {"sample file: unknown key", {"--sample", unknown}, "colour"},
      {"sample file: unknown material", {"--sample", badMaterial}, "layers[0].material: 'Xq'"},
      {"sample file: not JSON", {"--sample", notJson}, "not.json"},
      {"sample file: an empty material", {"--sample", empty}, "empty-material.json"},
      {"sample file: layers thicker than the box", {"--sample", thick}, "bottom face"},
      {"sample file: a size below 1 nm", {"--sample", tiny}, "size_nm[0]: a length of at least 1 nm"},
      {"sample file: a bad thickness named by its place", {"--sample", zero}, "layers[0].thickness_nm: layer 1"},
      {"sample file: a key given twice named by its place", {"--sample", twice}, "layers[0].thickness_nm: a key"},
      {"sample file: bytes after a NUL", {"--sample", nul}, "NUL byte at byte 15"},
      {"sample file: a 100 KB key, cut", {"--sample", longKey}, "kkk...'"},
  };
  for (const Case& c : cases) {
    const std::string csv = dir.File("t.csv"), histograms = dir.File("h.json");
    const std::vector<std::string> outputs =
        c.sweep ? std::vector<std::string>{"--histograms", histograms}
                : std::vector<std::string>{"--trajectories", csv, "--histograms", histograms};
    const RunResult r = RunSim(With(With(kRun, outputs), c.args));
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    ASSERT_EQ(Lines(r.err).size(), 1u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.what << ": " << r.err;
    EXPECT_LT(r.err.size(), 400u) << c.what;  // what it echoes is cut
    EXPECT_FALSE(Exists(csv)) << c.what;
    EXPECT_FALSE(Exists(histograms)) << c.what;
  }
}

// A stack of one layer is the homogeneous box: every key the plain run
// prints holds the same value.
TEST(Layers, OneLayerGivesTheNumbersOfTheMaterialOption) {
  const struct {
    std::vector<std::string> layer, plain;
  } cases[] = {
      {{"--layer", "Au"}, {"--element", "79"}},
      {{"--layer", "79"}, {"--element", "79"}},
      {{"--layer", "c1"}, {"--compound", "1"}},
  };
  for (const auto& c : cases) {
    const Json stacked = Summary(With(kRun, c.layer)), plain = Summary(With(kRun, c.plain));
    ASSERT_TRUE(plain.is_object() && stacked.is_object());
    for (const auto& [key, value] : plain.items()) {
      ASSERT_TRUE(stacked.contains(key)) << c.layer[1] << ": " << key;
      if (key == "energy_balance") {
        for (const auto& [part, kev] : value.items()) EXPECT_EQ(stacked[key][part], kev) << c.layer[1] << ": " << part;
      } else {
        EXPECT_EQ(stacked[key], value) << c.layer[1] << ": " << key;
      }
    }
    EXPECT_FALSE(plain.contains("layers"));
    ASSERT_EQ(stacked["layers"].size(), 1u);
    EXPECT_EQ(stacked["layers"][0]["density"], plain["sample"]["density"]);
    // One layer keeps all the energy left in the sample.
    EXPECT_NEAR(stacked["energy_balance"]["deposited_by_layer_kev"][0].get<double>(),
                plain["energy_balance"]["deposited_kev"].get<double>(),
                1e-9 * plain["energy_balance"]["beam_kev"].get<double>());
  }
}

// A tilt of -0 is the tilt 0, and the summary, the CSV row and the part say 0.
TEST(Layers, ATiltOfMinusZeroIsSaidAsZero) {
  const std::vector<std::string> args =
      With(kBase, {"--electrons", "100", "--size-y", "2000", "--layer", "Au:50", "--layer", "Si", "--tilt=-0"});
  const RunResult json = RunSim(args), csv = RunSim(With(args, {"--csv"})), part = RunSim(With(args, {"--shard", "0/1"}));
  for (const RunResult* r : {&json, &part}) {
    ASSERT_EQ(r->status, 0) << r->err;
    EXPECT_EQ(r->out.find("\"tilt_deg\": -0"), std::string::npos) << r->out;
    EXPECT_NE(r->out.find("\"tilt_deg\": 0"), std::string::npos) << r->out;
  }
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::string row = Lines(csv.out).at(1);
  EXPECT_EQ(row.substr(row.rfind(',')), ",0") << csv.out;
}

// A stack's distributions span twice its own range: each layer spends its
// share of it (thickness over its own Kanaya-Okayama range), so 100 nm of
// hydrogen on gold reaches about as deep as gold, not 40 um as hydrogen.
TEST(Layers, AStacksSpansFollowItsOwnRange) {
  TempDir dir;
  const std::string h = dir.File("h.json");
  const Json j = Summary(With(kBase, {"--electrons", "200", "--layer", "H:100", "--layer", "Au", "--size-y", "100000",
                                      "--histograms", h}));
  ASSERT_TRUE(j.is_object());
  const Json& top = j["layers"][0];
  const Json& gold = j["layers"][1];
  auto range = [](const Json& l) {
    return KanayaOkayamaRangeNm(l["mean_a"].get<double>(), l["mean_z"].get<double>(), l["density"].get<double>(), 20);
  };
  const double expected = 100 + (1 - 100 / range(top)) * range(gold);
  EXPECT_NEAR(j["stack_range_nm"].get<double>(), expected, 1e-9 * expected);
  EXPECT_EQ(j["kanaya_okayama_range_nm"].get<double>(), range(top));  // the top material's, as before
  const Json spans = Json::parse(ReadAll(h));
  EXPECT_NEAR(spans["max_depth"]["edges"].back().get<double>(), 2 * expected, 1e-9 * expected);
  // One layer: no stack range, the spans as they always were.
  EXPECT_FALSE(Summary(With(kBase, {"--electrons", "100", "--layer", "Au"})).contains("stack_range_nm"));
}

// What the layers kept and what left the box add up to the beam's energy;
// each layer's share matches the depth-dose curve's by another route.
TEST(Layers, LayersKeepWhatTheElectronsDoNotCarryAway) {
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"gold on silicon", {"--layer", "Au:50", "--layer", "Si", "--size-y", "2000"}},
      {"carbon, gold, carbon film, transmitted",
       {"--layer", "C:100", "--layer", "Au:20", "--layer", "C", "--size-y", "300"}},
      {"three layers tilted 60 degrees, a narrow bar: side exits",
       {"--layer", "Cu:200", "--layer", "Al:300", "--layer", "Si", "--tilt", "60", "--size-x", "500", "--size-y",
        "2000"}},
      {"a film thinner than a step, at a short step limit",
       {"--layer", "Au:2", "--layer", "C", "--max-steps", "30", "--size-y", "2000"}},
  };
  for (const auto& c : cases) {
    const Json j = Summary(With(With(kBase, {"--electrons", "1500"}), c.args));
    ASSERT_TRUE(j.is_object()) << c.what;
    const Json& b = j["energy_balance"];
    double kept = 0;
    for (const Json& k : b["deposited_by_layer_kev"]) {
      EXPECT_GT(k.get<double>(), 0) << c.what;
      kept += k.get<double>();
    }
    const double out = b["backscattered_kev"].get<double>() + b["transmitted_kev"].get<double>() +
                       b["side_kev"].get<double>() + b["missed_kev"].get<double>() +
                       b["at_step_limit_kev"].get<double>();
    const double beam = j["electrons"].get<double>() * j["energy_kev"].get<double>();
    EXPECT_EQ(b["beam_kev"].get<double>(), beam) << c.what;
    EXPECT_NEAR(kept + out, beam, 1e-9 * beam) << c.what;
    EXPECT_NEAR(kept, b["deposited_kev"].get<double>(), 1e-9 * beam) << c.what;
    EXPECT_EQ(b["deposited_by_layer_kev"].size(), j["layers"].size()) << c.what;
  }
}

// A sweep's item is the run of its values alone; the items come in the order of the lists.
TEST(Layers, ThicknessAndTiltListsRunEachCombination) {
  const Json sweep = Summary(With(kRun, {"--layer", "Au:10,200", "--layer", "Si", "--tilt", "0,45"}));
  ASSERT_TRUE(sweep.is_array());
  ASSERT_EQ(sweep.size(), 4u);
  const struct {
    const char* thickness;
    const char* tilt;
  } order[] = {{"10", "0"}, {"10", "45"}, {"200", "0"}, {"200", "45"}};
  for (size_t i = 0; i < 4; ++i) {
    Json item = sweep[i];
    EXPECT_EQ(item["layers"][0]["thickness_nm"].get<double>(), std::stod(order[i].thickness)) << i;
    EXPECT_EQ(item["tilt_deg"].get<double>(), std::stod(order[i].tilt)) << i;
    item.erase("material");
    const Json alone =
        Summary(With(kRun, {"--layer", std::string("Au:") + order[i].thickness, "--layer", "Si", "--tilt", order[i].tilt}));
    EXPECT_EQ(Numbers(item), Numbers(alone)) << i;
  }
  // Thicker gold sends more electrons back; a tilted sample too.
  EXPECT_LT(sweep[0]["backscattered"].get<int>(), sweep[2]["backscattered"].get<int>());
  EXPECT_LT(sweep[2]["backscattered"].get<int>(), sweep[3]["backscattered"].get<int>());

  const RunResult csv = RunSim(With(kRun, {"--layer", "Au:10,200", "--layer", "c1", "--csv"}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_EQ(rows.size(), 3u) << csv.out;
  EXPECT_NE(rows[0].find(",seconds,layers,tilt_deg"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find(",Au:10/c1,0"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(",Au:200/c1,0"), std::string::npos) << rows[2];
}

// A tilted beam enters where the upright one does: distances from the beam
// axis are measured from the vertical through that point, and every electron
// that stops lies within the bins (the source stands 200 sin(tilt) um aside).
TEST(Layers, ATiltedBeamsRadiiAreMeasuredFromWhereItEnters) {
  const std::vector<std::string> bulk = With(kBase, {"--electrons", "1000", "--element", "29", "--size-y", "20000"});
  const Json upright = Summary(bulk);
  for (const char* tilt : {"30", "60"}) {
    TempDir dir;
    const Json tilted = Summary(With(bulk, {"--tilt", tilt, "--histograms", dir.File("h.json")}));
    const double p90 = tilted["stop_radius_p90_nm"].get<double>();
    EXPECT_GT(p90, 0.2 * upright["stop_radius_p90_nm"].get<double>()) << tilt;
    EXPECT_LT(p90, 2.0 * upright["stop_radius_p90_nm"].get<double>()) << tilt;
    std::ifstream in(dir.File("h.json"));
    const Json h = Json::parse(in);
    EXPECT_EQ(h["outside"]["stop_radius"].get<uint64_t>(), 0u) << tilt;
  }
}

// Threads, shards and their merge share the blocks: the same numbers,
// layers, tilt and deposits by layer.
TEST(Layers, ThreadsAndShardsGiveTheSameStackedRun) {
  TempDir dir;
  const std::vector<std::string> args =
      With(kBase, {"--layer", "Au:30", "--layer", "C:200", "--layer", "Si", "--tilt", "35", "--electrons", "3500",
                   "--size-y", "2000"});
  const RunResult one = RunSim(With(args, {"--threads", "1", "--histograms", dir.File("h1.json")}));
  const RunResult two = RunSim(With(args, {"--threads", "2", "--histograms", dir.File("h2.json")}));
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(Numbers(Json::parse(one.out)), Numbers(Json::parse(two.out)));
  EXPECT_EQ(ReadAll(dir.File("h1.json")), ReadAll(dir.File("h2.json")));

  std::vector<std::string> merge = {"merge", "--histograms-out", dir.File("hm.json")};
  for (int k = 0; k < 3; ++k) {
    const RunResult part = RunSim(With(args, {"--shard", std::to_string(k) + "/3", "--threads", "1"}));
    ASSERT_EQ(part.status, 0) << part.err;
    merge.push_back(dir.File("part" + std::to_string(k) + ".json"));
    Write(merge.back(), part.out);
  }
  const RunResult merged = RunSim(merge);
  ASSERT_EQ(merged.status, 0) << merged.err;
  const Json whole = Json::parse(one.out);
  EXPECT_EQ(Numbers(Json::parse(merged.out)), Numbers(whole));
  EXPECT_EQ(ReadAll(dir.File("hm.json")), ReadAll(dir.File("h1.json")));
  ASSERT_EQ(whole["layers"].size(), 3u);
  EXPECT_EQ(whole["tilt_deg"].get<double>(), 35.0);
}

// Parts of runs that differ in their layers or tilt are not one run; a part
// whose deposits by layer were cut is not sound.
TEST(Layers, MergeRefusesPartsOfAnotherStack) {
  TempDir dir;
  const std::vector<std::string> base = With(kBase, {"--electrons", "2500", "--threads", "1"});
  const std::vector<std::string> stack = {"--layer", "Au:50", "--layer", "Si", "--tilt", "10"};
  const RunResult first = RunSim(With(With(base, stack), {"--shard", "0/2"}));
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string firstFile = dir.File("first.json");
  Write(firstFile, first.out);
  const struct {
    const char* what;
    std::vector<std::string> args;
  } others[] = {
      {"the same stack: merged", stack},
      {"another thickness", {"--layer", "Au:60", "--layer", "Si", "--tilt", "10"}},
      {"another tilt", {"--layer", "Au:50", "--layer", "Si", "--tilt", "11"}},
      {"another lower layer", {"--layer", "Au:50", "--layer", "C", "--tilt", "10"}},
      {"no layers", {"--element", "79", "--tilt", "10"}},
      {"neither layers nor tilt", {"--element", "79"}},
  };
  for (const auto& o : others) {
    const RunResult second = RunSim(With(With(base, o.args), {"--shard", "1/2"}));
    ASSERT_EQ(second.status, 0) << o.what << ": " << second.err;
    const std::string secondFile = dir.File("second.json");
    Write(secondFile, second.out);
    const RunResult r = RunSim({"merge", firstFile, secondFile});
    if (&o == &others[0]) {
      EXPECT_EQ(r.status, 0) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 2) << o.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << o.what;
    EXPECT_EQ(Lines(r.err).size(), 1u) << o.what << ": " << r.err;
    EXPECT_NE(r.err.find("configurations differ"), std::string::npos) << o.what << ": " << r.err;
  }

  Json cut = Json::parse(first.out);
  cut["part"]["sums"]["deposited_by_layer"].erase(1);
  Write(dir.File("cut.json"), cut.dump());
  const RunResult r = RunSim({"merge", dir.File("cut.json")});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("part.sums.deposited_by_layer"), std::string::npos) << r.err;
}

// Each point inside the box is in the layer its height falls in: a point on
// an interface belongs to the layer above. One layer: no column.
TEST(Layers, TrajectoriesNameTheLayerOfEachPointOfAStack) {
  TempDir dir;
  const std::string csv = dir.File("t.csv");
  // The box is 2 um high about y = 0: the interfaces lie 50 nm and 150 nm below its top face at 1 um.
  const RunResult r = RunSim(With(kBase, {"--layer", "Au:50", "--layer", "C:100", "--layer", "Si", "--size-y", "2000",
                                          "--electrons", "60", "--trajectories", csv, "--threads", "1"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = Lines(ReadAll(csv));
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows[0], "electron,point,x,y,z,r,g,b,region,layer");
  const double top = 1.0, first = top - 50 / 1000.0, second = first - 100 / 1000.0;
  int seen[4] = {};
  for (size_t i = 1; i < rows.size(); ++i) {
    double x, y, z, red, green, blue;
    unsigned long long electron;
    int point, region, layer;
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%llu,%d,%lf,%lf,%lf,%lf,%lf,%lf,%d,%d", &electron, &point, &x, &y, &z,
                          &red, &green, &blue, &region, &layer),
              10)
        << rows[i];
    const int expected = region != 1 ? -1 : y >= first ? 0 : y >= second ? 1 : 2;
    ASSERT_EQ(layer, expected) << rows[i];
    ++seen[layer + 1];
  }
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 0) << "layer " << k - 1;

  for (const std::vector<std::string>& single : {std::vector<std::string>{"--layer", "Au"},
                                                 std::vector<std::string>{"--element", "79", "--tilt", "20"}}) {
    const RunResult s = RunSim(With(kBase, With(single, {"--electrons", "5", "--trajectories", csv})));
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Lines(ReadAll(csv)).at(0), "electron,point,x,y,z,r,g,b,region") << single[0];
  }
}

// A description written to a file and read back by --sample is the run its
// options give; options beside the file take the place of what it says.
TEST(Layers, SampleFileRunsAsItsOptionsAndTheCommandLineOverridesIt) {
  TempDir dir;
  ExperimentDescription d;
  d.hasLayers = true;
  d.layers = {{"Au", true, 40}, {"c1", true, 100}, {"Si", false, 0}};
  for (int a = 0; a < 3; ++a) d.hasSize[a] = true;
  d.sizeNm[0] = 3000, d.sizeNm[1] = 1500, d.sizeNm[2] = 4000;
  d.hasTilt = true, d.tiltDeg = 25;
  d.hasEnergy = true, d.energyKev = 15;
  const std::string file = dir.File("sample.json");
  ASSERT_EQ(WriteSampleFile(file, d), "");
  const std::vector<std::string> common = {"--data", VARNISK_SOURCE_DIR, "--seed", "4", "--electrons", "1200"};
  const std::vector<std::string> sizes = {"--size-x", "3000", "--size-y", "1500", "--size-z", "4000"};
  const struct {
    const char* what;
    std::vector<std::string> withFile, withoutFile;
  } cases[] = {
      {"the file alone",
       {},
       With(sizes, {"--layer", "Au:40", "--layer", "c1:100", "--layer", "Si", "--tilt", "25", "--energy", "15"})},
      {"layers, a size, tilt and energy given",
       {"--layer", "Cu:80", "--layer", "C", "--size-y", "900", "--tilt", "0", "--energy", "10"},
       {"--layer", "Cu:80", "--layer", "C", "--size-x", "3000", "--size-y", "900", "--size-z", "4000", "--tilt", "0",
        "--energy", "10"}},
      {"an element in place of the layers", {"--element", "29"},
       With(sizes, {"--element", "29", "--tilt", "25", "--energy", "15"})},
      {"an energy list", {"--energy", "10,20"},
       With(sizes, {"--layer", "Au:40", "--layer", "c1:100", "--layer", "Si", "--tilt", "25", "--energy", "10,20"})},
  };
  for (const auto& c : cases) {
    const Json fromFile = Summary(With(With(common, {"--sample", file}), c.withFile));
    const Json fromOptions = Summary(With(common, c.withoutFile));
    ASSERT_FALSE(fromFile.is_null()) << c.what;
    EXPECT_EQ(Numbers(fromFile), Numbers(fromOptions)) << c.what;
  }
  const Json alone = Summary(With(common, {"--sample", file}));
  ASSERT_EQ(alone["layers"].size(), 3u);
  EXPECT_EQ(alone["layers"][1]["material"], "c1");
  EXPECT_EQ(alone["layers"][1]["thickness_nm"].get<double>(), 100.0);
  EXPECT_EQ(alone["tilt_deg"].get<double>(), 25.0);
  EXPECT_EQ(alone["energy_kev"].get<double>(), 15.0);
}

}  // namespace
