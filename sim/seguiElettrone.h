#pragma once
// One electron of an experiment, start to fate: the driver with the caller's
// store, the distributions when asked for, and the counts.
#include "sim/blocchi.h"
#include "sim/experiment.h"
#include "sim/conteggio.h"
#include "sim/destino.h"
#include "sim/istogrammi.h"
#include "sim/percorso.h"
#include "sim/distributionRecorder.h"

// Counts and, optionally, distributions that a run adds electrons to.
struct RunCounts {
  Tally tally;
  Histograms* histograms = nullptr;
};

template <StepRecorder R>
EsitoPercorso FollowElectron(Calcola& calc, const _Campione& campione, double xAsse, double zAsse,
                             double energiaFascio, const ImpostazioniPercorso& imp, R& registro,
                             RunCounts& raccolta) {
  const SampleBox box = BoxOf(campione);
  EsitoPercorso esito;
  ElectronFate fate;
  if (raccolta.histograms) {
    DistributionRecorder conteggi(campione, xAsse, zAsse, *raccolta.histograms);
    conteggi.Begin(calc);
    DueRegistri<R, DistributionRecorder> entrambi{registro, conteggi};
    esito = calc.Segui(entrambi, energiaFascio, imp);
    fate = ClassifyExit(esito, box);
    conteggi.Finish(fate, esito, energiaFascio);
  } else {
    esito = calc.Segui(registro, energiaFascio, imp);
    fate = ClassifyExit(esito, box);
  }
  raccolta.tally.Count(esito, fate, calc.EnergiaFinaleTroppoAlta(), energiaFascio);
  // A stopped electron leaves what it had in the layer of its last step.
  if (fate == ElectronFate::absorbed && esito.energiaFinale < energiaMinima)
    calc.depositoStrato[calc.strato] += esito.energiaFinale;
  raccolta.tally.Deposit(calc.depositoStrato, calc.Strati() ? calc.strati->count : 1);
  return esito;
}

// From the experiment's source; distances from the beam axis are measured
// from the vertical through the entry point (a tilted beam's source stands aside).
template <StepRecorder R>
EsitoPercorso FollowElectron(Calcola& calc, const Experiment& x, const ImpostazioniPercorso& imp, R& registro,
                             RunCounts& raccolta) {
  StartElectron(calc, x);
  return FollowElectron(calc, x.sample, x.entry.x, x.entry.z, x.energyKev, imp, registro, raccolta);
}
