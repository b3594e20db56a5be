#pragma once
// How one electron ended: the fate classification shared by every tally.
#include "beam/myBeam.h"
#include "sample/mySample.h"
#include "sim/myMcFunctions.h"

// Faces of the box in the order that breaks ties between equal distances.
enum class Face { yMax, yMin, xMax, xMin, zMax, zMin };

struct SampleBox {
  double xMin, xMax, yMin, yMax, zMin, zMax;
};
SampleBox BoxOf(const _Campione& campione);

Face NearestFace(double x, double y, double z, const SampleBox& box);

// From the driver's report: never inside is missed, inside at the last
// point is absorbed, otherwise the face nearest the last inside point.
ElectronFate ClassifyExit(const EsitoPercorso& esito, const SampleBox& box);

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
