#include "records/elasticTables.h"

std::string BuildElasticTables(Experiment& x, const _Atomi& atoms, const _Composti& compounds,
                               const std::string& dataDir, DescriptionFault* fault) {
  if (x.elastic == ElasticModel::screenedRutherford) return "";
  ExperimentDescription asked;  // the beam's energy against the tables' range
  asked.hasElastic = true, asked.elastic = x.elastic, asked.hasEnergy = true, asked.energyKev = x.energyKev;
  DescriptionFault f = CheckDescription(asked);
  std::vector<ElementInLayer> elements;
  if (!f) {
    if (std::string bad = ElementsOfLayers(x.sample, x.layers, atoms, compounds, elements); !bad.empty()) return bad;
    f = CheckModelElements(x.elastic, elements);
  }
  if (f) {
    if (fault) *fault = f;
    return f.Text();
  }
  auto bragg = std::make_shared<BraggStopping>();
  if (std::string bad = BuildBraggStopping(x.sample, x.layers, atoms, compounds, *bragg); !bad.empty()) return bad;
  x.bragg = std::move(bragg);
  if (x.elastic == ElasticModel::mott) return BuildMottMaterials(x.sample, x.layers, atoms, compounds, dataDir, x.mott);
  return BuildNistMaterials(x.sample, x.layers, atoms, compounds, dataDir, x.nist);
}
