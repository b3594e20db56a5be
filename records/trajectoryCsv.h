#pragma once
// The trajectories file: one row per stored point, in electron order.
#include <cstdint>
#include <cstdio>
#include "beam/myBeam.h"
#include "sim/layers.h"
#include "sim/trajectoryStore.h"

constexpr const char* trajectoryCsvHeader = "electron,point,x,y,z,r,g,b,region\n";
// A sample of more than one layer adds the layer of each point inside the box (-1 outside).
constexpr const char* layeredTrajectoryCsvHeader = "electron,point,x,y,z,r,g,b,region,layer\n";

// The points of one electron: 0..n in the full run, 0..stored held here.
struct TrajectoryPoints {
  const double *x, *y, *z;
  const float *r, *g, *b;
  const int* regione;
  int n;
  int stored;
  int lastInside;  // 0 when it never was inside
};
TrajectoryPoints PointsOf(const Fascio& fascio, int slot, const EsitoPercorso& esito);
TrajectoryPoints PointsOf(const SingleTrajectory& t);

// The last point of an electron a trajectories file holds: every point (the
// straight flight to the last step included), or by default the points up to
// the first one outside after the last one inside.
int LastWrittenPoint(const TrajectoryPoints& points, bool wholeFlight);

// Rows of points 0..LastWrittenPoint. With
// layers, each row ends with its point's layer.
void WriteTrajectoryRows(FILE* csv, uint64_t electron, const TrajectoryPoints& points, bool wholeFlight,
                         const SampleLayers* layers = nullptr);

// Writes every electron it receives to a file (an ElectronSink).
class CsvSink {
public:
  CsvSink(FILE* out, bool wholeFlight, const SampleLayers* layers = nullptr)
      : out_(out), whole_(wholeFlight), layers_(layers) {}
  bool NeedsWholeFlight() const { return whole_; }
  void Electron(uint64_t index, const SingleTrajectory& t) {
    WriteTrajectoryRows(out_, index, PointsOf(t), whole_, layers_);
  }

private:
  FILE* out_;
  bool whole_;
  const SampleLayers* layers_;
};
