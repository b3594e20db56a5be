#pragma once
// Where an energy falls among the energies of a tabulated model (the Mott and
// NIST tables alike): the interval i with E_i <= E < E_{i+1}, clamped to the
// first and the last, and the weight w = ln(E / E_i) / ln(E_{i+1} / E_i) of
// table i + 1. Cross sections follow log-log between the two tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

struct EnergyBracket {
  int i;     // the interval's lower table
  double w;  // the weight of table i + 1
};

// The interval of an energy among `count` ascending table energies.
inline int EnergyInterval(const double* energiesKev, int count, double eKev) {
  const int i = static_cast<int>(std::upper_bound(energiesKev, energiesKev + count, eKev) - energiesKev) - 1;
  return std::clamp(i, 0, count - 2);
}

// The bracket of an energy in interval i; lnStep[i] is ln(E_{i+1} / E_i).
inline EnergyBracket EnergyBracketIn(const double* energiesKev, const double* lnStep, double eKev, int i) {
  return {i, std::log(eKev / energiesKev[i]) / lnStep[i]};
}

// The total cross section at a bracket, from the tables' values and the
// logarithms ln(sigma_{i+1} / sigma_i) of their ratios.
inline double SigmaAtBracket(const double* sigma, const double* lnSigmaRatio, const EnergyBracket& b) {
  return sigma[b.i] * std::exp(b.w * lnSigmaRatio[b.i]);
}

// ln(E_{i+1} / E_i) of each interval, taken at run time by the library: the
// ratio is read through volatile so that the compiler cannot fold the
// logarithm into a constant that might differ from the library's in the
// last place.
template <size_t count>
std::array<double, count - 1> EnergyLnSteps(const double* energiesKev) {
  std::array<double, count - 1> l{};
  for (size_t i = 0; i + 1 < count; ++i) {
    volatile double ratio = energiesKev[i + 1] / energiesKev[i];
    l[i] = std::log(ratio);
  }
  return l;
}
