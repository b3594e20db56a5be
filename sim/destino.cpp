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

namespace {
ElectronFate FateOf(int last, int n, double x, double y, double z, const SampleBox& box) {
  if (last < 1) return ElectronFate::missed;
  if (last == n) return ElectronFate::absorbed;
  switch (NearestFace(x, y, z, box)) {
    case Face::yMax: return ElectronFate::backscattered;
    case Face::yMin: return ElectronFate::transmitted;
    default: return ElectronFate::side;
  }
}
}  // namespace

ElectronFate ClassifyExit(const EsitoPercorso& e, const SampleBox& box) {
  return FateOf(e.ultimoDentro, e.ultimoPunto, e.xDentro, e.yDentro, e.zDentro, box);
}

SlotView SlotOf(const Fascio& f, int slot) {
  return {f.traiettoriaX[slot], f.traiettoriaY[slot], f.traiettoriaZ[slot], f.regione[slot]};
}

int LastPoint(const SlotView& s) {
  int p = puntiTraiettoria - 1;
  while (p >= 0 && (s.x[p] == puntoVuoto || s.y[p] == puntoVuoto || s.z[p] == puntoVuoto)) --p;
  return p;
}

ElectronFate ClassifyTrajectory(const SlotView& s, int n, const SampleBox& box) {
  int last = n;
  while (last >= 1 && s.regione[last] != regioneDentro) --last;
  if (last < 1) return ElectronFate::missed;
  return FateOf(last, n, s.x[last], s.y[last], s.z[last], box);
}
