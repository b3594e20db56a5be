#pragma once
// The fate of the electron a ring slot holds, judged by the engine's own rule
// (ClassifyExit) from what the slot shows: the last point n, the last point
// inside at or before it. Codes after n may be an older electron's and are
// never read.
#include "sim/destino.h"

inline ElectronFate ClassifyTrajectory(const SlotView& s, int n, const SampleBox& box) {
  EsitoPercorso esito;
  esito.ultimoPunto = n;
  int last = n;
  while (last >= 1 && s.regione[last] != regioneDentro) --last;
  if (last >= 1) {
    esito.ultimoDentro = last;
    esito.xDentro = s.x[last], esito.yDentro = s.y[last], esito.zDentro = s.z[last];
  }
  return ClassifyExit(esito, box);
}
