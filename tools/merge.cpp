// `varnisk-sim merge`: adds the parts of a run, each read and checked whole
// before it is added, into the summary the single run prints.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <optional>
#include "sample/quoted.h"
#include "records/jsonFile.h"
#include "records/part.h"
#include "records/partCheck.h"
#include "records/replaceFile.h"
#include "records/summaryJson.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMerge = "varnisk-sim merge: ";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", kMerge, message.c_str());
  return 2;
}

struct LoadedPart {
  PartRun run;
  std::optional<Part> part;  // laid out for the run once its configuration is read
  unsigned threads = 1;
};

// The part a shard's summary carries, sound and consistent with its run;
// false with `error` ("field: reason") otherwise.
bool Load(const std::string& file, LoadedPart& out, std::string& error) {
  Json j;
  if (!ReadJsonFile(file, partLimits, j, error)) return false;
  if (!j.is_object() || !j.contains("part")) {
    error = "not a shard's summary (no \"part\")";
    return false;
  }
  if (const auto t = j.find("threads"); t != j.end() && t->is_number_unsigned() && t->get<uint64_t>() <= 1u << 16)
    out.threads = t->get<unsigned>();
  const Json& part = j["part"];
  if (!part.is_object() || !part.contains("configuration")) {
    error = "part.configuration: missing";
    return false;
  }
  if (!RunOfConfiguration(part["configuration"], out.run, error)) return false;
  out.part.emplace(RunExperiment(out.run));
  return PartFromJson(part, *out.part, RunContext(out.run), error) && CheckPart(*out.part, out.run, error);
}

std::string Range(uint64_t a, uint64_t b) { return std::to_string(a) + ".." + std::to_string(b - 1); }

struct MergeOptions {
  std::vector<std::string> files;
  std::string histogramsOut;
  bool allowPartial = false;
};

// -1 when the options are sound, else the exit status (0 after the help).
int ParseMergeOptions(const std::vector<std::string>& args, MergeOptions& o) {
  CLI::App app("Adds the parts written by 'varnisk-sim --shard K/N' into the summary of the whole run.",
               "varnisk-sim merge");
  app.add_option("parts", o.files, "the shards' summaries (PART.json ...)")->required();
  app.add_option("--histograms-out", o.histogramsOut, "write the merged distributions to FILE as JSON");
  app.add_flag("--allow-partial", o.allowPartial,
               "merge even with blocks missing; the result says \"complete\": false");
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
  return -1;
}

// The block range a part holds, and which file it came from.
struct Held {
  uint64_t first, end;
  size_t file;
};

// The parts added together. Parts are added as they are read, so that only
// one is held at a time; their block ranges are kept to check that every
// block is there once.
struct Merged {
  std::optional<Part> whole;
  PartRun run;
  unsigned threads = 1;
  std::vector<Held> ranges;
};

// Empty when every part was read, checked and added; else the refusal.
std::string AddParts(const std::vector<std::string>& files, Merged& m) {
  for (size_t i = 0; i < files.size(); ++i) {
    LoadedPart loaded;
    std::string error;
    if (!Load(files[i], loaded, error)) return Quoted(files[i]) + ": " + error;
    const Part& p = *loaded.part;
    if (i == 0) {
      m.whole = p;
      m.run = loaded.run;
      m.threads = loaded.threads;
    } else {
      if (loaded.run.elastic != m.run.elastic)
        return Quoted(files[i]) + ": a part of the " + ElasticModelName(loaded.run.elastic) + " model, " +
               Quoted(files[0]) + " of the " + ElasticModelName(m.run.elastic) + " model";
      if (p.configuration != m.whole->configuration)
        return Quoted(files[i]) + ": a part of another run than " + Quoted(files[0]) + " (configurations differ)";
      m.whole->recorders.Add(p.recorders);
    }
    if (p.firstBlock < p.endBlock) m.ranges.push_back({p.firstBlock, p.endBlock, i});
  }
  return "";
}

// Every block at most once: false with the refusal when two parts overlap;
// `missing` is the first range of blocks no part holds ("" when none).
bool CheckCoverage(const std::vector<std::string>& files, Merged& m, std::string& missing, std::string& refusal) {
  std::sort(m.ranges.begin(), m.ranges.end(),
            [](const Held& a, const Held& b) { return a.first < b.first || (a.first == b.first && a.end < b.end); });
  uint64_t covered = 0;
  const Held* previous = nullptr;
  for (const Held& r : m.ranges) {
    if (r.first < covered) {
      refusal = Quoted(files[r.file]) + ": blocks " + Range(r.first, r.end) + " overlap those of " +
                Quoted(files[previous->file]);
      return false;
    }
    if (r.first > covered && missing.empty()) missing = Range(covered, r.first);
    covered = r.end;
    previous = &r;
  }
  const uint64_t total = m.whole->totalBlocks;
  if (covered < total && missing.empty()) missing = Range(covered, total);
  return true;
}

// The merged summary on stdout and the distributions in their file: 0, or 1
// when something could not be written.
int WriteMerged(const Merged& m, bool complete, const std::string& histogramsOut) {
  const std::string excess = BalanceExcess(AccountOf(m.whole->recorders, m.run.energyKev, 0));
  if (!excess.empty()) complete = false;
  RunDescription description;
  description.seed = m.run.seed;
  description.energyKev = m.run.energyKev;
  description.sample = &m.run.sample;
  description.threads = m.threads;
  description.maxSteps = m.run.maxSteps;
  description.complete = complete;
  description.stack = m.run.hasStack ? &m.run.stack : nullptr;
  description.elastic = m.run.elastic;
  const RunRecorders& recorders = m.whole->recorders;
  std::fputs((SummaryJson(description, recorders).dump(2) + "\n").c_str(), stdout);
  int status = 0;
  if (!histogramsOut.empty()) {
    const std::string text = HistogramsJson(recorders, complete).dump() + "\n";
    if (std::string why; !ReplaceFileWithText(histogramsOut, text, why)) {
      std::fprintf(stderr, "%swriting %s failed: %s\n", kMerge, Quoted(histogramsOut).c_str(), why.c_str());
      status = 1;
    }
  }
  if (std::fflush(stdout) != 0) status = 1;
  if (!excess.empty()) {
    std::fprintf(stderr, "%s%s\n", kMerge, excess.c_str());
    status = 1;
  }
  return status;
}

}  // namespace

int RunMerge(const std::vector<std::string>& args) {
  MergeOptions o;
  if (const int status = ParseMergeOptions(args, o); status >= 0) return status;
  if (const std::string* part = o.histogramsOut.empty() ? nullptr : InputWrittenBy(o.histogramsOut, o.files))
    return Refuse("--histograms-out " + Quoted(o.histogramsOut) + " is the part " + Quoted(*part) +
                  ": an output never replaces an input");
  Merged m;
  if (std::string refusal = AddParts(o.files, m); !refusal.empty()) return Refuse(refusal);
  std::string missing, refusal;
  if (!CheckCoverage(o.files, m, missing, refusal)) return Refuse(refusal);
  if (!missing.empty() && !o.allowPartial) return Refuse("blocks " + missing + " are in none of the parts");
  return WriteMerged(m, missing.empty(), o.histogramsOut);
}
