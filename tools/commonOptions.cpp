#include "tools/commonOptions.h"
#include <cmath>
#include <memory>
#include "tools/optionParts.h"

void StartApp(CLI::App& app, const std::string& name, const std::string& description, const std::string& footer) {
  app.name(name);
  app.description(description);
  app.footer(footer);
  app.set_help_flag("-h,--help", "print this help and exit");
  // Unknown options and stray arguments are refused after parsing, in the words of one line.
  app.allow_extras();
  auto formatter = std::make_shared<UsageFormatter>();
  formatter->column_width(24);
  app.formatter(formatter);
}

void AddDataOption(CLI::App& app, SimOptions& o) {
  AddValue(app, "--data", "DIR", "folder holding ini/ (default: the working directory)",
           [&o](const std::string& v) -> std::string {
             if (v.empty()) return "a directory";
             o.dataDir = v;
             return {};
           });
}

std::string Described(const ExperimentDescription& d, const std::string& noun) {
  const DescriptionFault f = CheckDescription(d);
  return f ? noun + f.Text() : std::string();
}

std::string EnergyRange() {
  ExperimentDescription outside;
  outside.hasEnergy = true, outside.energyKev = std::nan("");
  return CheckDescription(outside).Text();
}

void AddEnergyOption(CLI::App& app, SimOptions& o, const std::string& description) {
  AddValue(app, "--energy", "KEV[,...]", description, [&o](const std::string& v) -> std::string {
    o.energiesKev.clear();
    return ForEachItem(v, "a list of energies", [&o](const std::string& item) -> std::string {
      ExperimentDescription d;
      d.hasEnergy = true;
      if (!ParseFinite(item, d.energyKev)) d.energyKev = std::nan("");  // refused below, with the range
      if (std::string what = Described(d, "an energy "); !what.empty()) return what;
      o.hasEnergy = true;
      if (o.energiesKev.empty()) o.energyKev = d.energyKev;
      o.energiesKev.push_back(d.energyKev);
      return {};
    });
  });
}

void AddElasticOption(CLI::App& app, SimOptions& o, const std::string& description) {
  AddValue(app, "--elastic", "MODEL", description, [&o](const std::string& v) { return ParseElasticModel(v, o); });
}

ParseStatus ParseOptions(const std::function<void(CLI::App&, SimOptions&)>& describe,
                         const std::vector<std::string>& args, SimOptions& out, std::string& error) {
  out = SimOptions{};
  CLI::App app;
  describe(app, out);
  return ParseArguments(app, args, error);
}
