#pragma once
#include <cstdint>
#include "beam/myBeam.h"
#include "sample/mySample.h"
#include "tools/simOptions.h"

// How one electron ended, judged from its ring slot after the driver's final pass.
enum class ElectronFate { missed, absorbed, backscattered, transmitted, side };

// Faces of the box in the order that breaks ties between equal distances.
enum class Face { yMax, yMin, xMax, xMin, zMax, zMin };

struct SampleBox {
  double xMin, xMax, yMin, yMax, zMin, zMax;
};
SampleBox BoxOf(const _Campione& campione);

// One ring slot, read in place: arrays of puntiTraiettoria entries.
struct SlotView {
  const double* x;
  const double* y;
  const double* z;
  const int* regione;
};
SlotView SlotOf(const Fascio& fascio, int slot);

// Index of the last point whose coordinates are set; -1 for an empty slot.
int LastPoint(const SlotView& slot);

Face NearestFace(double x, double y, double z, const SampleBox& box);

// n is LastPoint(slot). Points after n carry stale region codes and are never read.
ElectronFate ClassifyTrajectory(const SlotView& slot, int n, const SampleBox& box);

// The whole batch run: start-up, options, K electrons, summary on stdout.
// Returns the process exit status (0, 1 on an output failure, 2 on a bad argument).
int RunSimulation(const SimOptions& options);
