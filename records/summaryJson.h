#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "sample/mySample.h"
#include "records/recorderContext.h"
#include "sim/experiment.h"
#include "sim/istogrammi.h"
#include "sim/kanayaOkayama.h"

// A run's layers and tilt, as its summary describes them when the run was
// asked about them.
struct StackDescription {
  std::vector<std::string> materials;  // top first, as --layer takes them ("Au", "c12")
  std::vector<std::string> names;      // as a sweep's rows show them
  SampleLayers layers;                 // count, thicknesses and the layers' mean values
  double tiltDeg = 0;
};

// The layers as an array, top first; the last layer's thickness is null.
nlohmann::ordered_json LayersJson(const StackDescription& stack);

// What the summary says besides the counts.
struct RunDescription {
  uint32_t seed = 0;
  double energyKev = 0;
  const _Campione* sample = nullptr;
  unsigned threads = 1;
  int maxSteps = defaultMaxSteps;
  bool singleStream = false;
  bool complete = true;
  const StackDescription* stack = nullptr;  // layers, tilt and deposits by layer are said only with one
  ElasticModel elastic = ElasticModel::screenedRutherford;

  OutputContext Context() const { return {energyKev, stack != nullptr}; }
};

// The sample as the summary describes it: sizes and mean material values.
nlohmann::ordered_json SampleJson(const _Campione& sample);

// The summary's own keys: the run as described, without its counts.
nlohmann::ordered_json DescriptionJson(const RunDescription& run);

// Puts the keys of `j` named in `front` first and those in `back` last, each
// in the order given; the others keep their order between them.
void OrderKeys(nlohmann::ordered_json& j, std::initializer_list<const char*> front,
               std::initializer_list<const char*> back = {});

// The summary keys in the order the summary has always had them; a newer
// recorder's keys follow.
void InSummaryOrder(nlohmann::ordered_json& summary);
void InDistributionsOrder(nlohmann::ordered_json& file);

// The summary object, keys in a fixed order; numbers that are not finite
// (a mean of nothing) print as null.
template <class Recorders>
nlohmann::ordered_json SummaryJson(const RunDescription& run, const Recorders& r) {
  nlohmann::ordered_json j = DescriptionJson(run);
  r.Summarise(j, run.Context());
  InSummaryOrder(j);
  return j;
}

// The distributions as a JSON object: bin edges and counts (or sums in keV),
// with the electrons they hold and whether the run completed, as the summary says.
template <class Recorders>
nlohmann::ordered_json HistogramsJson(const Recorders& r, bool complete) {
  nlohmann::ordered_json j;
  j["electrons"] = r.Fates().electrons;
  j["complete"] = complete;
  r.WriteDistributions(j);
  InDistributionsOrder(j);
  return j;
}
