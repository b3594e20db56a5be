#include "records/summaryCsv.h"
#include <cstdio>

std::string SummaryCsvHeader(bool withLayers) {
  return std::string("material,z_or_code,energy_kev,electrons,eta,eta_stderr,t,t_stderr,absorbed_fraction,"
                     "bs_mean_energy_kev,max_depth_p50_nm,max_depth_p90_nm,max_depth_p95_nm,seconds") +
         (withLayers ? ",layers,tilt_deg\n" : "\n");
}

namespace {
// A number as the summary holds it; empty for null.
std::string Field(const nlohmann::ordered_json& v) {
  if (!v.is_number()) return "";
  char buf[40];
  if (v.is_number_integer() || v.is_number_unsigned())
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v.get<uint64_t>()));
  else
    std::snprintf(buf, sizeof buf, "%.17g", v.get<double>());
  return buf;
}

// Quoted when it holds a comma, a quote or a line end.
std::string Text(const std::string& s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}
}  // namespace

std::string SummaryCsvRow(const std::string& material, int number, const nlohmann::ordered_json& s, double seconds,
                          const std::string* layers) {
  const double n = s["electrons"].get<double>();
  const std::string absorbed =
      n > 0 ? Field(nlohmann::ordered_json(s["absorbed"].get<double>() / n)) : std::string();
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.3f", seconds);
  return Text(material) + "," + std::to_string(number) + "," + Field(s["energy_kev"]) + "," + Field(s["electrons"]) +
         "," + Field(s["backscatter_coefficient"]) + "," + Field(s["backscatter_coefficient_stderr"]) + "," +
         Field(s["transmission_coefficient"]) + "," + Field(s["transmission_coefficient_stderr"]) + "," + absorbed +
         "," + Field(s["backscattered_mean_energy_kev"]) + "," + Field(s["max_depth_p50_nm"]) + "," +
         Field(s["max_depth_p90_nm"]) + "," + Field(s["max_depth_p95_nm"]) + "," + secs +
         (layers ? "," + Text(*layers) + "," + Field(s["tilt_deg"]) : std::string()) + "\n";
}
