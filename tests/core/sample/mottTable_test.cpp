// The Mott table reader: the shipped tables read whole; a bad file refuses
// its element in one line naming the file, and a pipe is never opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include <functional>
#include "sample/mottTable.h"
#include "tests/core/supporto.h"

namespace {

// A table of `numbers` numbers six to a line, then `tail`: all 0.1E+01 but
// number `at` (from 1), which is `value`.
std::string Table(int numbers, const std::string& tail = "", int at = 0, const std::string& value = "") {
  std::string t;
  for (int n = 1; n <= numbers; ++n) t += "  " + (n == at ? value : "0.10000E+01") + (n % 6 == 0 ? "\n" : "");
  return t + tail;
}

// A sound table (all 1) whose energy block `block` (from 0) has its 96 angle
// values set by `value(j)`, its total and mean free path kept.
std::string WithAngles(int block, const std::function<std::string(int)>& value) {
  std::string t;
  for (int n = 0; n < mottNumbers; ++n) {
    const int j = n - block * mottNumbersPerEnergy;
    t += "  " + (j >= 0 && j < mottAngleCount ? value(j) : "0.10000E+01") + ((n + 1) % 6 == 0 ? "\n" : "");
  }
  return t;
}

TEST(MottTable, ShippedGoldReadsWithItsEndMark) {
  MottTable t;
  const std::string path = std::string(VARNISK_SOURCE_DIR) + "/" + MottTableFile(79);
  ASSERT_EQ(ReadMottTable(path, t), "");
  // First and last numbers of the file, and the 10 keV block's total.
  EXPECT_DOUBLE_EQ(t.dcsA2PerSr[0][0], 0.45799);
  EXPECT_DOUBLE_EQ(t.meanFreePathA[mottEnergyCount - 1], 0.32319E+02);
  EXPECT_GT(t.totalA2[21], 0.0);
  EXPECT_EQ(MottTableFile(6), "ini/mott/06.dat");
}

TEST(MottTable, BadFilesAreRefusedInOneLineNamingTheFile) {
  const std::string dir = prova::CartellaTemporanea();
  const std::string pipe = dir + "/fifo.dat";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string big(mottTableMaxBytes + 1, ' ');
  const struct {
    const char* name;
    std::string path;  // empty: written from `bytes`
    std::string bytes;
    const char* why;
  } cases[] = {
      {"missing", dir + "/none.dat", "", "missing"},
      {"directory", dir, "", "not a regular file"},
      {"fifo", pipe, "", "not a regular file"},
      {"too large", "", big, "larger than"},
      {"short", "", Table(mottNumbers - 1), "2547 numbers, not 2548"},
      {"too long", "", Table(mottNumbers + 1), "more than 2548 numbers"},
      {"garbled", "", Table(100) + " 0.1E+01x" + Table(mottNumbers - 101), "not a number"},
      {"a comma", "", Table(10) + " 1,5" + Table(mottNumbers - 11), "not a number"},
      {"end mark in the middle", "", Table(10, "\x1a") + Table(mottNumbers - 10), "not a number"},
      {"not finite", "", Table(mottNumbers, "", 1, "nan"), "not finite"},
      {"infinite", "", Table(mottNumbers, "", 50, "1E+999"), "not a number"},
      {"negative", "", Table(mottNumbers, "", mottNumbers, "-0.1E+01"), "negative"},
      {"zero total", "", Table(mottNumbers, "", 97, "0.0E+00"), "must be positive"},
      {"zero mean free path", "", Table(mottNumbers, "", 2548, "0.0E+00"), "must be positive"},
      // Angles are drawn from the distribution: one that holds nothing, or too much, draws none.
      {"every angle of the 10 keV block zero", "", WithAngles(21, [](int) { return "0.0E+00"; }),
       "energy 22: the angular distribution does not integrate to a positive number"},
      {"only 0 degrees, where sin is 0", "", WithAngles(0, [](int j) { return j == 0 ? "0.5E+02" : "0.0E+00"; }),
       "energy 1: the angular distribution"},
      {"a distribution too large to integrate", "", WithAngles(25, [](int) { return "1.0E+308"; }),
       "energy 26: the angular distribution"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.path.empty() ? prova::ScriviFile(dir, "bad.dat", c.bytes) : c.path;
    MottTable t;
    const std::string bad = ReadMottTable(path, t);
    EXPECT_NE(bad.find("'" + path + "'"), std::string::npos) << bad;
    EXPECT_NE(bad.find(c.why), std::string::npos) << bad;
    EXPECT_EQ(bad.find('\n'), std::string::npos) << bad;
  }
}

TEST(MottTable, EndMarkAndBlanksAreAccepted) {
  const std::string dir = prova::CartellaTemporanea();
  for (const std::string tail : {"", "\x1a", "\n\x1a", "\r\n"}) {
    MottTable t;
    EXPECT_EQ(ReadMottTable(prova::ScriviFile(dir, "ok.dat", Table(mottNumbers, tail)), t), "");
    EXPECT_EQ(t.totalA2[25], 1.0);
  }
}

}  // namespace
