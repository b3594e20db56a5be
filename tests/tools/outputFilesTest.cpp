// What the runner writes: files whole or not at all, with the usual modes,
// outputs checked before the run, signals that end a run, sweeps whose memory
// does not grow with their length.
#include <gtest/gtest.h>
#include <filesystem>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>
#include "simTestSupport.h"
#include "records/jsonArrayStream.h"
#include "records/replaceFile.h"

namespace {

using simtest::Lines;
using simtest::ReadAll;
using simtest::RunResult;
using simtest::RunSim;
using simtest::TempDir;
using simtest::ChildOptions;
using simtest::ChildResult;
using simtest::RunChild;
using simtest::With;
using simtest::Write;

// The umask of a test, put back at its end.
class Umask {
public:
  // umask() sets the new mask and returns the previous one in a single call, so old_ holds what
  // the destructor puts back. The mask belongs to the whole process and is inherited by children,
  // so it also governs the files a runner started by the test creates. Because the destructor
  // restores it, a test that an ASSERT ends early does not pass its mask on to the next.
  explicit Umask(mode_t mask) : old_(umask(mask)) {}
  ~Umask() { umask(old_); }

private:
  mode_t old_;
};

// The permission, set-id and sticky bits, with the file type masked off. A path that cannot be
// examined gives 0, which fails a comparison with 0644 or 0600 instead of needing a check of its
// own.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// lstat looks at the name itself, so a symbolic link whose target is missing still counts as
// something left on disk.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Names of a directory's entries that hold `part` (".tmp-" for temporaries).
std::vector<std::string> EntriesWith(const std::string& dir, const std::string& part) {
  std::vector<std::string> names;
  // A directory that cannot be opened gives an empty list, the same answer as one without a match.
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name).find(part) != std::string::npos) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

TEST(ReplaceFile, NewFilesTakeTheUmaskReplacedFilesKeepTheirMode) {
  // With this mask a file created with the usual 0666 ends up as 0666 & ~022 = 0644, whatever mask
  // the test was started under.
  Umask mask(022);
  TempDir dir;
  std::string error;
  const std::string fresh = dir.File("new.txt");
  ASSERT_TRUE(ReplaceFileWithText(fresh, "one\n", error)) << error;
  EXPECT_EQ(ModeOf(fresh), 0644u);
  EXPECT_EQ(ReadAll(fresh), "one\n");

  const std::string kept = dir.File("private.txt");
  Write(kept, "old\n");
  // 0600 differs from the 0644 a new file would get here, so the check below can tell a mode that
  // was carried over from one that was made afresh.
  ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
  ASSERT_TRUE(ReplaceFileWithText(kept, "new\n", error)) << error;
  EXPECT_EQ(ModeOf(kept), 0600u);
  EXPECT_EQ(ReadAll(kept), "new\n");

  // A writer that opens the file by name (as the picture writers do) keeps the mode too.
  ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
  // The writer gets the path of the temporary, not of the target, and its result decides whether
  // the replacement goes ahead. fclose is part of that result because buffered text may reach the
  // disk only there, so a write error can first show at the close.
  const auto byName = [](const std::string& temporary) {
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    return f && std::fputs("by name\n", f) >= 0 && std::fclose(f) == 0;
  };
  ASSERT_TRUE(ReplaceFile(kept, byName, error)) << error;
  EXPECT_EQ(ModeOf(kept), 0640u);
  EXPECT_EQ(ReadAll(kept), "by name\n");
  EXPECT_TRUE(EntriesWith(dir.File(""), ".tmp-").empty());
}

TEST(ReplaceFile, AFailureLeavesTheTargetAsItWasAndNoTemporary) {
  TempDir dir;
  const std::string target = dir.File("data.txt");
  Write(target, "before\n");
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  // Only the first case fails through the writer's own result. In the other three the writer
  // reports success, so ReplaceFile has to find the problem from the path and fill in the error
  // itself.
  const struct {
    const char* what;
    std::string path;
    bool writerFails;
  } cases[] = {
      {"the writer fails halfway", target, true},
      {"the target is a directory", dir.File("folder"), false},
      {"the directory is missing", dir.File("none/x.txt"), false},
      {"a file where a directory should be", target + "/x.txt", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const bool done = ReplaceFile(
        c.path,
        [&c](const std::string& temporary) {
          std::FILE* f = std::fopen(temporary.c_str(), "w");
          // The comma keeps both calls under the one condition. There is nothing to write to when
          // the temporary's directory does not exist, and then f is null.
          if (f) std::fputs("half", f), std::fclose(f);
          return !c.writerFails;
        },
        error);
    EXPECT_FALSE(done) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // Checked for each case, also where another path was asked for: the last case, for one, names
    // a path below target, which could only work if the file gave way to a directory.
    EXPECT_EQ(ReadAll(target), "before\n") << c.what;
    EXPECT_TRUE(EntriesWith(dir.File(""), ".tmp-").empty()) << c.what;
  }
  // Abandoned without a commit: nothing reaches the target.
  {
    // The block ends the object's life before the checks below, so they see what its destructor
    // leaves behind when text was written but never committed.
    ReplacingFile open;
    std::string error;
    ASSERT_TRUE(open.Open(target, error)) << error;
    std::fputs("never\n", open.Stream());
  }
  EXPECT_EQ(ReadAll(target), "before\n");
  EXPECT_TRUE(EntriesWith(dir.File(""), ".tmp-").empty());
}

TEST(ReplaceFile, SameOutputFileSeesThroughSpellingsAndLinks) {
  TempDir dir;
  const std::string base = dir.File("");
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  Write(dir.File("a"), "x");
  // The hard link gives one file two names with no link to resolve, so comparing cleaned-up paths
  // could not show that they are the same.
  ASSERT_EQ(link(dir.File("a").c_str(), dir.File("hard").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("sub").c_str(), dir.File("via").c_str()), 0);
  // Existing files can be compared by identity, but sub/new and via/new do not exist yet: they
  // match only because via leads to sub, so the directory has to be resolved and the last name
  // compared. The false cases guard against the reverse, such as matching on the last name alone
  // for a and sub/a.
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {dir.File("a"), base + "/./a", true},
      {dir.File("a"), dir.File("sub/../a"), true},
      {dir.File("a"), dir.File("hard"), true},
      {dir.File("sub/new"), dir.File("via/new"), true},  // neither exists yet
      {dir.File("sub/new"), dir.File("sub/other"), false},
      {dir.File("a"), dir.File("sub/a"), false},
      {dir.File("a"), dir.File("b"), false},  // one exists, the other not
  };
  for (const auto& c : cases) EXPECT_EQ(SameOutputFile(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

// The streamed array prints what the whole array's dump prints.
TEST(JsonArrayStream, PrintsWhatTheWholeArrayWouldPrint) {
  using Json = nlohmann::ordered_json;
  // The items cover what a printer can get wrong when it nests a value: an object inside an array,
  // an empty object and an empty array, null, a bare number, and a line break inside a string,
  // which must come out escaped again.
  const Json items = Json::parse(R"([{"a": 1, "b": [1, 2, {"c": "x\ny"}], "d": {}}, {"e": [], "f": null}, 3])");
  // An indent of -1 is the library's compact form on one line, 2 its indented form. The lengths 0,
  // 1 and 3 give an empty array, one item without a separator, and items with separators between
  // them.
  for (int indent : {-1, 2})
    for (size_t n : {0, 1, 3}) {
      std::FILE* f = std::tmpfile();
      ASSERT_NE(f, nullptr);
      JsonArrayStream stream(f, indent, true);
      Json whole = Json::array();
      for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(stream.Add(items[i]));
        whole.push_back(items[i]);
      }
      ASSERT_TRUE(stream.Finish());
      // The stream was just written to and stands at its end. C also requires a reposition or
      // flush between writing and reading the same stream.
      std::rewind(f);
      std::string text;
      // ch is an int so that EOF stays distinct from every byte value; the cast to char comes only
      // after that test.
      for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
      std::fclose(f);
      EXPECT_EQ(text, whole.dump(indent) + "\n") << "indent " << indent << ", " << n << " items";
    }
}

// Options shared by the runner tests. Each test adds its own --electrons and outputs through With,
// and the fixed seed and single energy keep the configuration the same throughout.
const std::vector<std::string> kRun = {"--data", VARNISK_SOURCE_DIR, "--element", "29", "--energy", "20",
                                       "--size-y", "400", "--seed", "3"};

TEST(RunnerOutputs, NewOutputsTakeTheUmaskReplacedOnesKeepTheirMode) {
  Umask mask(022);
  TempDir dir;
  const std::string csv = dir.File("t.csv"), hist = dir.File("h.json");
  // Only the histograms exist beforehand, so one run shows both rules: t.csv is new and takes 0644
  // from the mask, h.json is replaced and stays 0600.
  Write(hist, "old");
  ASSERT_EQ(chmod(hist.c_str(), 0600), 0);
  const ChildResult r = RunChild(With(kRun, {"--electrons", "50", "--trajectories", csv, "--histograms", hist}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ModeOf(csv), 0644u);
  EXPECT_EQ(ModeOf(hist), 0600u);
  // rfind with position 0 can match only at the very start, so this asks whether the file begins
  // with the header.
  EXPECT_EQ(ReadAll(csv).rfind("electron,point,", 0), 0u);
  EXPECT_TRUE(EntriesWith(dir.File(""), ".tmp-").empty());
}

TEST(RunnerOutputs, OutputsAreCheckedBeforeTheRunAndNeverShared) {
  TempDir dir;
  // This path is never created, so the first two cases must be recognised as one file from their
  // spelling and directory alone.
  const std::string same = dir.File("same");
  Write(dir.File("exists"), "kept");
  ASSERT_EQ(link(dir.File("exists").c_str(), dir.File("alias").c_str()), 0);
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  // Opening a pipe for writing normally waits until somebody reads it. Nobody does here, so a
  // runner that opened it without looking at its type first would hang until the timeout.
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string trajectories, histograms;
    const char* named;
  } cases[] = {
      {"one path for both", same, same, "same file"},
      {"one file spelt twice", same, dir.File("folder/../same"), "same file"},
      {"two names of one file", dir.File("exists"), dir.File("alias"), "same file"},
      {"histograms into a directory", dir.File("t.csv"), dir.File("folder"), "--histograms"},
      {"trajectories into a pipe", dir.File("pipe"), dir.File("h.json"), "--trajectories"},
      {"histograms in a missing directory", dir.File("t.csv"), dir.File("none/h.json"), "--histograms"},
  };
  for (const auto& c : cases) {
    // The electron count is far too large to finish within the 20 seconds, so a timeout means the
    // outputs were not refused before the simulation began.
    const ChildResult r = RunChild(
        With(kRun, {"--electrons", "100000000", "--trajectories", c.trajectories, "--histograms", c.histograms}),
        {.timeoutMs = 20000});
    EXPECT_FALSE(r.timedOut) << c.what << ": the run started";
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    ASSERT_EQ(Lines(r.err).size(), 1u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.what << ": " << r.err;
    // A refusal must not leave an empty file behind either, not even at the output whose own path
    // was fine, such as t.csv when only the histograms are at fault.
    EXPECT_FALSE(Exists(same)) << c.what;
    EXPECT_FALSE(Exists(dir.File("t.csv"))) << c.what;
    EXPECT_FALSE(Exists(dir.File("h.json"))) << c.what;
    EXPECT_EQ(ReadAll(dir.File("exists")), "kept") << c.what;
    EXPECT_TRUE(EntriesWith(dir.File(""), ".tmp-").empty()) << c.what;
  }
}

// An output is never written over a file the run or the merge reads, however
// the two are spelt: the parts, the sample file, the data directory's tables,
// sample file and Mott tables. Refused before any work, the input untouched.
TEST(RunnerOutputs, AnOutputNeverReplacesAnInput) {
  TempDir dir;
  const std::string data = dir.File("data");
  std::filesystem::create_directories(data);
  // The runner gets a copy of the tables as its data directory. Cases below name tables as
  // outputs, and a failure should damage the copy and not the source tree.
  std::filesystem::copy(std::string(VARNISK_SOURCE_DIR) + "/ini", data + "/ini", std::filesystem::copy_options::recursive);
  const std::vector<std::string> base = {"--data", data, "--electrons", "1000", "--threads", "1"};
  // The two shards, 0/2 and 1/2, print their results to stdout, which is saved as p0.json and
  // p1.json: real parts that merge would accept if the output path were not refused.
  for (int k = 0; k < 2; ++k) {
    const RunResult r = RunSim(With(base, {"--shard", std::to_string(k) + "/2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    Write(dir.File("p" + std::to_string(k) + ".json"), r.out);
  }
  const std::string p0 = dir.File("p0.json"), p1 = dir.File("p1.json"), sample = dir.File("s.json");
  Write(sample, R"({"energy_kev": 15})");
  ASSERT_EQ(symlink(p0.c_str(), dir.File("link.json").c_str()), 0);
  ASSERT_EQ(link(p0.c_str(), dir.File("hard.json").c_str()), 0);
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  const std::string mott = data + "/ini/mott/79.dat", elements = data + "/ini/defAtomieDens.VarniskDati";
  // args is a whole command line, and input the file that its output path really leads to. The
  // hard link case lists p1 first, so that a part other than the first is protected too.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;  // must be left as it was
  } cases[] = {
      {"merge into its first part", {"merge", p0, p1, "--histograms-out", p0}, p0},
      {"merge into a part spelt ./ and ..", {"merge", p0, p1, "--histograms-out", dir.File("sub/../p0.json")}, p0},
      {"merge into a part through a symbolic link", {"merge", p0, p1, "--histograms-out", dir.File("link.json")}, p0},
      {"merge into a part through a hard link", {"merge", p1, p0, "--histograms-out", dir.File("hard.json")}, p0},
      {"histograms into the sample file", With(base, {"--sample", sample, "--histograms", sample}), sample},
      {"trajectories into the sample file", With(base, {"--sample", sample, "--trajectories", dir.File("./s.json")}),
       sample},
      {"histograms into a Mott table",
       With(base, {"--element", "79", "--elastic", "mott", "--histograms", mott}), mott},
      {"trajectories into the element table", With(base, {"--trajectories", elements}), elements},
  };
  for (const auto& c : cases) {
    // Read again before each case, so the comparison is with the state just before this run.
    const std::string before = ReadAll(c.input);
    const RunResult r = RunSim(c.args);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    ASSERT_EQ(Lines(r.err).size(), 1u) << c.what << ": " << r.err;
    // Status 2 alone could come from some other bad argument. The wording shows that the refusal
    // came from the comparison of outputs with inputs.
    EXPECT_NE(r.err.find("never replaces an input"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(ReadAll(c.input), before) << c.what;
  }
}

// A disk that fills up, as a file size limit makes it: the cut trajectories
// never reach their target path, and the run says it failed.
TEST(RunnerOutputs, ATrajectoriesFileCutByAWriteFailureDoesNotReplaceTheTarget) {
  TempDir dir;
  const std::string fresh = dir.File("new.csv"), old = dir.File("old.csv"), hist = dir.File("h.json");
  Write(old, "earlier run\n");
  // One target does not exist and the other holds earlier results, so the failure has to leave the
  // first absent and the second unchanged.
  for (const std::string& target : {fresh, old}) {
    // The limit is 256 << 10 = 262144 bytes per file, which the trajectories of 2000 electrons are
    // expected to exceed, so the write fails in the middle of the run.
    const ChildResult r = RunChild(With(kRun, {"--electrons", "2000", "--trajectories", target}),
                                   {.fileSizeLimit = 256 << 10});
    // Status 1 is a run that failed on the way, as opposed to 2 for arguments refused at the
    // start. The message must name the target the user gave.
    EXPECT_EQ(r.status, 1) << target << ": " << r.err;
    EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
    EXPECT_TRUE(EntriesWith(dir.File(""), ".tmp-").empty()) << target;
  }
  EXPECT_FALSE(Exists(fresh));
  EXPECT_EQ(ReadAll(old), "earlier run\n");
}

// SIGTERM (a batch system's time limit) stops the run as Ctrl-C does: every
// output is written, each saying it is incomplete and how many electrons it holds.
TEST(RunnerOutputs, TerminationWritesEveryOutputMarkedIncomplete) {
  // The statuses follow the shell's convention of 128 plus the signal number: 128 + 15 = 143 for
  // SIGTERM and 128 + 2 = 130 for SIGINT.
  const struct {
    int signal, status;
  } cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
  for (const auto& c : cases) {
    TempDir dir;
    const std::string csv = dir.File("t.csv"), hist = dir.File("h.json");
    // The run is far too long to be over after 1500 ms, so the signal arrives while both threads
    // are at work. The bounds on electrons below confirm it: some were done, but not all.
    const ChildResult r = RunChild(
        With(kRun, {"--electrons", "100000000", "--threads", "2", "--trajectories", csv, "--histograms", hist}),
        {.signal = c.signal, .signalAfterMs = 1500});
    ASSERT_EQ(r.status, c.status) << r.err;
    const auto summary = nlohmann::json::parse(r.out);
    const auto histograms = nlohmann::json::parse(ReadAll(hist));
    EXPECT_FALSE(summary["complete"].get<bool>());
    EXPECT_FALSE(histograms["complete"].get<bool>());
    const uint64_t electrons = summary["electrons"].get<uint64_t>();
    EXPECT_GT(electrons, 0u);
    EXPECT_LT(electrons, 100000000u);
    EXPECT_EQ(histograms["electrons"].get<uint64_t>(), electrons);
    // Every electron that hit the sample must be counted once, in a depth bin or as outside the
    // range. If 1000 were done and 30 missed, bins and outside must add up to 970. A histogram
    // written from another moment than the summary would break this sum.
    uint64_t counted = 0;
    for (uint64_t n : histograms["max_depth"]["counts"].get<std::vector<uint64_t>>()) counted += n;
    EXPECT_EQ(counted + histograms["outside"]["max_depth"].get<uint64_t>(), electrons - summary["missed"].get<uint64_t>());
    EXPECT_EQ(ReadAll(csv).rfind("electron,point,", 0), 0u);
  }
}

TEST(RunnerOutputs, HistogramsOfASweepSayElectronsAndCompletenessPerConfiguration) {
  TempDir dir;
  const std::string hist = dir.File("h.json");
  const ChildResult r = RunChild({"--data", VARNISK_SOURCE_DIR, "--electrons", "1200", "--energy", "10,20",
                                  "--histograms", hist});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto histograms = nlohmann::json::parse(ReadAll(hist));
  // Two energies make two configurations, hence an array of two. The size is asserted first
  // because the loop below would pass on an empty array without checking anything.
  ASSERT_EQ(histograms.size(), 2u);
  for (const auto& h : histograms) {
    // The count belongs to one configuration: 1200 each, not the 2400 of the whole sweep.
    EXPECT_EQ(h["electrons"], 1200);
    EXPECT_EQ(h["complete"], true);
  }
}

// A merge of some of the parts only: its distributions say so too.
TEST(RunnerOutputs, PartialMergeWritesIncompleteHistograms) {
  TempDir dir;
  std::vector<std::string> merge = {"merge"};
  // Shard 1/3 is left out on purpose. shard[0] is the digit before the slash, so the parts are
  // saved as part0 and part2.
  for (const char* shard : {"0/3", "2/3"}) {
    const ChildResult part = RunChild(With(kRun, {"--electrons", "6000", "--shard", shard}));
    ASSERT_EQ(part.status, 0) << part.err;
    merge.push_back(dir.File(std::string("part") + shard[0]));
    Write(merge.back(), part.out);
  }
  const std::string hist = dir.File("h.json");
  const ChildResult r = RunChild(With(merge, {"--allow-partial", "--histograms-out", hist}));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out), histograms = nlohmann::json::parse(ReadAll(hist));
  // 6000 electrons in 6 blocks make 1000 a block, and the four blocks present give 4000.
  EXPECT_EQ(summary["electrons"], 4000);  // blocks 0, 1, 4 and 5 of 6
  EXPECT_EQ(histograms["electrons"], 4000);
  EXPECT_EQ(histograms["complete"], false);
}

// Peak memory of a sweep of `n` small configurations.
long SweepPeakKb(int n, bool histograms) {
  std::string energies;
  // Energies start at 5 keV and rise by 0.01, so 200 of them end at 6.99. to_string prints six
  // decimals, which keeps them all distinct: 5.000000,5.010000 and so on.
  for (int i = 0; i < n; ++i) energies += (i ? "," : "") + std::to_string(5.0 + 0.01 * i);
  TempDir dir;
  std::vector<std::string> args = {"--data",    VARNISK_SOURCE_DIR, "--electrons", "10", "--threads", "1",
                                   "--energy", energies};
  if (histograms) args = With(args, {"--histograms", dir.File("h.json")});
  // Under the address sanitizer freed memory is held back for a while: none is, here, so
  // that the peak shows what the runner keeps.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  ChildOptions opt;
  // Options already set in the environment stay in front, joined by a colon, so that a setting of
  // the test run is not lost.
  opt.environment = {std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") +
                     "quarantine_size_mb=0"};
  const ChildResult r = RunChild(args, opt);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
  // long cannot do.
  EXPECT_EQ(r.status, 0) << r.err;
  return r.maxRssKb;
}

// Each configuration's distributions take some 200 KB: a sweep that kept
// them all would grow by tens of MB from 10 to 200 configurations.
TEST(RunnerOutputs, ASweepsMemoryDoesNotGrowWithItsConfigurations) {
  for (bool histograms : {false, true}) {
    const long few = SweepPeakKb(10, histograms), many = SweepPeakKb(200, histograms);
    // The limit is 8 * 1024 KB = 8 MB. Keeping 190 more configurations at about 200 KB each would
    // add some 38 MB, so ordinary variation in peak memory fits below the limit and real growth
    // does not.
    EXPECT_LT(many - few, 8 * 1024) << (histograms ? "with" : "without") << " --histograms: " << few << " KB for 10, "
                                    << many << " KB for 200";
  }
}

}  // namespace
