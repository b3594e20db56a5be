#include "tools/singleStream.h"
#include <memory>
#include "state/globali.h"
#include "sim/seguiElettrone.h"
#include "sim/trajectoryStore.h"
#include "tools/interrupt.h"
#include "records/trajectoryCsv.h"

// The whole flight at the window's step limit is written from the window's
// ring itself, as the window holds it.
RunOutcome RunSingleStream(const Experiment& x, uint64_t electrons, FILE* csv, bool wholeFlight, bool histograms,
                           Progress& progress) {
  RunOutcome out;
  if (histograms) out.histograms = Histograms::For(x.campione, x.xSorgente, x.zSorgente, x.energiaFascio);
  Raccolta raccolta;
  raccolta.histograms = histograms ? &out.histograms : nullptr;
  const bool ring = csv && wholeFlight && x.maxPassi == maxFreePath;
  ImpostazioniPercorso imp;
  imp.maxPassi = x.maxPassi;
  imp.fermaAllUscita = !(csv && wholeFlight);
  NoStore nothing;
  std::unique_ptr<SingleTrajectory> store;
  if (csv && !ring) store = std::make_unique<SingleTrajectory>(x.maxPassi);
  pausa = false;
  oneTime = true;  // the runner itself reports the warning once, after the run
  if (ring) ImpostaRaccolta(&raccolta);
  for (uint64_t e = 0; e < electrons; ++e) {
    if (e % electronsPerBlock == 0 && stopRequested.load()) break;
    if (ring) {
      const int slot = beam.elettroneCorrente;
      calcola();
      WriteTrajectoryRows(csv, e, PointsOf(beam, slot, calc.ultimoEsito), true);
    } else if (store) {
      FollowElectron(calc, x, imp, *store, raccolta);
      WriteTrajectoryRows(csv, e, PointsOf(*store), wholeFlight);
    } else {
      FollowElectron(calc, x, imp, nothing, raccolta);
    }
    progress.Update(e + 1);
  }
  ImpostaRaccolta(nullptr);
  out.tally = raccolta.tally;
  out.tally.counterEnergia = counterEnergia;
  out.tally.counterElettroni = counterElettroni;
  out.blocksDone = BlockCount(out.tally.electrons);
  out.complete = out.tally.electrons == electrons;
  return out;
}

