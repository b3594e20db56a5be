#pragma once
#include <string>
#include <vector>

// `varnisk-sim cross-sections ...` (args after the word): the exit status,
// 0, 1 when stdout cannot be written, 2 for a refusal (one line on stderr,
// nothing on stdout).
int RunCrossSections(const std::vector<std::string>& args);
