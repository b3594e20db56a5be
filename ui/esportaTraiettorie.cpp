#include "ui/esportaTraiettorie.h"

#include <cstdio>
#include <cstdlib>

#include "state/globali.h"
#include "state/raccoltaFinestra.h"
#include "sim/destino.h"
#include "records/trajectoryCsv.h"

namespace {
// What the driver reported on the electron of a slot, read off the slot:
// the window follows every electron to its last step.
EsitoPercorso EsitoDelloSlot(int slot) {
  EsitoPercorso e;
  e.ultimoPunto = e.passiFatti = LastPoint(SlotOf(beam, slot));
  for (int p = e.ultimoPunto; p >= 1; --p)
    if (beam.regione[slot][p] == regioneDentro) {
      e.ultimoDentro = p;
      break;
    }
  return e;
}
}  // namespace

std::string TraiettorieCsv() {
  const uint64_t seguiti = ConteggiFinestra().electrons;
  const int anello = ultimoSlotAnello + 1;
  const uint64_t conservati = seguiti < static_cast<uint64_t>(anello) ? seguiti : anello;
  char* testo = nullptr;
  size_t lunghezza = 0;
  FILE* f = open_memstream(&testo, &lunghezza);
  if (!f) return {};
  std::fputs(trajectoryCsvHeader, f);
  for (uint64_t k = conservati; k >= 1; --k) {
    // The newest electron sits just before the slot the next one will take.
    const int slot = static_cast<int>((beam.elettroneCorrente - static_cast<int>(k) + anello) % anello);
    WriteTrajectoryRows(f, seguiti - k, PointsOf(beam, slot, EsitoDelloSlot(slot)), false);
  }
  std::fclose(f);
  std::string csv(testo, lunghezza);
  std::free(testo);
  return csv;
}
