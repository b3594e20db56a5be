#pragma once
// Whether a point of the drawing frame lies in the sample's box: with its
// faces (the closed box, WoBinIch's test for a sample of positive density)
// or strictly within them (the open box, from which no step can cross a face).
#include "sample/mySample.h"

inline bool NellaScatolaChiusa(const _Campione& c, double x, double y, double z) {
  return c.xMin <= x && x <= c.xMax && c.yMin <= y && y <= c.yMax && c.zMin <= z && z <= c.zMax;
}
inline bool NellaScatolaAperta(const _Campione& c, double x, double y, double z) {
  return c.xMin < x && x < c.xMax && c.yMin < y && y < c.yMax && c.zMin < z && z < c.zMax;
}
