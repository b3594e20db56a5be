#include "records/crossSectionSetup.h"
#include <algorithm>
#include <vector>
#include "records/elasticTables.h"
#include "records/runSetup.h"

namespace {

// The tables of `model` for the experiment's sample, when they cover it at
// every energy (built into x); else why not, as --elastic would say it, and
// the fault when a limit refused it.
std::string TablesOf(ElasticModel model, const SimOptions& o, const StartUpData& d, Experiment& x,
                     DescriptionFault& fault) {
  Experiment asked = x;  // at the highest energy, against the tables' range
  asked.elastic = model;
  asked.energyKev = *std::max_element(o.energiesKev.begin(), o.energiesKev.end());
  const std::string bad = BuildElasticTables(asked, d.atoms, d.compounds, d.dataDirectory.PercorsoDati(""), &fault);
  x.mott = asked.mott, x.nist = asked.nist;
  return bad;
}

// The models the report shows, Mott first, their tables built into x: the
// one asked for, else Mott (its refusal said, but for a table known to be
// faulty, which only leaves its column out), NIST when its tables cover the
// sample and screened Rutherford.
std::string ChooseModels(const SimOptions& o, const std::string& rutherfordAlone, const StartUpData& d, Experiment& x,
                         std::vector<ElasticModel>& models) {
  DescriptionFault fault;
  if (o.hasElastic) {
    models = {o.elastic};
    const std::string bad = o.elastic == ElasticModel::screenedRutherford ? "" : TablesOf(o.elastic, o, d, x, fault);
    return bad.empty() ? bad : "--elastic " + std::string(ElasticModelName(o.elastic)) + ": " + bad;
  }
  models.clear();
  if (std::string bad = TablesOf(ElasticModel::mott, o, d, x, fault); bad.empty())
    models.push_back(ElasticModel::mott);
  else if (!FaultyMottTable(fault))
    return "Mott cross sections: " + bad + " (" + rutherfordAlone + " gives the screened Rutherford ones)";
  if (TablesOf(ElasticModel::nist, o, d, x, fault).empty()) models.push_back(ElasticModel::nist);
  models.push_back(ElasticModel::screenedRutherford);
  return "";
}

// The material of the options, found and built as a run builds it; the refusal or empty.
std::string Prepare(const SimOptions& o, const std::string& rutherfordAlone, StartUpData& d, Configuration& c,
                    Experiment& x, std::vector<ElasticModel>& models) {
  if (std::string bad = UseDataDirectory(o); !bad.empty()) return bad;
  SimOptions material = o;
  material.energiesKev.clear();  // one configuration: the energies are the report's
  material.elastic = ElasticModel::screenedRutherford;
  std::vector<Configuration> configurations;
  std::string bad = QuietStartUp(material, d, configurations);
  if (!bad.empty()) return bad;
  c = configurations.at(0);
  if (bad = BuildExperiment(material, d, c, x); !bad.empty()) return bad;
  return ChooseModels(o, rutherfordAlone, d, x, models);
}

CrossSections CrossSectionsIn(ElasticModel model, const Experiment& x, double eKev) {
  if (model == ElasticModel::mott) return MottCrossSections(x.sample, *x.mott, 0, eKev);
  if (model == ElasticModel::nist) return NistCrossSections(x.sample, *x.nist, 0, eKev);
  return RutherfordCrossSections(x.sample, eKev);
}

CrossSectionReport Report(const SimOptions& o, const std::string& material, const Experiment& x,
                          const std::vector<ElasticModel>& models) {
  CrossSectionReport r;
  r.material = material;
  r.energiesKev = o.energiesKev;
  for (ElasticModel model : models) {
    ModelCrossSections m;
    m.model = model;
    for (double e : o.energiesKev) m.byEnergy.push_back(CrossSectionsIn(model, x, e));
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
  std::vector<ElasticModel> models;
  if (std::string bad = Prepare(o, rutherfordAlone, data, c, x, models); !bad.empty()) return bad;
  report = Report(o, MaterialName(data, c), x, models);
  return "";
}
