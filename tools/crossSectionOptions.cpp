#include "tools/crossSectionOptions.h"
#include <limits>
#include "tools/commonOptions.h"
#include "tools/optionParts.h"

namespace {

void DescribeOptions(CLI::App& app, SimOptions& o) {
  StartApp(app, "varnisk-sim cross-sections",
           "Prints the elastic cross sections and mean free paths, and the transport cross sections and\n"
           "mean free paths, that the electrons meet in one material at each energy: JSON on stdout,\n"
           "for every elastic model unless --elastic names one (Mott's only where its tables are sound,\n"
           "NIST's only where its tables reach). A compound's cross sections are per\n"
           "molecule of its formula, its free paths those of the compound.",
           "Every option also takes the form --option=VALUE. Bad arguments exit with status 2.");
  AddDataOption(app, o);
  CLI::Option* element =
      AddValue(app, "--element", "Z", "an element, by atomic number 1..99", [&o](const std::string& v) {
        uint64_t z = 0;
        const std::string what = WholeNumber(v, 1, 99, z, "an atomic number from 1 to 99");
        if (what.empty()) o.hasElement = true, o.element = static_cast<int>(z), o.elements = {o.element};
        return what;
      });
  CLI::Option* compound =
      AddValue(app, "--compound", "CODE", "a compound, by its code in the compound table", [&o](const std::string& v) {
        uint64_t code = 0;
        const std::string what = WholeNumber(v, 0, std::numeric_limits<int32_t>::max(), code,
                                             "a compound code (a non-negative integer)");
        if (what.empty()) o.hasCompound = true, o.compound = static_cast<int32_t>(code), o.compounds = {o.compound};
        return what;
      });
  CLI::callback_t takeLayer = [&o](const CLI::results_t& values) {
    if (values.size() > 1) Refuse("--layer: cross sections are of one material, not of a stack of " +
                                  std::to_string(values.size()) + " layers");
    const std::string& v = values.front();
    if (v.empty() || v.find_first_of(",:") != std::string::npos)
      Refuse("--layer: " + Quoted(v) + " is not one material without a thickness (Au, 79 or c12)");
    o.layers = {{v, {}}};
    return true;
  };
  CLI::Option* layer = app.add_option("--layer", std::move(takeLayer),
                                      "a material as a run's --layer takes it: an element symbol (Au), atomic "
                                      "number (79) or c + compound code (c12)")
                           ->type_name("MATERIAL")
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  element->excludes(compound);
  layer->excludes(element);
  layer->excludes(compound);

  AddEnergyOption(app, o, "the energies, " + EnergyRange() + " (Mott: at most " + Number(maxMottEnergyKev) +
                              " keV, NIST: at most " + Number(maxNistEnergyKev) + " keV)");
  AddElasticOption(app, o, "only this model: rutherford (screened Rutherford), mott or nist (tabulated)");
  AddFlag(app, "--csv", "print one CSV row per energy and model instead of JSON", o.csv);
}

}  // namespace

const char* CrossSectionUsage() {
  static const std::string text = UsageOf(DescribeOptions);
  return text.c_str();
}

ParseStatus ParseCrossSectionOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
  if (const ParseStatus s = ParseOptions(DescribeOptions, args, out, error); s != ParseStatus::ok) return s;
  if (!out.hasElement && !out.hasCompound && out.layers.empty()) {
    error = "no material: give --element, --compound or --layer";
    return ParseStatus::error;
  }
  if (!out.hasEnergy) {
    error = "no energy: give --energy KEV[,...]";
    return ParseStatus::error;
  }
  return ParseStatus::ok;
}
