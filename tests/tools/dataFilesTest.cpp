// The runner and its data files: a pipe or a file far larger than any table
// under a data file's name is refused at once, in one line, and never blocks.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "simTestSupport.h"

namespace {

using simtest::ChildResult;
using simtest::Lines;
using simtest::RunChild;
using simtest::TempDir;

// The shipped data with one file replaced by a pipe or by a sparse file of
// 64 MB (a record first, then a hole): far above the limits, and small enough
// that a runner that read it would not take the machine's memory.
class DataWith {
public:
  DataWith(const std::string& file, bool pipe) {
    const std::string ini = dir_.File("ini");
    std::system(("mkdir -p '" + ini + "' && cp -r '" + std::string(VARNISK_SOURCE_DIR) + "'/ini/* '" + ini + "'").c_str());
    const std::string path = ini + "/" + file;
    unlink(path.c_str());
    if (pipe) {
      EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
      return;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string record = "1;H;1.008;0.0000899\n";
    EXPECT_EQ(write(fd, record.data(), record.size()), static_cast<ssize_t>(record.size()));
    EXPECT_EQ(ftruncate(fd, off_t{64} << 20), 0);
    close(fd);
  }
  std::string Path() const { return dir_.File(""); }

private:
  TempDir dir_;
};

TEST(RunnerData, PipesAndOversizedDataFilesAreRefusedAtOnce) {
  const struct {
    const char* file;
    std::vector<std::string> args;
  } files[] = {
      {"sample.ini", {}},
      {"defAtomieDens.VarniskDati", {}},
      {"defComposti.VarniskDati", {"--compound", "3"}},
  };
  for (const auto& f : files)
    for (bool pipe : {true, false}) {
      const std::string what = std::string(f.file) + (pipe ? " as a pipe" : " of 64 MB");
      DataWith data(f.file, pipe);
      std::vector<std::string> args = {"--data", data.Path(), "--electrons", "20", "--shard", "0/2"};
      args.insert(args.end(), f.args.begin(), f.args.end());
      const ChildResult r = RunChild(args, {.timeoutMs = 20000});
      ASSERT_FALSE(r.timedOut) << what << ": the runner blocked";
      EXPECT_EQ(r.status, 2) << what;
      EXPECT_EQ(r.out, "") << what;
      ASSERT_EQ(Lines(r.err).size(), 1u) << what << ": " << r.err;
      EXPECT_NE(r.err.find(f.file), std::string::npos) << what << ": " << r.err;
      EXPECT_NE(r.err.find(pipe ? "not a regular file" : "larger than"), std::string::npos) << what << ": " << r.err;
    }
  // A compound table the run does not use is not a reason to refuse it.
  DataWith unused("defComposti.VarniskDati", true);
  const ChildResult r = RunChild({"--data", unused.Path(), "--electrons", "20"}, {.timeoutMs = 20000});
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
