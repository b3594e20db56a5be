// The NIST table reader: a shipped table reads whole; a bad file refuses its
// element in one line naming the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample/nistTable.h"
#include "tests/core/supporto.h"

namespace {

// A sound table of element z as numbers: sigma 2 a0^2 and q_i = i / 200 at every energy.
std::vector<std::string> Sound(int z) {
  std::vector<std::string> v = {std::to_string(z)};
  for (int j = 0; j < nistEnergyCount; ++j) {
    v.push_back("2.0");
    for (int i = 0; i < nistPointCount; ++i) v.push_back(i == 0 ? "0.0" : i == 200 ? "1.0" : std::to_string(i / 200.0));
  }
  return v;
}

std::string Text(const std::vector<std::string>& v) {
  std::string t;
  for (const std::string& x : v) t += " " + x + "\n";
  return t;
}

// Number n (from 0) of a sound table of iron replaced by `value`.
std::string With(size_t n, const std::string& value) {
  std::vector<std::string> v = Sound(26);
  v.at(n) = value;
  return Text(v);
}

// Where point i of energy j (both from 0) lies, and the energy's cross section.
size_t Point(int j, int i) { return 1 + j * nistNumbersPerEnergy + 1 + i; }
size_t Sigma(int j) { return 1 + j * nistNumbersPerEnergy; }

TEST(NistTable, ShippedGoldReadsWhole) {
  NistTable t;
  ASSERT_EQ(ReadNistTable(std::string(VARNISK_SOURCE_DIR) + "/" + NistTableFile(79), 79, t), "");
  EXPECT_DOUBLE_EQ(t.totalA2[0], 32.96884 * nistA2PerBohr2);
  EXPECT_DOUBLE_EQ(t.q[0][1], 2.12965E-02);
  EXPECT_EQ(t.q[nistEnergyCount - 1][nistPointCount - 1], 1.0);
  EXPECT_EQ(NistTableFile(6), "ini/nist/E06.D64");
}

TEST(NistTable, BadFilesAreRefusedInOneLineNamingTheFile) {
  const std::string dir = prova::CartellaTemporanea();
  std::vector<std::string> shortTable = Sound(26), longTable = Sound(26);
  shortTable.pop_back();
  longTable.push_back("1.0");
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"sound", Text(Sound(26)), nullptr},
      {"short", Text(shortTable), "12322 numbers, not 12323"},
      {"too long", Text(longTable), "more than 12323 numbers"},
      {"garbled", With(Point(3, 7), "0.03x"), "not a number"},
      {"not finite", With(Point(10, 50), "nan"), "not finite"},
      {"infinite", With(Point(10, 50), "1E+999"), "not a number"},
      {"another element", With(0, "27"), "holds atomic number 27, not 26"},
      {"zero total", With(Sigma(5), "0.0"), "must be positive"},
      {"q falls", With(Point(20, 100), "0.4"), "q falls at point 100"},
      {"q beyond 1", With(Point(60, 200), "1.01"), "q must run from 0 to 1"},
      {"q from above 0", With(Point(0, 0), "0.001"), "q must run from 0 to 1"},
      {"no tail", Text([] {
         std::vector<std::string> v = Sound(26);
         for (int i = 1; i < 200; ++i) v[Point(2, i)] = "0.0";
         return v;
       }()),
       "q_199 must be above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = prova::ScriviFile(dir, "E26.D64", c.bytes);
    NistTable t;
    const std::string bad = ReadNistTable(path, 26, t);
    if (!c.why) {
      EXPECT_EQ(bad, "");
      EXPECT_EQ(t.totalA2[60], 2.0 * nistA2PerBohr2);
      continue;
    }
    EXPECT_NE(bad.find("'" + path + "'"), std::string::npos) << bad;
    EXPECT_NE(bad.find(c.why), std::string::npos) << bad;
    EXPECT_EQ(bad.find('\n'), std::string::npos) << bad;
  }
  NistTable t;
  EXPECT_NE(ReadNistTable(dir + "/none.D64", 26, t).find("missing"), std::string::npos);
  EXPECT_NE(ReadNistTable(dir, 26, t).find("not a regular file"), std::string::npos);
}

}  // namespace
