#include "sim/braggStopping.h"
#include "sample/mySample.h"
#include "sim/layerElements.h"

namespace {
// Element z alone at its partial density: A and J exactly as a box of it gets them.
BraggTerm TermOf(double z, double densityGcm3, const _Atomi& atoms) {
  _Campione one;
  one.numeroAtomico[0] = z;
  one.numeroAtomi[0] = 1;
  one.densita[0] = densityGcm3;
  one.totaleAtomi = 1;
  one.CalcolaMedie(atoms);
  return {one.densitaMedia, one.numeroAtomicoMedio, one.pesoAtomicoMedio, one.potenzialeIonizzazione};
}
}  // namespace

std::string BuildBraggStopping(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                               const _Composti& compounds, BraggStopping& out) {
  out = BraggStopping{};
  for (int k = 0; k < layers.count; ++k) {
    _Campione s;
    if (!LayerSampleOf(box, layers, k, atoms, compounds, s))
      return "layer " + std::to_string(k + 1) + ": its material cannot be applied";
    BraggLayer& l = out.layer[k];
    for (int e = 0; e < maxCostituenti; ++e)
      if (s.densita[e] > 0 && s.numeroAtomico[e] > 0)  // as CalcolaMedie counts them
        l.term[l.count++] = TermOf(s.numeroAtomico[e], s.densita[e], atoms);
  }
  return "";
}
