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

// The start-up echoes the sample file's headers on stdout, which here carries
// only the summary. They are held back until the arguments have all been
// accepted, so that a refused argument still gives a single line.
class StdoutHold {
public:
  void Begin() {
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    held_ = std::tmpfile();
    const int target = held_ ? fileno(held_) : STDERR_FILENO;
    if (saved_ >= 0) dup2(target, STDOUT_FILENO);
  }
  void End() {
    std::cout.flush();
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      saved_ = -1;
    }
  }
  void Release(FILE* to) {
    if (!held_) return;
    std::rewind(held_);
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, held_)) > 0) std::fwrite(buf, 1, got, to);
    std::fclose(held_);
    held_ = nullptr;
  }
  ~StdoutHold() {
    End();
    if (held_) std::fclose(held_);
  }

private:
  int saved_ = -1;
  FILE* held_ = nullptr;
};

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

  StdoutHold hold;
  hold.Begin();
  mySysInit();
  hold.End();

  int compoundSlot = -1;
  if (o.hasCompound && (compoundSlot = Composto.SlotDelCodice(o.compound)) < 0)
    return BadArgument("--compound: no usable compound with code " + std::to_string(o.compound) + " in " +
                       PercorsoDati("ini/defComposti.VarniskDati"));

  if (o.hasSeed && o.singleStream) g_varnisk.mtRandom.generatore.seed(o.seed);

  // A slot the element file did not fill would make an empty box without a word.
  if (o.hasElement && (Atomo.numeroAtomico[o.element] != o.element || !ApplicaElemento(o.element)))
    return BadArgument("--element: element " + std::to_string(o.element) + " is not in " +
                       PercorsoDati("ini/defAtomieDens.VarniskDati"));
  if (o.hasCompound) ApplicaComposto(compoundSlot);

  FILE* csv = nullptr;
  if (!o.trajectories.empty()) {
    csv = std::fopen(o.trajectories.c_str(), "w");
    if (!csv)
      return BadArgument("--trajectories: cannot write '" + o.trajectories + "': " + std::strerror(errno));
    std::fputs(trajectoryCsvHeader, csv);
  }
  hold.Release(stderr);

  const int modi[3] = {modoDimensioneX, modoDimensioneY, modoDimensioneZ};
  for (int axis = 0; axis < 3; ++axis)
    if (o.hasSize[axis]) ApplicaDimensione(modi[axis], o.sizeNm[axis]);
  if (o.hasEnergy) ApplicaEnergia(o.energyKeV);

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
