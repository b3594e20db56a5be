#include "tools/summaryJson.h"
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

nlohmann::ordered_json SummaryJson(const RunDescription& run, const Tally& t) {
  const _Campione& s = *run.sample;
  const uint64_t n = t.electrons;
  const double eta = Ratio(static_cast<double>(t.Of(ElectronFate::backscattered)), n);
  const double tau = Ratio(static_cast<double>(t.Of(ElectronFate::transmitted)), n);

  nlohmann::ordered_json j;
  j["electrons"] = n;
  j["seed"] = run.seed;
  j["energy_kev"] = run.energyKeV;
  j["sample"] = {{"dim_um", {s.dimX, s.dimY, s.dimZ}},
                 {"density", s.densitaMedia},
                 {"mean_z", s.numeroAtomicoMedio},
                 {"mean_a", s.pesoAtomicoMedio},
                 {"j_kev", s.potenzialeIonizzazione}};
  j["backscattered"] = t.Of(ElectronFate::backscattered);
  j["transmitted"] = t.Of(ElectronFate::transmitted);
  j["side"] = t.Of(ElectronFate::side);
  j["absorbed"] = t.Of(ElectronFate::absorbed);
  j["missed"] = t.Of(ElectronFate::missed);
  j["backscatter_coefficient"] = eta;
  j["backscatter_coefficient_stderr"] = StandardError(eta, n);
  j["transmission_coefficient"] = tau;
  j["transmission_coefficient_stderr"] = StandardError(tau, n);
  j["counterElettroni"] = t.counterElettroni;
  j["counterEnergia"] = t.counterEnergia;
  j["energiaMedia"] = Ratio(t.counterEnergia, t.counterElettroni);
  j["mean_steps"] = Ratio(static_cast<double>(t.steps), n);
  j["mean_steps_inside"] = Ratio(static_cast<double>(t.stepsInside), n);
  j["warnings"] = t.warnings;  // electrons still inside with energy left at the step limit
  j["max_steps"] = run.maxSteps;
  j["complete"] = run.complete;
  j["threads"] = run.threads;
  j["mode"] = run.singleStream ? "single-stream" : "blocks";
  return j;
}
