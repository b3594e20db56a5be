#pragma once
// Ctrl-C during a run: the run stops at the next block boundary.
#include <atomic>
#include <csignal>

// Set by SIGINT while an InterruptGuard lives.
extern std::atomic<bool> stopRequested;
bool Interrupted();

class InterruptGuard {
public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
  struct sigaction old_ {};
};
