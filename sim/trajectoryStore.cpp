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

void SingleTrajectory::Passo(int s, const Calcola& c, double energiaFascio, bool) {
  energiaFascio_ = energiaFascio;
  x[s - 1] = c.xInizio, y[s - 1] = c.yInizio, z[s - 1] = c.zInizio;
  x[s] = c.xFine, y[s] = c.yFine, z[s] = c.zFine;
  const ColoreRGB colore = ColoreDaRapporto(static_cast<float>(c.energiaDopo / energiaFascio));
  r[s - 1] = colore.r, g[s - 1] = colore.g, b[s - 1] = colore.b;
  regione[s] = c.prima;
}

void SingleTrajectory::Chiudi(const EsitoPercorso& esito) {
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
