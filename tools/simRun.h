#pragma once
#include <cstdint>
#include "sim/destino.h"
#include "tools/simOptions.h"

// The whole batch run: start-up, options, K electrons, summary on stdout.
// Returns the process exit status (0, 1 on an output failure, 2 on a bad argument).
int RunSimulation(const SimOptions& options);
