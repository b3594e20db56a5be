#include "sim/trajectoryStore.h"
#include "beam/energyColour.h"

void MarkFlightNotDrawn(int* regione, int from) {
  for (int j = from; j >= 0; --j) {
    if (regione[j] == regioneFuori) regione[j] = regioneUscito;
    else if (regione[j] != regioneUscito) break;
  }
}

SingleTrajectory::SingleTrajectory(int maxPassi)
    : x(maxPassi + 1), y(maxPassi + 1), z(maxPassi + 1), r(maxPassi + 1), g(maxPassi + 1), b(maxPassi + 1),
      regione(maxPassi + 1, regioneUscito) {}

void SingleTrajectory::Step(const StepView& p) {
  const int s = p.index;
  x[s - 1] = p.start.x, y[s - 1] = p.start.y, z[s - 1] = p.start.z;
  x[s] = p.end.x, y[s] = p.end.y, z[s] = p.end.z;
  const ColoreRGB colore = ColoreDaRapporto(static_cast<float>(p.energyAfterKev / energiaFascio_));
  r[s - 1] = colore.r, g[s - 1] = colore.g, b[s - 1] = colore.b;
  regione[s] = p.endRegion;
}

void SingleTrajectory::EndElectron(const ElectronEnd& end) {
  const EsitoPercorso& esito = end.report;
  n = esito.ultimoPunto;
  ultimo = esito.passiFatti;
  ultimoDentro = esito.ultimoDentro;
  if (ultimo < n) {
    // The flight was cut short: the next step would have coloured this point
    // with the unchanged energy.
    const ColoreRGB c = ColoreDaRapporto(static_cast<float>(esito.energiaFinale / energiaFascio_));
    r[ultimo] = c.r, g[ultimo] = c.g, b[ultimo] = c.b;
  } else {
    r[n] = g[n] = b[n] = 0.0f;  // the last point has no step of its own to colour it
  }
  regione[0] = regioneUscito;
  // Only this electron's points: the pass starts at the last one computed.
  MarkFlightNotDrawn(regione.data(), ultimo);
}
