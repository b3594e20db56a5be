#include "view/layersDraw.h"
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include "beam/incidentRay.h"
#include "sample/mySample.h"
#include "sim/layers.h"
#include "view/facceScatola.h"

namespace {
constexpr LayerShade tints[] = {
    {0.20f, 0.40f, 0.95f}, {0.95f, 0.55f, 0.15f}, {0.25f, 0.80f, 0.30f}, {0.75f, 0.30f, 0.85f}};
constexpr float tintShare = 0.55f;
constexpr float outline[3] = {0.05f, 0.05f, 0.05f};

float Contrast(const LayerShade& a, const LayerShade& b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// The shade of a corner of a side face at height y: between the shades the
// face has at its bottom and top edge, so the slabs join as the whole box shades.
double ShadeAt(const Spigolo (&face)[4], const Spigolo& s, double t) {
  for (const Spigolo& o : face)
    if (o.sx == s.sx && o.sz == s.sz && o.sy != s.sy) {
      const double bottom = s.sy < 0 ? s.ombra : o.ombra, top = s.sy < 0 ? o.ombra : s.ombra;
      return bottom + (top - bottom) * t;
    }
  return s.ombra;
}

void DrawSlab(const _Campione& box, double yBottom, double yTop, bool top, bool bottom, LayerShade c) {
  const double a = box.dimX / 2, cz = box.dimZ / 2;
  for (int f = facceChiuse; f < 6; ++f) {
    if ((f == facciaSopra && !top) || (f == facciaSotto && !bottom)) continue;
    glBegin(GL_POLYGON);
    for (const Spigolo& s : facce[f]) {
      const double y = s.sy > 0 ? yTop : yBottom;
      const double ombra = ShadeAt(facce[f], s, (y - box.yMin) / box.dimY);
      glColor3f(static_cast<float>(c.r - ombra), static_cast<float>(c.g - ombra), static_cast<float>(c.b - ombra));
      glVertex3f(static_cast<float>(box.centroX + s.sx * a), static_cast<float>(y),
                 static_cast<float>(box.centroZ + s.sz * cz));
    }
    glEnd();
  }
}
}  // namespace

void LayerShades(float r, float g, float b, int count, LayerShade* out) {
  constexpr int n = sizeof tints / sizeof tints[0];
  const float k = 1 - tintShare;
  out[0] = {r, g, b};
  for (int layer = 1; layer < count; ++layer) {
    const LayerShade& above = out[layer - 1];
    // The layer's own tint, or the next one when that would look like the layer above.
    for (int i = 0; i < n; ++i) {
      const LayerShade& t = tints[(layer - 1 + i) % n];
      out[layer] = {r * k + t.r * tintShare, g * k + t.g * tintShare, b * k + t.b * tintShare};
      if (Contrast(out[layer], above) >= minLayerContrast) break;
    }
  }
}

void DrawLayers(const _Campione& box, const SampleLayers& l) {
  // The faces a hair behind the outlines drawn on them.
  LayerShade shades[maxLayers];
  LayerShades(box.coloreR, box.coloreG, box.coloreB, l.count, shades);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  for (int k = 0; k < l.count; ++k) {
    const double yTop = k == 0 ? box.yMax : l.interfaceY[k];
    const double yBottom = k + 1 < l.count ? l.interfaceY[k + 1] : box.yMin;
    DrawSlab(box, yBottom, yTop, k == 0, k + 1 == l.count, shades[k]);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColor3fv(outline);
  for (int k = 1; k < l.count; ++k) {
    const float y = static_cast<float>(l.interfaceY[k]);
    glBegin(GL_LINE_LOOP);
    glVertex3f(static_cast<float>(box.xMin), y, static_cast<float>(box.zMin));
    glVertex3f(static_cast<float>(box.xMax), y, static_cast<float>(box.zMin));
    glVertex3f(static_cast<float>(box.xMax), y, static_cast<float>(box.zMax));
    glVertex3f(static_cast<float>(box.xMin), y, static_cast<float>(box.zMax));
    glEnd();
  }
}

void ViewAsTilted(const PointUm& e, double tiltDeg) {
  if (tiltDeg == 0) return;
  const float x = static_cast<float>(e.x), y = static_cast<float>(e.y), z = static_cast<float>(e.z);
  glTranslatef(x, y, z);
  glRotatef(static_cast<float>(-tiltDeg), 0.0f, 0.0f, 1.0f);
  glTranslatef(-x, -y, -z);
}
