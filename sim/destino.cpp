#include "sim/destino.h"
#include <cmath>

SampleBox BoxOf(const _Campione& c) { return {c.xMin, c.xMax, c.yMin, c.yMax, c.zMin, c.zMax}; }

Face NearestFace(double x, double y, double z, const SampleBox& b) {
  const double d[] = {std::fabs(y - b.yMax), std::fabs(y - b.yMin), std::fabs(x - b.xMax),
                      std::fabs(x - b.xMin), std::fabs(z - b.zMax), std::fabs(z - b.zMin)};
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (d[i] < d[best]) best = i;  // strict: a tie keeps the earlier face
  return static_cast<Face>(best);
}

ElectronFate ClassifyExit(const EsitoPercorso& e, const SampleBox& box) {
  if (e.ultimoDentro < 1) return ElectronFate::missed;
  if (e.ultimoDentro == e.ultimoPunto) return ElectronFate::absorbed;
  switch (NearestFace(e.xDentro, e.yDentro, e.zDentro, box)) {
    case Face::yMax: return ElectronFate::backscattered;
    case Face::yMin: return ElectronFate::transmitted;
    default: return ElectronFate::side;
  }
}

SlotView SlotOf(const Fascio& f, int slot) {
  return {f.traiettoriaX[slot], f.traiettoriaY[slot], f.traiettoriaZ[slot], f.regione[slot]};
}

int LastPoint(const SlotView& s) {
  int p = puntiTraiettoria - 1;
  while (p >= 0 && (s.x[p] == puntoVuoto || s.y[p] == puntoVuoto || s.z[p] == puntoVuoto)) --p;
  return p;
}
