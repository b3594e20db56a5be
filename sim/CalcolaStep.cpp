// One step of the single-scattering Monte Carlo.
#include <cmath>
#include <numbers>
#include "app/globali.h"
#include "sim/crossSection.h"
#include "sim/deflection.h"
#include "sim/energyLoss.h"
#include "sim/freePath.h"

namespace {
// Z^0.67 depends on the material only; keep it for as long as Z stays the same.
double ZPow067Ricordato(double z) {
  static double ultimoZ = std::nan("");
  static double ultimaPotenza = 0.0;
  if (z != ultimoZ) {
    ultimoZ = z;
    ultimaPotenza = ZPow067(z);
  }
  return ultimaPotenza;
}
}  // namespace

int Calcola::CalcolaStep(int step) {
  DoveSono(true);
  xInizio = xAttuale;
  yInizio = yAttuale;
  zInizio = zAttuale;

  // The Joy frame serves the direction and the new end only; the segment start
  // keeps its openGL coordinates exactly (a round trip through centimetres
  // would move points lying on a face by one unit in the last place).
  const double k = scala;
  const double a1 = -zAttuale / k, a2 = xAttuale / k, a3 = -yAttuale / k;
  const double d1 = a1 - (-zPrecedente / k), d2 = a2 - xPrecedente / k, d3 = a3 - (-yPrecedente / k);
  const double lunghezza = std::sqrt(d1 * d1 + d2 * d2 + d3 * d3);
  Direzione dir = lunghezza > 0 ? Direzione{d1 / lunghezza, d2 / lunghezza, d3 / lunghezza}
                                : Direzione{0.0, 1.0, 0.0};

  const bool dentro = prima == regioneDentro;
  const double rho = dentro ? sample1.densitaMedia : 0.0;
  double e1, e2, e3;
  if (rho > 0) {
    const double pesoA = sample1.pesoAtomicoMedio;
    const double z = sample1.numeroAtomicoMedio;
    const double j = sample1.potenzialeIonizzazione;
    const double e = energia;
    _MtRandom& caso = g_varnisk.mtRandom;

    const double alpha = ScreeningAlpha(ZPow067Ricordato(z), e);
    const double sigma = CrossSectionCm2(z, e, alpha);
    const double lambda = MeanFreePathCm(pesoA, rho, sigma);
    double r1 = caso.GeneraDoubleCasuale(0.0, 1.0);
    while (r1 == 0.0) r1 = caso.GeneraDoubleCasuale(0.0, 1.0);  // ln 0 would fly forever
    freePath = FreePathCm(lambda, r1);
    const double theta = ScatteringAngle(alpha, caso.GeneraDoubleCasuale(0.0, 1.0));
    const double phi = 2.0 * std::numbers::pi * caso.GeneraDoubleCasuale(0.0, 1000.0);
    dir = Deflect(dir, theta, phi);

    e1 = a1 + freePath * dir.ca;
    e2 = a2 + freePath * dir.cb;
    e3 = a3 + freePath * dir.cc;
    xFine = k * e2, yFine = -k * e3, zFine = -k * e1;
    CercaCambioFase(step);

    energiaDopo = energia - EnergyLossKeV(rho, z, pesoA, e, j, freePath);
    if (energiaDopo < 0) energiaDopo = 0;

    const double xMaxCampione = sample1.centroX + sample1.dimX / 2;
    if (xInizio < xMaxCampione && xFine >= xMaxCampione) {
      counterEnergia += energiaDopo;
      counterElettroni += 1;
    }
  } else {
    // Straight flight of 1 cm, no loss, no draw.
    e1 = a1 + dir.ca;
    e2 = a2 + dir.cb;
    e3 = a3 + dir.cc;
    xFine = k * e2, yFine = -k * e3, zFine = -k * e1;
    CercaCambioFase(step);
  }
  return DoveSono(false);
}
