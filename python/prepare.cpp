#include "python/prepare.h"
#include <cstdio>
#include <vector>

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
