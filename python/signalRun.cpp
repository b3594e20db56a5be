#include "python/signalRun.h"
#include <pybind11/pybind11.h>
#include <atomic>
#include <stdexcept>

namespace py = pybind11;

namespace {

// Called on the thread that started the run, which released the lock.
class SignalWatcher final : public RunWatcher {
public:
  explicit SignalWatcher(std::atomic<bool>& stop) : stop_(stop) {}
  void Update(uint64_t) override {
    if (raised_) return;
    py::gil_scoped_acquire held;
    // The raised exception stays set on this thread until the run returns.
    if (PyErr_CheckSignals() != 0) raised_ = true, stop_.store(true);
  }
  bool Raised() const { return raised_; }

private:
  std::atomic<bool>& stop_;
  bool raised_ = false;
};

}  // namespace

RunOutcome RunWithSignals(const SingleRun& run, uint64_t electrons, uint32_t seed, unsigned threads) {
  std::atomic<bool> stop{false};
  SignalWatcher watcher(stop);
  RunOutcome outcome;
  {
    py::gil_scoped_release free;
    outcome = RunBlocks(run.experiment, electrons, seed, threads, nullptr, false, true, stop, &watcher, 0,
                        BlockCount(electrons));
  }
  if (watcher.Raised()) throw py::error_already_set();
  if (!outcome.complete) throw std::runtime_error("the run stopped before its last block");
  return outcome;
}
