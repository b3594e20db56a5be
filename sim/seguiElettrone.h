#pragma once
// One electron of an experiment, start to fate: put at the experiment's
// source and entry points and followed by the driver, its start, steps and
// end handed to the recorders in order (a store first, the run's tallies next).
#include "sim/experiment.h"
#include "sim/percorso.h"

template <StepRecorder... R>
EsitoPercorso FollowElectron(Calcola& calc, const Experiment& x, const ImpostazioniPercorso& imp, R&... recorders) {
  StartElectron(calc, x);
  return calc.Segui(x.energyKev, imp, recorders...);
}
