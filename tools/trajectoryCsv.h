#pragma once
// The trajectories file: one row per stored point, in electron order.
#include <cstdint>
#include <cstdio>
#include "beam/myBeam.h"
#include "sim/blocchi.h"

constexpr const char* trajectoryCsvHeader = "electron,point,x,y,z,r,g,b,region\n";

// Points 0..n of one electron.
struct TrajectoryPoints {
  const double *x, *y, *z;
  const float *r, *g, *b;
  const int* regione;
  int n;
};
TrajectoryPoints PointsOf(const Fascio& fascio, int slot, int n);
TrajectoryPoints PointsOf(const SingleTrajectory& t);

void WriteTrajectoryRows(FILE* csv, uint64_t electron, const TrajectoryPoints& points);

// Writes every electron it receives to a file of its own.
class CsvSink : public TrajectorySink {
public:
  explicit CsvSink(FILE* out) : out_(out) {}
  void Electron(uint64_t index, const SingleTrajectory& t) override { WriteTrajectoryRows(out_, index, PointsOf(t)); }

private:
  FILE* out_;
};
