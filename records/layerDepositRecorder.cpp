#include "records/layerDepositRecorder.h"

// Said only of a run asked about its layers or tilt.
void LayerDepositRecorder::Summarise(Json& j, const OutputContext& c, const FateCounts&) const {
  if (!c.describesStack) return;
  Json byLayer = Json::array();
  for (int k = 0; k < layers_; ++k) byLayer.push_back(sums_[k].Value());
  j["energy_balance"]["deposited_by_layer_kev"] = byLayer;
}

void LayerDepositRecorder::WritePart(Json& part, const OutputContext& c) const {
  if (!c.describesStack) return;
  Json byLayer = Json::array();
  for (int k = 0; k < layers_; ++k) byLayer.push_back(sums_[k].Exact().Hex());
  part["sums"]["deposited_by_layer"] = byLayer;
}

void LayerDepositRecorder::ReadPart(const Field& part, const OutputContext&) {
  const Field s = part["sums"];
  read_ = 0;
  if (!s.Has("deposited_by_layer")) return;
  const Field byLayer = s["deposited_by_layer"];
  const size_t n = byLayer.Items(-1);
  if (n < 1 || n > static_cast<size_t>(maxLayers))
    byLayer.Refuse("not 1 to " + std::to_string(maxLayers) + " sums");
  for (size_t k = 0; k < n; ++k) sums_[k].Restore(byLayer.At(k).Sum());
  read_ = static_cast<int>(n);
}

void LayerDepositRecorder::CheckPart(const PartBounds& b) const {
  if (read_ != b.layers)
    throw BadField("part.sums.deposited_by_layer",
                   std::to_string(read_) + " sums, not the run's " + std::to_string(b.layers) + " layers");
  for (int k = 0; k < read_; ++k)
    CheckEnergySum(sums_[k].Exact(), b.electrons, b.energyKev,
                   "part.sums.deposited_by_layer[" + std::to_string(k) + "]");
}
