#pragma once
// The Joy frame the step's physics works in: (J1, J2, J3) = (-z, x, -y) / k
// in centimetres, from openGL coordinates in micrometres (k micrometres per
// centimetre). Every conversion either way goes through these functions, so
// that the step, the early stop and the frame members round alike.
#include <cmath>

struct JoyPoint {
  double j1, j2, j3;
};

inline JoyPoint ToJoy(double x, double y, double z, double k) { return {-z / k, x / k, -y / k}; }

inline void FromJoy(const JoyPoint& j, double k, double& x, double& y, double& z) {
  x = k * j.j2;
  y = -k * j.j3;
  z = -k * j.j1;
}

// The flight from a previous point to the current one, in the Joy frame: the
// current point, the difference and its length in centimetres.
struct JoyFlight {
  JoyPoint current;
  double d1, d2, d3;
  double lengthCm;
};

inline JoyFlight FlightInJoy(double xPrevious, double yPrevious, double zPrevious, double x, double y, double z,
                             double k) {
  const JoyPoint a = ToJoy(x, y, z, k);
  const JoyPoint p = ToJoy(xPrevious, yPrevious, zPrevious, k);
  const double d1 = a.j1 - p.j1, d2 = a.j2 - p.j2, d3 = a.j3 - p.j3;
  return {a, d1, d2, d3, std::sqrt(d1 * d1 + d2 * d2 + d3 * d3)};
}
