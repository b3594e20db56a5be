#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include "records/runWatcher.h"

// Progress of a run on stderr: on a terminal a one-line bar redrawn in
// place, otherwise a plain line every few seconds.
class Progress final : public RunWatcher {
public:
  // `program` begins the plain lines, as the runner's other messages do.
  Progress(uint64_t total, FILE* out, bool terminal, const char* program = "varnisk-sim");
  void Update(uint64_t done) override;  // electrons done since the base
  void SetBase(uint64_t base) { base_ = base; }  // electrons done before (a sweep's earlier configurations)
  void Finish();  // ends the bar's line, if one was drawn

private:
  using Clock = std::chrono::steady_clock;
  uint64_t total_;
  uint64_t base_ = 0;
  FILE* out_;
  const char* program_;
  bool terminal_;
  bool drawn_ = false;
  Clock::time_point start_, last_;
};
