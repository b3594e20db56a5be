#pragma once
#include <cmath>
#include <numbers>

// Screened-Rutherford elastic scattering (energies in keV, cross-section in cm^2).
// Constants written with 'f' are used at single precision on purpose.

// Screening parameter; zPow067 is Z^0.67 (the caller may keep it per material).
inline double ScreeningAlpha(double zPow067, double energiaKev) {
  return 0.0034f * zPow067 / energiaKev;
}

inline double ZPow067(double z) { return std::pow(z, 0.67f); }

// Total elastic cross-section per atom, cm^2.
inline double CrossSectionCm2(double z, double energiaKev, double alpha) {
  const double e = energiaKev;
  return 5.21e-21f * (z * z) * 4.0 * std::numbers::pi * ((e + 511.0) * (e + 511.0)) /
         (e * e * alpha * (1.0 + alpha) * ((e + 1024.0) * (e + 1024.0)));
}
