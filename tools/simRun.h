#pragma once
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>
#include "sim/experiment.h"
#include "sim/destino.h"
#include "records/summaryJson.h"
#include "tools/simOptions.h"

// The whole batch run: start-up, options, K electrons, summary on stdout.
// Returns the process exit status (0, 1 on an output failure, 2 on a bad argument).
int RunSimulation(const SimOptions& options);

// One configuration ready to run, for a runner of its own (the MPI runner).
struct SingleRun {
  SimOptions options;  // with the sample file's values where the command line gave none
  Experiment experiment;
  nlohmann::ordered_json configuration;  // what a part of this run would carry (RunConfiguration)
  bool hasStack = false;                 // asked about layers or tilt: the summary describes them
  StackDescription stack;
};

// Start-up and one configuration's options applied and checked: empty when
// all is well, else the refusal.
std::string PrepareSingleRun(const SimOptions& options, SingleRun& run);
