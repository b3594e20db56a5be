#pragma once
// Ctrl-C or a termination request (SIGTERM, as a batch system sends at its
// time limit) during a run: the run stops at the next block boundary and
// still writes what it has, marked incomplete.
#include <atomic>
#include <csignal>

// Set by SIGINT or SIGTERM while an InterruptGuard lives.
extern std::atomic<bool> stopRequested;
bool Interrupted();
// The exit status of an interrupted run: 128 + the signal (130 for SIGINT,
// 143 for SIGTERM), as a shell reports a process the signal ended.
int InterruptedStatus();

class InterruptGuard {
public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
  struct sigaction oldInt_ {}, oldTerm_ {};
};
