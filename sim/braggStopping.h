#pragma once
// Energy loss of a material of several elements by Bragg additivity: the sum
// over its elements of each one's modified Bethe term (its own Z, A and J,
// with its partial density rho w_i), instead of the mean atom's term. The
// tabulated elastic models use it; screened Rutherford keeps the mean atom.
#include <string>
#include "sim/energyLoss.h"
#include "sim/layers.h"

class _Atomi;
class _Composti;
class _Campione;

// One element's share: its values as the sample record holds them when the
// element alone fills the box at its partial density.
struct BraggTerm {
  double densityGcm3 = 0, atomicNumber = 0, atomicWeight = 0, ionisationKev = 0;
};

struct BraggLayer {
  int count = 0;
  BraggTerm term[maxCostituenti] = {};
};

struct BraggStopping {
  BraggLayer layer[maxLayers];
};

// Every layer's terms, as the layers' records compose them (LayerSampleOf).
// Empty when all is well, else one line.
std::string BuildBraggStopping(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                               const _Composti& compounds, BraggStopping& out);

// The loss over sCm at energy eKev, keV: the sum of the terms' losses.
inline double BraggLossKev(const BraggLayer& l, double eKev, double sCm) {
  double loss = 0;
  for (int k = 0; k < l.count; ++k) {
    const BraggTerm& t = l.term[k];
    loss += EnergyLossKev(t.densityGcm3, t.atomicNumber, t.atomicWeight, eKev, t.ionisationKev, sCm);
  }
  return loss;
}
