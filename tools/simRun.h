#pragma once
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>
#include "sim/experiment.h"
#include "sim/destino.h"
#include "tools/simOptions.h"

// The whole batch run: start-up, options, K electrons, summary on stdout.
// Returns the process exit status (0, 1 on an output failure, 2 on a bad argument).
int RunSimulation(const SimOptions& options);

// Start-up and one configuration's options applied and checked, for a runner
// of its own (the MPI runner): empty when all is well, else the refusal.
// `configuration` receives what a part of this run would carry (RunConfiguration).
std::string PrepareSingleRun(const SimOptions& options, Experiment& experiment,
                             nlohmann::ordered_json& configuration);
