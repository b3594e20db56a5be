#pragma once
// Elastic scattering from tabulated Mott cross sections (ini/mott/). The
// rules are exact, so that every electron can be checked by hand:
//
// Bracket: for an energy E (keV) the interval i (0..24) with E_i <= E <
// E_{i+1} (E = 30 keV: i = 24), and w = ln(E / E_i) / ln(E_{i+1} / E_i).
// Total cross section, log-log: sigma(E) = sigma_i exp(w ln(sigma_{i+1} / sigma_i)).
// Angle at table energy i: the cumulative C_0 = 0, C_{j+1} = C_j +
// (theta_{j+1} - theta_j) pi (sin theta_j f_j + sin theta_{j+1} f_{j+1})
// (theta in radians); for a uniform u, the j with C_j <= u C_95 < C_{j+1}
// and mu = mu_j + (u C_95 - C_j) / (C_{j+1} - C_j) (mu_{j+1} - mu_j),
// mu_j = cos theta_j: cos(theta) is linear in the cumulative probability.
// Between energies one draw R_E takes table i + 1 when R_E < w, else table i.
// A material of several elements: n_k = N_A rho_k / A_k, the free path's
// mean 1 / sum_k n_k sigma_k, and the element the first k whose running sum
// of n_m sigma_m reaches R_el times the whole sum.
// Draws per step: R1 (free path), R_el (several elements only), R_E, R_angle;
// the azimuth follows as for the screened-Rutherford step.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "sample/mottTable.h"
#include "sample/mySample.h"
#include "sim/MtRandom.h"
#include "sim/freePath.h"
#include "sim/layers.h"

class _Atomi;
class _Composti;

constexpr int mottGuideCount = 256;
static_assert(mottAngleCount <= 256, "the guide holds grid indices in a byte");

// ln(E_{i+1} / E_i) of each interval, computed at run time once, by the same
// call the bracket's weight has always made.
extern const std::array<double, mottEnergyCount - 1> mottLnEnergyStep;

// What sampling needs of one element's table.
struct MottElement {
  int z = 0;
  double sigmaA2[mottEnergyCount] = {};
  double lnSigmaRatio[mottEnergyCount - 1] = {};  // ln(sigma_{i+1} / sigma_i)
  double cumulative[mottEnergyCount][mottAngleCount] = {};  // C_j, not normalised
  double mu[mottAngleCount] = {};                           // cos theta_j of the grid
  // Where the angle search starts: for cell g of u (g = floor(u G)), the last
  // j with C_j <= (g / G) C_95. It only saves time: the search moves on from
  // there to the same j as a search of the whole grid.
  uint8_t guide[mottEnergyCount][mottGuideCount] = {};
};
MottElement MottElementOf(int z, const MottTable& table);

struct MottBracket {
  int i;     // the interval's lower table
  double w;  // the weight of table i + 1
};
// The interval i of an energy (see Bracket above).
inline int MottInterval(double eKev) {
  const double* e = mottEnergiesKev;
  const int i = static_cast<int>(std::upper_bound(e, e + mottEnergyCount, eKev) - e) - 1;
  return std::clamp(i, 0, mottEnergyCount - 2);
}

// The same, trying `last` (0..24) first: the energy falls slowly, so most
// steps stay in the interval of the step before.
inline int MottInterval(double eKev, int last) {
  const double* e = mottEnergiesKev;
  if ((last == 0 || e[last] <= eKev) && (last == mottEnergyCount - 2 || eKev < e[last + 1])) return last;
  return MottInterval(eKev);
}

// The bracket of an energy in interval i.
inline MottBracket MottBracketIn(double eKev, int i) {
  return {i, std::log(eKev / mottEnergiesKev[i]) / mottLnEnergyStep[i]};
}

// The bracket of an energy within the tables' range.
inline MottBracket MottEnergyBracket(double eKev) { return MottBracketIn(eKev, MottInterval(eKev)); }

// Total cross section at the bracket's energy, A^2.
inline double MottSigmaA2(const MottElement& el, const MottBracket& b) {
  return el.sigmaA2[b.i] * std::exp(b.w * el.lnSigmaRatio[b.i]);
}

// cos theta at table energy i for a uniform u in [0, 1].
inline double MottCosTheta(const MottElement& el, int i, double u) {
  const double* c = el.cumulative[i];
  const double* mu = el.mu;
  const double t = u * c[mottAngleCount - 1];
  // The last j with C_j <= t, from the guide's start (C_0 = 0 <= t).
  int j = el.guide[i][std::min(static_cast<int>(u * mottGuideCount), mottGuideCount - 1)];
  while (j > 0 && c[j] > t) --j;
  while (j + 1 < mottAngleCount && c[j + 1] <= t) ++j;
  if (j >= mottAngleCount - 1) return mu[mottAngleCount - 1];  // u = 1
  return mu[j] + (t - c[j]) / (c[j + 1] - c[j]) * (mu[j + 1] - mu[j]);
}

// The elements of one layer's material.
struct MottLayer {
  int count = 0;
  int element[maxCostituenti] = {};       // index into MottMaterials::elements
  double nScaled[maxCostituenti] = {};    // n_k * 1e-16: 1/cm per A^2 of cross section
};

// Every layer's Mott material, built once with the experiment and shared
// read-only by every engine.
struct MottMaterials {
  std::vector<MottElement> elements;
  MottLayer layer[maxLayers];
};

// What one Mott step draws: the free path, cm, and the polar angle's cosine and sine.
struct MottScatter {
  double freePathCm, cosTheta, sinTheta;
  int element;  // the layer's element that scattered (0 on a straight step)
};

// The step's draws in order (see above); `straight` (after an interface)
// draws the free path only. `interval` holds the energy interval of the
// engine's last step (0..24) and receives this one's.
inline MottScatter MottStep(const MottMaterials& m, int layer, double eKev, _MtRandom& caso, bool straight,
                            int& interval) {
  const MottLayer& l = m.layer[layer];
  // The draws first, in their order: they need no cross section, and the
  // processor can make them while the logarithm and exponentials run.
  double r1 = caso.GeneraDoubleCasuale(0.0, 1.0);
  while (r1 == 0.0) r1 = caso.GeneraDoubleCasuale(0.0, 1.0);  // ln 0 would fly forever
  double rElement = 0, rEnergy = 0, rAngle = 0;
  if (!straight) {
    if (l.count > 1) rElement = caso.GeneraDoubleCasuale(0.0, 1.0);
    rEnergy = caso.GeneraDoubleCasuale(0.0, 1.0);
    rAngle = caso.GeneraDoubleCasuale(0.0, 1.0);
  }
  interval = MottInterval(eKev, interval);
  const MottBracket b = MottBracketIn(eKev, interval);
  double running[maxCostituenti];
  double total = 0;
  for (int k = 0; k < l.count; ++k) {
    total += l.nScaled[k] * MottSigmaA2(m.elements[l.element[k]], b);
    running[k] = total;
  }
  MottScatter s{FreePathCm(1.0 / total, r1), 1.0, 0.0, 0};
  if (straight) return s;
  int k = 0;
  if (l.count > 1) {
    const double target = rElement * total;
    while (k + 1 < l.count && running[k] < target) ++k;
  }
  s.element = k;
  const MottElement& el = m.elements[l.element[k]];
  s.cosTheta = MottCosTheta(el, rEnergy < b.w ? b.i + 1 : b.i, rAngle);
  s.sinTheta = std::sqrt(std::max(0.0, 1.0 - s.cosTheta * s.cosTheta));
  return s;
}

// The same for a lone step.
inline MottScatter MottStep(const MottMaterials& m, int layer, double eKev, _MtRandom& caso, bool straight) {
  int interval = 0;
  return MottStep(m, layer, eKev, caso, straight, interval);
}

// The Mott materials of a stack: layer 0 from `box`, the others composed from
// their choices like StackLayers does; tables read from `dataDir` + "ini/mott/".
// Empty when all is well, else one line (an element beyond the tables, a
// table that cannot be read).
std::string BuildMottMaterials(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                               const _Composti& compounds, const std::string& dataDir,
                               std::shared_ptr<const MottMaterials>& out);
