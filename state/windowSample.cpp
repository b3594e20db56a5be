#include "state/windowSample.h"
#include <algorithm>
#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "state/elasticChoice.h"
#include "state/globali.h"
#include "state/lingua.h"
#include "state/testiCondivisi.h"

namespace {
WindowSample& Current() { return g_varnisk.sample; }
}  // namespace

std::string StackWindowLayers(SampleLayers& out, const _Campione& box) {
  const WindowSample& w = Current();
  return StackLayers(out, box, w.layers, w.layerCount, Atomo, Composto);
}

std::string ApplyLayers(const LayerSpec* specs, int count) {
  ExperimentDescription asked;  // their count and thicknesses; the materials are the tables' choices
  asked.hasLayers = true;
  for (int k = 0; k < count; ++k) asked.layers.push_back({"", k + 1 < count, specs[k].thicknessNm});
  asked.hasSize[1] = true, asked.sizeNm[1] = sample1.dimY * 1000;  // the stack within the box, said by its size
  if (const DescriptionFault f = CheckDescription(asked)) return TestoDifetto(f);
  _Campione box = sample1;
  if (!Compose(box, Atomo, Composto, specs[0].material)) return NellaLingua("layer 1: its material cannot be applied");
  box.CalcolaMedie(Atomo);
  for (int k = 1; k < count; ++k)
    if (specs[k].material.kind == MaterialChoice::asLoaded)
      return NellaLingua("layer " + std::to_string(k + 1) + ": choose its material from the tables");
  SampleLayers check;
  if (std::string refusal = StackLayers(check, box, specs, count, Atomo, Composto); !refusal.empty())
    return NellaLingua(refusal);
  if (std::string refusal = ChosenModelRefusal(box, check, beam.energiaFascio); !refusal.empty())
    return NellaLingua(refusal);
  WindowSample& w = Current();
  w.layerCount = count;
  std::copy_n(specs, count, w.layers);
  std::fill(w.layers + count, w.layers + maxLayers, LayerSpec{});
  sample1 = box;
  sample1.SistemaCampione();
  return "";
}

std::string TiltRefusal(double tiltDeg) {
  ExperimentDescription asked;
  asked.hasTilt = true, asked.tiltDeg = tiltDeg;
  return TestoDifetto(CheckDescription(asked));
}

std::string ApplyTilt(double tiltDeg) {
  if (std::string refusal = TiltRefusal(tiltDeg); !refusal.empty()) return refusal;
  Current().tiltDeg = tiltDeg;
  beam.definisciFascio();
  AzzeraContatori();
  return "";
}

void KeepOneLayer(MaterialChoice material) {
  WindowSample& w = Current();
  w.layerCount = 1;
  std::fill(w.layers, w.layers + maxLayers, LayerSpec{});
  w.layers[0].material = material;
}

void TiltWindowBeam() {
  const double tilt = Current().tiltDeg;
  if (tilt == 0) return;
  const PointUm s = TiltedSource({beam.xIngresso, beam.yIngresso, beam.zIngresso}, tilt);
  beam.xSorgente = s.x, beam.ySorgente = s.y, beam.zSorgente = s.z;
}
