#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// The beam source is 200 um above the sample's centre: the Y size stays below twice that.
constexpr double maxSizeYNm = 400000.0;

// An electron stops at the model's stop energy: the beam must start above it (exclusive);
// the upper end (inclusive) keeps the run within the range the model is meant for.
constexpr double minEnergyKeV = 0.5;
constexpr double maxEnergyKeV = 1000.0;

constexpr unsigned maxThreads = 256;

// Electrons of one run at most, 10^13: every count and sum of a run then
// holds without wrapping. Steps: at most maxMaxSteps (10^6) per electron,
// 10^19 < 2^64; energies: at most maxEnergyKeV per electron, 10^16 keV,
// far within the exact sums' 2^63 keV; blocks: 10^10.
constexpr uint64_t maxElectrons = 10'000'000'000'000ULL;

// Steps followed per electron: the window program's trajectory length by default.
constexpr int defaultMaxSteps = 3000;
constexpr int maxMaxSteps = 1000000;

// One worker per core, within 1..maxThreads (1 when the core count is unknown).
inline unsigned DefaultSimThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, maxThreads); }

// Command line of varnisk-sim. Only the syntax and the ranges that need no
// data files are checked here; a compound code is looked up after start-up.
struct SimOptions {
  std::string dataDir;  // holds ini/; empty means the working directory

  bool hasSeed = false;
  uint32_t seed = 5489;  // the generator's construction seed

  uint64_t electrons = 1000;

  // A list of materials or energies runs every combination (a sweep); the
  // single fields hold the first item.
  bool hasElement = false;
  int element = 0;  // 1..99
  std::vector<int> elements;
  bool hasCompound = false;
  int32_t compound = 0;  // a codice of the compound table
  std::vector<int32_t> compounds;

  bool hasEnergy = false;
  double energyKeV = 0.0;  // above minEnergyKeV, at most maxEnergyKeV
  std::vector<double> energiesKeV;

  // X, Y, Z, in nanometres.
  bool hasSize[3] = {false, false, false};
  double sizeNm[3] = {0.0, 0.0, 0.0};

  std::string trajectories;      // CSV path; empty: no file
  bool trajectoriesAll = false;  // only with a trajectories file

  bool hasThreads = false;
  unsigned threads = DefaultSimThreads();  // 1..maxThreads; 1 with singleStream
  // One generator, one thread: the same electron sequence as the window program.
  bool singleStream = false;

  int maxSteps = defaultMaxSteps;  // 1..maxMaxSteps

  bool verbose = false;

  std::string histograms;  // JSON path; empty: no file
  // Run only shard shardIndex of shardCount (blocks split in contiguous runs).
  bool hasShard = false;
  uint64_t shardIndex = 0, shardCount = 1;
  bool csv = false;        // summary as CSV rows

  // Several configurations: JSON array (or CSV rows) instead of one object.
  bool IsSweep() const { return elements.size() > 1 || compounds.size() > 1 || energiesKeV.size() > 1; }
};

enum class ParseStatus { ok, help, error };

// args excludes the program name. On error, `error` holds one line (no newline)
// naming the option and, where there is one, the refused value.
ParseStatus ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

// The --help text: every option with a short description.
const char* SimUsage();
