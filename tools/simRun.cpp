#include "tools/simRun.h"
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include "app/globali.h"
#include "app/percorsi.h"
#include "sim/avviso.h"
#include "sim/percorso.h"
#include <wx/log.h>
#include "tools/dataCheck.h"
#include "tools/parallelRun.h"
#include "tools/summaryJson.h"
#include "tools/trajectoryCsv.h"
#include "ui/applicaScelta.h"

namespace {

constexpr const char* kProg = "varnisk-sim: ";

int BadArgument(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", kProg, message.c_str());
  return 2;
}

// The start-up writes the sample file's headers to stdout, which here carries
// only the summary, and the readers and the toolkit report on stderr. Both
// are held back: a refusal is a single line, and a run shows them only when
// asked to (--verbose).
class OutputHold {
public:
  OutputHold(FILE* stream, int fd) : stream_(stream), fd_(fd) {
    std::cout.flush();
    std::fflush(stream_);
    saved_ = dup(fd_);
    held_ = std::tmpfile();
    if (saved_ >= 0 && held_) dup2(fileno(held_), fd_);
  }
  void End() {
    std::cout.flush();
    std::fflush(stream_);
    if (saved_ >= 0) {
      dup2(saved_, fd_);
      close(saved_);
      saved_ = -1;
    }
  }
  void Release(FILE* to) {
    End();
    if (!held_) return;
    std::rewind(held_);
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, held_)) > 0) std::fwrite(buf, 1, got, to);
    std::fclose(held_);
    held_ = nullptr;
  }
  ~OutputHold() {
    End();
    if (held_) std::fclose(held_);
  }

private:
  FILE* stream_;
  int fd_;
  int saved_ = -1;
  FILE* held_ = nullptr;
};

// Reads the tables and checks what this run needs of them; empty when all is well.
std::string StartUp(const SimOptions& o, int& compoundSlot) {
  mySysInit();
  const std::string elements = PercorsoDati("ini/defAtomieDens.VarniskDati");
  const std::string compounds = PercorsoDati("ini/defComposti.VarniskDati");
  if (std::string bad = CheckTableRead(Atomo.recordLetti, elements, "element"); !bad.empty()) return bad;
  if (o.hasCompound) {
    if (std::string bad = CheckTableRead(Composto.recordLetti, compounds, "compound"); !bad.empty()) return bad;
    compoundSlot = Composto.SlotDelCodice(o.compound);
    if (compoundSlot < 0)
      return "--compound: no usable compound with code " + std::to_string(o.compound) + " in " + compounds;
    return CheckCompound(Composto, compoundSlot, Atomo, compounds, elements);
  }
  if (o.hasElement) {
    // A slot the element file did not fill would make an empty box without a word.
    if (Atomo.numeroAtomico[o.element] != o.element)
      return "--element: element " + std::to_string(o.element) + " is not in " + elements;
    return CheckElement(Atomo, o.element, true, elements);
  }
  // The start-up sample takes its atomic weight from the table.
  return CheckElement(Atomo, static_cast<int>(sample1.numeroAtomico[0]), false, elements);
}

volatile std::sig_atomic_t interrupted = 0;
std::atomic<bool> stopRequested{false};

extern "C" void OnInterrupt(int) {
  interrupted = 1;
  stopRequested.store(true);
}

// Ctrl-C stops the run at the next block boundary while this lives.
class InterruptGuard {
public:
  InterruptGuard() {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &old_);
  }
  ~InterruptGuard() { sigaction(SIGINT, &old_, nullptr); }

private:
  struct sigaction old_ {};
};

// The window's own engine and generator, one electron after another: the
// sequence the window draws. The whole flight at the window's step limit is
// written from the window's ring itself, as the window holds it.
RunOutcome RunSingleStream(const Experiment& x, uint64_t electrons, FILE* csv, bool wholeFlight, Progress& progress) {
  RunOutcome out;
  const SampleBox box = BoxOf(x.campione);
  const bool ring = csv && wholeFlight && x.maxPassi == maxFreePath;
  ImpostazioniPercorso imp;
  imp.maxPassi = x.maxPassi;
  imp.fermaAllUscita = !(csv && wholeFlight);
  NoStore nothing;
  std::unique_ptr<SingleTrajectory> store;
  if (csv && !ring) store = std::make_unique<SingleTrajectory>(x.maxPassi);
  pausa = false;
  oneTime = true;  // the runner itself reports the warning once, after the run
  for (uint64_t e = 0; e < electrons; ++e) {
    if (e % electronsPerBlock == 0 && stopRequested.load()) break;
    EsitoPercorso esito;
    if (ring) {
      const int slot = beam.elettroneCorrente;
      calcola();
      esito = calc.ultimoEsito;
      WriteTrajectoryRows(csv, e, PointsOf(beam, slot, esito), true);
    } else {
      StartElectron(calc, x);
      if (store) {
        esito = calc.Segui(*store, x.energiaFascio, imp);
        WriteTrajectoryRows(csv, e, PointsOf(*store), wholeFlight);
      } else {
        esito = calc.Segui(nothing, x.energiaFascio, imp);
      }
    }
    out.tally.Count(esito, ClassifyExit(esito, box), calc.EnergiaFinaleTroppoAlta());
    progress.Update(e + 1);
  }
  out.tally.counterEnergia = counterEnergia;
  out.tally.counterElettroni = counterElettroni;
  out.blocksDone = BlockCount(out.tally.electrons);
  out.complete = out.tally.electrons == electrons;
  return out;
}

}  // namespace

int RunSimulation(const SimOptions& o) {
  if (!o.dataDir.empty()) {
    struct stat st {};
    if (stat(o.dataDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return BadArgument("--data: '" + o.dataDir + "' is not a directory");
    ImpostaCartellaDati(o.dataDir);
  }

  int compoundSlot = -1;
  std::string refusal;
  OutputHold heldOut(stdout, STDOUT_FILENO), heldErr(stderr, STDERR_FILENO);
  {
    wxLogNull quiet;  // the toolkit's own words on a missing file; the check below says it in one line
    refusal = StartUp(o, compoundSlot);
  }
  heldOut.End();
  heldErr.End();
  if (!refusal.empty()) return BadArgument(refusal);

  if (o.hasSeed && o.singleStream) g_varnisk.mtRandom.generatore.seed(o.seed);
  if (o.hasElement && !ApplicaElemento(o.element))
    return BadArgument("--element: element " + std::to_string(o.element) + " cannot be applied");
  if (o.hasCompound && !ApplicaComposto(compoundSlot))
    return BadArgument("--compound: compound " + std::to_string(o.compound) + " cannot be applied");

  if (o.verbose) {
    heldErr.Release(stderr);
    heldOut.Release(stderr);
  }

  const int modi[3] = {modoDimensioneX, modoDimensioneY, modoDimensioneZ};
  for (int axis = 0; axis < 3; ++axis)
    if (o.hasSize[axis]) ApplicaDimensione(modi[axis], o.sizeNm[axis]);
  if (o.hasEnergy) ApplicaEnergia(o.energyKeV);
  if (std::string bad = CheckSample(sample1); !bad.empty()) return BadArgument(bad);

  FILE* csv = nullptr;
  if (!o.trajectories.empty()) {
    csv = std::fopen(o.trajectories.c_str(), "w");
    if (!csv)
      return BadArgument("--trajectories: cannot write '" + o.trajectories + "': " + std::strerror(errno));
    std::fputs(trajectoryCsvHeader, csv);
  }
  Experiment experiment = ExperimentOf(sample1, beam);
  experiment.maxPassi = o.maxSteps;
  const unsigned threads = o.singleStream ? 1 : o.threads;
  Progress progress(o.electrons, stderr, isatty(STDERR_FILENO) == 1);
  RunOutcome outcome;
  {
    InterruptGuard guard;
    outcome = o.singleStream
                  ? RunSingleStream(experiment, o.electrons, csv, o.trajectoriesAll, progress)
                  : RunBlocks(experiment, o.electrons, o.seed, threads, csv, o.trajectoriesAll, stopRequested, &progress);
  }
  progress.Finish();
  if (outcome.tally.warnings > 0)
    MostraAvviso(wxString::FromUTF8("Energia finale troppo alta è necessario aumentare maxFreePath "), " _ _ ");

  int status = 0;
  if (csv && (outcome.csvFailed | std::ferror(csv) | std::fclose(csv))) {
    std::fprintf(stderr, "%swriting '%s' failed\n", kProg, o.trajectories.c_str());
    status = 1;
  }
  RunDescription run;
  run.seed = o.seed;
  run.energyKeV = beam.energiaFascio;
  run.sample = &sample1;
  run.threads = threads;
  run.maxSteps = o.maxSteps;
  run.singleStream = o.singleStream;
  run.complete = outcome.complete;
  std::fputs((SummaryJson(run, outcome.tally).dump(2) + "\n").c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%swriting the summary failed\n", kProg);
    status = 1;
  }
  if (!outcome.complete && interrupted) {
    std::fprintf(stderr, "%sinterrupted: %llu of %llu electrons run\n", kProg,
                 static_cast<unsigned long long>(outcome.tally.electrons),
                 static_cast<unsigned long long>(o.electrons));
    return 130;
  }
  if (!outcome.complete) {
    std::fprintf(stderr, "%sthe run did not complete\n", kProg);
    return 1;
  }
  return status;
}
