#pragma once
// What the window has counted since the last change of the experiment: the
// fates and distributions of every electron it followed, in the batch
// runner's records, and how its generator was seeded.
#include <chrono>
#include <cstdint>

#include "sim/seguiElettrone.h"

struct RaccoltaFinestra {
  RunCounts raccolta;
  Histograms istogrammi;
  std::chrono::steady_clock::time_point inizio;  // of the experiment
  bool semeFisso = false;                        // --seed: the generator started from `seme`
  uint32_t seme = 0;
};
