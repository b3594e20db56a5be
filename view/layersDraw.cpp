#include "view/layersDraw.h"
#include <GL/gl.h>
#include <wx/translation.h>
#include <algorithm>
#include <cmath>
#include "beam/incidentRay.h"
#include "sample/mySample.h"
#include "sim/layers.h"

namespace {
// Twelve hues 30 degrees apart, in order round the circle (gold on silicon
// or on chromium 150 degrees apart).
constexpr LayerShade tints[tintCount] = {
    {1.00f, 0.00f, 0.00f}, {1.00f, 0.50f, 0.00f}, {1.00f, 1.00f, 0.00f}, {0.50f, 1.00f, 0.00f},
    {0.00f, 1.00f, 0.00f}, {0.00f, 1.00f, 0.50f}, {0.00f, 1.00f, 1.00f}, {0.00f, 0.50f, 1.00f},
    {0.00f, 0.00f, 1.00f}, {0.50f, 0.00f, 1.00f}, {1.00f, 0.00f, 1.00f}, {1.00f, 0.00f, 0.50f}};
constexpr const char* names[tintCount] = {
    wxTRANSLATE("rosso"), wxTRANSLATE("arancio"), wxTRANSLATE("giallo"), wxTRANSLATE("verde chiaro"),
    wxTRANSLATE("verde"), wxTRANSLATE("verde acqua"), wxTRANSLATE("ciano"), wxTRANSLATE("azzurro"),
    wxTRANSLATE("blu"), wxTRANSLATE("viola"), wxTRANSLATE("magenta"), wxTRANSLATE("rosa")};
constexpr float tintShare = 0.55f;
constexpr float outline[3] = {0.05f, 0.05f, 0.05f};
constexpr int compoundTints = 7;  // compounds start this far round from the elements
}  // namespace

namespace {
// A material's key among the stack's (compounds after every element) and the
// tint it asks for: its atomic number's, or its compound slot's turned round.
int MaterialKey(const MaterialChoice& m, int startUpZ) {
  return m.kind == MaterialChoice::compound ? 1000 + m.slot : m.kind == MaterialChoice::element ? m.slot : startUpZ;
}
int WantedTint(int key) {
  const int id = key >= 1000 ? key - 1000 + compoundTints : key;
  return ((id % tintCount) + tintCount) % tintCount;
}
}  // namespace

int MaterialTint(const MaterialChoice& m, const SampleLayers& l, int startUpZ) {
  int keys[maxLayers];
  int n = 0;
  for (int k = 0; k < l.count; ++k)
    if (const int key = MaterialKey(l.choice[k], startUpZ); std::find(keys, keys + n, key) == keys + n) keys[n++] = key;
  std::sort(keys, keys + n);
  bool taken[tintCount] = {};
  const int wanted = MaterialKey(m, startUpZ);
  for (int i = 0; i < n; ++i) {
    int t = WantedTint(keys[i]);
    for (int step = 0; step < tintCount && taken[t]; ++step) t = (t + 1) % tintCount;
    taken[t] = true;
    if (keys[i] == wanted) return t;
  }
  return WantedTint(wanted);
}

const char* TintName(int tint) { return names[tint]; }

LayerShade TintedShade(float r, float g, float b, int tint) {
  const float k = 1 - tintShare;
  const LayerShade& t = tints[tint];
  return {r * k + t.r * tintShare, g * k + t.g * tintShare, b * k + t.b * tintShare};
}

void LayerShades(float r, float g, float b, const SampleLayers& l, int startUpZ, LayerShade* out) {
  for (int k = 0; k < l.count; ++k) out[k] = TintedShade(r, g, b, MaterialTint(l.choice[k], l, startUpZ));
}

void DrawLayers(const _Campione& box, const SampleLayers& l) {
  LayerShade shades[maxLayers];
  LayerShades(box.coloreR, box.coloreG, box.coloreB, l, static_cast<int>(box.numeroAtomico[0]), shades);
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
