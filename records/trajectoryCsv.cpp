#include "records/trajectoryCsv.h"

#include <algorithm>

TrajectoryPoints PointsOf(const Fascio& f, int slot, const EsitoPercorso& e) {
  return {f.traiettoriaX[slot], f.traiettoriaY[slot], f.traiettoriaZ[slot], f.coloreR[slot], f.coloreG[slot],
          f.coloreB[slot],      f.regione[slot],      e.ultimoPunto,         e.passiFatti,    e.ultimoDentro};
}

TrajectoryPoints PointsOf(const SingleTrajectory& t) {
  return {t.x.data(), t.y.data(), t.z.data(), t.r.data(), t.g.data(), t.b.data(), t.regione.data(),
          t.n,        t.ultimo,   t.ultimoDentro};
}

int LastWrittenPoint(const TrajectoryPoints& t, bool wholeFlight) {
  return wholeFlight ? t.n : std::min({t.n, t.lastInside + 1, t.stored});
}

void WriteTrajectoryRows(FILE* csv, uint64_t electron, const TrajectoryPoints& t, bool wholeFlight,
                         const SampleLayers* layers) {
  const int last = LastWrittenPoint(t, wholeFlight);
  for (int p = 0; p <= last; ++p) {
    std::fprintf(csv, "%llu,%d,%.17g,%.17g,%.17g,%.9g,%.9g,%.9g,%d", static_cast<unsigned long long>(electron), p,
                 t.x[p], t.y[p], t.z[p], static_cast<double>(t.r[p]), static_cast<double>(t.g[p]),
                 static_cast<double>(t.b[p]), t.regione[p]);
    // The point's region says whether it is inside, as the engine found it.
    if (layers) std::fprintf(csv, ",%d", t.regione[p] == regioneDentro ? layers->At(t.y[p]) : -1);
    std::fputc('\n', csv);
  }
}
