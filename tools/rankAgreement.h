#pragma once
// Before an MPI run, every rank offers what it would do (a refusal of its
// options, a call for help, or the configuration it would run) and rank 0
// judges the offers: ranks with different data or settings never mix.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

// One rank's offer, as text to gather on rank 0.
std::string RefusalOffer(const std::string& message, int status);
std::string HelpOffer();
std::string RunOffer(const nlohmann::ordered_json& configuration);

struct Verdict {
  enum Kind { run, help, refuse } kind = run;
  int status = 0;                  // the exit status of a refusal
  std::vector<std::string> lines;  // for stderr, without the program's name
};

// offers[r] is rank r's. Any refusal refuses the run (each distinct message
// once, with the ranks that gave it); then any call for help; then every
// configuration must equal rank 0's.
Verdict Judge(const std::vector<std::string>& offers);

// "rank 3", "ranks 0-2, 5": ranks in increasing order.
std::string RankList(const std::vector<int>& ranks);
