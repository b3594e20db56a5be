/*
 * Decides which segments of the stored trajectories can be drawn, then counts them for one slot or
 * draws them for all slots, both through the same test so that count and picture agree.
 */
#include "riferimentoSegmenti.h"
#include <GL/gl.h>

bool SegmentoDisegnabile(const Fascio& f, int i, int j) {
  for (int p = j; p <= j + 1; ++p)
    if (f.traiettoriaX[i][p] == puntoVuoto || f.traiettoriaY[i][p] == puntoVuoto ||
        f.traiettoriaZ[i][p] == puntoVuoto)
      return false;
  // One positive component is enough: (0, 0.2, 0) is drawn, (0, 0, 0) is not.
  if (f.coloreR[i][j] <= 0 && f.coloreG[i][j] <= 0 && f.coloreB[i][j] <= 0) return false;
  return f.regione[i][j] != regioneUscito;
}

int SegmentiDisegnabili(const Fascio& f, int slot) {
  int n = 0;
  // Segment j joins points j and j + 1, so the last j is puntiTraiettoria - 2.
  for (int j = 0; j < puntiTraiettoria - 1; ++j) n += SegmentoDisegnabile(f, slot, j);
  return n;
}

void DisegnaSegmentoPerSegmento(const Fascio& f) {
  for (int i = 0; i < slotFascio; ++i)
    for (int j = 0; j < puntiTraiettoria - 1; ++j) {
      if (!SegmentoDisegnabile(f, i, j)) continue;
      glColor3f(f.coloreR[i][j], f.coloreG[i][j], f.coloreB[i][j]);
      glBegin(GL_LINES);
      glVertex3f(static_cast<float>(f.traiettoriaX[i][j]), static_cast<float>(f.traiettoriaY[i][j]),
                 static_cast<float>(f.traiettoriaZ[i][j]));
      glVertex3f(static_cast<float>(f.traiettoriaX[i][j + 1]),
                 static_cast<float>(f.traiettoriaY[i][j + 1]),
                 static_cast<float>(f.traiettoriaZ[i][j + 1]));
      glEnd();
    }
}
