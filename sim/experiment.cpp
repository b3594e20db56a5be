#include "sim/experiment.h"
#include "beam/myBeam.h"

// The window's ring holds a whole trajectory at the default step limit.
static_assert(puntiTraiettoria == defaultMaxSteps + 1);

Experiment ExperimentOf(const _Campione& sample, const Fascio& f) {
  Experiment x;
  x.sample = sample;
  x.layers = SingleLayer(sample);
  x.source = {f.xSorgente, f.ySorgente, f.zSorgente};
  x.entry = {f.xIngresso, f.yIngresso, f.zIngresso};
  x.energyKev = f.energiaFascio;
  return x;
}

void Bind(Calcola& c, const Experiment& x, _MtRandom& caso) {
  c.Collega(x.sample, x.layers, caso);
  c.mott = x.elastic == ElasticModel::mott ? x.mott.get() : nullptr;
  c.nist = x.elastic == ElasticModel::nist ? x.nist.get() : nullptr;
  c.bragg = x.elastic != ElasticModel::screenedRutherford ? x.bragg.get() : nullptr;
}

void StartElectron(Calcola& c, const Experiment& x) {
  c.xPrecedente = x.source.x, c.yPrecedente = x.source.y, c.zPrecedente = x.source.z;
  c.xAttuale = x.entry.x, c.yAttuale = x.entry.y, c.zAttuale = x.entry.z;
  c.energia = x.energyKev;
}

void TiltBeam(Experiment& x, double tiltDeg) {
  x.tiltDeg = tiltDeg + 0.0;  // a tilt of -0 is the tilt 0, and is said so
  if (tiltDeg != 0) x.source = TiltedSource(x.entry, tiltDeg);
}
