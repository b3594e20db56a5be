#pragma once
// A sweep's summary as CSV: one row per configuration.
#include <string>
#include <nlohmann/json.hpp>

std::string SummaryCsvHeader();
std::string SummaryCsvRow(const std::string& material, int number, const nlohmann::ordered_json& summary,
                          double seconds);
