#include "state/windowSampleFile.h"
#include <algorithm>
#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "state/elasticChoice.h"
#include "state/globali.h"
#include "state/lingua.h"
#include "state/testiCondivisi.h"

namespace {
std::string LayersOf(const ExperimentDescription& d, const std::string& name, WindowSample& w) {
  if (!d.hasLayers) return "";
  w.layerCount = static_cast<int>(d.layers.size());
  std::fill(w.layers, w.layers + maxLayers, LayerSpec{});
  for (int k = 0; k < w.layerCount; ++k) {
    const LayerDescription& t = d.layers[k];
    if (const std::string bad = ParseMaterial(t.material, Atomo, Composto, w.layers[k].material); !bad.empty())
      return name + ": layers[" + std::to_string(k) + "].material: " + NellaLingua(bad);
    w.layers[k].thicknessNm = t.hasThickness ? t.thicknessNm : 0;
  }
  return "";
}

// The box of the description's sizes and top layer, bounds computed.
std::string BoxOf(const ExperimentDescription& d, const std::string& name, const WindowSample& w, _Campione& box) {
  box = sample1;
  double* dims[3] = {&box.dimX, &box.dimY, &box.dimZ};
  for (int a = 0; a < 3; ++a)
    if (d.hasSize[a]) *dims[a] = SizeUmFromNm(d.sizeNm[a]);
  if (d.hasLayers && !Compose(box, Atomo, Composto, w.layers[0].material))
    return name + ": layers[0].material" + NellaLingua(": cannot be applied");
  box.CalcolaMedie(Atomo);
  return "";
}
}  // namespace

std::string ApplyWindowDescription(const ExperimentDescription& d, const std::string& name) {
  if (const DescriptionFault f = CheckDescription(d)) return name + ": " + TestoDifetto(f);
  WindowSample w = g_varnisk.sample;
  if (std::string bad = LayersOf(d, name, w); !bad.empty()) return bad;
  _Campione box;
  if (std::string bad = BoxOf(d, name, w, box); !bad.empty()) return bad;
  SampleLayers stack;
  if (const std::string bad = StackLayers(stack, box, w.layers, w.layerCount, Atomo, Composto); !bad.empty())
    return name + ": layers: " + NellaLingua(bad);
  if (d.hasTilt) w.tiltDeg = d.tiltDeg;
  const ElasticModel model = d.hasElastic ? d.elastic : WindowElasticModel();
  const double energy = d.hasEnergy ? d.energyKev : beam.energiaFascio;
  if (const std::string bad = ElasticModelRefusal(model, box, stack, energy); !bad.empty())
    return name + ": " + NellaLingua(bad);

  g_varnisk.sample = w;
  g_varnisk.elastic = model;
  sample1 = box;
  if (d.hasEnergy) beam.energiaFascio = d.energyKev;
  beam.definisciFascio();  // the ray onto the new top face, tilted
  AzzeraContatori();
  return "";
}

std::string DescribeWindowSample(ExperimentDescription& out) {
  const WindowSample& w = g_varnisk.sample;
  ExperimentDescription d;
  const bool startUpAlone = w.layerCount == 1 && w.layers[0].material.kind == MaterialChoice::asLoaded;
  d.hasLayers = !startUpAlone;
  for (int k = 0; k < (startUpAlone ? 0 : w.layerCount); ++k) {
    LayerDescription t;
    t.material = MaterialText(w.layers[k].material, Atomo, Composto);
    if (t.material.empty())
      return NellaLingua("layer " + std::to_string(k + 1) + ": the start-up material has no name in the tables");
    t.hasThickness = k + 1 < w.layerCount;
    if (t.hasThickness) t.thicknessNm = w.layers[k].thicknessNm;
    d.layers.push_back(t);
  }
  const double dims[3] = {sample1.dimX, sample1.dimY, sample1.dimZ};
  for (int a = 0; a < 3; ++a) d.hasSize[a] = true, d.sizeNm[a] = dims[a] * 1000;
  d.hasTilt = true;
  d.tiltDeg = w.tiltDeg;
  d.hasEnergy = true;
  d.energyKev = beam.energiaFascio;
  d.hasElastic = true;
  d.elastic = WindowElasticModel();
  out = d;
  return "";
}
