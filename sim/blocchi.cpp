#include "sim/blocchi.h"
#include "beam/energyColour.h"
#include "sim/seguiElettrone.h"

uint64_t SplitMix64(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  uint64_t z = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t BlockSeed(uint32_t seed, uint64_t block) { return SplitMix64((static_cast<uint64_t>(seed) << 32) + block); }

void SeedBlockStream(MTRand_int32& generatore, uint64_t key) {
  const uint32_t keys[2] = {static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)};
  generatore.seed(keys, 2);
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
  // The straight flight after the last inside point is marked as not drawn.
  for (int j = ultimo; j >= 0; --j) {
    if (regione[j] == regioneFuori) regione[j] = regioneUscito;
    else if (regione[j] != regioneUscito) break;
  }
}

BlockEngine::BlockEngine(const Experiment& experiment)
    : x_(experiment), box_(BoxOf(experiment.sample)), caso_(stato_), store_(experiment.maxSteps) {
  calc_.Collega(x_.sample, caso_, counterEnergia_, counterElettroni_);
}

Tally BlockEngine::Run(uint64_t first, uint64_t count, uint64_t seed, TrajectorySink* sink, Histograms* h) {
  SeedBlockStream(caso_.generatore, seed);
  counterEnergia_ = 0.0;
  counterElettroni_ = 0;
  ImpostazioniPercorso imp;
  imp.maxPassi = x_.maxSteps;
  imp.fermaAllUscita = sink == nullptr || !sink->NeedsWholeFlight();
  RunCounts raccolta;
  raccolta.histograms = h;
  NoStore nulla;
  for (uint64_t e = 0; e < count; ++e) {
    if (sink) {
      FollowElectron(calc_, x_, imp, store_, raccolta);
      sink->Electron(first + e, store_);
    } else {
      FollowElectron(calc_, x_, imp, nulla, raccolta);
    }
  }
  raccolta.tally.plusXEnergyKev = counterEnergia_;
  raccolta.tally.plusXElectrons = counterElettroni_;
  return raccolta.tally;
}
