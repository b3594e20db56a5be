/*
 * Writes a run's partial results as JSON, reads them back, and adds several such parts into one
 * summary. PartJson and PartFromJson mirror each other key for key, with the energy sums as
 * hexadecimal text rather than decimal numbers. RunMerge loads the files in turn, takes the first
 * as the base, adds the totals and distributions of the others, then looks for overlaps and gaps
 * in the block ranges. The summary comes after the refusals and is described by the first part's
 * configuration. FileChecksum stands apart and hashes a file's bytes into sixteen hex digits.
 */
#include "tools/part.h"
#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "sample/fileRegolare.h"
#include "tools/replaceFile.h"
#include "tools/summaryJson.h"

std::string FileChecksum(const std::string& path) {
  if (!FileRegolare(path.c_str())) return "missing";  // a pipe would never end
  std::ifstream f(path, std::ios::binary);
  if (!f) return "missing";
  // 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. An
  // empty file therefore gives cbf29ce484222325.
  uint64_t h = 0xcbf29ce484222325ULL;
  char buf[1 << 14];
  // The last read usually falls short and fails, so gcount keeps its bytes in: a file of 20000
  // bytes gives a block of 16384 and one of 3616.
  while (f.read(buf, sizeof buf) || f.gcount() > 0) {
    for (std::streamsize i = 0; i < f.gcount(); ++i) {
      // Where char is signed, a byte such as 0xff would widen to a negative value without the cast
      // and flip the upper bits of h as well.
      h ^= static_cast<unsigned char>(buf[i]);
      h *= 0x100000001b3ULL;
    }
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

namespace {

using Json = nlohmann::ordered_json;

// Compared for equality when a part is read: a change of layout needs a new text here for older
// parts to be refused by name.
const char* const kFormat = "varnisk-part-1";

Json HistogramPart(const Histogram& h) {
  return {{"lo", h.Lo()}, {"hi", h.Hi()}, {"bins", h.Bins()}, {"counts", h.Counts()}, {"outside", h.Outside()}};
}

// Joins the cells' sums in index order without separators. MapFrom cuts them at 32 characters a
// cell, so cell 2 must lie at characters 64 to 95.
Json MapPart(const EnergyMap& m) {
  std::string sums;
  sums.reserve(m.Cells() * 32);
  for (size_t i = 0; i < m.Cells(); ++i) sums += m.ExactSum(i).Hex();
  return {{"rows", m.Rows().Lo()},
          {"rows_hi", m.Rows().Hi()},
          {"rows_bins", m.Rows().Bins()},
          {"cols", m.Cols().Lo()},
          {"cols_hi", m.Cols().Hi()},
          {"cols_bins", m.Cols().Bins()},
          {"sums", sums},
          {"outside", m.ExactOutside().Hex()}};
}

// Throws std::runtime_error with a short reason on anything unexpected.
const Json& Need(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) throw std::runtime_error(std::string("no \"") + key + "\"");
  return j.at(key);
}

SommaEsatta Exact(const Json& j) {
  SommaEsatta s;
  // The test for a string comes before get, so a number or null is refused with the same short
  // reason as bad digits.
  if (!j.is_string() || !SommaEsatta::FromHex(j.get<std::string>(), s)) throw std::runtime_error("a bad sum");
  return s;
}

Histogram HistogramFrom(const Json& j) {
  const int bins = Need(j, "bins").get<int>();
  // Bounded before the constructor runs, so a damaged count cannot ask for a negative or huge
  // histogram.
  if (bins <= 0 || bins > 100000) throw std::runtime_error("a bad bin count");
  Histogram h(Need(j, "lo").get<double>(), Need(j, "hi").get<double>(), bins);
  if (!h.Restore(Need(j, "counts").get<std::vector<uint64_t>>(), Need(j, "outside").get<uint64_t>()))
    throw std::runtime_error("counts that do not fit the bins");
  return h;
}

EnergyMap MapFrom(const Json& j) {
  const int rows = Need(j, "rows_bins").get<int>(), cols = Need(j, "cols_bins").get<int>();
  if (rows <= 0 || cols <= 0 || rows > 10000 || cols > 10000) throw std::runtime_error("a bad map size");
  EnergyMap m(Histogram(Need(j, "rows").get<double>(), Need(j, "rows_hi").get<double>(), rows),
              Histogram(Need(j, "cols").get<double>(), Need(j, "cols_hi").get<double>(), cols));
  // get_ref borrows the text, which can be very long, instead of copying it, and throws when the
  // value is not a string.
  const std::string& sums = Need(j, "sums").get_ref<const std::string&>();
  // Makes each substr below a full 32 characters: 12 cells need exactly 384.
  if (sums.size() != m.Cells() * 32) throw std::runtime_error("map sums of the wrong length");
  for (size_t i = 0; i < m.Cells(); ++i) {
    SommaEsatta cell;
    if (!SommaEsatta::FromHex(sums.substr(i * 32, 32), cell)) throw std::runtime_error("a bad map sum");
    m.Restore(i, cell);
  }
  m.RestoreOutside(Exact(Need(j, "outside")));
  return m;
}

// Ties a JSON key to a member of Histograms, so that writing and reading walk the same table. An
// entry added to it becomes required on reading, and parts written without it are refused.
struct Named {
  const char* key;
  Histogram Histograms::*h;
};
constexpr Named kHistograms[] = {{"backscattered_energy", &Histograms::backscatteredEnergy},
                                 {"transmitted_energy", &Histograms::transmittedEnergy},
                                 {"backscattered_angle", &Histograms::backscatteredAngle},
                                 {"max_depth", &Histograms::maxDepth},
                                 {"stop_depth", &Histograms::stopDepth},
                                 {"stop_radius", &Histograms::stopRadius}};

}  // namespace

Json PartJson(const Part& p) {
  const Tally& c = p.totals.counts;
  Json j;
  j["format"] = kFormat;
  j["configuration"] = p.configuration;
  // Half-open: 4 and 8 stand for blocks 4 to 7, and equal ends for no blocks.
  j["blocks"] = {p.firstBlock, p.endBlock};
  j["total_blocks"] = p.totalBlocks;
  j["counts"] = {{"electrons", c.electrons},     {"fate", c.fate},
                 {"steps", c.steps},             {"steps_inside", c.stepsInside},
                 {"warnings", c.warnings},       {"counter_elettroni", c.counterElettroni}};
  j["sums"] = {{"counter_energia", p.totals.counterEnergia.Hex()},
               {"backscattered", p.totals.energyBackscattered.Hex()},
               {"transmitted", p.totals.energyTransmitted.Hex()},
               {"side", p.totals.energySide.Hex()},
               {"missed", p.totals.energyMissed.Hex()},
               {"at_limit", p.totals.energyAtLimit.Hex()}};
  // The key is left out rather than written as null, because PartFromJson takes its mere presence
  // as the flag.
  if (p.hasHistograms) {
    Json h;
    for (const Named& n : kHistograms) h[n.key] = HistogramPart(p.histograms.*n.h);
    h["deposit_depth"] = MapPart(p.histograms.depositDepth);
    h["deposit_map"] = MapPart(p.histograms.depositMap);
    j["histograms"] = h;
  }
  return j;
}

// Fills p while it checks, so after false p may be half filled and must be dropped. Need, Exact
// and the JSON library's type errors all throw into the one catch, whose text becomes the reason.
bool PartFromJson(const Json& j, Part& p, std::string& error) {
  try {
    if (Need(j, "format") != kFormat) throw std::runtime_error("not a part of this format");
    p.configuration = Need(j, "configuration");
    const auto blocks = Need(j, "blocks").get<std::vector<uint64_t>>();
    if (blocks.size() != 2 || blocks[0] > blocks[1]) throw std::runtime_error("a bad block range");
    p.firstBlock = blocks[0];
    p.endBlock = blocks[1];
    p.totalBlocks = Need(j, "total_blocks").get<uint64_t>();
    // The end is one past the last block, so it may equal the total: of 10 blocks, 8 to 10 passes
    // and 8 to 11 does not.
    if (p.endBlock > p.totalBlocks) throw std::runtime_error("blocks beyond the run's");
    const Json& c = Need(j, "counts");
    Tally& t = p.totals.counts;
    t.electrons = Need(c, "electrons").get<uint64_t>();
    const auto fate = Need(c, "fate").get<std::vector<uint64_t>>();
    // std::copy does not check the room at its destination, so the length has to be tested first.
    if (fate.size() != fateCount) throw std::runtime_error("a bad fate count");
    std::copy(fate.begin(), fate.end(), t.fate);
    t.steps = Need(c, "steps").get<uint64_t>();
    t.stepsInside = Need(c, "steps_inside").get<uint64_t>();
    t.warnings = Need(c, "warnings").get<uint64_t>();
    t.counterElettroni = Need(c, "counter_elettroni").get<uint64_t>();
    const Json& s = Need(j, "sums");
    p.totals.counterEnergia = Exact(Need(s, "counter_energia"));
    p.totals.energyBackscattered = Exact(Need(s, "backscattered"));
    p.totals.energyTransmitted = Exact(Need(s, "transmitted"));
    p.totals.energySide = Exact(Need(s, "side"));
    p.totals.energyMissed = Exact(Need(s, "missed"));
    p.totals.energyAtLimit = Exact(Need(s, "at_limit"));
    p.hasHistograms = j.contains("histograms");
    if (p.hasHistograms) {
      const Json& h = j.at("histograms");
      for (const Named& n : kHistograms) p.histograms.*n.h = HistogramFrom(Need(h, n.key));
      p.histograms.depositDepth = MapFrom(Need(h, "deposit_depth"));
      p.histograms.depositMap = MapFrom(Need(h, "deposit_map"));
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

namespace {

constexpr const char* kMerge = "varnisk-sim merge: ";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", kMerge, message.c_str());
  return 2;
}

struct LoadedPart {
  std::string file;
  Part part;
  unsigned threads = 1;
};

// The part a shard's summary carries; empty `error` when it reads well.
bool Load(const std::string& file, LoadedPart& out, std::string& error) {
  std::ifstream f(file, std::ios::binary);
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !f) {
    error = "cannot read it";
    return false;
  }
  std::stringstream text;
  text << f.rdbuf();
  // The false turns exceptions off: a syntax error comes back as a discarded value, tested next.
  const Json j = Json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON (truncated or malformed)";
    return false;
  }
  if (!j.is_object() || !j.contains("part")) {
    error = "not a shard's summary (no \"part\")";
    return false;
  }
  out.file = file;
  if (j.contains("threads") && j["threads"].is_number_unsigned()) out.threads = j["threads"].get<unsigned>();
  if (!PartFromJson(j["part"], out.part, error)) {
    error = "a malformed part: " + error;
    return false;
  }
  return true;
}

// Shows a half-open range by its last block: 4 and 8 give 4..7. It needs a < b, since an end of 0
// would wrap around; the callers pass only nonempty ranges.
std::string Range(uint64_t a, uint64_t b) { return std::to_string(a) + ".." + std::to_string(b - 1); }

}  // namespace

// Returns 0 after the help or a complete write, 2 for a refusal and 1 when an output could not be
// written. The refusals all come before the summary is printed, so status 2 leaves stdout empty.
int RunMerge(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string histogramsOut;
  bool allowPartial = false;
  CLI::App app("Adds the parts written by 'varnisk-sim --shard K/N' into the summary of the whole run.",
               "varnisk-sim merge");
  app.add_option("parts", files, "the shards' summaries (PART.json ...)")->required();
  app.add_option("--histograms-out", histogramsOut, "write the merged distributions to FILE as JSON");
  app.add_flag("--allow-partial", allowPartial, "merge even with blocks missing; the result says \"complete\": false");
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string line = e.what();
    std::replace(line.begin(), line.end(), '\n', ' ');
    return Refuse(line);
  }

  // Parts are added as they are read, so that only one is held at a time;
  // their block ranges are kept to check that every block is there once.
  struct Held {
    uint64_t first, end;
    size_t file;
  };
  std::vector<Held> ranges;
  Part whole;
  unsigned threads = 1;
  for (size_t i = 0; i < files.size(); ++i) {
    LoadedPart loaded;
    std::string error;
    if (!Load(files[i], loaded, error)) return Refuse("'" + files[i] + "': " + error);
    const Part& p = loaded.part;
    // The first part fixes the configuration, the block total and whether there are histograms; a
    // later part must agree on all three before it is added.
    if (i == 0) {
      whole = p;
      threads = loaded.threads;
    } else {
      if (p.configuration != whole.configuration || p.totalBlocks != whole.totalBlocks)
        return Refuse("'" + files[i] + "': a part of another run than '" + files[0] + "' (configurations differ)");
      if (p.hasHistograms != whole.hasHistograms) return Refuse("'" + files[i] + "': histograms in some parts only");
      whole.totals.Add(p.totals);
      if (whole.hasHistograms) whole.histograms.Merge(p.histograms);
    }
    // A part without blocks is left out here, which keeps it from the overlap test and from Range.
    if (p.firstBlock < p.endBlock) ranges.push_back({p.firstBlock, p.endBlock, i});
  }

  // Every block exactly once.
  std::sort(ranges.begin(), ranges.end(),
            [](const Held& a, const Held& b) { return a.first < b.first || (a.first == b.first && a.end < b.end); });
  // After the sort one pass is enough. With 0..3, 4..7 and 10..12 of 15 blocks, covered goes 4, 8,
  // 13 and missing becomes 8..9; the gap 13..14 is not recorded, as only the first is named.
  uint64_t covered = 0;
  const Held* previous = nullptr;
  std::string missing;
  for (const Held& r : ranges) {
    // Cannot hold for the first range, as covered is still 0, so previous is set whenever it is
    // used.
    if (r.first < covered)
      return Refuse("'" + files[r.file] + "': blocks " + Range(r.first, r.end) + " overlap those of '" +
                    files[previous->file] + "'");
    if (r.first > covered && missing.empty()) missing = Range(covered, r.first);
    covered = r.end;
    previous = &r;
  }
  const uint64_t total = whole.totalBlocks;
  if (covered < total && missing.empty()) missing = Range(covered, total);
  // --allow-partial excuses gaps only: an overlap was refused above, since its blocks would count
  // twice.
  if (!missing.empty() && !allowPartial) return Refuse("blocks " + missing + " are in none of the parts");

  if (!histogramsOut.empty() && !whole.hasHistograms)
    return Refuse("--histograms-out: the parts hold no histograms (run the shards with --histograms)");

  const Json& c = whole.configuration;
  _Campione sample;
  try {
    // at throws on an absent key, so a configuration without one of these values is refused
    // instead of summarised with made-up numbers.
    const Json& s = c.at("sample");
    const auto dims = s.at("dim_um").get<std::vector<double>>();
    if (dims.size() != 3) throw std::runtime_error("dim_um");
    sample.dimX = dims[0], sample.dimY = dims[1], sample.dimZ = dims[2];
    sample.densitaMedia = s.at("density").get<double>();
    sample.numeroAtomicoMedio = s.at("mean_z").get<double>();
    sample.pesoAtomicoMedio = s.at("mean_a").get<double>();
    sample.potenzialeIonizzazione = s.at("j_kev").get<double>();
  } catch (const std::exception&) {
    return Refuse("'" + files[0] + "': the part's configuration lacks the sample");
  }
  RunDescription run;
  run.seed = c.value("seed", 0u);
  run.energyKeV = c.value("energy_kev", 0.0);
  // Only the address is kept, so sample has to outlive the SummaryJson call.
  run.sample = &sample;
  run.threads = threads;
  // Unlike at, value falls back to its default: without max_steps the summary is described with
  // 3000.
  run.maxSteps = c.value("max_steps", 3000);
  run.complete = missing.empty();
  const Tally tally = whole.totals.Result();
  std::fputs((SummaryJson(run, tally, whole.hasHistograms ? &whole.histograms : nullptr).dump(2) + "\n").c_str(),
             stdout);
  int status = 0;
  if (!histogramsOut.empty()) {
    const std::string text = HistogramsJson(whole.histograms, tally.electrons, run.complete).dump() + "\n";
    // The summary has already been handed to stdout, so a failure is kept in status and the flush
    // below still runs.
    if (std::string why; !ReplaceFileWithText(histogramsOut, text, why)) {
      std::fprintf(stderr, "%swriting '%s' failed: %s\n", kMerge, histogramsOut.c_str(), why.c_str());
      status = 1;
    }
  }
  if (std::fflush(stdout) != 0) status = 1;
  return status;
}
