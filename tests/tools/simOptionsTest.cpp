/*
 * Feeds argument lists to ParseSimOptions and checks the three possible results: ok with the
 * values in a SimOptions, help, or error with a one-line message. Accepted and refused values are
 * paired around the limits, so moving a limit breaks a case on one side of it. The usage text is
 * checked for its list of options, and two runs of the executable confirm that the parser's
 * results reach stdout, stderr and the exit status.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>
#include "simTestSupport.h"
#include "tools/simOptions.h"

namespace {

// The has flags tell a value that was given from a default: seed and threads hold usable numbers
// here although nobody set them.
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
  EXPECT_FALSE(o.trajectoriesAll);
  EXPECT_FALSE(o.hasThreads);
  // hardware_concurrency may return 0 when the count is unknown, and the clamp makes that 1. The
  // upper end, 256, is also the largest count --threads accepts.
  EXPECT_EQ(o.threads, std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
  EXPECT_FALSE(o.singleStream);
  EXPECT_EQ(o.maxSteps, 3000);
  EXPECT_FALSE(o.verbose);
}

TEST(SimOptions, EveryOptionLandsInItsField) {
  SimOptions o;
  std::string error;
  // Several values sit at or near a limit: 4294967295 is 2^32 - 1, the largest seed, and 399999.5
  // lies just below the 400000 that is refused. 1e3 shows that sizes may use an exponent, which
  // --electrons may not.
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
  EXPECT_DOUBLE_EQ(o.energyKev, 12.5);
  // In the order x, y, z, the order of the indices of hasSize and sizeNm.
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
  // The lower ends, written with an equals sign. A seed of 0 must still set hasSeed, so the value
  // alone cannot tell whether one was given.
  ASSERT_EQ(ParseSimOptions({"--element=1", "--seed=0", "--electrons=0"}, o, error), ParseStatus::ok) << error;
  EXPECT_EQ(o.element, 1);
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 0u);
  EXPECT_EQ(o.electrons, 0u);
  // The upper ends, parsed into the same struct. --element was given in the call before as well,
  // which must not count as a repetition: only options within one call can repeat.
  ASSERT_EQ(ParseSimOptions({"--element", "99", "--size-y", "1", "--electrons", "10000000000000"}, o, error),
            ParseStatus::ok)
      << error;
  EXPECT_EQ(o.element, 99);
  EXPECT_EQ(o.electrons, maxElectrons);
}

TEST(SimOptions, HelpIsNotAnError) {
  SimOptions o;
  std::string error;
  // Help is a result of its own, so a caller can print the usage and end with success instead of
  // reporting a refusal.
  EXPECT_EQ(ParseSimOptions({"--electrons", "5", "--help"}, o, error), ParseStatus::help);
}

TEST(SimOptions, BadArgumentsGiveOneLine) {
  // The cases run from unknown options and missing values to malformed numbers, values outside
  // their range, conflicts and repetitions. Many sit just past a limit: 0.999999 where 1 is
  // accepted, 400000 where 399999.5 is, 4294967296 where 2^32 - 1 is, and 10000000000001, one more
  // than maxElectrons. 18446744073709551616 is 2^64 and does not even fit in 64 bits.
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
      {"--size-x", "0.999999"},
      {"--size-z", "1e-300"},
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
      {"--electrons", "10000000000001"},        // beyond what every count and sum can hold
      {"--electrons", "18446744073709551615"},  // wrapped to 0 blocks once
      {"--electrons", "18446744073709551616"},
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
    // The caller prints the message as a single line, so a line break inside it would split it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << shown << ": " << error;
  }
}

// Each argument in brackets, so that an empty one or a leading space can be seen in a failure
// message: {"--seed", " 7"} becomes [--seed][ 7].
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += "[" + a + "]";
  return shown;
}

TEST(SimOptions, ThreadsStepsAndFlagsLandInTheirFields) {
  // The cases below fill this by position, so a new field or another order means changing every
  // row.
  struct Expected {
    bool hasThreads;
    unsigned threads;
    bool singleStream;
    int maxSteps;
    bool trajectoriesAll;
    bool verbose;
  };
  struct Case {
    std::vector<std::string> args;
    Expected want;
  };
  // The same clamp as in the defaults test: without --threads the expected count depends on the
  // machine that runs the test.
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 256u);
  // hasThreads reports only what was typed. With --single-stream alone it stays false while
  // threads becomes 1, and --trajectories-all is accepted on either side of --trajectories.
  const Case cases[] = {
      {{"--threads", "1"}, {true, 1, false, 3000, false, false}},
      {{"--threads=256"}, {true, 256, false, 3000, false, false}},
      {{"--threads", "7", "--max-steps", "1"}, {true, 7, false, 1, false, false}},
      {{"--max-steps=1000000"}, {false, cores, false, 1000000, false, false}},
      // One stream means one thread, whether or not --threads says so.
      {{"--single-stream"}, {false, 1, true, 3000, false, false}},
      {{"--single-stream", "--threads", "1"}, {true, 1, true, 3000, false, false}},
      {{"--threads=1", "--single-stream"}, {true, 1, true, 3000, false, false}},
      {{"--trajectories", "t.csv", "--trajectories-all"}, {false, cores, false, 3000, true, false}},
      {{"--trajectories-all", "--trajectories=t.csv"}, {false, cores, false, 3000, true, false}},
      {{"--verbose", "--electrons", "3"}, {false, cores, false, 3000, false, true}},
      {{"--verbose", "--single-stream", "--max-steps", "42", "--trajectories", "t.csv", "--trajectories-all"},
       {false, 1, true, 42, true, true}},
      // Nothing is kept from the case before.
      {{}, {false, cores, false, 3000, false, false}},
  };
  // ParseSimOptions has to reset the struct itself. If it did not, the 42 steps and the flags of
  // the last case but one would still be there when the empty argument list is parsed.
  SimOptions o;  // one struct for every case
  for (const Case& c : cases) {
    std::string error;
    ASSERT_EQ(ParseSimOptions(c.args, o, error), ParseStatus::ok) << Shown(c.args) << ": " << error;
    EXPECT_EQ(o.hasThreads, c.want.hasThreads) << Shown(c.args);
    EXPECT_EQ(o.threads, c.want.threads) << Shown(c.args);
    EXPECT_EQ(o.singleStream, c.want.singleStream) << Shown(c.args);
    EXPECT_EQ(o.maxSteps, c.want.maxSteps) << Shown(c.args);
    EXPECT_EQ(o.trajectoriesAll, c.want.trajectoriesAll) << Shown(c.args);
    EXPECT_EQ(o.verbose, c.want.verbose) << Shown(c.args);
  }
}

// Layers keep the command line's order, top first, with their thickness lists.
TEST(SimOptions, LayersAndTiltsLandInTheirFields) {
  // An empty thickness list means that none was given, as for the bottom layer in the cases below.
  struct Layer {
    std::string material;
    std::vector<double> thicknessesNm;
  };
  struct Case {
    std::vector<std::string> args;
    std::vector<Layer> layers;
    std::vector<double> tilts;
    bool sweep;
  };
  // More than one value in a single list makes a sweep: Au:10,20,50 does, while two layers with
  // one thickness each, 5 and 1000, do not. The order of the tilts is kept as typed and not
  // sorted, as 89.5,0,30 shows.
  const Case cases[] = {
      {{"--layer", "Au"}, {{"Au", {}}}, {}, false},
      {{"--layer=c12:5", "--layer", "79:1e3", "--layer", "Si"}, {{"c12", {5}}, {"79", {1000}}, {"Si", {}}}, {}, false},
      {{"--layer", "Au:10,20,50", "--layer", "Si"}, {{"Au", {10, 20, 50}}, {"Si", {}}}, {}, true},
      {{"--tilt", "0"}, {}, {0}, false},
      {{"--tilt", "89.5,0,30", "--layer", "C"}, {{"C", {}}}, {89.5, 0, 30}, true},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(ParseSimOptions(c.args, o, error), ParseStatus::ok) << Shown(c.args) << ": " << error;
    // Fatal, because the loop below indexes both lists with the same k.
    ASSERT_EQ(o.layers.size(), c.layers.size()) << Shown(c.args);
    for (size_t k = 0; k < c.layers.size(); ++k) {
      EXPECT_EQ(o.layers[k].material, c.layers[k].material) << Shown(c.args);
      EXPECT_EQ(o.layers[k].thicknessesNm, c.layers[k].thicknessesNm) << Shown(c.args);
    }
    EXPECT_EQ(o.tiltsDeg, c.tilts) << Shown(c.args);
    EXPECT_EQ(o.IsSweep(), c.sweep) << Shown(c.args);
    EXPECT_TRUE(o.DescribesStack()) << Shown(c.args);
  }
  // A list of energies makes a sweep but no stack. Only --layer and --tilt appear in the cases
  // above, and a tilt by itself is enough for DescribesStack.
  SimOptions plain;
  std::string error;
  ASSERT_EQ(ParseSimOptions({"--element", "79", "--energy", "5,10"}, plain, error), ParseStatus::ok);
  EXPECT_FALSE(plain.DescribesStack());
}

TEST(SimOptions, EnergyRangeEnds) {
  // The range is open below and closed above: 0.5000001 is accepted where 0.5 is refused in the
  // table further down, and 1000 itself is still allowed.
  const struct {
    const char* text;
    double keV;
  } accepted[] = {{"0.5000001", 0.5000001}, {"1000", 1000.0}, {"1e3", 1000.0}, {"10", 10.0}, {"2.5E+1", 25.0}};
  for (const auto& a : accepted) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(ParseSimOptions({"--energy", a.text}, o, error), ParseStatus::ok) << a.text << ": " << error;
    EXPECT_TRUE(o.hasEnergy);
    // An exact comparison: the parser must give the same double as the compiler does for the same
    // decimal text.
    EXPECT_EQ(o.energyKev, a.keV) << a.text;
  }
}

// Each refusal is one line that names the option and shows what was given.
TEST(SimOptions, RefusalsNameTheOptionAndTheValue) {
  // Every string in mentions must appear somewhere in the message. Values are listed with their
  // single quotes, so that an empty one can be looked for as ''.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> mentions;
  };
  // Some numbers would look valid if they were narrowed before the check: 4294967297 is 2^32 + 1
  // and 18446744073709551617 is 2^64 + 1, and both wrap to 1. In a list only the faulty item is
  // quoted, '0x1p4' and not the whole 10,0x1p4.
  const Case cases[] = {
      {{"--threads", "0"}, {"--threads", "'0'", "1 to 256"}},
      {{"--threads", "257"}, {"--threads", "'257'"}},
      {{"--threads", "4294967297"}, {"--threads", "'4294967297'"}},
      {{"--threads", "-1"}, {"--threads", "'-1'"}},
      {{"--threads", "2.0"}, {"--threads", "'2.0'"}},
      {{"--threads", "0x10"}, {"--threads", "'0x10'"}},
      {{"--threads", "four"}, {"--threads", "'four'"}},
      {{"--threads="}, {"--threads", "''"}},
      {{"--threads"}, {"--threads needs a value"}},
      {{"--threads", "2", "--threads", "2"}, {"--threads given more than once"}},
      {{"--single-stream", "--threads", "2"}, {"--single-stream", "--threads 2"}},
      {{"--threads", "256", "--single-stream"}, {"--single-stream", "--threads 256"}},
      {{"--single-stream", "--single-stream"}, {"--single-stream given more than once"}},
      {{"--single-stream=no"}, {"--single-stream", "'no'"}},
      {{"--max-steps", "0"}, {"--max-steps", "'0'", "1 to 1000000"}},
      {{"--max-steps", "1000001"}, {"--max-steps", "'1000001'"}},
      {{"--max-steps", "3e3"}, {"--max-steps", "'3e3'"}},
      {{"--max-steps", "-5"}, {"--max-steps", "'-5'"}},
      {{"--trajectories-all"}, {"--trajectories-all", "--trajectories"}},
      {{"--verbose", "--verbose"}, {"--verbose given more than once"}},
      {{"--verbose=1"}, {"--verbose", "'1'"}},
      {{"--energy", "0.5"}, {"--energy", "'0.5'", "above 0.5 keV", "at most 1000 keV"}},
      {{"--energy", "0.3"}, {"--energy", "'0.3'"}},
      {{"--energy=1000.01"}, {"--energy", "'1000.01'"}},
      {{"--energy", "1e4"}, {"--energy", "'1e4'"}},
      {{"--energy", "-800"}, {"--energy", "'-800'"}},
      // Numbers are decimal: the C library's hexadecimal and named forms are not.
      {{"--energy", "0x10"}, {"--energy", "'0x10'"}},
      {{"--energy", "10,0x1p4"}, {"--energy", "'0x1p4'"}},
      {{"--energy", "INF"}, {"--energy", "'INF'"}},
      {{"--size-x", "0x10"}, {"--size-x", "'0x10'"}},
      {{"--size-z", "nan(1)"}, {"--size-z", "'nan(1)'"}},
      {{"--seed", "4294967296"}, {"--seed", "'4294967296'"}},
      {{"--seed", "-1"}, {"--seed", "'-1'"}},
      {{"--seed", "18446744073709551617"}, {"--seed", "'18446744073709551617'"}},
      {{"--seed", "0x10"}, {"--seed", "'0x10'"}},
      {{"--element", "26", "--compound", "3"}, {"--element", "--compound"}},
      {{"--energy"}, {"--energy needs a value"}},
      {{"--colour", "red"}, {"unknown option", "--colour"}},
      {{"stray"}, {"unexpected argument", "stray"}},
      {{"--electrons", "5", "--"}, {"'--'"}},
      // An empty inline value is the value: the next argument is not taken in its place.
      {{"--trajectories=", "--verbose"}, {"--trajectories", "''"}},
      {{"--data=", "--seed", "5"}, {"--data", "''"}},
      // A line break in what was typed does not break the message.
      {{"--energy", "1\n2"}, {"--energy"}},
      {{"--bo\ngus"}, {"unknown option"}},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    EXPECT_EQ(ParseSimOptions(c.args, o, error), ParseStatus::error) << Shown(c.args);
    // A carriage return counts as a line break too, since it would let the rest of a message
    // overwrite its start on a terminal.
    EXPECT_EQ(error.find_first_of("\n\r"), std::string::npos) << Shown(c.args) << ": " << error;
    for (const std::string& m : c.mentions)
      EXPECT_NE(error.find(m), std::string::npos) << Shown(c.args) << ": " << error;
  }
}

TEST(SimOptions, HelpListsEveryOption) {
  const std::string usage = SimUsage();
  // A match at position 0 only: the usage has to begin with these words.
  EXPECT_EQ(usage.rfind("usage: varnisk-sim", 0), 0u) << usage;
  for (const char* name : {"-h,--help", "--data DIR", "--seed N", "--electrons K", "--element Z[,...]",
                           "--compound CODE[,...]", "--energy KEV[,...]", "--size-x NM", "--size-y NM", "--size-z NM", "--trajectories FILE",
                           "--trajectories-all", "--threads N", "--single-stream", "--max-steps N", "--verbose",
                           "--histograms FILE", "--csv", "--layer MATERIAL[:NM]", "--tilt DEG[,...]",
                           "--sample FILE"}) {
    // Each option starts a line of its own and has a description after it.
    const size_t at = usage.find("\n  " + std::string(name) + " ");
    ASSERT_NE(at, std::string::npos) << name << " is not listed:\n" << usage;
    // at is the line break before the option, so the line starts at at + 1 and runs up to the next
    // break, which is left out.
    const std::string line = usage.substr(at + 1, usage.find('\n', at + 1) - at - 1);
    // The line holds two leading spaces and the name. More than 10 characters beyond the name
    // therefore leaves at least 9 for the gap and the description.
    EXPECT_GT(line.size(), std::string(name).size() + 10) << line;
  }

  SimOptions o;
  std::string error;
  // The short form and the long one give the same result, the long one also after other valid
  // options.
  EXPECT_EQ(ParseSimOptions({"-h"}, o, error), ParseStatus::help);
  EXPECT_EQ(ParseSimOptions({"--threads", "3", "--help"}, o, error), ParseStatus::help);
}

// The executable: help on stdout with status 0, a refusal as one line on stderr with status 2.
TEST(SimOptions, CommandLineHelpAndRefusal) {
  const simtest::RunResult help = simtest::RunSim({"--help"});
  EXPECT_EQ(help.status, 0);
  // The executable prints exactly what SimUsage returns, with nothing before or after it.
  EXPECT_EQ(help.out, SimUsage());
  EXPECT_EQ(help.err, "");

  // The bad value is refused before any electron is simulated, so stdout stays empty and a script
  // reading it gets no partial result.
  const simtest::RunResult bad = simtest::RunSim({"--threads", "0", "--electrons", "1"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  // The whole message is fixed here: program name, option, quoted value, accepted range, the
  // pointer to --help and one line break at the end.
  EXPECT_EQ(bad.err, "varnisk-sim: --threads: '0' is not a thread count from 1 to 256 (see --help)\n");
}

}  // namespace
