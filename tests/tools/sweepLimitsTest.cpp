// Sweeps too large to list and runs that cannot have the memory they ask
// for: a sweep makes its configurations as it reaches them, stops between
// them on a signal, and a failure to find memory ends in one line.
#include <gtest/gtest.h>
#include <csignal>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "simTestSupport.h"

namespace {

using namespace simtest;

// "FIRST,FIRST+STEP,...": `count` values.
std::string List(double first, double step, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += (k ? "," : "") + std::to_string(first + step * k);
  return text;
}

constexpr rlim_t oneGigabyte = rlim_t{1} << 30;

// AddressSanitizer maps terabytes of shadow memory at start: no address-space
// limit leaves it room, so these runs are judged by the plain build only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressLimitsWork = false;
#else
constexpr bool addressLimitsWork = true;
#endif

// 300^3 = 27 million configurations without electrons: listing them would
// take gigabytes before the first one ran. Under a 1 GB limit the sweep runs
// until the signal, then writes what it ran, its last configuration marked
// incomplete, and ends as the signal asks.
TEST(SweepLimits, AHugeSweepRunsInLittleMemoryAndStopsBetweenConfigurations) {
  if (!addressLimitsWork) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const struct {
    int signal, status;
  } cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
  for (const auto& c : cases) {
    const ChildResult r =
        RunChild({"--data", VARNISK_SOURCE_DIR, "--electrons", "0", "--layer", "Au:" + List(10, 0.5, 300), "--layer",
                  "Si", "--energy", List(5, 0.05, 300), "--tilt", List(0, 0.1, 300)},
                 {.signal = c.signal, .signalAfterMs = 2500, .addressSpaceLimit = oneGigabyte});
    ASSERT_EQ(r.status, c.status) << r.err;
    EXPECT_LT(r.maxRssKb, 300 * 1024) << "kB";
    const auto summaries = nlohmann::json::parse(r.out);
    ASSERT_TRUE(summaries.is_array());
    ASSERT_GE(summaries.size(), 2u);
    for (size_t k = 0; k + 1 < summaries.size(); ++k) EXPECT_TRUE(summaries[k]["complete"].get<bool>()) << k;
    EXPECT_FALSE(summaries.back()["complete"].get<bool>());
    // The run's order: the tilt turns fastest.
    EXPECT_EQ(summaries[1]["tilt_deg"].get<double>(), 0.1);
    EXPECT_NE(r.err.find("interrupted"), std::string::npos) << r.err;
  }
}

// Threads that cannot be started for want of memory end the run in one line.
TEST(SweepLimits, ARunThatCannotHaveItsMemoryEndsInOneLine) {
  if (!addressLimitsWork) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const ChildResult r = RunChild({"--data", VARNISK_SOURCE_DIR, "--element", "29", "--energy", "5", "--electrons",
                                  "300000", "--threads", "256"},
                                 {.addressSpaceLimit = oneGigabyte / 2});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "");
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("varnisk-sim: ", 0), 0u) << r.err;
}

}  // namespace
