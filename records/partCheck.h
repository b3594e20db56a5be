#pragma once
// What a part must hold before merge adds it: the run its configuration
// describes, and counts and distributions that agree with that run and with
// each other the way the engine fills them.
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>
#include "sample/mySample.h"
#include "sim/experiment.h"
#include "sim/istogrammi.h"
#include "records/part.h"
#include "records/summaryJson.h"

// The run a part's configuration describes.
struct PartRun {
  uint32_t seed = 0;
  double energyKeV = 0;
  int maxSteps = 0;
  uint64_t electrons = 0;
  _Campione sample;  // sizes, mean material and bounds
  double axisX = 0, axisZ = 0;
  Histograms layout;  // the bins its distributions have
  bool hasStack = false;  // asked about layers or tilt: its layers, tilt and deposits by layer
  StackDescription stack;
  ElasticModel elastic = ElasticModel::screenedRutherford;  // "elastic_model"; absent: screened Rutherford
};

// Reads the configuration with every type and range checked; false with
// `error` ("part.configuration.field: reason") otherwise, also for a part of
// another block stream scheme than this program's.
bool RunOfConfiguration(const nlohmann::ordered_json& configuration, PartRun& run, std::string& error);

// The bins of a run's distributions: the one place that knows how the
// runner chooses them, so that merge follows it. The beam axis is the
// vertical through the entry point, tilted or not; the depths of a stack of
// layers reach as far as its farthest-reaching layer would alone.
Histograms ExpectedLayout(const _Campione& sample, const SampleLayers* layers, double axisX, double axisZ,
                          double energyKeV);
inline Histograms ExpectedLayout(const Experiment& x) {
  return ExpectedLayout(x.sample, x.layers.Layered() ? &x.layers : nullptr, x.entry.x, x.entry.z, x.energyKev);
}

// Electrons of blocks [first, end) of a run of `electrons`.
uint64_t BlockElectrons(uint64_t electrons, uint64_t first, uint64_t end);

// False with `error` ("part.field: reason") when the part's counts do not
// fit its blocks or one another, or a sum lies outside what its electrons
// can carry.
bool CheckPart(const Part& part, const PartRun& run, std::string& error);
