#pragma once
// What `varnisk-sim cross-sections` prints: one material's cross sections
// and free paths per energy and model, as JSON or CSV rows.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "sim/crossSectionTable.h"
#include "sim/experiment.h"

struct ModelCrossSections {
  ElasticModel model = ElasticModel::screenedRutherford;
  std::vector<CrossSections> byEnergy;  // one per energy of the report
};

struct CrossSectionReport {
  std::string material;  // as a run's summary names it
  std::vector<double> energiesKev;
  std::vector<ModelCrossSections> models;  // Mott, NIST, screened Rutherford, those shown
};

// {"material", "energies_kev", "models": {MODEL: {four arrays}}}, keys in that order.
nlohmann::ordered_json CrossSectionJson(const CrossSectionReport& report);

inline constexpr const char* crossSectionCsvHeader =
    "material,energy_kev,model,elastic_cross_section_nm2,elastic_mean_free_path_nm,transport_cross_section_nm2,"
    "transport_mean_free_path_nm\n";
// The header and one row per energy and model, energies in order.
std::string CrossSectionCsv(const CrossSectionReport& report);
