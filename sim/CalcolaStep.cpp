// One step of the single-scattering Monte Carlo.
#include <cmath>
#include <numbers>
#include "beam/myBeam.h"
#include "sample/mySample.h"
#include "sim/MtRandom.h"
#include "sim/myMcFunctions.h"
#include "sim/crossSection.h"
#include "sim/deflection.h"
#include "sim/energyLoss.h"
#include "sim/freePath.h"
#include "sim/joyFrame.h"
#include "sim/mottModel.h"
#include "sim/nistModel.h"
#include "sim/braggStopping.h"

// Z^0.67 depends on the material only; keep it for as long as Z stays the same.
double Calcola::ZPow067InMemoria(double z) {
  if (z != zPerPotenza_) {
    zPerPotenza_ = z;
    potenzaZ_ = ZPow067(z);
  }
  return potenzaZ_;
}

namespace {
// WoBinIch's test for a sample of positive density (the closed box), and its
// strict form (the open box), read here where the bounds are at hand.
inline bool NellaScatolaChiusa(const _Campione& c, double x, double y, double z) {
  return c.xMin <= x && x <= c.xMax && c.yMin <= y && y <= c.yMax && c.zMin <= z && z <= c.zMax;
}
inline bool NellaScatolaAperta(const _Campione& c, double x, double y, double z) {
  return c.xMin < x && x < c.xMax && c.yMin < y && y < c.yMax && c.zMin < z && z < c.zMax;
}
}  // namespace

// The material of a step that starts inside: the box's, or that of the layer
// it starts in (after an interface cut, the layer it moved into).
// Inlined: they are parts of the one step, split for reading only.
[[gnu::always_inline]] inline Calcola::MaterialePasso Calcola::MaterialeDelPasso() {
  const _Campione& campione = *this->campione;
  MaterialePasso m{campione.densitaMedia, campione.pesoAtomicoMedio, campione.numeroAtomicoMedio,
                   campione.potenzialeIonizzazione, 0.0, 0, false};
  const SampleLayers* strati = Strati();
  if (!strati) {
    m.zPow = ZPow067InMemoria(m.z);
    return m;
  }
  m.diritto = stratoDopoTaglio >= 0;
  if (m.diritto) {
    m.strato = stratoDopoTaglio;
    stratoDopoTaglio = -1;
  } else {
    m.strato = strati->At(yInizio, strato);
  }
  strato = m.strato;
  const LayerMaterial& l = strati->material[m.strato];
  m.rho = l.density, m.pesoA = l.atomicWeight, m.z = l.atomicNumber, m.j = l.ionisationKev, m.zPow = l.zPow067;
  return m;
}

// The free path (into freePath) and, unless the step goes straight on, the
// new direction, drawn from the elastic model.
[[gnu::always_inline]] inline void Calcola::Diffondi(const MaterialePasso& m, double e, Direzione& dir) {
  _MtRandom& caso = *this->caso;
  if (mott) {
    const MottScatter s = MottStep(*mott, m.strato, e, caso, m.diritto);
    freePath = s.freePathCm;
    if (!m.diritto) {
      const double phi = 2.0 * std::numbers::pi * caso.GeneraDoubleCasuale(0.0, 1000.0);
      dir = DeflectCos(dir, s.cosTheta, s.sinTheta, phi);
    }
    return;
  }
  if (nist) {
    const NistScatter s = NistStep(*nist, m.strato, e, caso, m.diritto);
    freePath = s.freePathCm;
    if (!m.diritto) {
      const double phi = 2.0 * std::numbers::pi * caso.GeneraDoubleCasuale(0.0, 1000.0);
      dir = DeflectCos(dir, s.cosTheta, s.sinTheta, phi);
    }
    return;
  }
  const double alpha = ScreeningAlpha(m.zPow, e);
  const double sigma = CrossSectionCm2(m.z, e, alpha);
  const double lambda = MeanFreePathCm(m.pesoA, m.rho, sigma);
  double r1 = caso.GeneraDoubleCasuale(0.0, 1.0);
  while (r1 == 0.0) r1 = caso.GeneraDoubleCasuale(0.0, 1.0);  // ln 0 would fly forever
  freePath = FreePathCm(lambda, r1);
  if (!m.diritto) {
    const double theta = ScatteringAngle(alpha, caso.GeneraDoubleCasuale(0.0, 1.0));
    const double phi = 2.0 * std::numbers::pi * caso.GeneraDoubleCasuale(0.0, 1000.0);
    dir = Deflect(dir, theta, phi);
  }
}

int Calcola::CalcolaStep(int step) {
  const _Campione& campione = *this->campione;
  const bool dentro = campione.densitaMedia > 0 && NellaScatolaChiusa(campione, xAttuale, yAttuale, zAttuale);
  prima = dentro ? regioneDentro : regioneFuori;  // as DoveSono(true)
  xInizio = xAttuale;
  yInizio = yAttuale;
  zInizio = zAttuale;

  // The Joy frame serves the direction and the new end only; the segment start
  // keeps its openGL coordinates exactly (a round trip through centimetres
  // would move points lying on a face by one unit in the last place).
  const double k = scala;
  const JoyFlight volo = FlightInJoy(xPrecedente, yPrecedente, zPrecedente, xAttuale, yAttuale, zAttuale, k);
  const double a1 = volo.current.j1, a2 = volo.current.j2, a3 = volo.current.j3;
  const double lunghezza = volo.lengthCm;
  Direzione dir = lunghezza > 0 ? Direzione{volo.d1 / lunghezza, volo.d2 / lunghezza, volo.d3 / lunghezza}
                                : Direzione{0.0, 1.0, 0.0};

  if (!dentro) {
    // Straight flight of 1 cm, no loss, no draw.
    FromJoy({a1 + dir.ca, a2 + dir.cb, a3 + dir.cc}, k, xFine, yFine, zFine);
    CercaCambioFase(step);
    return DoveSono(false);
  }
  const MaterialePasso m = MaterialeDelPasso();
  const double e = energia;
  Diffondi(m, e, dir);
  FromJoy({a1 + freePath * dir.ca, a2 + freePath * dir.cb, a3 + freePath * dir.cc}, k, xFine, yFine, zFine);
  // From the closed box into its interior no face can cut the step and the
  // end is inside: CercaCambioFase would only set the bounds, DoveSono(false)
  // would say inside. Most steps end here. An interface on the way cuts it.
  const SampleLayers* strati = Strati();
  const bool restaDentro = NellaScatolaAperta(campione, xFine, yFine, zFine) &&
                           !(strati && strati->CrossesFrom(m.strato, yInizio, yFine));
  if (restaDentro) {
    r1Max = campione.zMax, r1Min = campione.zMin;
    r2Max = campione.xMax, r2Min = campione.xMin;
    r3Max = campione.yMax, r3Min = campione.yMin;
  } else {
    CercaCambioFase(step);
  }
  // A tabulated model's material of several elements loses energy element by
  // element (Bragg); a pure element, and screened Rutherford, by the mean atom.
  const BraggLayer* bragg = this->bragg ? &this->bragg->layer[m.strato] : nullptr;
  energiaDopo = energia - (bragg && bragg->count > 1 ? BraggLossKev(*bragg, e, freePath)
                                                     : EnergyLossKev(m.rho, m.z, m.pesoA, e, m.j, freePath));
  if (energiaDopo < 0) energiaDopo = 0;
  return restaDentro ? (prima = regioneDentro) : DoveSono(false);
}
