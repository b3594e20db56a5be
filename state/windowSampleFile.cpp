#include "state/windowSampleFile.h"
#include <algorithm>
#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "state/elasticChoice.h"
#include "state/globali.h"

namespace {
std::string LayersOf(const SampleDescription& d, const std::string& name, WindowSample& w) {
  if (d.layers.empty()) return "";
  if (const std::string bad = CheckLayerTexts(d.layers); !bad.empty()) return name + ": layers: " + bad;
  w.layerCount = static_cast<int>(d.layers.size());
  std::fill(w.layers, w.layers + maxLayers, LayerSpec{});
  for (int k = 0; k < w.layerCount; ++k) {
    const SampleLayerText& t = d.layers[k];
    if (const std::string bad = ParseMaterial(t.material, Atomo, Composto, w.layers[k].material); !bad.empty())
      return name + ": layers[" + std::to_string(k) + "].material: " + bad;
    w.layers[k].thicknessNm = t.hasThickness ? t.thicknessNm : 0;
  }
  return "";
}
}  // namespace

std::string ApplySampleDescription(const SampleDescription& d, const std::string& name) {
  WindowSample w = g_varnisk.sample;
  if (std::string bad = LayersOf(d, name, w); !bad.empty()) return bad;
  _Campione box = sample1;
  double* dims[3] = {&box.dimX, &box.dimY, &box.dimZ};
  for (int a = 0; a < 3; ++a)
    if (d.hasSize[a]) {
      if (!(d.sizeNm[a] > 0) || (a == 1 && !(d.sizeNm[a] < maxSizeYNm)))
        return name + ": size_nm: positive sizes in nm, the y size below 400000 nm";
      *dims[a] = SizeUmFromNm(d.sizeNm[a]);
    }
  if (!d.layers.empty() && !Compose(box, Atomo, Composto, w.layers[0].material))
    return name + ": layers[0].material: cannot be applied";
  box.CalcolaMedie(Atomo);
  SampleLayers stack;
  if (const std::string bad = StackLayers(stack, box, w.layers, w.layerCount, Atomo, Composto); !bad.empty())
    return name + ": layers: " + bad;
  if (d.hasTilt) {
    if (const std::string bad = TiltRefusal(d.tiltDeg); !bad.empty()) return name + ": tilt_deg: " + bad;
    w.tiltDeg = d.tiltDeg;
  }
  if (d.hasEnergy && !(d.energyKev > minEnergyKeV && d.energyKev <= maxEnergyKeV))
    return name + ": energy_kev: above 0.5 keV and at most 1000 keV";
  if (const std::string bad = ChosenModelRefusal(box, stack, d.hasEnergy ? d.energyKev : beam.energiaFascio);
      !bad.empty())
    return name + ": " + bad;

  g_varnisk.sample = w;
  sample1 = box;
  if (d.hasEnergy) beam.energiaFascio = d.energyKev;
  beam.definisciFascio();  // the ray onto the new top face, tilted
  AzzeraContatori();
  return "";
}

std::string DescribeWindowSample(SampleDescription& out) {
  const WindowSample& w = g_varnisk.sample;
  SampleDescription d;
  const bool startUpAlone = w.layerCount == 1 && w.layers[0].material.kind == MaterialChoice::asLoaded;
  for (int k = 0; k < (startUpAlone ? 0 : w.layerCount); ++k) {
    SampleLayerText t;
    t.material = MaterialText(w.layers[k].material, Atomo, Composto);
    if (t.material.empty())
      return "layer " + std::to_string(k + 1) + ": the start-up material has no name in the tables";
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
  out = d;
  return "";
}
