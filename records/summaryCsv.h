#pragma once
// A sweep's summary as CSV: one row per configuration.
#include <string>
#include <nlohmann/json.hpp>

// With layers, a run asked about layers or tilt: its rows end with the
// layers as text ("Au:50/Si") and the tilt.
std::string SummaryCsvHeader(bool withLayers = false);
std::string SummaryCsvRow(const std::string& material, int number, const nlohmann::ordered_json& summary,
                          double seconds, const std::string* layers = nullptr);
