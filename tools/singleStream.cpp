#include "tools/singleStream.h"
#include <memory>
#include "sim/seguiElettrone.h"
#include "sim/trajectoryStore.h"
#include "tools/interrupt.h"
#include "records/trajectoryCsv.h"

namespace {

// The engine as the window runs it: one generator for the whole run, one
// calculator.
struct SingleEngine {
  StatoMt stato;
  _MtRandom caso{stato};
  Calcola calc;

  SingleEngine(const Experiment& x, uint32_t seed) {
    caso.generatore.seed(seed);
    Bind(calc, x, caso);
  }
};

}  // namespace

// The whole flight at the window's step limit is written from a ring of the
// window's kind, slot after slot as the window fills it: a reused slot keeps
// what it held beyond the new electron's points, as the window's does.
RunOutcome RunSingleStream(const Experiment& x, uint32_t seed, uint64_t electrons, FILE* csv, bool wholeFlight,
                           Progress& progress) {
  RunOutcome out(x);
  RunRecorders& recorders = out.recorders;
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
  uint64_t e = 0;
  for (; e < electrons; ++e) {
    if (e % electronsPerBlock == 0 && stopRequested.load()) break;
    if (ring) {
      const int slot = anello->elettroneCorrente;
      anello->azzeraFascio(slot);
      RegistroAnello registro(*anello, slot);
      FollowElectron(calc, x, imp, registro, recorders);
      anello->elettroneCorrente = slot + 1 > ultimoSlotAnello ? 0 : slot + 1;
      WriteTrajectoryRows(csv, e, PointsOf(*anello, slot, calc.ultimoEsito), true, layers);
    } else if (store) {
      FollowElectron(calc, x, imp, *store, recorders);
      WriteTrajectoryRows(csv, e, PointsOf(*store), wholeFlight, layers);
    } else {
      FollowElectron(calc, x, imp, nothing, recorders);
    }
    progress.Update(e + 1);
  }
  out.blocksDone = BlockCount(e);
  out.complete = e == electrons;
  return out;
}
