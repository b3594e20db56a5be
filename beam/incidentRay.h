#pragma once
// Where the beam comes from and where it meets a sample: the beam's source
// stands 200 um above the origin and its ray runs straight down (-y).

class _Campione;

// A point in micrometres, in the drawing frame (y up).
struct PointUm {
  double x = 0, y = 0, z = 0;
};

struct IncidentRay {
  PointUm source;
  // Just inside the sample's top face, or far below when the ray misses it
  // (or the sample holds no matter).
  PointUm entry;
};

IncidentRay IncidentRayOnto(const _Campione& sample);

// A sample tilted by `tiltDeg` about the z axis, seen from the sample: the
// beam still enters at `entry` and comes from 200 um away along the tilted
// direction, x = entry.x - 200 sin(a), y = entry.y + 200 cos(a), a in radians.
PointUm TiltedSource(const PointUm& entry, double tiltDeg);

// The energy a beam is given when `chosenKev` is chosen: 0 keV means 1 keV.
inline double BeamEnergyKev(double chosenKev) { return chosenKev == 0 ? 1.0 : chosenKev; }

// The beam's energy when the program starts.
constexpr double startUpEnergyKev = 10.0;
