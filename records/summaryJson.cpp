#include "records/summaryJson.h"
#include <cmath>
#include <limits>

nlohmann::ordered_json SampleJson(const _Campione& s) {
  return {{"dim_um", {s.dimX, s.dimY, s.dimZ}},
          {"density", s.densitaMedia},
          {"mean_z", s.numeroAtomicoMedio},
          {"mean_a", s.pesoAtomicoMedio},
          {"j_kev", s.potenzialeIonizzazione}};
}

nlohmann::ordered_json LayersJson(const StackDescription& stack) {
  nlohmann::ordered_json layers = nlohmann::ordered_json::array();
  const SampleLayers& l = stack.layers;
  for (int k = 0; k < l.count; ++k) {
    const LayerMaterial& m = l.material[k];
    nlohmann::ordered_json layer;
    layer["material"] = stack.materials.at(static_cast<size_t>(k));
    layer["name"] = stack.names.at(static_cast<size_t>(k));
    layer["thickness_nm"] = k + 1 < l.count ? nlohmann::ordered_json(l.thicknessNm[k]) : nlohmann::ordered_json();
    layer["density"] = m.density;
    layer["mean_z"] = m.atomicNumber;
    layer["mean_a"] = m.atomicWeight;
    layer["j_kev"] = m.ionisationKev;
    layers.push_back(layer);
  }
  return layers;
}

nlohmann::ordered_json DescriptionJson(const RunDescription& run) {
  const _Campione& s = *run.sample;
  nlohmann::ordered_json j;
  j["seed"] = run.seed;
  j["energy_kev"] = run.energyKev;
  j["elastic_model"] = ElasticModelName(run.elastic);
  j["sample"] = SampleJson(s);
  if (run.stack) {
    j["layers"] = LayersJson(*run.stack);
    j["tilt_deg"] = run.stack->tiltDeg;
  }
  j["kanaya_okayama_range_nm"] =
      KanayaOkayamaRangeNm(s.pesoAtomicoMedio, s.numeroAtomicoMedio, s.densitaMedia, run.energyKev);
  // A stack's own range, which its distributions' spans follow.
  if (run.stack && run.stack->layers.Layered()) j["stack_range_nm"] = StackRangeNm(run.stack->layers, run.energyKev);
  j["max_steps"] = run.maxSteps;
  j["complete"] = run.complete;
  j["threads"] = run.threads;
  j["mode"] = run.singleStream ? "single-stream" : "blocks";
  return j;
}

void OrderKeys(nlohmann::ordered_json& j, std::initializer_list<const char*> front,
               std::initializer_list<const char*> back) {
  nlohmann::ordered_json sorted = nlohmann::ordered_json::object();
  auto move = [&](const char* key) {
    if (const auto it = j.find(key); it != j.end()) sorted[key] = std::move(*it), j.erase(key);
  };
  for (const char* key : front) move(key);
  nlohmann::ordered_json rest = nlohmann::ordered_json::object();
  for (const char* key : back)
    if (const auto it = j.find(key); it != j.end()) rest[key] = std::move(*it), j.erase(key);
  for (auto& [key, value] : j.items()) sorted[key] = std::move(value);
  for (auto& [key, value] : rest.items()) sorted[key] = std::move(value);
  j = std::move(sorted);
}

void InSummaryOrder(nlohmann::ordered_json& j) {
  OrderKeys(j, {"electrons", "seed", "energy_kev", "elastic_model", "sample", "layers", "tilt_deg", "backscattered",
                "transmitted", "side", "absorbed", "missed", "backscatter_coefficient",
                "backscatter_coefficient_stderr", "transmission_coefficient", "transmission_coefficient_stderr",
                "counterElettroni", "counterEnergia", "energiaMedia", "mean_steps", "mean_steps_inside",
                "backscattered_mean_energy_kev", "backscattered_energy_fraction", "max_depth_p50_nm",
                "max_depth_p90_nm", "max_depth_p95_nm", "stop_radius_p90_nm", "kanaya_okayama_range_nm",
                "stack_range_nm", "energy_balance", "warnings", "max_steps", "complete", "threads", "mode"});
  if (j.contains("energy_balance"))
    OrderKeys(j["energy_balance"], {"beam_kev", "deposited_kev", "backscattered_kev", "transmitted_kev", "side_kev",
                                    "missed_kev", "at_step_limit_kev", "deposited_by_layer_kev"});
}

void InDistributionsOrder(nlohmann::ordered_json& j) {
  OrderKeys(j,
            {"electrons", "complete", "backscattered_energy", "transmitted_energy", "backscattered_angle", "max_depth",
             "stop_depth", "stop_radius", "deposit_depth", "deposit_map"},
            {"units", "outside"});
  if (j.contains("outside"))
    OrderKeys(j["outside"], {"max_depth", "stop_depth", "stop_radius", "backscattered_angle", "deposit_kev"});
}
