#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "sample/mySample.h"
#include "sim/conteggio.h"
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
  double energyKeV = 0;
  const _Campione* sample = nullptr;
  unsigned threads = 1;
  int maxSteps = defaultMaxSteps;
  bool singleStream = false;
  bool complete = true;
  const StackDescription* stack = nullptr;  // layers, tilt and deposits by layer are said only with one
  ElasticModel elastic = ElasticModel::screenedRutherford;
};

// The sample as the summary describes it: sizes and mean material values.
nlohmann::ordered_json SampleJson(const _Campione& sample);

// The summary object, keys in a fixed order; numbers that are not finite
// (a mean of nothing) print as null.
// With histograms, the numbers derived from them are added.
nlohmann::ordered_json SummaryJson(const RunDescription& run, const Tally& tally, const Histograms* histograms);

// The distributions as a JSON object: bin edges and counts (or sums in keV),
// with the electrons they hold and whether the run completed, as the summary says.
nlohmann::ordered_json HistogramsJson(const Histograms& h, uint64_t electrons, bool complete);
