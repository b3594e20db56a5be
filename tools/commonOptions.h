#pragma once
// The rows both of the runner's commands (a run, cross-sections) declare the
// same way, and the values they check with the experiment's one check
// (CheckDescription), so that a limit reads alike wherever it is refused.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>
#include "records/experimentDescription.h"
#include "tools/simOptions.h"

// The command's name and texts, its help flag and usage layout; unknown
// options are kept for ParseArguments to refuse in one line.
void StartApp(CLI::App& app, const std::string& name, const std::string& description, const std::string& footer);

// --data DIR.
void AddDataOption(CLI::App& app, SimOptions& o);
// --energy KEV[,...]: every item checked, the first kept in o.energyKev.
void AddEnergyOption(CLI::App& app, SimOptions& o, const std::string& description);
// --elastic MODEL.
void AddElasticOption(CLI::App& app, SimOptions& o, const std::string& description);

// The energies a beam may have, as the refusals say it.
std::string EnergyRange();

// "" when `d` passes CheckDescription, else `noun` and why: what an option's
// value should have been.
std::string Described(const ExperimentDescription& d, const std::string& noun);

// `describe`'s options parsed from `args` into a fresh `out`.
ParseStatus ParseOptions(const std::function<void(CLI::App&, SimOptions&)>& describe,
                         const std::vector<std::string>& args, SimOptions& out, std::string& error);
