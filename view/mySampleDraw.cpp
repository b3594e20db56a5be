#include <GL/gl.h>
#include "sample/mySample.h"

namespace {
// One corner of a face: signs of the offsets from the centre, and its shade.
struct Spigolo {
  int sx, sy, sz;
  double ombra;
};

// Faces in drawing order; the first two (+z, +x) make the box closed.
constexpr Spigolo facce[6][4] = {
    {{+1, -1, +1, 0.15}, {+1, +1, +1, 0.45}, {-1, +1, +1, 0.30}, {-1, -1, +1, 0.0}},
    {{+1, -1, -1, 0.0}, {+1, +1, -1, 0.15}, {+1, +1, +1, 0.30}, {+1, -1, +1, 0.45}},
    {{-1, -1, +1, 0.0}, {-1, +1, +1, 0.15}, {-1, +1, -1, 0.30}, {-1, -1, -1, 0.45}},
    {{+1, +1, +1, 0.15}, {+1, +1, -1, 0.30}, {-1, +1, -1, 0.45}, {-1, +1, +1, 0.0}},
    {{+1, -1, -1, 0.30}, {+1, -1, +1, 0.15}, {-1, -1, +1, 0.45}, {-1, -1, -1, 0.0}},
    {{+1, -1, -1, 0.15}, {+1, +1, -1, 0.45}, {-1, +1, -1, 0.30}, {-1, -1, -1, 0.0}},
};
constexpr int facceChiuse = 2;
}  // namespace

void _Campione::disegnaCampione(bool tutteLeFacce) {
  if (!(densitaMedia > 0)) return;
  const double a = dimX / 2, b = dimY / 2, c = dimZ / 2;
  for (int f = tutteLeFacce ? 0 : facceChiuse; f < 6; ++f) {
    glBegin(GL_POLYGON);
    for (const Spigolo& s : facce[f]) {
      glColor3f(coloreR - s.ombra, coloreG - s.ombra, coloreB - s.ombra);
      glVertex3f(static_cast<float>(centroX + s.sx * a), static_cast<float>(centroY + s.sy * b),
                 static_cast<float>(centroZ + s.sz * c));
    }
    glEnd();
  }
}
