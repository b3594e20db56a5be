#include "sim/layerElements.h"
#include "sample/composition.h"
#include "sample/materiali.h"
#include "sample/mySample.h"

bool LayerSampleOf(const _Campione& box, const SampleLayers& layers, int k, const _Atomi& atoms,
                   const _Composti& compounds, _Campione& out) {
  out = box;
  return k == 0 || Compose(out, atoms, compounds, layers.choice[k]);
}

std::string ElementsOfLayers(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                             const _Composti& compounds, std::vector<ElementInLayer>& out) {
  out.clear();
  for (int k = 0; k < layers.count; ++k) {
    _Campione s;
    if (!LayerSampleOf(box, layers, k, atoms, compounds, s))
      return "layer " + std::to_string(k + 1) + ": its material cannot be applied";
    for (int e = 0; e < maxCostituenti; ++e)
      if (s.densita[e] > 0 && s.numeroAtomico[e] > 0) out.push_back({k, s.numeroAtomico[e], s.densita[e]});
  }
  return "";
}
