#pragma once
// What one experiment is asked to be, as whoever asks gives it: the command
// line, the sample file, the window's dialogs and Python all fill this value
// and check it with CheckDescription, the one place its limits are checked
// (the numbers themselves are sim/experiment.h's). The engine's Experiment
// is built from it once the tables are read (records/runSetup).
#include <string>
#include <vector>
#include "sim/experiment.h"
#include "sim/layerElements.h"

// One layer as written: its material's text and, but for the last, its thickness.
struct LayerDescription {
  std::string material;  // as ParseMaterial reads it: "Au", "79", "c12"
  bool hasThickness = false;
  double thicknessNm = 0;
};

// Every part is optional: what a describer leaves out keeps the start-up
// sample's and beam's value (or the command line's, for a sample file).
struct ExperimentDescription {
  bool hasLayers = false;
  std::vector<LayerDescription> layers;  // top first
  bool hasSize[3] = {};
  double sizeNm[3] = {};  // x, y, z
  bool hasTilt = false;
  double tiltDeg = 0;
  bool hasEnergy = false;
  double energyKev = 0;
  bool hasElastic = false;
  ElasticModel elastic = ElasticModel::screenedRutherford;
  bool hasMaxSteps = false;
  int maxSteps = defaultMaxSteps;
};

// The words of one refusal: English for the runner, the files and Python,
// and the Italian the window looks up in its catalog. "{}" stands for each
// of the fault's values in turn.
struct FaultWords {
  const char* english;
  const char* italiano;
};

// What is wrong with a description: the field it concerns ("energy_kev",
// "layers", ...) and why. Empty (false) when the description is sound.
struct DescriptionFault {
  std::string field;
  const FaultWords* words = nullptr;
  std::vector<std::string> values;
  std::string at;  // where within the field, as a file names it: "[0].thickness_nm", "[1]"; may be empty

  explicit operator bool() const { return words != nullptr; }
  std::string Text() const;         // why, in English, without the field
  std::string Message() const;      // "field: why", one line
  std::string FileMessage() const;  // "field[at]: why", as a file's key names it
};

// Checks every part the description gives against the limits of a valid
// experiment; the first fault, or an empty one.
DescriptionFault CheckDescription(const ExperimentDescription& d);

// Every layer's elements against the elastic model's tables: an element whose
// Mott table is known to be faulty (rubidium and molybdenum: their transport
// cross sections differ from the NIST tables' by factors 0.5 to 2, see
// ini/mott/README.md), an element beyond the NIST tables. The first fault, or
// an empty one.
DescriptionFault CheckModelElements(ElasticModel m, const std::vector<ElementInLayer>& elements);

// Whether the fault is CheckModelElements' refusal of a faulty Mott table.
bool FaultyMottTable(const DescriptionFault& f);

// `words` with each "{}" replaced by the next of `values`.
std::string FillWords(const std::string& words, const std::vector<std::string>& values);

// Every refusal's words, so that a test can hold the catalog to them.
const std::vector<const FaultWords*>& AllFaultWords();
