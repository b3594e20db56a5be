#pragma once
#include <cmath>

// Continuous energy loss over a path s (cm) after the modified Bethe law,
// keV. J is the mean ionisation potential in keV.
inline double EnergyLossKeV(double densita, double z, double pesoAtomico, double energiaKeV,
                            double potenzialeKeV, double sCm) {
  return 78500.0 * densita * z * sCm / (pesoAtomico * energiaKeV) *
         std::log(1.166f * (energiaKeV + 0.85f * potenzialeKeV) / potenzialeKeV);
}
