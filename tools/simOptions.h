#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Command line of varnisk-sim. Only the syntax and the ranges that need no
// data files are checked here; a compound code is looked up after start-up.
struct SimOptions {
  std::string dataDir;  // holds ini/; empty means the working directory

  bool hasSeed = false;
  uint32_t seed = 5489;  // the generator's construction seed

  uint64_t electrons = 1000;

  bool hasElement = false;
  int element = 0;  // 1..99
  bool hasCompound = false;
  int32_t compound = 0;  // a codice of the compound table

  bool hasEnergy = false;
  double energyKeV = 0.0;

  // X, Y, Z, in nanometres.
  bool hasSize[3] = {false, false, false};
  double sizeNm[3] = {0.0, 0.0, 0.0};

  std::string trajectories;  // CSV path; empty: no file
  bool trajectoriesAll = false;

  bool hasThreads = false;
  unsigned threads = 1;
  bool singleStream = false;
  int maxSteps = 3000;
  bool verbose = false;
};

// The beam source is 200 um above the sample's centre: the Y size stays below twice that.
constexpr double maxSizeYNm = 400000.0;

enum class ParseStatus { ok, help, error };

// args excludes the program name. On error, `error` holds one line (no newline).
ParseStatus ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

const char* SimUsage();
