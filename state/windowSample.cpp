#include "state/windowSample.h"
#include <algorithm>
#include <cmath>
#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "state/elasticChoice.h"
#include "state/globali.h"

namespace {
WindowSample& Current() { return g_varnisk.sample; }
}  // namespace

std::string StackWindowLayers(SampleLayers& out, const _Campione& box) {
  const WindowSample& w = Current();
  return StackLayers(out, box, w.layers, w.layerCount, Atomo, Composto);
}

std::string ApplyLayers(const LayerSpec* specs, int count) {
  if (count < 1 || count > maxLayers)
    return "a sample has 1 to " + std::to_string(maxLayers) + " layers, not " + std::to_string(count);
  _Campione box = sample1;
  if (!Compose(box, Atomo, Composto, specs[0].material)) return "layer 1: its material cannot be applied";
  box.CalcolaMedie(Atomo);
  for (int k = 1; k < count; ++k)
    if (specs[k].material.kind == MaterialChoice::asLoaded)
      return "layer " + std::to_string(k + 1) + ": choose its material from the tables";
  SampleLayers check;
  if (std::string refusal = StackLayers(check, box, specs, count, Atomo, Composto); !refusal.empty())
    return refusal;
  if (std::string refusal = ChosenModelRefusal(box, check, beam.energiaFascio); !refusal.empty()) return refusal;
  WindowSample& w = Current();
  w.layerCount = count;
  std::copy_n(specs, count, w.layers);
  std::fill(w.layers + count, w.layers + maxLayers, LayerSpec{});
  sample1 = box;
  sample1.SistemaCampione();
  return "";
}

std::string TiltRefusal(double tiltDeg) {
  if (std::isfinite(tiltDeg) && tiltDeg >= 0 && tiltDeg < maxTiltDeg) return "";
  return "the tilt must be at least 0 and below 90 degrees";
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
