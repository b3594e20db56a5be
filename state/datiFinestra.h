#pragma once
// What the window has counted since the last change of the experiment: the
// run's recorders (fates, counters, deposits, distributions) over every
// electron it followed, as the batch runner keeps them, and how its
// generator was seeded.
#include <chrono>
#include <cstdint>
#include <optional>

#include "records/runRecorders.h"

struct RaccoltaFinestra {
  std::optional<RunRecorders> registri;          // laid out for the window's experiment
  std::chrono::steady_clock::time_point inizio;  // of the experiment
  bool semeFisso = false;                        // --seed: the generator started from `seme`
  uint32_t seme = 0;
};
