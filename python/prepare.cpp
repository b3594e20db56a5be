#include "python/prepare.h"
#include <cstdio>
#include <vector>
#include "records/crossSectionSetup.h"

namespace {

// ParseSampleText names the text it read; the fields it names are the arguments'.
constexpr const char* requestName = "request";

std::string WithoutName(const std::string& refusal) {
  const std::string prefix = std::string(requestName) + ": ";
  return refusal.rfind(prefix, 0) == 0 ? refusal.substr(prefix.size()) : refusal;
}

// The runner's refusals begin with its option; here they begin with the argument.
std::string AsArgument(const std::string& refusal, const std::string& otherwise) {
  static const std::pair<const char*, const char*> options[] = {
      {"--elastic mott: ", "elastic: "}, {"--element: ", "material: "}, {"--compound: ", "material: "},
      {"--data: ", "data_dir: "},
  };
  for (const auto& [option, argument] : options)
    if (refusal.rfind(option, 0) == 0) return argument + refusal.substr(std::string(option).size());
  return otherwise + ": " + refusal;
}

std::string CheckedOptions(const ExperimentRequest& r, SimOptions& o) {
  SampleDescription sample;
  if (std::string bad = ParseSampleText(r.sampleJson, requestName, sample); !bad.empty()) return WithoutName(bad);
  if (!ParseElasticModelName(r.elastic, o.elastic)) return "elastic: 'mott' or 'rutherford'";
  if (r.maxSteps < 1 || r.maxSteps > maxMaxSteps)
    return "max_steps: a step count from 1 to " + std::to_string(maxMaxSteps);
  o.maxSteps = static_cast<int>(r.maxSteps);
  o.dataDir = r.dataDir;
  ApplySampleDescription(o, sample, r.materialField);
  o.hasTilt = sample.hasTilt;
  return "";
}

}  // namespace

std::string PrepareExperiment(const ExperimentRequest& r, PreparedExperiment& prepared) {
  prepared = PreparedExperiment{};
  SingleRun& run = prepared.run;
  SimOptions& o = run.options;
  if (std::string bad = CheckedOptions(r, o); !bad.empty()) return bad;
  if (std::string bad = UseDataDirectory(o); !bad.empty()) return AsArgument(bad, "data_dir");
  std::vector<Configuration> configurations;
  StartUpData data;
  std::string refusal = QuietStartUp(o, data, configurations);
  // A material the tables refuse carries its argument's name; anything else is the data's fault.
  if (!refusal.empty())
    return refusal.rfind(r.materialField + ": ", 0) == 0 ? refusal : AsArgument(refusal, "data_dir");
  const Configuration& c = configurations.at(0);
  if (refusal = BuildExperiment(o, data, c, run.experiment); !refusal.empty())
    return AsArgument(refusal, r.materialField);
  run.hasStack = r.describeStack;
  run.stack = StackOf(data, c, run.experiment);
  prepared.materialKey = MaterialKey(c);
  prepared.materialNumber = c.number;
  prepared.materialName = MaterialName(data, c);
  prepared.stackText = StackText(data, c);
  return "";
}

namespace {

std::string CheckedEnergies(const std::vector<double>& energies) {
  if (energies.empty()) return "energies_kev: at least one energy";
  for (size_t k = 0; k < energies.size(); ++k)
    if (!(energies[k] > minEnergyKeV && energies[k] <= maxEnergyKeV)) {
      char text[160];
      std::snprintf(text, sizeof text, "energies_kev: item %zu: above %g keV and at most %g keV, not %g", k,
                    minEnergyKeV, maxEnergyKeV, energies[k]);
      return text;
    }
  return "";
}

std::string CheckedCrossSectionOptions(const CrossSectionRequest& r, SimOptions& o) {
  SampleDescription sample;
  if (std::string bad = ParseSampleText(r.sampleJson, requestName, sample); !bad.empty()) return WithoutName(bad);
  if (sample.layers.size() != 1)
    return r.materialField + ": cross sections are of one material, not of a stack of " +
           std::to_string(sample.layers.size()) + " layers";
  if (!r.elastic.empty()) {
    if (!ParseElasticModelName(r.elastic, o.elastic)) return "elastic: 'mott', 'rutherford' or None for both";
    o.hasElastic = true;
  }
  if (std::string bad = CheckedEnergies(r.energiesKev); !bad.empty()) return bad;
  ApplySampleDescription(o, sample, r.materialField);
  o.hasEnergy = true, o.energyKeV = r.energiesKev.front(), o.energiesKeV = r.energiesKev;
  o.dataDir = r.dataDir;
  return "";
}

}  // namespace

std::string PrepareCrossSections(const CrossSectionRequest& r, CrossSectionReport& report) {
  SimOptions o;
  if (std::string bad = CheckedCrossSectionOptions(r, o); !bad.empty()) return bad;
  const std::string refusal = CrossSectionsOf(o, report, "elastic='rutherford'");
  if (refusal.empty() || refusal.rfind(r.materialField + ": ", 0) == 0) return refusal;
  // Mott's tables fall short and no model was chosen: the refusal says how to choose one.
  if (refusal.rfind("Mott cross sections: ", 0) == 0) return "elastic: " + refusal;
  return AsArgument(refusal, "data_dir");
}
