#pragma once
#include <cmath>

// Continuous energy loss over a path s (cm) after the modified Bethe law,
// keV. J is the mean ionisation potential in keV.
inline double EnergyLossKev(double densita, double z, double pesoAtomico, double energiaKev,
                            double potenzialeKev, double sCm) {
  return 78500.0 * densita * z * sCm / (pesoAtomico * energiaKev) *
         std::log(1.166f * (energiaKev + 0.85f * potenzialeKev) / potenzialeKev);
}
