#pragma once
// One step of the single-scattering Monte Carlo: free path, elastic
// deflection, Bethe energy loss, and the face search when the step may leave
// the box or cross an interface. Inlined into the driver (Calcola::Segui),
// which keeps the state in registers, and into Calcola::CalcolaStep, which
// runs it on the members.
#include <cmath>
#include <numbers>
#include "beam/myBeam.h"
#include "sample/mySample.h"
#include "sim/MtRandom.h"
#include "sim/braggStopping.h"
#include "sim/crossSection.h"
#include "sim/deflection.h"
#include "sim/energyLoss.h"
#include "sim/freePath.h"
#include "sim/joyFrame.h"
#include "sim/mottModel.h"
#include "sim/myMcFunctions.h"
#include "sim/nistModel.h"
#include "sim/scatola.h"

inline StepMaterial StepMaterialOf(double density, double atomicWeight, double atomicNumber, double ionisationKev,
                                   double zPow067) {
  return {density,
          atomicWeight,
          atomicNumber,
          ionisationKev,
          ScreeningFactor(zPow067),
          CrossSectionFactor(atomicNumber),
          AtomsFactor(density),
          LossFactorsOf(density, atomicNumber, ionisationKev)};
}

// The members as the driver's state and back: inlined, so that the state
// never leaves the driver's registers and stack slots for memory another
// function could see, and the compiler can treat each of its fields apart.
[[gnu::always_inline]] inline StepState Calcola::Stato() const {
  StepState st;
  st.prev[0] = xPrecedente, st.prev[1] = yPrecedente, st.prev[2] = zPrecedente;
  st.cur[0] = xAttuale, st.cur[1] = yAttuale, st.cur[2] = zAttuale;
  st.start[0] = xInizio, st.start[1] = yInizio, st.start[2] = zInizio;
  st.end[0] = xFine, st.end[1] = yFine, st.end[2] = zFine;
  st.energyKev = energia;
  st.energyAfterKev = energiaDopo;
  st.freePathCm = freePath;
  st.region = prima;
  st.layer = strato;
  st.layerAfterCut = stratoDopoTaglio;
  st.prevJoy = ToJoy(xPrecedente, yPrecedente, zPrecedente, scala);
  return st;
}

[[gnu::always_inline]] inline void Calcola::Salva(const StepState& st) {
  xPrecedente = st.prev[0], yPrecedente = st.prev[1], zPrecedente = st.prev[2];
  xAttuale = st.cur[0], yAttuale = st.cur[1], zAttuale = st.cur[2];
  xInizio = st.start[0], yInizio = st.start[1], zInizio = st.start[2];
  xFine = st.end[0], yFine = st.end[1], zFine = st.end[2];
  energia = st.energyKev;
  energiaDopo = st.energyAfterKev;
  freePath = st.freePathCm;
  prima = st.region;
  strato = st.layer;
  stratoDopoTaglio = st.layerAfterCut;
}

[[gnu::always_inline]] inline StepScatter Calcola::Diffondi(const StepMaterial& m, int strato, bool diritto,
                                                            double e) {
  _MtRandom& caso = *this->caso;
  StepScatter out{0.0, 1.0, 0.0, 1.0, 0.0};
  if (mott || nist) {
    // The tabulated models draw the free path and the polar angle's cosine and sine.
    double cosTheta = 1.0, sinTheta = 0.0;
    if (mott) {
      const MottScatter s = MottStep(*mott, strato, e, caso, diritto);
      out.freePathCm = s.freePathCm, cosTheta = s.cosTheta, sinTheta = s.sinTheta;
    } else {
      const NistScatter s = NistStep(*nist, strato, e, caso, diritto);
      out.freePathCm = s.freePathCm, cosTheta = s.cosTheta, sinTheta = s.sinTheta;
    }
    if (!diritto) {
      const double phi = 2.0 * std::numbers::pi * caso.GeneraDoubleCasuale(0.0, 1000.0);
      out = {out.freePathCm, cosTheta, sinTheta, std::cos(phi), std::sin(phi)};
    }
    return out;
  }
  const double alpha = ScreeningAlphaFrom(m.screening, e);
  const double sigma = CrossSectionFrom(m.crossSection, e, alpha);
  const double lambda = MeanFreePathFrom(m.atomicWeight, m.atoms, sigma);
  double r1 = caso.GeneraDoubleCasuale(0.0, 1.0);
  while (r1 == 0.0) r1 = caso.GeneraDoubleCasuale(0.0, 1.0);  // ln 0 would fly forever
  out.freePathCm = FreePathCm(lambda, r1);
  if (!diritto) {
    const double theta = ScatteringAngle(alpha, caso.GeneraDoubleCasuale(0.0, 1.0));
    const double phi = 2.0 * std::numbers::pi * caso.GeneraDoubleCasuale(0.0, 1000.0);
    out = {out.freePathCm, std::cos(theta), std::sin(theta), std::cos(phi), std::sin(phi)};
  }
  return out;
}

// The loss over the step's path in its material: element by element (Bragg)
// for a tabulated model's material of several elements, else by the mean atom.
[[gnu::always_inline]] inline double Calcola::Perdita(const StepMaterial& m, int strato, double e, double s) const {
  const BraggLayer* b = bragg ? &bragg->layer[strato] : nullptr;
  return b && b->count > 1 ? BraggLossKev(*b, e, s) : EnergyLossFrom(m.loss, m.atomicWeight, e, s);
}

[[gnu::always_inline]] inline int Calcola::TagliaPasso(StepState& st, int step) {
  xInizio = st.start[0], yInizio = st.start[1], zInizio = st.start[2];
  xFine = st.end[0], yFine = st.end[1], zFine = st.end[2];
  freePath = st.freePathCm;
  stratoDopoTaglio = st.layerAfterCut;
  CercaCambioFase(step);
  st.end[0] = xFine, st.end[1] = yFine, st.end[2] = zFine;
  st.freePathCm = freePath;
  st.layerAfterCut = stratoDopoTaglio;
  return WoBinIch(*campione, xFine, yFine, zFine);
}

// The step from st.cur, which the driver then moves to its end.
[[gnu::always_inline]] inline int Calcola::Passo(StepState& st, const StepMaterial& scatola, bool dentro, int step) {
  st.region = dentro ? regioneDentro : regioneFuori;
  st.start[0] = st.cur[0], st.start[1] = st.cur[1], st.start[2] = st.cur[2];

  // The direction from the previous point to the current one, in the Joy
  // frame; the previous point's conversion is the last step's current one.
  // The Joy frame serves the direction and the new end only; the segment
  // start keeps its openGL coordinates exactly (a round trip through
  // centimetres would move points lying on a face by one unit in the last place).
  // Points are copied field by field: a copy of a whole struct of doubles
  // may read with one wide load what was stored one double at a time, which
  // the processor cannot forward from its store queue.
  const double k = scala;
  const JoyPoint a = ToJoy(st.cur[0], st.cur[1], st.cur[2], k);
  const double d1 = a.j1 - st.prevJoy.j1, d2 = a.j2 - st.prevJoy.j2, d3 = a.j3 - st.prevJoy.j3;
  const double lunghezza = std::sqrt(d1 * d1 + d2 * d2 + d3 * d3);
  st.prevJoy.j1 = a.j1, st.prevJoy.j2 = a.j2, st.prevJoy.j3 = a.j3;
  Direzione dir = lunghezza > 0 ? Direzione{d1 / lunghezza, d2 / lunghezza, d3 / lunghezza} : Direzione{0.0, 1.0, 0.0};

  if (!dentro) {
    // Straight flight of 1 cm, no loss, no draw.
    FromJoy({a.j1 + dir.ca, a.j2 + dir.cb, a.j3 + dir.cc}, k, st.end[0], st.end[1], st.end[2]);
    return st.region = TagliaPasso(st, step);
  }
  // The material: the box's, or that of the layer the step starts in (after
  // an interface cut, the layer it moved into, with no deflection).
  const SampleLayers* strati = Strati();
  int strato = 0;
  bool diritto = false;
  StepMaterial materialeStrato;
  const StepMaterial* materiale = &scatola;
  if (strati) {
    diritto = st.layerAfterCut >= 0;
    strato = diritto ? st.layerAfterCut : strati->At(st.start[1], st.layer);
    st.layerAfterCut = -1;
    st.layer = strato;
    const LayerMaterial& l = strati->material[strato];
    materialeStrato = StepMaterialOf(l.density, l.atomicWeight, l.atomicNumber, l.ionisationKev, l.zPow067);
    materiale = &materialeStrato;
  }
  const StepMaterial& m = *materiale;
  const double e = st.energyKev;
  const StepScatter urto = Diffondi(m, strato, diritto, e);
  if (!diritto) dir = DeflectIn(dir, urto.cosTheta, urto.sinTheta, urto.cosPhi, urto.sinPhi);
  st.freePathCm = urto.freePathCm;
  const double s = st.freePathCm;
  FromJoy({a.j1 + s * dir.ca, a.j2 + s * dir.cb, a.j3 + s * dir.cc}, k, st.end[0], st.end[1], st.end[2]);
  // From the closed box into its interior no face can cut the step and the
  // end is inside: the face search would change nothing. Most steps end
  // here. An interface on the way cuts it.
  const bool restaDentro = NellaScatolaAperta(*campione, st.end[0], st.end[1], st.end[2]) &&
                           !(strati && strati->CrossesFrom(strato, st.start[1], st.end[1]));
  const int regione = restaDentro ? regioneDentro : TagliaPasso(st, step);
  st.energyAfterKev = e - Perdita(m, strato, e, st.freePathCm);
  if (st.energyAfterKev < 0) st.energyAfterKev = 0;
  return st.region = regione;
}
