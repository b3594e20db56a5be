#include "sim/blockEngine.h"

BlockEngine::BlockEngine(const Experiment& experiment)
    : x_(experiment), caso_(stato_), store_(experiment.maxSteps) {
  Bind(calc_, x_, caso_, plusXEnergyKev_, plusXElectrons_);
}

Tally BlockEngine::Run(uint64_t /*first: nothing is handed on*/, uint64_t count, uint64_t seed, Histograms* h) {
  NoStore nulla;
  return Follow(count, seed, true, nulla, h, [](uint64_t) {});
}
