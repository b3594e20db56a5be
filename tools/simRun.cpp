#include "tools/simRun.h"
#include <sys/stat.h>
#include <unistd.h>
#include <wx/log.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "sample/percorsi.h"
#include "sim/avviso.h"
#include "sample/fileRegolare.h"
#include "records/dataCheck.h"
#include "tools/interrupt.h"
#include "records/jsonArrayStream.h"
#include "records/materialName.h"
#include "tools/outputHold.h"
#include "tools/parallelRun.h"
#include "tools/runSetup.h"
#include "records/part.h"
#include "records/replaceFile.h"
#include "tools/singleStream.h"
#include "records/summaryCsv.h"
#include "records/summaryJson.h"
#include "records/trajectoryCsv.h"

namespace {

constexpr const char* kProg = "varnisk-sim: ";

int BadArgument(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", kProg, message.c_str());
  return 2;
}

bool WriteText(FILE* f, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

// The held summary, from its start, onto `to`.
bool CopyAll(FILE* from, FILE* to) {
  std::rewind(from);
  char buf[1 << 14];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, from)) > 0)
    if (std::fwrite(buf, 1, got, to) != got) return false;
  return !std::ferror(from);
}

// An output file put in place, or dropped when its writing failed: 0, or 1 after one line.
int Commit(ReplacingFile& file, bool failed) {
  if (!file.Stream()) return 0;
  std::string error = "write failed";
  if (failed)
    file.Abandon();
  else if (file.Commit(error))
    return 0;
  std::fprintf(stderr, "%swriting '%s' failed: %s\n", kProg, file.Target().c_str(), error.c_str());
  return 1;
}

}  // namespace

std::string PrepareSingleRun(const SimOptions& o, Experiment& experiment, nlohmann::ordered_json& configuration) {
  if (std::string bad = UseDataDirectory(o); !bad.empty()) return bad;
  if (o.IsSweep()) return "a list of materials or energies needs varnisk-sim";
  std::vector<Configuration> configurations;
  StartUpData data;
  std::string refusal;
  {
    OutputHold heldOut(stdout, STDOUT_FILENO), heldErr(stderr, STDERR_FILENO);
    wxLogNull quiet;
    refusal = StartUp(o, data, configurations);
  }
  if (!refusal.empty()) return refusal;
  const Configuration& c = configurations.at(0);
  if (refusal = BuildExperiment(o, data, c, experiment); !refusal.empty()) return refusal;
  configuration = RunConfiguration(data.dataDirectory, MaterialKey(c), c.number, experiment.sample,
                                   experiment.energyKev, o.seed, o.electrons, o.maxSteps);
  AddRunGeometry(configuration, experiment.sample, experiment.source.x, experiment.source.z);
  return "";
}

int RunSimulation(const SimOptions& o) {
  if (std::string bad = UseDataDirectory(o); !bad.empty()) return BadArgument(bad);
  if (o.IsSweep() && !o.trajectories.empty())
    return BadArgument("--trajectories: a list of materials or energies would mix their trajectories in one file");

  std::vector<Configuration> configurations;
  StartUpData data;
  std::string refusal;
  OutputHold heldOut(stdout, STDOUT_FILENO), heldErr(stderr, STDERR_FILENO);
  {
    wxLogNull quiet;  // the toolkit's own words on a missing file; the check says it in one line
    refusal = StartUp(o, data, configurations);
  }
  heldOut.End();
  heldErr.End();
  if (!refusal.empty()) return BadArgument(refusal);
  // Every configuration is checked before the first electron is followed.
  for (const Configuration& c : configurations) {
    Experiment checked;
    if (std::string bad = BuildExperiment(o, data, c, checked); !bad.empty()) return BadArgument(bad);
  }

  // Every output is checked, and created as a temporary beside its target, before the first electron.
  if (!o.trajectories.empty() && !o.histograms.empty() && SameOutputFile(o.trajectories, o.histograms))
    return BadArgument("--trajectories and --histograms name the same file '" + o.histograms + "'");
  ReplacingFile csvFile, histogramFile;
  std::string why;
  if (!o.trajectories.empty() && !csvFile.Open(o.trajectories, why))
    return BadArgument("--trajectories: cannot write '" + o.trajectories + "': " + why);
  if (!o.histograms.empty() && !histogramFile.Open(o.histograms, why))
    return BadArgument("--histograms: cannot write '" + o.histograms + "': " + why);
  // The summary waits here until the run ends: stdout carries it whole or not at all.
  FILE* heldSummary = std::tmpfile();
  if (!heldSummary) return BadArgument(std::string("cannot hold the summary: ") + std::strerror(errno));
  FILE* const csv = csvFile.Stream();
  if (csv) std::fputs(trajectoryCsvHeader, csv);
  if (o.verbose) {
    heldErr.Release(stderr);
    heldOut.Release(stderr);
  }

  const unsigned threads = o.singleStream ? 1 : o.threads;
  Progress progress(o.electrons * configurations.size(), stderr, isatty(STDERR_FILENO) == 1);
  // Each configuration's summary and distributions go to their files as it ends: memory does
  // not grow with the number of configurations.
  JsonArrayStream summaries(heldSummary, 2, o.IsSweep());
  JsonArrayStream histograms(histogramFile.Stream(), -1, o.IsSweep());
  bool complete = true, warned = false, csvFailed = false, heldFailed = false, histogramsFailed = false;
  if (o.csv) heldFailed = !WriteText(heldSummary, SummaryCsvHeader());
  InterruptGuard guard;  // until the outputs are written: a signal cuts none of them
  {
    for (size_t i = 0; i < configurations.size() && complete; ++i) {
      const Configuration& c = configurations[i];
      Experiment experiment;
      BuildExperiment(o, data, c, experiment);
      progress.SetBase(o.electrons * i);
      const auto start = std::chrono::steady_clock::now();
      const uint64_t blocks = BlockCount(o.electrons);
      const uint64_t firstBlock = o.hasShard ? ShardFirst(blocks, o.shardIndex, o.shardCount) : 0;
      const uint64_t endBlock = o.hasShard ? ShardFirst(blocks, o.shardIndex + 1, o.shardCount) : blocks;
      const RunOutcome outcome =
          o.singleStream
              // Each configuration starts from the seed: it gives what it gives alone.
              ? RunSingleStream(experiment, o.seed, o.electrons, csv, o.trajectoriesAll, true, progress)
              : RunBlocks(experiment, o.electrons, o.seed, threads, csv, o.trajectoriesAll, true, stopRequested,
                          &progress, firstBlock, endBlock);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      complete = outcome.complete;
      csvFailed = csvFailed || outcome.csvFailed;
      if (outcome.tally.warnings > 0 && !warned) {
        MostraAvviso(wxString::FromUTF8("Energia finale troppo alta è necessario aumentare maxFreePath "), " _ _ ");
        warned = true;
      }

      RunDescription run;
      run.seed = o.seed;
      run.energyKeV = experiment.energyKev;
      run.sample = &experiment.sample;
      run.threads = threads;
      run.maxSteps = o.maxSteps;
      run.singleStream = o.singleStream;
      run.complete = outcome.complete;
      nlohmann::ordered_json summary = SummaryJson(run, outcome.tally, &outcome.histograms);
      if (o.hasShard) {
        // A part of a run: never complete on its own; `merge` adds the parts.
        summary["complete"] = false;
        summary["shard"] = std::to_string(o.shardIndex) + "/" + std::to_string(o.shardCount);
        Part part;
        part.configuration = RunConfiguration(data.dataDirectory, MaterialKey(c), c.number, experiment.sample,
                                              experiment.energyKev, o.seed, o.electrons, o.maxSteps);
        AddRunGeometry(part.configuration, experiment.sample, experiment.source.x, experiment.source.z);
        part.firstBlock = firstBlock;
        part.endBlock = outcome.complete ? endBlock : firstBlock + outcome.blocksDone;
        part.totalBlocks = blocks;
        part.totals = outcome.totals;
        part.hasHistograms = true;
        part.histograms = outcome.histograms;
        summary["part"] = PartJson(part);
      }
      if (o.IsSweep()) {
        const char* key = MaterialKey(c);
        summary["material"] = {{key, c.number}, {"name", MaterialName(data, c)}};
      }
      const bool held = o.csv ? WriteText(heldSummary, SummaryCsvRow(MaterialName(data, c), c.number, summary, seconds))
                              : summaries.Add(summary);
      heldFailed = heldFailed || !held;
      if (o.histograms.empty()) continue;
      nlohmann::ordered_json h = HistogramsJson(outcome.histograms, outcome.tally.electrons, outcome.complete);
      if (o.IsSweep()) {
        h["material"] = summary["material"];
        h["energy_kev"] = experiment.energyKev;
      }
      histogramsFailed = !histograms.Add(h) || histogramsFailed;
    }
  }
  progress.Finish();

  int status = 0;
  status = std::max(status, Commit(csvFile, csvFailed));
  if (histogramFile.Stream()) histogramsFailed = !histograms.Finish() || histogramsFailed;
  status = std::max(status, Commit(histogramFile, histogramsFailed));
  if (!o.csv) heldFailed = !summaries.Finish() || heldFailed;
  if (heldFailed || !CopyAll(heldSummary, stdout) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%swriting the summary failed\n", kProg);
    status = 1;
  }
  std::fclose(heldSummary);
  if (!complete && Interrupted()) {
    std::fprintf(stderr, "%sinterrupted: the summary holds the blocks that finished\n", kProg);
    return InterruptedStatus();
  }
  if (!complete) {
    std::fprintf(stderr, "%sthe run did not complete\n", kProg);
    return 1;
  }
  return status;
}
