#pragma once
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>
#include "records/singleRun.h"
#include "sim/experiment.h"
#include "sim/destino.h"
#include "records/summaryJson.h"
#include "tools/simOptions.h"

// The whole batch run: start-up, options, K electrons, summary on stdout.
// Returns the process exit status (0, 1 on an output failure, 2 on a bad argument).
int RunSimulation(const SimOptions& options);

