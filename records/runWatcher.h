#pragma once
// Told, on the thread that started a run, how far the run has come: between
// blocks and at least every 200 ms while blocks run. A progress line draws
// it; a caller that may stop the run (a Python interpreter asking for its
// signals) decides there.
#include <cstdint>

class RunWatcher {
public:
  virtual void Update(uint64_t done) = 0;  // electrons of the finished blocks so far

protected:
  ~RunWatcher() = default;
};
