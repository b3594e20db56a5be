#include "sim/layers.h"
#include <cmath>
#include "sample/mySample.h"
#include "sim/crossSection.h"

LayerMaterial MaterialOf(const _Campione& s) {
  return {s.densitaMedia, s.pesoAtomicoMedio, s.numeroAtomicoMedio, s.potenzialeIonizzazione,
          ZPow067(s.numeroAtomicoMedio)};
}

SampleLayers SingleLayer(const _Campione& box, MaterialChoice choice) {
  SampleLayers l;
  l.count = 1;
  l.choice[0] = choice;
  l.material[0] = MaterialOf(box);
  l.interfaceY[0] = box.yMax;
  return l;
}

std::string StackLayers(SampleLayers& layers, const _Campione& box, const LayerSpec* specs, int count,
                        const _Atomi& atoms, const _Composti& compounds) {
  if (count < 1 || count > maxLayers)
    return "a sample has 1 to " + std::to_string(maxLayers) + " layers, not " + std::to_string(count);
  SampleLayers l = SingleLayer(box, specs[0].material);
  l.count = count;
  for (int k = 1; k < count; ++k) {
    const double t = specs[k - 1].thicknessNm;
    if (!(std::isfinite(t) && t > 0))
      return "layer " + std::to_string(k) + ": the thickness must be a positive number of nm";
    l.thicknessNm[k - 1] = t;
    l.interfaceY[k] = l.interfaceY[k - 1] - t / 1000.0;
    if (!(l.interfaceY[k] > box.yMin))
      return "the layers but the last must end above the sample's bottom face; the last layer fills the rest";
    // So thin that, this far from the origin, its interfaces fall together.
    if (!(l.interfaceY[k] < l.interfaceY[k - 1]))
      return "layer " + std::to_string(k) + ": too thin to tell its faces apart";
    _Campione copy = box;
    if (!Compose(copy, atoms, compounds, specs[k].material))
      return "layer " + std::to_string(k + 1) + ": its material cannot be applied";
    copy.CalcolaMedie(atoms);
    l.choice[k] = specs[k].material;
    l.material[k] = MaterialOf(copy);
  }
  if (count > 1)
    for (int k = 0; k < count; ++k)
      if (!(l.material[k].density > 0))
        return "layer " + std::to_string(k + 1) + ": a layer of a stack needs a positive density";
  layers = l;
  return "";
}
