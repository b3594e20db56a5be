#include "records/summaryJson.h"
#include <cmath>
#include <limits>

namespace {
constexpr double null = std::numeric_limits<double>::quiet_NaN();

double Ratio(double part, uint64_t whole) { return whole == 0 ? null : part / static_cast<double>(whole); }

// Binomial standard error of a fraction p of n electrons.
double StandardError(double p, uint64_t n) {
  return n == 0 ? null : std::sqrt(p * (1.0 - p) / static_cast<double>(n));
}
}  // namespace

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

nlohmann::ordered_json SummaryJson(const RunDescription& run, const Tally& t, const Histograms* h) {
  const _Campione& s = *run.sample;
  const uint64_t n = t.electrons;
  const double eta = Ratio(static_cast<double>(t.Of(ElectronFate::backscattered)), n);
  const double tau = Ratio(static_cast<double>(t.Of(ElectronFate::transmitted)), n);

  nlohmann::ordered_json j;
  j["electrons"] = n;
  j["seed"] = run.seed;
  j["energy_kev"] = run.energyKeV;
  j["elastic_model"] = ElasticModelName(run.elastic);
  j["sample"] = SampleJson(s);
  if (run.stack) {
    j["layers"] = LayersJson(*run.stack);
    j["tilt_deg"] = run.stack->tiltDeg;
  }
  j["backscattered"] = t.Of(ElectronFate::backscattered);
  j["transmitted"] = t.Of(ElectronFate::transmitted);
  j["side"] = t.Of(ElectronFate::side);
  j["absorbed"] = t.Of(ElectronFate::absorbed);
  j["missed"] = t.Of(ElectronFate::missed);
  j["backscatter_coefficient"] = eta;
  j["backscatter_coefficient_stderr"] = StandardError(eta, n);
  j["transmission_coefficient"] = tau;
  j["transmission_coefficient_stderr"] = StandardError(tau, n);
  j["counterElettroni"] = t.plusXElectrons;
  j["counterEnergia"] = t.plusXEnergyKev;
  j["energiaMedia"] = Ratio(t.plusXEnergyKev, t.plusXElectrons);
  j["mean_steps"] = Ratio(static_cast<double>(t.steps), n);
  j["mean_steps_inside"] = Ratio(static_cast<double>(t.stepsInside), n);
  const double beamKeV = static_cast<double>(n) * run.energyKeV;
  const double bsCount = static_cast<double>(t.Of(ElectronFate::backscattered));
  j["backscattered_mean_energy_kev"] = bsCount > 0 ? t.energyBackscattered / bsCount : null;
  j["backscattered_energy_fraction"] = n > 0 ? t.energyBackscattered / beamKeV : null;
  if (h) {
    j["max_depth_p50_nm"] = h->maxDepth.Quantile(0.50);
    j["max_depth_p90_nm"] = h->maxDepth.Quantile(0.90);
    j["max_depth_p95_nm"] = h->maxDepth.Quantile(0.95);
    j["stop_radius_p90_nm"] = h->stopRadius.Quantile(0.90);
  }
  j["kanaya_okayama_range_nm"] =
      KanayaOkayamaRangeNm(s.pesoAtomicoMedio, s.numeroAtomicoMedio, s.densitaMedia, run.energyKeV);
  // Where the beam's energy went; the parts add up to the beam's to rounding.
  nlohmann::ordered_json balance;
  balance["beam_kev"] = beamKeV;
  // Deposits beyond the bins' reach were still left in the sample.
  if (h) balance["deposited_kev"] = h->depositDepth.Total() + h->depositDepth.Outside();
  balance["backscattered_kev"] = t.energyBackscattered;
  balance["transmitted_kev"] = t.energyTransmitted;
  balance["side_kev"] = t.energySide;
  balance["missed_kev"] = t.energyMissed;
  balance["at_step_limit_kev"] = t.energyAtLimit;
  if (run.stack) {
    nlohmann::ordered_json byLayer = nlohmann::ordered_json::array();
    for (int k = 0; k < run.stack->layers.count; ++k) byLayer.push_back(t.depositedByLayerKev[k]);
    balance["deposited_by_layer_kev"] = byLayer;
  }
  j["energy_balance"] = balance;
  j["warnings"] = t.warnings;  // electrons still inside with energy left at the step limit
  j["max_steps"] = run.maxSteps;
  j["complete"] = run.complete;
  j["threads"] = run.threads;
  j["mode"] = run.singleStream ? "single-stream" : "blocks";
  return j;
}

namespace {
nlohmann::ordered_json Edges(const Histogram& h) {
  nlohmann::ordered_json e = nlohmann::ordered_json::array();
  for (int i = 0; i <= h.Bins(); ++i) e.push_back(h.Edge(i));
  return e;
}

nlohmann::ordered_json Counts(const Histogram& h) { return {{"edges", Edges(h)}, {"counts", h.Counts()}}; }
}  // namespace

nlohmann::ordered_json HistogramsJson(const Histograms& h, uint64_t electrons, bool complete) {
  nlohmann::ordered_json j;
  j["electrons"] = electrons;
  j["complete"] = complete;
  j["backscattered_energy"] = Counts(h.backscatteredEnergy);
  j["transmitted_energy"] = Counts(h.transmittedEnergy);
  j["backscattered_angle"] = Counts(h.backscatteredAngle);
  j["max_depth"] = Counts(h.maxDepth);
  j["stop_depth"] = Counts(h.stopDepth);
  j["stop_radius"] = Counts(h.stopRadius);
  nlohmann::ordered_json dose = nlohmann::ordered_json::array();
  for (int r = 0; r < h.depositDepth.Rows().Bins(); ++r) dose.push_back(h.depositDepth.RowSum(r));
  j["deposit_depth"] = {{"edges", Edges(h.depositDepth.Rows())}, {"sums_kev", dose}};
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int r = 0; r < h.depositMap.Rows().Bins(); ++r) {
    nlohmann::ordered_json row = nlohmann::ordered_json::array();
    for (int c = 0; c < h.depositMap.Cols().Bins(); ++c) row.push_back(h.depositMap.Sum(r, c));
    rows.push_back(row);
  }
  j["deposit_map"] = {{"depth_edges", Edges(h.depositMap.Rows())},
                      {"x_edges", Edges(h.depositMap.Cols())},
                      {"sums_kev", rows}};
  j["units"] = {{"backscattered_energy", "E/E0"}, {"transmitted_energy", "E/E0"},
                {"backscattered_angle", "degrees from the surface normal"},
                {"max_depth", "nm below the top face"},  {"stop_depth", "nm below the top face"},
                {"stop_radius", "nm from the beam axis"}, {"deposit_depth", "nm below the top face; keV"},
                {"deposit_map", "nm below the top face x nm along x (summed over z); keV"}};
  // Counted apart: values outside the bins' range (none for a sound run).
  j["outside"] = {{"max_depth", h.maxDepth.Outside()},
                  {"stop_depth", h.stopDepth.Outside()},
                  {"stop_radius", h.stopRadius.Outside()},
                  {"backscattered_angle", h.backscatteredAngle.Outside()},
                  {"deposit_kev", h.depositMap.Outside()}};
  return j;
}
