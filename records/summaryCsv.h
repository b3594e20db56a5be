#pragma once
// A sweep's summary as CSV: one row per configuration.
#include <string>
#include <nlohmann/json.hpp>

// With layers, a run asked about layers or tilt: its rows end with the
// layers as text ("Au:50/Si") and the tilt. With the model, a run given
// --elastic: its rows end with the summary's elastic_model.
std::string SummaryCsvHeader(bool withLayers = false, bool withModel = false);
std::string SummaryCsvRow(const std::string& material, int number, const nlohmann::ordered_json& summary,
                          double seconds, const std::string* layers = nullptr, bool withModel = false);

// A number as the CSV rows print it (%.17g), and a text field, quoted when it
// holds a comma, a quote or a line end.
std::string CsvNumber(double v);
std::string CsvText(const std::string& s);
