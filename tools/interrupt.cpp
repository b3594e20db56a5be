/*
 * Turns the first SIGINT or SIGTERM into flags that a run can poll, and puts the earlier handlers
 * back when the guard is destroyed.
 */
#include "tools/interrupt.h"

std::atomic<bool> stopRequested{false};

namespace {
volatile std::sig_atomic_t interruptedBy = 0;  // the first signal received

extern "C" void OnInterrupt(int signal) {
  if (interruptedBy == 0) interruptedBy = signal;
  stopRequested.store(true);
}
}  // namespace

bool Interrupted() { return interruptedBy != 0; }

// With no signal recorded it falls back to SIGINT, which gives 130.
int InterruptedStatus() { return 128 + (interruptedBy != 0 ? interruptedBy : SIGINT); }

InterruptGuard::InterruptGuard() {
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &oldInt_);
  sigaction(SIGTERM, &sa, &oldTerm_);
}

InterruptGuard::~InterruptGuard() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
}
