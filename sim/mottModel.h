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
// Energy grid: what a step needs of E is read from nodes E_g = g / 200 keV
// (5 eV apart, g = 4..6000; every table energy is a node), so that a step
// takes no logarithm or exponential. At each node the total cross sections
// follow the log-log rule above, and each cell [E_g, E_{g+1}) holds its
// interval i with w at both ends (the upper end's in the same interval, so
// 1 at a table energy). For an energy E: g = floor(200 E) within 4..5999,
// f = 200 E - g within [0, 1], and sigma(E) and w are linear in f between
// the cell's ends. Linear against log-log, the difference is below 3e-5 of
// sigma and 1e-4 in w at the electrons' lowest energy, 0.5 keV.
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
#include "sim/energyBracket.h"
#include "sim/freePath.h"
#include "sim/layers.h"

class _Atomi;
class _Composti;

constexpr int mottGuideCount = 256;
constexpr double mottGridPerKev = 200;  // nodes per keV: 5 eV apart
constexpr int mottGridFirst = 4;        // 0.02 keV, the first table energy
constexpr int mottGridLast = 6000;      // 30 keV, the last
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

using MottBracket = EnergyBracket;
// The interval i of an energy (see Bracket above).
inline int MottInterval(double eKev) { return EnergyInterval(mottEnergiesKev, mottEnergyCount, eKev); }

// The bracket of an energy in interval i.
inline MottBracket MottBracketIn(double eKev, int i) {
  return EnergyBracketIn(mottEnergiesKev, mottLnEnergyStep.data(), eKev, i);
}

// The bracket of an energy within the tables' range.
inline MottBracket MottEnergyBracket(double eKev) { return MottBracketIn(eKev, MottInterval(eKev)); }

// Total cross section at the bracket's energy, A^2.
inline double MottSigmaA2(const MottElement& el, const MottBracket& b) {
  return SigmaAtBracket(el.sigmaA2, el.lnSigmaRatio, b);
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
  // n_k sigma_k (1/cm) at every grid node, node by node: [(g - first) * count + k];
  // held by `nSigmaOwner`, shared by every layer of the same material.
  const double* nSigmaPerCm = nullptr;
  std::shared_ptr<const std::vector<double>> nSigmaOwner;
};

// A cell of the energy grid: its interval and the weight w at its ends.
struct MottCell {
  int interval;
  double wLow, wHigh;
};

// Where an energy falls on the grid: the cell g and the fraction f.
struct MottGridPoint {
  int g;
  double f;
};
// The energy of grid node g, keV.
inline double MottGridEnergyKev(int g) { return g / mottGridPerKev; }

inline MottGridPoint MottGridAt(double eKev) {
  const double x = eKev * mottGridPerKev;
  const int g = std::clamp(static_cast<int>(x), mottGridFirst, mottGridLast - 1);
  return {g, std::clamp(x - g, 0.0, 1.0)};
}

// The elements of a set of Mott materials, each shared read-only with every
// other set that uses the same table (sim/mottShared.h); read as MottElements.
class MottElementList {
public:
  using Items = std::vector<std::shared_ptr<const MottElement>>;
  class Iterator {
  public:
    explicit Iterator(Items::const_iterator at) : at_(at) {}
    const MottElement& operator*() const { return **at_; }
    Iterator& operator++() { return ++at_, *this; }
    bool operator==(const Iterator&) const = default;

  private:
    Items::const_iterator at_;
  };
  const MottElement& operator[](size_t i) const { return *items_[i]; }
  size_t size() const { return items_.size(); }
  Iterator begin() const { return Iterator(items_.begin()); }
  Iterator end() const { return Iterator(items_.end()); }
  void push_back(std::shared_ptr<const MottElement> e) { items_.push_back(std::move(e)); }
  const Items& Shared() const { return items_; }

private:
  Items items_;
};

// Every layer's Mott material, built with the experiment and shared read-only
// by every engine; its tables are shared with every experiment that uses the
// same elements and materials (sim/mottShared.h), so that an experiment costs
// little memory and time of its own.
struct MottMaterials {
  MottElementList elements;
  MottLayer layer[maxLayers];
  const MottCell* cell = nullptr;  // [g - first], g = first..last - 1, held by `cellOwner`
  std::shared_ptr<const std::vector<MottCell>> cellOwner;
};

// What one Mott step draws: the free path, cm, and the polar angle's cosine and sine.
struct MottScatter {
  double freePathCm, cosTheta, sinTheta;
  int element;  // the layer's element that scattered (0 on a straight step)
};

// The layer's sum of n_k sigma_k (1/cm) at a grid point; `running` receives
// the running sums element by element.
inline double MottSumPerCm(const MottLayer& l, MottGridPoint p, double* running) {
  const double* low = l.nSigmaPerCm + static_cast<size_t>(p.g - mottGridFirst) * l.count;
  const double* high = low + l.count;
  double total = 0;
  for (int k = 0; k < l.count; ++k) {
    total += low[k] + p.f * (high[k] - low[k]);
    running[k] = total;
  }
  return total;
}

// The interval and the weight of its upper table at a grid point.
inline MottBracket MottGridBracket(const MottMaterials& m, MottGridPoint p) {
  const MottCell& c = m.cell[p.g - mottGridFirst];
  return {c.interval, c.wLow + p.f * (c.wHigh - c.wLow)};
}

// The step's draws in order (see above); `straight` (after an interface)
// draws the free path only.
inline MottScatter MottStep(const MottMaterials& m, int layer, double eKev, _MtRandom& caso, bool straight) {
  const MottLayer& l = m.layer[layer];
  double r1 = caso.GeneraDoubleCasuale(0.0, 1.0);
  while (r1 == 0.0) r1 = caso.GeneraDoubleCasuale(0.0, 1.0);  // ln 0 would fly forever
  const MottGridPoint p = MottGridAt(eKev);
  double running[maxCostituenti];
  const double total = MottSumPerCm(l, p, running);
  MottScatter s{FreePathCm(1.0 / total, r1), 1.0, 0.0, 0};
  if (straight) return s;
  int k = 0;
  if (l.count > 1) {
    const double target = caso.GeneraDoubleCasuale(0.0, 1.0) * total;
    while (k + 1 < l.count && running[k] < target) ++k;
  }
  s.element = k;
  const MottBracket b = MottGridBracket(m, p);
  const int table = caso.GeneraDoubleCasuale(0.0, 1.0) < b.w ? b.i + 1 : b.i;
  s.cosTheta = MottCosTheta(m.elements[l.element[k]], table, caso.GeneraDoubleCasuale(0.0, 1.0));
  s.sinTheta = std::sqrt(std::max(0.0, 1.0 - s.cosTheta * s.cosTheta));
  return s;
}

// The Mott materials of a stack: layer 0 from `box`, the others composed from
// their choices like StackLayers does; tables read from `dataDir` + "ini/mott/"
// (once per process and table while the file stays the same: sim/mottShared.h).
// Empty when all is well, else one line (an element beyond the tables, a
// table that cannot be read).
std::string BuildMottMaterials(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                               const _Composti& compounds, const std::string& dataDir,
                               std::shared_ptr<const MottMaterials>& out);
