#include "view/layersDraw.h"
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include "beam/incidentRay.h"
#include "sample/mySample.h"
#include "sim/layers.h"

namespace {
constexpr LayerShade tints[] = {
    {0.20f, 0.40f, 0.95f}, {0.95f, 0.55f, 0.15f}, {0.25f, 0.80f, 0.30f}, {0.75f, 0.30f, 0.85f}};
constexpr float tintShare = 0.55f;
constexpr float outline[3] = {0.05f, 0.05f, 0.05f};

float Contrast(const LayerShade& a, const LayerShade& b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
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
  LayerShade shades[maxLayers];
  LayerShades(box.coloreR, box.coloreG, box.coloreB, l.count, shades);
  // Each layer is the whole box in its shade, cut to its slab by two clip
  // planes: its faces carry exactly the homogeneous box's shading. The top
  // and bottom faces are not cut, so the planes stop short of them.
  _Campione slab = box;
  glEnable(GL_POLYGON_OFFSET_FILL);  // the faces a hair behind the outlines drawn on them
  glPolygonOffset(1.0f, 1.0f);
  for (int k = 0; k < l.count; ++k) {
    const GLdouble underTop[4] = {0, -1, 0, k == 0 ? 0.0 : l.interfaceY[k]};               // y <= y_k
    const GLdouble overBottom[4] = {0, 1, 0, k + 1 < l.count ? -l.interfaceY[k + 1] : 0.0};  // y >= y_k+1
    glClipPlane(GL_CLIP_PLANE0, underTop);
    glClipPlane(GL_CLIP_PLANE1, overBottom);
    if (k > 0) glEnable(GL_CLIP_PLANE0);
    if (k + 1 < l.count) glEnable(GL_CLIP_PLANE1);
    slab.coloreR = shades[k].r, slab.coloreG = shades[k].g, slab.coloreB = shades[k].b;
    slab.disegnaCampione(false);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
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
