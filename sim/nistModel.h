#pragma once
// Elastic scattering from the NIST partial-wave tables (ini/nist/). The rules
// are exact, so that every electron can be checked by hand:
//
// Energies: E_j = 0.05 keV * 400^(j / 60), j = 0..60 (E_0 = 0.05, E_30 = 1
// and E_60 = 20 keV exactly). Bracket: for an energy E (keV) the interval i
// (0..59) with E_i <= E < E_{i+1} (E = 20 keV: i = 59), and w = ln(E / E_i) /
// ln(E_{i+1} / E_i). Total cross section, log-log: sigma(E) = sigma_i
// exp(w ln(sigma_{i+1} / sigma_i)).
// Angle at table energy i, for a uniform u in [0, 1]: x = 200 u, k = floor(x)
// (at most 199), t = x - k. Below the last interval q = q_k + t (q_{k+1} -
// q_k); in the last (k = 199) the tail of the unscreened Rutherford law,
// density in q proportional to 1 / q^3 on [q_199, 1]:
// q = 1 / sqrt(1 + (1 - t) (1 / q_199^2 - 1)). Then 1 - cos theta = 2 q^2,
// sin theta = 2 q sqrt(1 - q^2).
// Between energies one draw R_E takes table i + 1 when R_E < w, else table i.
// Energy grid, as for the Mott model: nodes E_g = g / 200 keV (g = 10..4000),
// g = floor(200 E) within 10..3999, f = 200 E - g within [0, 1]; at each node
// the total cross sections follow the log-log rule, and sigma(E) is linear in
// f between them. A cell holds at most one table energy E_s: w is linear in f
// from the cell's low end to E_s (interval i, where w reaches 1) and from E_s
// to the high end (interval i + 1, from w = 0); without one, from end to end.
// A material of several elements: n_k = N_A rho_k / A_k, the free path's
// mean 1 / sum_k n_k sigma_k, and the element the first k whose running sum
// of n_m sigma_m reaches R_el times the whole sum.
// Draws per step: R1 (free path), R_el (several elements only), R_E, R_angle;
// the azimuth follows as for the screened-Rutherford step.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "sample/mySample.h"
#include "sample/nistTable.h"
#include "sim/MtRandom.h"
#include "sim/energyBracket.h"
#include "sim/freePath.h"
#include "sim/layers.h"

class _Atomi;
class _Composti;

constexpr double nistGridPerKev = 200;  // nodes per keV: 5 eV apart
constexpr int nistGridFirst = 10;       // 0.05 keV, the first table energy
constexpr int nistGridLast = 4000;      // 20 keV, the last

// The table energies, keV, and ln(E_{i+1} / E_i) of each interval, computed
// at run time once.
extern const std::array<double, nistEnergyCount> nistEnergiesKev;
extern const std::array<double, nistEnergyCount - 1> nistLnEnergyStep;

// What sampling needs of one element's table.
struct NistElement {
  int z = 0;
  double sigmaA2[nistEnergyCount] = {};
  double lnSigmaRatio[nistEnergyCount - 1] = {};  // ln(sigma_{i+1} / sigma_i)
  double q[nistEnergyCount][nistPointCount] = {};
  double tail[nistEnergyCount] = {};  // 1 / q_199^2 - 1
};
NistElement NistElementOf(int z, const NistTable& table);

using NistBracket = EnergyBracket;
// The interval i of an energy (see Bracket above).
inline int NistInterval(double eKev) { return EnergyInterval(nistEnergiesKev.data(), nistEnergyCount, eKev); }
inline NistBracket NistBracketIn(double eKev, int i) {
  return EnergyBracketIn(nistEnergiesKev.data(), nistLnEnergyStep.data(), eKev, i);
}
inline NistBracket NistEnergyBracket(double eKev) { return NistBracketIn(eKev, NistInterval(eKev)); }

// Total cross section at the bracket's energy, A^2.
inline double NistSigmaA2(const NistElement& el, const NistBracket& b) {
  return SigmaAtBracket(el.sigmaA2, el.lnSigmaRatio, b);
}

// q = sin(theta / 2) at table energy i for a uniform u in [0, 1] (see Angle above).
inline double NistQ(const NistElement& el, int i, double u) {
  const double x = u * nistIntervalCount;
  const int k = std::min(static_cast<int>(x), nistIntervalCount - 1);
  const double t = x - k;
  const double* q = el.q[i];
  if (k + 1 < nistIntervalCount) return q[k] + t * (q[k + 1] - q[k]);
  return 1.0 / std::sqrt(1.0 + (1.0 - t) * el.tail[i]);
}

// The elements of one layer's material.
struct NistLayer {
  int count = 0;
  int element[maxCostituenti] = {};     // index into NistMaterials::elements
  double nScaled[maxCostituenti] = {};  // n_k * 1e-16: 1/cm per A^2 of cross section
  // n_k sigma_k (1/cm) at every grid node, node by node: [(g - first) * count + k].
  std::vector<double> nSigmaPerCm;
};

// A cell of the energy grid: interval i below `split` (w = wLow + f slopeLow),
// interval i + 1 from it (w = (f - split) slopeHigh); split > 1 when the cell
// holds no table energy.
struct NistCell {
  int interval;
  double wLow, slopeLow, split, slopeHigh;
};

struct NistGridPoint {
  int g;
  double f;
};
inline NistGridPoint NistGridAt(double eKev) {
  const double x = eKev * nistGridPerKev;
  const int g = std::clamp(static_cast<int>(x), nistGridFirst, nistGridLast - 1);
  return {g, std::clamp(x - g, 0.0, 1.0)};
}

// Every layer's NIST material, built once with the experiment and shared
// read-only by every engine.
struct NistMaterials {
  std::vector<NistElement> elements;
  NistLayer layer[maxLayers];
  std::vector<NistCell> cell;  // [g - first], g = first..last - 1
};

inline NistBracket NistGridBracket(const NistMaterials& m, NistGridPoint p) {
  const NistCell& c = m.cell[p.g - nistGridFirst];
  if (p.f < c.split) return {c.interval, c.wLow + p.f * c.slopeLow};
  return {c.interval + 1, (p.f - c.split) * c.slopeHigh};
}

// The layer's sum of n_k sigma_k (1/cm) at a grid point; `running` receives
// the running sums element by element.
inline double NistSumPerCm(const NistLayer& l, NistGridPoint p, double* running) {
  const double* low = &l.nSigmaPerCm[static_cast<size_t>(p.g - nistGridFirst) * l.count];
  const double* high = low + l.count;
  double total = 0;
  for (int k = 0; k < l.count; ++k) {
    total += low[k] + p.f * (high[k] - low[k]);
    running[k] = total;
  }
  return total;
}

// What one NIST step draws: the free path, cm, and the polar angle's cosine and sine.
struct NistScatter {
  double freePathCm, cosTheta, sinTheta;
  int element;  // the layer's element that scattered (0 on a straight step)
};

// The step's draws in order (see above); `straight` (after an interface)
// draws the free path only.
inline NistScatter NistStep(const NistMaterials& m, int layer, double eKev, _MtRandom& caso, bool straight) {
  const NistLayer& l = m.layer[layer];
  double r1 = caso.GeneraDoubleCasuale(0.0, 1.0);
  while (r1 == 0.0) r1 = caso.GeneraDoubleCasuale(0.0, 1.0);  // ln 0 would fly forever
  const NistGridPoint p = NistGridAt(eKev);
  double running[maxCostituenti];
  const double total = NistSumPerCm(l, p, running);
  NistScatter s{FreePathCm(1.0 / total, r1), 1.0, 0.0, 0};
  if (straight) return s;
  int k = 0;
  if (l.count > 1) {
    const double target = caso.GeneraDoubleCasuale(0.0, 1.0) * total;
    while (k + 1 < l.count && running[k] < target) ++k;
  }
  s.element = k;
  const NistBracket b = NistGridBracket(m, p);
  const int table = caso.GeneraDoubleCasuale(0.0, 1.0) < b.w ? b.i + 1 : b.i;
  const double q = NistQ(m.elements[l.element[k]], table, caso.GeneraDoubleCasuale(0.0, 1.0));
  const double q2 = q * q;
  s.cosTheta = 1.0 - 2.0 * q2;
  s.sinTheta = 2.0 * q * std::sqrt(std::max(0.0, 1.0 - q2));
  return s;
}

// The NIST materials of a stack: layer 0 from `box`, the others composed from
// their choices like StackLayers does; tables read from `dataDir` + "ini/nist/".
// Empty when all is well, else one line (an element beyond the tables, a
// table that cannot be read).
std::string BuildNistMaterials(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                               const _Composti& compounds, const std::string& dataDir,
                               std::shared_ptr<const NistMaterials>& out);
