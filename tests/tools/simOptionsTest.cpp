#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/simOptions.h"

namespace {

TEST(SimOptions, DefaultsWithoutArguments) {
  SimOptions o;
  std::string error;
  ASSERT_EQ(ParseSimOptions({}, o, error), ParseStatus::ok);
  EXPECT_FALSE(o.hasSeed);
  EXPECT_EQ(o.seed, 5489u);
  EXPECT_EQ(o.electrons, 1000u);
  EXPECT_TRUE(o.dataDir.empty());
  EXPECT_FALSE(o.hasElement || o.hasCompound || o.hasEnergy);
  EXPECT_FALSE(o.hasSize[0] || o.hasSize[1] || o.hasSize[2]);
  EXPECT_TRUE(o.trajectories.empty());
}

TEST(SimOptions, EveryOptionLandsInItsField) {
  SimOptions o;
  std::string error;
  ASSERT_EQ(ParseSimOptions({"--data", "/some/dir", "--seed", "4294967295", "--electrons", "37", "--compound", "52",
                             "--energy", "12.5", "--size-x", "750", "--size-y", "399999.5", "--size-z", "1e3",
                             "--trajectories", "t.csv"},
                            o, error),
            ParseStatus::ok)
      << error;
  EXPECT_EQ(o.dataDir, "/some/dir");
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.electrons, 37u);
  EXPECT_TRUE(o.hasCompound);
  EXPECT_EQ(o.compound, 52);
  EXPECT_FALSE(o.hasElement);
  EXPECT_DOUBLE_EQ(o.energyKeV, 12.5);
  const double sizes[3] = {750.0, 399999.5, 1000.0};
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_TRUE(o.hasSize[axis]);
    EXPECT_DOUBLE_EQ(o.sizeNm[axis], sizes[axis]);
  }
  EXPECT_EQ(o.trajectories, "t.csv");
}

TEST(SimOptions, InlineValueAndRangeEnds) {
  SimOptions o;
  std::string error;
  ASSERT_EQ(ParseSimOptions({"--element=1", "--seed=0", "--electrons=0"}, o, error), ParseStatus::ok) << error;
  EXPECT_EQ(o.element, 1);
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 0u);
  EXPECT_EQ(o.electrons, 0u);
  ASSERT_EQ(ParseSimOptions({"--element", "99", "--size-y", "1e-6"}, o, error), ParseStatus::ok) << error;
  EXPECT_EQ(o.element, 99);
}

TEST(SimOptions, HelpIsNotAnError) {
  SimOptions o;
  std::string error;
  EXPECT_EQ(ParseSimOptions({"--electrons", "5", "--help"}, o, error), ParseStatus::help);
}

TEST(SimOptions, BadArgumentsGiveOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-x"},
      {"stray"},
      {"--energy"},
      {"--electrons", "5", "--seed"},
      {"--energy", "abc"},
      {"--energy", "10keV"},
      {"--energy", ""},
      {"--energy", "-1"},
      {"--energy", "0"},
      {"--energy", "nan"},
      {"--energy", "inf"},
      {"--energy", "1e999"},
      {"--size-x", "0"},
      {"--size-y", "-5"},
      {"--size-z", "abc"},
      {"--size-y", "400000"},
      {"--size-y", "4e5"},
      {"--element", "0"},
      {"--element", "100"},
      {"--element", "26.0"},
      {"--element", "-3"},
      {"--compound", "x"},
      {"--compound", "-1"},
      {"--compound", "99999999999"},
      {"--seed", "-1"},
      {"--seed", "4294967296"},
      {"--seed", "1.5"},
      {"--seed", " 7"},
      {"--electrons", "1e3"},
      {"--electrons", "+5"},
      {"--element", "26", "--compound", "3"},
      {"--energy", "10", "--energy", "20"},
      {"--data", ""},
      {"--trajectories", ""},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    SimOptions o;
    std::string error;
    EXPECT_EQ(ParseSimOptions(args, o, error), ParseStatus::error) << shown;
    EXPECT_FALSE(error.empty()) << shown;
    EXPECT_EQ(error.find('\n'), std::string::npos) << shown << ": " << error;
  }
}

}  // namespace
