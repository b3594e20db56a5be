#pragma once
// What a recorder's outputs depend on besides its own tallies.
#include <cstdint>
#include <string>
#include "sim/sommaEsatta.h"
#include "sim/stepRecorder.h"

// The fates of a run's electrons and the steps they took.
struct FateCounts {
  uint64_t electrons = 0;
  uint64_t fate[fateCount] = {};
  uint64_t steps = 0;        // points the full run stores, summed over electrons
  uint64_t stepsInside = 0;  // steps that started inside the sample
  uint64_t warnings = 0;     // electrons still inside with energy after the last step

  uint64_t Of(ElectronFate f) const { return fate[static_cast<int>(f)]; }
};

// How the run is described in its summary and parts.
struct OutputContext {
  double energyKev = 0;         // the beam's
  bool describesStack = false;  // asked about layers or tilt: its layers are described
};

// What the tallies of a part read back must fit: its blocks' electrons, the
// run's beam energy and step limit, and the fates its counts give.
struct PartBounds {
  uint64_t electrons = 0;
  double energyKev = 0;
  int maxSteps = 0;
  int layers = 0;  // sums by layer it carries: the run's layers when it describes them, else 0
  const FateCounts& fates;
};

// An exact sum of `count` energies, each within [0, the beam energy]; throws
// naming `field` otherwise.
void CheckEnergySum(const SommaEsatta& sum, uint64_t count, double energyKev, const std::string& field);
