#pragma once
// Command line of `varnisk-sim cross-sections`: one material, a list of
// energies, and the model or both. Read into the run's options, so that the
// material is found and checked as a run finds and checks it.
#include <string>
#include <vector>
#include "tools/simOptions.h"

// args excludes "cross-sections". Fills the data directory, one of
// hasElement, hasCompound or a single layer, energiesKev, elastic and
// hasElastic, and csv; on error, `error` holds one line.
ParseStatus ParseCrossSectionOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

// The --help text of the subcommand.
const char* CrossSectionUsage();
