#include "records/crossSectionReport.h"
#include "records/summaryCsv.h"

nlohmann::ordered_json CrossSectionJson(const CrossSectionReport& r) {
  nlohmann::ordered_json models = nlohmann::ordered_json::object();
  for (const ModelCrossSections& m : r.models) {
    nlohmann::ordered_json elastic = nlohmann::ordered_json::array(), elasticPath = nlohmann::ordered_json::array(),
                           transport = nlohmann::ordered_json::array(),
                           transportPath = nlohmann::ordered_json::array();
    for (const CrossSections& x : m.byEnergy) {
      elastic.push_back(x.elasticNm2);
      elasticPath.push_back(x.elasticFreePathNm);
      transport.push_back(x.transportNm2);
      transportPath.push_back(x.transportFreePathNm);
    }
    models[ElasticModelName(m.model)] = {{"elastic_cross_section_nm2", elastic},
                                         {"elastic_mean_free_path_nm", elasticPath},
                                         {"transport_cross_section_nm2", transport},
                                         {"transport_mean_free_path_nm", transportPath}};
  }
  return {{"material", r.material}, {"energies_kev", r.energiesKev}, {"models", models}};
}

std::string CrossSectionCsv(const CrossSectionReport& r) {
  std::string text = crossSectionCsvHeader;
  for (size_t e = 0; e < r.energiesKev.size(); ++e)
    for (const ModelCrossSections& m : r.models) {
      const CrossSections& x = m.byEnergy.at(e);
      text += CsvText(r.material) + "," + CsvNumber(r.energiesKev[e]) + "," + ElasticModelName(m.model) + "," +
              CsvNumber(x.elasticNm2) + "," + CsvNumber(x.elasticFreePathNm) + "," + CsvNumber(x.transportNm2) +
              "," + CsvNumber(x.transportFreePathNm) + "\n";
    }
  return text;
}
