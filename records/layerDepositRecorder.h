#pragma once
// Energy left in each layer (keV): every inside step's loss in the layer it
// was made in, and what a stopped electron had left in the layer of its last
// step. An electron's deposits are summed first, then added to the block's.
#include <nlohmann/json.hpp>
#include "records/partField.h"
#include "records/recorderContext.h"
#include "sim/experiment.h"

class LayerDepositRecorder {
public:
  using Json = nlohmann::ordered_json;
  explicit LayerDepositRecorder(const Experiment& x) : layers_(x.layers.count) {}

  void BeginElectron(const ElectronStart&) {
    for (int k = 0; k < layers_; ++k) electron_[k] = 0.0;
  }
  void Step(const StepView& s) {
    if (s.startedInside) electron_[s.layer] += s.energyBeforeKev - s.energyAfterKev;
  }
  void EndElectron(const ElectronEnd& e) {
    if (e.fate == ElectronFate::absorbed && e.report.energiaFinale < energiaMinima)
      electron_[e.lastLayer] += e.report.energiaFinale;
    for (int k = 0; k < layers_; ++k) sums_[k].Add(electron_[k]);
  }
  void Add(const LayerDepositRecorder& o) {
    for (int k = 0; k < maxLayers; ++k) sums_[k].Merge(o.sums_[k]);
  }

  void Summarise(Json& summary, const OutputContext& c, const FateCounts&) const;
  void WritePart(Json& part, const OutputContext& c) const;
  void ReadPart(const Field& part, const OutputContext&);
  void CheckPart(const PartBounds& b) const;

  int Layers() const { return layers_; }
  double DepositedKev(int layer) const { return sums_[layer].Value(); }

private:
  int layers_;
  int read_ = 0;  // sums a part read back carried
  double electron_[maxLayers] = {};
  BlockSum sums_[maxLayers];
};
