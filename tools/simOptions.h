#pragma once
#include <string>
#include <vector>
#include "records/runOptions.h"

enum class ParseStatus { ok, help, error };

// args excludes the program name. On error, `error` holds one line (no newline)
// naming the option and, where there is one, the refused value.
ParseStatus ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

// The --help text: every option with a short description.
const char* SimUsage();
