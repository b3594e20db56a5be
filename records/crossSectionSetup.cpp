#include "records/crossSectionSetup.h"
#include <algorithm>
#include <vector>
#include "records/experimentDescription.h"
#include "records/runSetup.h"

namespace {

// The Mott materials of the experiment's sample, when the tables cover it
// at every energy; else why not, as --elastic mott would say it.
std::string MottOf(const SimOptions& o, const StartUpData& d, Experiment& x) {
  ExperimentDescription asked;  // the highest energy against the tables' range
  asked.hasElastic = true, asked.elastic = ElasticModel::mott, asked.hasEnergy = true;
  asked.energyKev = *std::max_element(o.energiesKev.begin(), o.energiesKev.end());
  if (const DescriptionFault f = CheckDescription(asked)) return f.Text();
  return BuildMottMaterials(x.sample, x.layers, d.atoms, d.compounds, d.dataDirectory.PercorsoDati(""), x.mott);
}

// The material of the options, found and built as a run builds it; the refusal or empty.
std::string Prepare(const SimOptions& o, const std::string& rutherfordAlone, StartUpData& d, Configuration& c,
                    Experiment& x) {
  if (std::string bad = UseDataDirectory(o); !bad.empty()) return bad;
  SimOptions material = o;
  material.energiesKev.clear();  // one configuration: the energies are the report's
  material.elastic = ElasticModel::screenedRutherford;
  std::vector<Configuration> configurations;
  std::string bad = QuietStartUp(material, d, configurations);
  if (!bad.empty()) return bad;
  c = configurations.at(0);
  if (bad = BuildExperiment(material, d, c, x); !bad.empty()) return bad;
  if (o.hasElastic && o.elastic == ElasticModel::screenedRutherford) return "";
  if (bad = MottOf(o, d, x); bad.empty()) return "";
  return o.hasElastic ? "--elastic mott: " + bad
                      : "Mott cross sections: " + bad + " (" + rutherfordAlone + " gives the screened Rutherford ones)";
}

CrossSectionReport Report(const SimOptions& o, const std::string& material, const Experiment& x) {
  CrossSectionReport r;
  r.material = material;
  r.energiesKev = o.energiesKev;
  std::vector<ElasticModel> models = {ElasticModel::mott, ElasticModel::screenedRutherford};
  if (o.hasElastic) models = {o.elastic};
  for (ElasticModel model : models) {
    ModelCrossSections m;
    m.model = model;
    for (double e : o.energiesKev)
      m.byEnergy.push_back(model == ElasticModel::mott ? MottCrossSections(x.sample, *x.mott, 0, e)
                                                       : RutherfordCrossSections(x.sample, e));
    r.models.push_back(m);
  }
  return r;
}

}  // namespace

std::string CrossSectionsOf(const SimOptions& o, CrossSectionReport& report, const std::string& rutherfordAlone) {
  if (o.energiesKev.empty()) return "no energy";
  StartUpData data;
  Configuration c;
  Experiment x;
  if (std::string bad = Prepare(o, rutherfordAlone, data, c, x); !bad.empty()) return bad;
  report = Report(o, MaterialName(data, c), x);
  return "";
}
