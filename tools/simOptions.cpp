#include "tools/simOptions.h"
#include "records/sampleFile.h"
#include "tools/optionParts.h"
#include <CLI/CLI.hpp>
#include <limits>
#include <memory>
#include <utility>

namespace {

bool IsTilt(double deg) { return deg >= 0.0 && deg < maxTiltDeg; }

// One --layer's text, MATERIAL or MATERIAL:NM[,NM...], into `out`; what it should have been otherwise.
std::string ParseLayer(const std::string& v, LayerOption& out) {
  const size_t colon = v.find(':');
  out.material = v.substr(0, colon);
  out.thicknessesNm.clear();
  const std::string what = "a material with an optional thickness in nm (MATERIAL[:NM[,...]])";
  if (out.material.empty() || out.material.find(',') != std::string::npos) return what;
  if (colon == std::string::npos) return {};
  return ForEachItem(v.substr(colon + 1), "a list of thicknesses", [&out](const std::string& item) -> std::string {
    double d = 0.0;
    if (!ParseFinite(item, d) || !(d > 0.0)) return "a positive thickness in nm";
    out.thicknessesNm.push_back(d);
    return {};
  });
}

// The layers as a stack takes them (see CheckLayerTexts), a list of thicknesses on one layer at most.
std::string CheckLayers(const std::vector<LayerOption>& layers) {
  std::vector<SampleLayerText> texts;
  int lists = 0;
  for (const LayerOption& l : layers) {
    texts.push_back({l.material, !l.thicknessesNm.empty(), l.thicknessesNm.empty() ? 0.0 : l.thicknessesNm.front()});
    lists += l.thicknessesNm.size() > 1 ? 1 : 0;
  }
  if (const std::string bad = CheckLayerTexts(texts); !bad.empty()) return "--layer: " + bad;
  return lists > 1 ? "--layer: a list of thicknesses on one layer only" : "";
}

// Every option of varnisk-sim, storing into `o`. SimUsage builds the same app for its text.
void DescribeOptions(CLI::App& app, SimOptions& o) {
  app.name("varnisk-sim");
  app.description(
      "Follows electrons through a box-shaped sample without a window and prints a JSON\n"
      "summary on stdout. It starts like the program (its sample, its beam), then applies\n"
      "the options below.");
  app.footer(
      "Every option also takes the form --option=VALUE. Bad arguments exit with status 2\n"
      "before any simulation. 'varnisk-sim cross-sections --help': a material's elastic and\n"
      "transport cross sections and free paths, without a run.");
  app.set_help_flag("-h,--help", "print this help and exit");
  // Unknown options and stray arguments are refused after parsing, in the words of one line.
  app.allow_extras();
  auto formatter = std::make_shared<UsageFormatter>();
  formatter->column_width(24);
  app.formatter(formatter);

  AddValue(app, "--data", "DIR", "folder holding ini/ (default: the working directory)",
           [&o](const std::string& v) -> std::string {
             if (v.empty()) return "a directory";
             o.dataDir = v;
             return {};
           });
  AddValue(app, "--seed", "N", "generator seed, 0..4294967295 (default 5489, the construction seed)",
           [&o](const std::string& v) {
             uint64_t u = 0;
             std::string what =
                 WholeNumber(v, 0, std::numeric_limits<uint32_t>::max(), u, "an integer from 0 to 4294967295");
             if (what.empty()) {
               o.hasSeed = true;
               o.seed = static_cast<uint32_t>(u);
             }
             return what;
           });
  AddValue(app, "--electrons", "K", "electrons to follow, 0..10000000000000 (default 1000)",
           [&o](const std::string& v) {
             return WholeNumber(v, 0, maxElectrons, o.electrons, "an electron count from 0 to 10000000000000");
           });
  CLI::Option* element =
      AddValue(app, "--element", "Z[,...]",
               "sample of one element, by atomic number 1..99; a list runs each (not with --compound)",
               [&o](const std::string& v) {
                 o.elements.clear();
                 return ForEachItem(v, "a list of atomic numbers", [&o](const std::string& item) {
                   uint64_t u = 0;
                   std::string what = WholeNumber(item, 1, 99, u, "an atomic number from 1 to 99");
                   if (what.empty()) {
                     o.hasElement = true;
                     if (o.elements.empty()) o.element = static_cast<int>(u);
                     o.elements.push_back(static_cast<int>(u));
                   }
                   return what;
                 });
               });
  CLI::Option* compound = AddValue(
      app, "--compound", "CODE[,...]",
      "sample of a compound, by its code in the compound table; a list runs each (not with --element)",
      [&o](const std::string& v) {
        o.compounds.clear();
        return ForEachItem(v, "a list of compound codes", [&o](const std::string& item) {
          uint64_t u = 0;
          std::string what = WholeNumber(item, 0, std::numeric_limits<int32_t>::max(), u,
                                         "a compound code (a non-negative integer)");
          if (what.empty()) {
            o.hasCompound = true;
            if (o.compounds.empty()) o.compound = static_cast<int32_t>(u);
            o.compounds.push_back(static_cast<int32_t>(u));
          }
          return what;
        });
      });
  element->excludes(compound);

  CLI::callback_t takeLayers = [&o](const CLI::results_t& values) {
    o.layers.clear();
    for (const std::string& v : values) {
      LayerOption l;
      if (const std::string what = ParseLayer(v, l); !what.empty()) Refuse("--layer: " + Quoted(v) + " is not " + what);
      o.layers.push_back(l);
    }
    if (const std::string bad = CheckLayers(o.layers); !bad.empty()) Refuse(bad);
    return true;
  };
  CLI::Option* layer =
      app.add_option("--layer", std::move(takeLayers),
                     "one layer of the sample, repeated top first: an element symbol (Au), atomic number (79) or "
                     "c + compound code (c12), and for every layer but the last its thickness in nm; a list of "
                     "thicknesses on one layer runs each (not with --element or --compound)")
          ->type_name("MATERIAL[:NM]")
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  layer->excludes(element);
  layer->excludes(compound);

  const std::string energyRange = "above " + Number(minEnergyKeV) + " keV and at most " + Number(maxEnergyKeV) + " keV";
  AddValue(app, "--energy", "KEV[,...]",
           "beam energy, " + energyRange + "; a list runs each (default: the start-up beam's)",
           [&o, energyRange](const std::string& v) -> std::string {
             o.energiesKeV.clear();
             return ForEachItem(v, "a list of energies", [&o, energyRange](const std::string& item) -> std::string {
               double d = 0.0;
               if (!ParseFinite(item, d) || !IsBeamEnergy(d)) return "an energy " + energyRange;
               o.hasEnergy = true;
               if (o.energiesKeV.empty()) o.energyKeV = d;
               o.energiesKeV.push_back(d);
               return {};
             });
           });

  const std::string tiltRange = "from 0 to below " + Number(maxTiltDeg) + " degrees";
  AddValue(app, "--tilt", "DEG[,...]", "tilt of the sample about z, " + tiltRange + "; a list runs each (default 0)",
           [&o, tiltRange](const std::string& v) -> std::string {
             o.tiltsDeg.clear();
             return ForEachItem(v, "a list of tilts", [&o, tiltRange](const std::string& item) -> std::string {
               double d = 0.0;
               if (!ParseFinite(item, d) || !IsTilt(d)) return "a tilt " + tiltRange;
               o.hasTilt = true;
               o.tiltsDeg.push_back(d);
               return {};
             });
           });
  AddValue(app, "--sample", "FILE",
           "read the sample (layers, sizes, tilt, beam energy) from a JSON file; the options given beside it "
           "take the place of what it says",
           [&o](const std::string& v) -> std::string {
             if (v.empty()) return "a file name";
             o.sampleFile = v;
             return {};
           });

  const char* axes[3] = {"x", "y", "z"};
  for (int axis = 0; axis < 3; ++axis) {
    const std::string description =
        std::string("sample size along ") + axes[axis] + " in nm, positive" +
        (axis == 1 ? ", below " + Number(maxSizeYNm) + " (twice the beam source's height)" : "");
    AddValue(app, std::string("--size-") + axes[axis], "NM", description,
             [&o, axis](const std::string& v) -> std::string {
               double d = 0.0;
               if (!ParseFinite(v, d) || !(d > 0.0)) return "a positive length in nm";
               if (axis == 1 && !(d < maxSizeYNm))
                 return "below " + Number(maxSizeYNm) + " nm (the beam source is 200 um above the sample's centre)";
               o.hasSize[axis] = true;
               o.sizeNm[axis] = d;
               return {};
             });
  }

  CLI::Option* trajectories =
      AddValue(app, "--trajectories", "FILE", "write the electrons' trajectory points to FILE as CSV",
               [&o](const std::string& v) -> std::string {
                 if (v.empty()) return "a file name";
                 o.trajectories = v;
                 return {};
               });
  AddFlag(app, "--trajectories-all", "write each trajectory to its last step, the straight flight after leaving included (needs --trajectories)",
          o.trajectoriesAll)
      ->needs(trajectories);

  const std::string threadRange = "1 to " + std::to_string(maxThreads);
  AddValue(app, "--threads", "N", "worker threads, " + threadRange + " (default: the number of cores)",
           [&o, threadRange](const std::string& v) {
             uint64_t u = 0;
             std::string what = WholeNumber(v, 1, maxThreads, u, "a thread count from " + threadRange);
             if (what.empty()) {
               o.hasThreads = true;
               o.threads = static_cast<unsigned>(u);
             }
             return what;
           });
  AddFlag(app, "--single-stream", "one generator, one thread: the window program's electron sequence", o.singleStream);

  const std::string stepRange = "1 to " + std::to_string(maxMaxSteps);
  AddValue(app, "--max-steps", "N",
           "steps followed per electron at most, " + stepRange + " (default " + std::to_string(defaultMaxSteps) + ")",
           [&o, stepRange](const std::string& v) {
             uint64_t u = 0;
             std::string what = WholeNumber(v, 1, maxMaxSteps, u, "a step count from " + stepRange);
             if (what.empty()) o.maxSteps = static_cast<int>(u);
             return what;
           });
  AddValue(app, "--elastic", "MODEL",
           "elastic scattering: rutherford (screened Rutherford, the default) or mott (tabulated Mott cross "
           "sections, elements 1 to 94, beam energies up to " + Number(maxMottEnergyKeV) + " keV)",
           [&o](const std::string& v) { return ParseElasticModel(v, o); });
  AddFlag(app, "--verbose", "show the start-up messages (the sample file's headers) on stderr", o.verbose);
  AddValue(app, "--histograms", "FILE",
           "write the distributions (energy spectra, exit angles, depths, deposited energy) to FILE as JSON",
           [&o](const std::string& v) -> std::string {
             if (v.empty()) return "a file name";
             o.histograms = v;
             return {};
           });
  AddFlag(app, "--csv", "print the summary as CSV, one row per configuration, instead of JSON", o.csv);
  AddValue(app, "--shard", "K/N",
           "run only shard K of N (0 <= K < N) and print a part for 'varnisk-sim merge'",
           [&o](const std::string& v) -> std::string {
             const size_t slash = v.find('/');
             uint64_t k = 0, n = 0;
             const std::string what = "K/N with 0 <= K < N <= 1000000";
             if (slash == std::string::npos || !ParseUnsigned(v.substr(0, slash), 1000000, k) ||
                 !ParseUnsigned(v.substr(slash + 1), 1000000, n) || n == 0 || k >= n)
               return what;
             o.hasShard = true;
             o.shardIndex = k;
             o.shardCount = n;
             return {};
           });
}

}  // namespace

const char* SimUsage() {
  static const std::string text = UsageOf(DescribeOptions);
  return text.c_str();
}

ParseStatus ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
  out = SimOptions{};
  CLI::App app;
  DescribeOptions(app, out);

  if (const ParseStatus s = ParseArguments(app, args, error); s != ParseStatus::ok) return s;
  if (out.hasShard && (out.singleStream || out.IsSweep())) {
    error = "--shard splits one configuration's blocks: it cannot go with --single-stream or a list";
    return ParseStatus::error;
  }
  if (out.singleStream) {
    if (out.hasThreads && out.threads != 1) {
      error = "--single-stream runs on one thread: it cannot go with --threads " + std::to_string(out.threads);
      return ParseStatus::error;
    }
    out.threads = 1;
  }
  return ParseStatus::ok;
}
