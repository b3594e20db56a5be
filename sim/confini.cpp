// Region test, frame transforms and the cutting of a step at the sample's faces.
#include <cmath>
#include "sample/mySample.h"
#include "sim/myMcFunctions.h"
#include "beam/myBeam.h"
#include "sim/joyFrame.h"
#include "sim/scatola.h"

int WoBinIch(const _Campione& s, double x, double y, double z) {
  return s.densitaMedia > 0 && NellaScatolaChiusa(s, x, y, z) ? regioneDentro : regioneFuori;
}

int Calcola::DoveSono(bool attuale) {
  prima = attuale ? WoBinIch(*campione, xAttuale, yAttuale, zAttuale) : WoBinIch(*campione, xFine, yFine, zFine);
  return prima;
}

namespace {
// One point between the openGL and Joy frames, in place.
void VersoJoy(double& x, double& y, double& z, double k) {
  const JoyPoint j = ToJoy(x, y, z, k);
  x = j.j1;
  y = j.j2;
  z = j.j3;
}

void DaJoy(double& x, double& y, double& z, double k) { FromJoy({x, y, z}, k, x, y, z); }

bool DentroChiuso(const double p[3], const double minimo[3], const double massimo[3]) {
  return minimo[0] <= p[0] && p[0] <= massimo[0] && minimo[1] <= p[1] && p[1] <= massimo[1] &&
         minimo[2] <= p[2] && p[2] <= massimo[2];
}

bool DentroAperto(const double p[3], const double minimo[3], const double massimo[3]) {
  return minimo[0] < p[0] && p[0] < massimo[0] && minimo[1] < p[1] && p[1] < massimo[1] &&
         minimo[2] < p[2] && p[2] < massimo[2];
}
// Whether the segment's bounding box meets the closed box on every axis.
bool SovrapponeScatola(const double s[3], const double e[3], const double minimo[3], const double massimo[3]) {
  for (int i = 0; i < 3; ++i) {
    const double basso = s[i] < e[i] ? s[i] : e[i];
    const double alto = s[i] < e[i] ? e[i] : s[i];
    if (alto < minimo[i] || basso > massimo[i]) return false;
  }
  return true;
}
}  // namespace

void Calcola::TrasformaDaopenGLAJoy() {
  VersoJoy(xPrecedente, yPrecedente, zPrecedente, scala);
  VersoJoy(xAttuale, yAttuale, zAttuale, scala);
  VersoJoy(xInizio, yInizio, zInizio, scala);
  VersoJoy(xFine, yFine, zFine, scala);
}

void Calcola::TrasformaDaJoyAopenGL() {
  DaJoy(xPrecedente, yPrecedente, zPrecedente, scala);
  DaJoy(xAttuale, yAttuale, zAttuale, scala);
  DaJoy(xInizio, yInizio, zInizio, scala);
  DaJoy(xFine, yFine, zFine, scala);
}

// Rette frame: (R1, R2, R3) = (z, x, y); a permutation, so always exact.
void Calcola::TrasformaDaopenGLAsistemaRette() {
  double x = xInizio, y = yInizio, z = zInizio;
  xInizio = z, yInizio = x, zInizio = y;
  x = xFine, y = yFine, z = zFine;
  xFine = z, yFine = x, zFine = y;
}

void Calcola::TrasformaDaSitemaRetteAopenGL() {
  double r1 = xInizio, r2 = yInizio, r3 = zInizio;
  xInizio = r2, yInizio = r3, zInizio = r1;
  r1 = xFine, r2 = yFine, r3 = zFine;
  xFine = r2, yFine = r3, zFine = r1;
}

bool Calcola::ContenutoInSegmento(double s1, double s2, double s3, double e1, double e2, double e3,
                                  double p1, double p2, double p3) {
  auto asse = [](double s, double e, double p) { return e > s ? (s < p && p <= e) : (e <= p && p < s); };
  return asse(s1, e1, p1) && asse(s2, e2, p2) && asse(s3, e3, p3);
}

namespace {
// The nearest point where planes tried cut the segment from s to e, among the
// points in the box (all in the rette frame).
struct Taglio {
  Calcola& calc;
  const double* s;
  const double* e;
  const double* minimo;
  const double* massimo;
  double migliore = 9.960196304131625e33;  // squared distance from s of the best so far
  double punto[3] = {0, 0, 0};
  bool trovato = false;

  // A candidate plane: kept when its point is in the box and on the
  // segment and no farther than the best so far (on a tie the later wins).
  bool Prova(int n, double piano) {
    const double t = (piano - s[n]) / (e[n] - s[n]);
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = s[i] + t * (e[i] - s[i]);
    p[n] = piano;
    if (!DentroChiuso(p, minimo, massimo) || !calc.ContenutoInSegmento(s[0], s[1], s[2], e[0], e[1], e[2], p[0], p[1], p[2]))
      return false;
    const double d2 = (s[0] - p[0]) * (s[0] - p[0]) + (s[1] - p[1]) * (s[1] - p[1]) + (s[2] - p[2]) * (s[2] - p[2]);
    if (!(d2 <= migliore)) return false;
    migliore = d2;
    punto[0] = p[0], punto[1] = p[1], punto[2] = p[2];
    trovato = true;
    return true;
  }
};
}  // namespace

int Calcola::CercaCambioFase(int) {
  TrasformaDaopenGLAsistemaRette();
  const _Campione& campione = *this->campione;
  const SampleLayers* strati = Strati();
  if (campione.densitaMedia > 0) {
    r1Max = campione.zMax;
    r1Min = campione.zMin;
    r2Max = campione.xMax;
    r2Min = campione.xMin;
    r3Max = campione.yMax;
    r3Min = campione.yMin;

    const double s[3] = {xInizio, yInizio, zInizio};
    const double e[3] = {xFine, yFine, zFine};
    const double minimo[3] = {r1Min, r2Min, r3Min};
    const double massimo[3] = {r1Max, r2Max, r3Max};
    // From the closed box to its interior no face can lie on the segment:
    // on every face's axis the bound is outside (start, end].
    const bool nessunaFaccia = DentroChiuso(s, minimo, massimo) && DentroAperto(e, minimo, massimo);
    if (nessunaFaccia && !(strati && strati->Crosses(s[2], e[2]))) {
      // Nor, when no interface lies between the ends' y, can an interface.
      // Most steps inside the sample end here.
      TrasformaDaSitemaRetteAopenGL();
      return 0;
    }
    if (!SovrapponeScatola(s, e, minimo, massimo)) {
      // A cut point must lie both on the segment and in the box.
      TrasformaDaSitemaRetteAopenGL();
      return 0;
    }
    // Faces in search order: top, z max, bottom, z min, x max, x min.
    const struct {
      int asse;
      double piano;
    } facce[6] = {{2, r3Max}, {0, r1Max}, {2, r3Min}, {0, r1Min}, {1, r2Max}, {1, r2Min}};

    Taglio taglio{*this, s, e, minimo, massimo};
    int interfaccia = 0;  // the interface that cuts the step, 0 for none
    // Interfaces first, so that a face at the same distance wins. One outside
    // the ends' y fails the segment test: it is not tried.
    if (strati)
      for (int k = 1; k < strati->count; ++k) {
        const double y = strati->interfaceY[k];
        const bool traGliEstremi = e[2] > s[2] ? (s[2] < y && y <= e[2]) : (e[2] <= y && y < s[2]);
        if (traGliEstremi && taglio.Prova(2, y)) interfaccia = k;
      }
    if (!nessunaFaccia)
      for (const auto& faccia : facce)
        if (taglio.Prova(faccia.asse, faccia.piano)) interfaccia = 0;
    if (taglio.trovato) {
      xFine = taglio.punto[0], yFine = taglio.punto[1], zFine = taglio.punto[2];
      freePath = std::sqrt(taglio.migliore) / scala;
      // The electron goes on into the layer it is moving into.
      if (interfaccia > 0) stratoDopoTaglio = e[2] < s[2] ? interfaccia : interfaccia - 1;
    }
  }
  TrasformaDaSitemaRetteAopenGL();
  return 0;
}

bool Calcola::NonTornaPiu(int passiRestanti) const {
  const _Campione& c = *campione;
  if (!(c.densitaMedia > 0)) return true;  // every point is outside and no step is ever cut

  // The direction the next straight step takes, computed as CalcolaStep does.
  const double k = scala;
  const JoyFlight volo = FlightInJoy(xPrecedente, yPrecedente, zPrecedente, xAttuale, yAttuale, zAttuale, k);
  const double lunghezza = volo.lengthCm;
  if (!(lunghezza > 0) || !std::isfinite(lunghezza)) return false;
  // The unit direction back in the openGL frame's axes.
  const double vx = volo.d2 / lunghezza, vy = -volo.d3 / lunghezza, vz = -volo.d1 / lunghezza;

  // Each later step recomputes its direction from two rounded points 1 cm
  // apart; over r steps at distance R (in steps of 1 cm) the direction can
  // drift by about r * R * 2e-15. A flight that moves away from the box along
  // one axis by more than that margin, from beyond that axis's bound, stays
  // beyond it: no later point is inside and no later segment meets a face.
  const double resto = passiRestanti;
  const double lontano = std::fmax(std::fmax(std::fabs(xAttuale), std::fabs(yAttuale)), std::fabs(zAttuale)) / k;
  const double margine = 1e-6 + 1e-14 * resto * (resto + lontano + 1.0);
  return (xAttuale > c.xMax && vx >= margine) || (xAttuale < c.xMin && vx <= -margine) ||
         (yAttuale > c.yMax && vy >= margine) || (yAttuale < c.yMin && vy <= -margine) ||
         (zAttuale > c.zMax && vz >= margine) || (zAttuale < c.zMin && vz <= -margine);
}
