#include "tools/singleStream.h"
#include "records/partCheck.h"
#include <memory>
#include "sim/seguiElettrone.h"
#include "sim/trajectoryStore.h"
#include "tools/interrupt.h"
#include "records/trajectoryCsv.h"

namespace {

// The engine as the window runs it: one generator for the whole run, one
// calculator, the +x face counters.
struct SingleEngine {
  StatoMt stato;
  _MtRandom caso{stato};
  Calcola calc;
  double plusXEnergyKev = 0.0;
  uint32_t plusXElectrons = 0;

  SingleEngine(const Experiment& x, uint32_t seed) {
    caso.generatore.seed(seed);
    Bind(calc, x, caso, plusXEnergyKev, plusXElectrons);
  }
};

}  // namespace

// The whole flight at the window's step limit is written from a ring of the
// window's kind, slot after slot as the window fills it: a reused slot keeps
// what it held beyond the new electron's points, as the window's does.
RunOutcome RunSingleStream(const Experiment& x, uint32_t seed, uint64_t electrons, FILE* csv, bool wholeFlight,
                           bool histograms, Progress& progress) {
  RunOutcome out;
  if (histograms) out.histograms = ExpectedLayout(x);
  RunCounts raccolta;
  raccolta.histograms = histograms ? &out.histograms : nullptr;
  const auto engine = std::make_unique<SingleEngine>(x, seed);
  Calcola& calc = engine->calc;
  const bool ring = csv && wholeFlight && x.maxSteps == maxFreePath;
  ImpostazioniPercorso imp;
  imp.maxPassi = x.maxSteps;
  imp.fermaAllUscita = !(csv && wholeFlight);
  NoStore nothing;
  std::unique_ptr<SingleTrajectory> store;
  std::unique_ptr<Fascio> anello;
  if (csv && !ring) store = std::make_unique<SingleTrajectory>(x.maxSteps);
  if (ring) {
    anello = std::make_unique<Fascio>();
    anello->definisciFascio(x.sample);  // an empty ring; the ray is the experiment's
  }
  const SampleLayers* layers = x.layers.Layered() ? &x.layers : nullptr;
  for (uint64_t e = 0; e < electrons; ++e) {
    if (e % electronsPerBlock == 0 && stopRequested.load()) break;
    if (ring) {
      const int slot = anello->elettroneCorrente;
      anello->azzeraFascio(slot);
      RegistroAnello registro(*anello, slot);
      FollowElectron(calc, x, imp, registro, raccolta);
      anello->elettroneCorrente = slot + 1 > ultimoSlotAnello ? 0 : slot + 1;
      WriteTrajectoryRows(csv, e, PointsOf(*anello, slot, calc.ultimoEsito), true, layers);
    } else if (store) {
      FollowElectron(calc, x, imp, *store, raccolta);
      WriteTrajectoryRows(csv, e, PointsOf(*store), wholeFlight, layers);
    } else {
      FollowElectron(calc, x, imp, nothing, raccolta);
    }
    progress.Update(e + 1);
  }
  out.tally = raccolta.tally;
  out.tally.plusXEnergyKev = engine->plusXEnergyKev;
  out.tally.plusXElectrons = engine->plusXElectrons;
  out.blocksDone = BlockCount(out.tally.electrons);
  out.complete = out.tally.electrons == electrons;
  return out;
}
