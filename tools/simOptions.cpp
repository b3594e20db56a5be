#include "tools/simOptions.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

enum class Opt { data, seed, electrons, element, compound, energy, sizeX, sizeY, sizeZ, trajectories };

struct OptName {
  const char* name;
  Opt opt;
};

constexpr OptName kOptions[] = {
    {"--data", Opt::data},         {"--seed", Opt::seed},          {"--electrons", Opt::electrons},
    {"--element", Opt::element},   {"--compound", Opt::compound},  {"--energy", Opt::energy},
    {"--size-x", Opt::sizeX},      {"--size-y", Opt::sizeY},       {"--size-z", Opt::sizeZ},
    {"--trajectories", Opt::trajectories},
};

// Plain decimal digits only: no sign, no blanks, no exponent.
bool ParseUnsigned(const std::string& s, uint64_t max, uint64_t& out) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || v > max) return false;
  out = v;
  return true;
}

// A finite decimal number taking the whole text ("1e3" is fine, "10keV" is not).
bool ParseFinite(const std::string& s, double& out) {
  if (s.empty() || s[0] == ' ' || s[0] == '\t') return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

const char* SimUsage() {
  return "usage: varnisk-sim [--data DIR] [--seed N] [--electrons K] [--element Z | --compound CODE]\n"
         "                   [--energy KEV] [--size-x NM] [--size-y NM] [--size-z NM] [--trajectories FILE]\n";
}

ParseStatus ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
  out = SimOptions{};
  bool seen[std::size(kOptions)] = {};

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return ParseStatus::help;
    if (arg == "--single-stream") { out.singleStream = true; continue; }
    if (arg == "--trajectories-all") { out.trajectoriesAll = true; continue; }
    if (arg == "--threads" && i + 1 < args.size()) { out.threads = std::stoul(args[++i]); out.hasThreads = true; continue; }

    std::string name = arg;
    std::string value;
    bool inlineValue = false;
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }

    size_t k = 0;
    while (k < std::size(kOptions) && name != kOptions[k].name) ++k;
    if (k == std::size(kOptions)) {
      error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + arg;
      return ParseStatus::error;
    }
    if (seen[k]) {
      error = name + " given more than once";
      return ParseStatus::error;
    }
    seen[k] = true;
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return ParseStatus::error;
      }
      value = args[++i];
    }

    const Opt opt = kOptions[k].opt;
    auto bad = [&](const char* what) {
      error = name + ": '" + value + "' is not " + what;
      return ParseStatus::error;
    };
    uint64_t u = 0;
    double d = 0.0;
    switch (opt) {
      case Opt::data:
        if (value.empty()) return bad("a directory");
        out.dataDir = value;
        break;
      case Opt::seed:
        if (!ParseUnsigned(value, std::numeric_limits<uint32_t>::max(), u))
          return bad("an integer from 0 to 4294967295");
        out.hasSeed = true;
        out.seed = static_cast<uint32_t>(u);
        break;
      case Opt::electrons:
        if (!ParseUnsigned(value, std::numeric_limits<uint64_t>::max(), u))
          return bad("a non-negative integer");
        out.electrons = u;
        break;
      case Opt::element:
        if (!ParseUnsigned(value, 99, u) || u < 1) return bad("an atomic number from 1 to 99");
        out.hasElement = true;
        out.element = static_cast<int>(u);
        break;
      case Opt::compound:
        if (!ParseUnsigned(value, std::numeric_limits<int32_t>::max(), u))
          return bad("a compound code (a non-negative integer)");
        out.hasCompound = true;
        out.compound = static_cast<int32_t>(u);
        break;
      case Opt::energy:
        if (!ParseFinite(value, d) || !(d > 0.0)) return bad("a positive energy in keV");
        out.hasEnergy = true;
        out.energyKeV = d;
        break;
      case Opt::sizeX:
      case Opt::sizeY:
      case Opt::sizeZ: {
        const int axis = static_cast<int>(opt) - static_cast<int>(Opt::sizeX);
        if (!ParseFinite(value, d) || !(d > 0.0)) return bad("a positive length in nm");
        if (opt == Opt::sizeY && !(d < maxSizeYNm))
          return bad("below 400000 nm (the beam source is 200 um above the sample's centre)");
        out.hasSize[axis] = true;
        out.sizeNm[axis] = d;
        break;
      }
      case Opt::trajectories:
        if (value.empty()) return bad("a file name");
        out.trajectories = value;
        break;
    }
  }

  if (out.hasElement && out.hasCompound) {
    error = "--element and --compound cannot be used together";
    return ParseStatus::error;
  }
  return ParseStatus::ok;
}
