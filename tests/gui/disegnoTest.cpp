// Pictures: what a frame puts in the framebuffer, read back with glReadPixels.
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <vector>
#include "state/globali.h"
#include "guiTest.h"
#include "riferimentoSegmenti.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskDraw.h"
#include "view/VarniskIo.h"
#include "view/traiettorieGL.h"
#include "view/layersDraw.h"
#include "state/applicaScelta.h"
#include "aiutiFinestre.h"

using namespace guitest;

namespace {

using Rgb = std::array<int, 3>;

struct Immagine {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // y counts from the bottom, as in OpenGL.
  Rgb At(int x, int y) const {
    const size_t i = 3 * (static_cast<size_t>(y) * w + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Immagine LeggiBuffer(const wxSize& dim) {
  glFinish();
  Immagine img;
  img.w = dim.x, img.h = dim.y;
  img.rgb.resize(3 * static_cast<size_t>(dim.x) * dim.y);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, dim.x, dim.y, GL_RGB, GL_UNSIGNED_BYTE, img.rgb.data());
  return img;
}

// Trajectory colours are never grey, and the incident ray is pure green.
bool Colorato(const Rgb& p) {
  const bool grigio = p[0] == p[1] && p[1] == p[2];
  const bool raggio = p == Rgb{0, 255, 0};
  return !grigio && !raggio;
}

int ContaColorati(const Immagine& img) {
  int n = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) n += Colorato(img.At(x, y));
  return n;
}

int ContaDiversi(const Immagine& a, const Immagine& b) {
  int n = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return n;
}

// Window position of a scene point under the matrices the last frame set.
struct Punto2 {
  double x, y;
};
Punto2 Proietta(double x, double y, double z) {
  GLdouble modello[16], proiezione[16];
  GLint vista[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modello);
  glGetDoublev(GL_PROJECTION_MATRIX, proiezione);
  glGetIntegerv(GL_VIEWPORT, vista);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, modello, proiezione, vista, &wx, &wy, &wz);
  return {wx, wy};
}

// A face of the box as drawn: four corners (offsets in half edges) and shades.
struct Angolo {
  double x, y, z, ombra;
};
struct Faccia {
  const char* nome;
  Angolo v[4];
};
const Faccia facceVisibili[] = {
    {"x = -a", {{-1, -1, +1, 0}, {-1, +1, +1, 0.15}, {-1, +1, -1, 0.30}, {-1, -1, -1, 0.45}}},
    {"top", {{+1, +1, +1, 0.15}, {+1, +1, -1, 0.30}, {-1, +1, -1, 0.45}, {-1, +1, +1, 0}}},
    {"bottom", {{+1, -1, -1, 0.30}, {+1, -1, +1, 0.15}, {-1, -1, +1, 0.45}, {-1, -1, -1, 0}}},
    {"z = -c", {{+1, -1, -1, 0.15}, {+1, +1, -1, 0.45}, {-1, +1, -1, 0.30}, {-1, -1, -1, 0}}},
};

class Disegno : public ::testing::Test {
protected:
  void SetUp() override {
    VarniskFrame* f = RiapriFinestraPrincipale();
    ASSERT_NE(f, nullptr);
    canvas = f->GetCanvas();
    canvas->timer.Stop();
    PompaPer(30);
    sfondo = {bgColorRed, bgColorGreen, bgColorBlue};
    colore = {sample1.coloreR, sample1.coloreG, sample1.coloreB};
    canvas->RendiCorrente();
    ASSERT_EQ(canvas->GetClientSize(), wxSize(600, 500));
  }
  void TearDown() override {
    bgColorRed = sfondo[0], bgColorGreen = sfondo[1], bgColorBlue = sfondo[2];
    sample1.coloreR = colore[0], sample1.coloreG = colore[1], sample1.coloreB = colore[2];
    pausa = false;
    canvas->timer.Start(1);
  }

  // One frame as a paint draws it, read back before the swap.
  Immagine Fotogramma() {
    canvas->DisegnaFrame();
    return LeggiBuffer(canvas->GetClientSize());
  }

  // Fills the ring with electrons of the running simulation.
  static void RiempiAnello(int elettroni) {
    const bool p = pausa;
    pausa = false;
    for (int i = 0; i < elettroni; ++i) calcola();
    pausa = p;
  }

  VarniskIo* canvas = nullptr;
  std::array<float, 3> sfondo{}, colore{};
};

TEST_F(Disegno, EmptyRingShowsTheOpenBoxAndTheRayOnBlack) {
  beam.definisciFascio();
  pausa = true;
  const Immagine img = Fotogramma();

  for (const auto& [x, y] : {std::pair{1, 1}, {598, 1}, {1, 498}, {598, 498}, {450, 250}})
    EXPECT_EQ(img.At(x, y), (Rgb{0, 0, 0})) << "background at " << x << "," << y;
  EXPECT_EQ(ContaColorati(img), 0);

  // The green ray comes down the middle onto the box.
  for (double y : {0.6, 1.0, 1.5}) {
    const Punto2 p = Proietta(0, y, 0);
    const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
    bool verde = false;
    for (int dx = -1; dx <= 1; ++dx) verde |= img.At(px + dx, py) == Rgb{0, 255, 0};
    EXPECT_TRUE(verde) << "no ray at y = " << y << " (" << px << "," << py << ")";
  }

  // The +x face is not drawn: where it would be, the background shows.
  const Punto2 destra = Proietta(0.4, 0.0, 0.2);
  EXPECT_EQ(img.At(static_cast<int>(destra.x), static_cast<int>(destra.y)), (Rgb{0, 0, 0}));
}

struct Vettore {
  double x, y, z;
  Vettore operator-(const Vettore& o) const { return {x - o.x, y - o.y, z - o.z}; }
  double operator*(const Vettore& o) const { return x * o.x + y * o.y + z * o.z; }
};

// Where the ray through the centre of pixel (px, py) meets the plane in which
// `asse` (0 x, 1 y, 2 z) has the value `valore`.
Vettore SulPiano(int px, int py, int asse, double valore) {
  GLdouble modello[16], proiezione[16];
  GLint vista[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modello);
  glGetDoublev(GL_PROJECTION_MATRIX, proiezione);
  glGetIntegerv(GL_VIEWPORT, vista);
  double a[3], b[3];
  gluUnProject(px + 0.5, py + 0.5, 0.0, modello, proiezione, vista, &a[0], &a[1], &a[2]);
  gluUnProject(px + 0.5, py + 0.5, 1.0, modello, proiezione, vista, &b[0], &b[1], &b[2]);
  const double t = (valore - a[asse]) / (b[asse] - a[asse]);
  return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

// Barycentric weights of p in triangle (a, b, c), all in one plane.
std::array<double, 3> Baricentro(const Vettore& p, const Vettore& a, const Vettore& b,
                                 const Vettore& c) {
  const Vettore v0 = b - a, v1 = c - a, v2 = p - a;
  const double d00 = v0 * v0, d01 = v0 * v1, d11 = v1 * v1, d20 = v2 * v0, d21 = v2 * v1;
  const double den = d00 * d11 - d01 * d01;
  const double v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
  return {1 - v - w, v, w};
}

// Four faces, each shaded across its corners. The polygon is filled as the
// triangles (1, 2, 3) and (1, 3, 4); each pixel gets the corner colours,
// clamped per corner, weighted by where its centre lies on the face.
TEST_F(Disegno, BoxFacesCarryTheirCornerShadesClampedPerChannel) {
  beam.definisciFascio();
  pausa = true;
  const std::array<float, 3> colori[] = {{0.6f, 0.6f, 0.6f}, {0.3f, 0.6f, 0.9f}};
  for (const auto& c : colori) {
    SCOPED_TRACE(testing::Message() << "sample colour " << c[0] << "," << c[1] << "," << c[2]);
    sample1.coloreR = c[0], sample1.coloreG = c[1], sample1.coloreB = c[2];
    const Immagine img = Fotogramma();
    const double mezzo[3] = {sample1.dimX / 2, sample1.dimY / 2, sample1.dimZ / 2};
    const double centro[3] = {sample1.centroX, sample1.centroY, sample1.centroZ};
    for (const Faccia& f : facceVisibili) {
      Vettore v[4];
      for (int i = 0; i < 4; ++i)
        v[i] = {centro[0] + f.v[i].x * mezzo[0], centro[1] + f.v[i].y * mezzo[1],
                centro[2] + f.v[i].z * mezzo[2]};
      const int asse = f.v[0].x == f.v[2].x ? 0 : f.v[0].y == f.v[2].y ? 1 : 2;
      const double piano = asse == 0 ? v[0].x : asse == 1 ? v[0].y : v[0].z;
      // Near each corner (80% corner, 20% centre) and at the centre.
      for (int k = 0; k <= 4; ++k) {
        const Vettore m{(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2, (v[0].z + v[2].z) / 2};
        const Vettore q = k < 4 ? Vettore{0.8 * v[k].x + 0.2 * m.x, 0.8 * v[k].y + 0.2 * m.y,
                                          0.8 * v[k].z + 0.2 * m.z}
                                : m;
        const Punto2 p = Proietta(q.x, q.y, q.z);
        const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
        const Vettore centroPixel = SulPiano(px, py, asse, piano);
        int t[3] = {0, 1, 2};
        auto w = Baricentro(centroPixel, v[0], v[1], v[2]);
        if (w[0] < 0 || w[1] < 0 || w[2] < 0) {
          t[1] = 2, t[2] = 3;
          w = Baricentro(centroPixel, v[0], v[2], v[3]);
        }
        const Rgb visto = img.At(px, py);
        for (int ch = 0; ch < 3; ++ch) {
          double atteso = 0;
          for (int i = 0; i < 3; ++i) atteso += w[i] * std::clamp(c[ch] - f.v[t[i]].ombra, 0.0, 1.0);
          EXPECT_NEAR(visto[ch], atteso * 255, 2.0)
              << f.nome << " point " << k << " channel " << ch << " pixel " << px << "," << py;
        }
      }
    }
  }
}

TEST_F(Disegno, TrajectoriesShowAfterSomeFramesAndGoWithTheRing) {
  beam.definisciFascio();
  pausa = false;
  for (int i = 0; i < 30; ++i) canvas->DisegnaFrame();
  EXPECT_GT(ContaColorati(LeggiBuffer(canvas->GetClientSize())), 300);

  // Redefining the beam empties the ring: the next frame has no trajectory.
  beam.definisciFascio();
  pausa = true;
  EXPECT_EQ(ContaColorati(Fotogramma()), 0);
}

TEST_F(Disegno, BackgroundColourChangeShowsInTheNextFrame) {
  pausa = true;
  EXPECT_EQ(Fotogramma().At(2, 2), (Rgb{0, 0, 0}));
  bgColorRed = 0.2f, bgColorGreen = 0.4f, bgColorBlue = 0.6f;
  EXPECT_EQ(Fotogramma().At(2, 2), (Rgb{51, 102, 153}));
  bgColorRed = bgColorGreen = bgColorBlue = 1.0f;
  EXPECT_EQ(Fotogramma().At(598, 498), (Rgb{255, 255, 255}));
}

// A window shrunk to no height: no division by zero, nothing left behind
// that spoils the frames that follow.
TEST_F(Disegno, ZeroHeightNeitherDividesByZeroNorSpoilsLaterFrames) {
  RiempiAnello(20);
  pausa = true;
  const Immagine prima = Fotogramma();
  for (const wxSize& vuota : {wxSize(600, 0), wxSize(0, 0), wxSize(0, 500)}) {
    SCOPED_TRACE(testing::Message() << vuota.x << "x" << vuota.y);
    _OpenGL* contesto = canvas->RendiCorrente();
    std::feclearexcept(FE_ALL_EXCEPT);
    myDraw().SetModeView(0, 0, 0, 0, 0, -5, 1, vuota);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    GLdouble proiezione[16];
    glGetDoublev(GL_PROJECTION_MATRIX, proiezione);
    for (double v : proiezione) EXPECT_TRUE(std::isfinite(v));
    contesto->DrawSimulazione(0, 0, 0, 0, 0, -5, 1, vuota);
    EXPECT_EQ(ContaDiversi(Fotogramma(), prima), 0);
  }
}

// The program draws the ring from arrays; the picture must be the one the
// segment-by-segment drawing gives, pixel for pixel, and stay so as single
// slots change.
TEST_F(Disegno, ArrayDrawingGivesTheSegmentBySegmentPicture) {
  beam.definisciFascio();
  RiempiAnello(ultimoSlotAnello + 1 + 10);  // full, and wrapped round
  pausa = true;
  const struct {
    const char* nome;
    float rx, ry, tz, sz;
  } viste[] = {{"initial", 0, 0, -5, 1}, {"turned and near", 30, -40, -2.5f, 1.3f}};
  const wxSize dim = canvas->GetClientSize();
  auto scena = [&](const auto& v) {
    canvas->RendiCorrente();
    myDraw d;
    d.SetModeView(v.rx, v.ry, 0, 0, 0, v.tz, v.sz, dim);
    d.Samples();
    beam.disegnaFascioInAria();
  };
  for (int giro = 0; giro < 3; ++giro) {
    if (giro == 1) RiempiAnello(1);                 // one slot overwritten
    if (giro == 2) RiempiAnello(ultimoSlotAnello);  // all but one slot
    for (const auto& v : viste) {
      SCOPED_TRACE(testing::Message() << v.nome << ", round " << giro);
      scena(v);
      DisegnaSegmentoPerSegmento(beam);
      const Immagine riferimento = LeggiBuffer(dim);
      scena(v);
      beam.disegnaFascioNelCampione();
      const Immagine veloce = LeggiBuffer(dim);
      EXPECT_GT(ContaColorati(riferimento), 1000);
      EXPECT_EQ(ContaDiversi(riferimento, veloce), 0);
    }
  }
}

// The arrays of every slot, as the drawing holds them now.
std::vector<std::vector<float>> Arrays(const TraiettorieGL& d) {
  std::vector<std::vector<float>> a(slotFascio);
  for (int s = 0; s < slotFascio; ++s) {
    const int n = 6 * d.Segmenti(s);
    a[s].assign(d.Vertici(s), d.Vertici(s) + n);
    a[s].insert(a[s].end(), d.Colori(s), d.Colori(s) + n);
  }
  return a;
}

// Moves every stored point after the second, which a slot's fingerprint does
// not cover, so that a rebuilt slot shows it in its arrays and one left alone
// does not. Returns how many slots draw a moved point.
int SpostaPuntiNascosti() {
  int visibili = 0;
  for (int s = 0; s < slotFascio; ++s) {
    for (int p = 3; p < puntiTraiettoria; ++p)
      if (beam.traiettoriaX[s][p] != puntoVuoto) beam.traiettoriaX[s][p] += 0.25;
    for (int j = 2; j < TraiettorieGL::maxSegmenti; ++j)
      if (SegmentoDisegnabile(beam, s, j)) {
        ++visibili;
        break;
      }
  }
  return visibili;
}

// The slots whose arrays an update changed.
std::vector<int> Cambiati(const std::vector<std::vector<float>>& prima, const TraiettorieGL& d) {
  const auto dopo = Arrays(d);
  std::vector<int> cambiati;
  for (int s = 0; s < slotFascio; ++s)
    if (dopo[s] != prima[s]) cambiati.push_back(s);
  return cambiati;
}

TEST_F(Disegno, OnlyTheSlotThatChangedIsRebuilt) {
  beam.definisciFascio();
  RiempiAnello(ultimoSlotAnello + 1);
  traiettorieGL.Aggiorna(beam);
  auto prima = Arrays(traiettorieGL);
  EXPECT_GT(SpostaPuntiNascosti(), slotFascio / 2) << "too few slots would show a rebuild";
  const int riempito = beam.elettroneCorrente;
  RiempiAnello(1);
  traiettorieGL.Aggiorna(beam);
  EXPECT_EQ(Cambiati(prima, traiettorieGL), std::vector<int>{riempito});
  EXPECT_EQ(traiettorieGL.Segmenti(riempito), SegmentiDisegnabili(beam, riempito));

  prima = Arrays(traiettorieGL);
  SpostaPuntiNascosti();
  traiettorieGL.Aggiorna(beam);
  EXPECT_EQ(Cambiati(prima, traiettorieGL), std::vector<int>{}) << "paused frame";

  // A whole turn of the ring between two frames leaves the slot index where
  // it was; every slot is still brought up to date.
  RiempiAnello(ultimoSlotAnello + 1);
  traiettorieGL.Aggiorna(beam);
  for (int s = 0; s < slotFascio; ++s)
    ASSERT_EQ(traiettorieGL.Segmenti(s), SegmentiDisegnabili(beam, s)) << "slot " << s;

  beam.definisciFascio();
  traiettorieGL.Aggiorna(beam);
  for (int s = 0; s < slotFascio; ++s) ASSERT_EQ(traiettorieGL.Segmenti(s), 0) << "slot " << s;
}

// Each layer of a stack is drawn as the homogeneous box would be in its
// material's shade, the interfaces outlined dark; any two tints' shades stand
// apart whatever the sample's colour.
TEST_F(Disegno, LayersShowInTheirShadesWithTheirInterfacesOutlined) {
  const LayerShade basi[] = {{0.6f, 0.6f, 0.6f}, {1, 1, 1}, {0, 0, 0}, {0.2f, 0.4f, 0.95f}, {0.95f, 0.55f, 0.15f},
                             {0.25f, 0.8f, 0.3f}, {0.75f, 0.3f, 0.85f}, {0.5f, 0.6f, 0.9f}};
  for (const LayerShade& b : basi)
    for (int i = 0; i < tintCount; ++i)
      for (int j = 0; j < i; ++j) {
        const LayerShade p = TintedShade(b.r, b.g, b.b, i), q = TintedShade(b.r, b.g, b.b, j);
        EXPECT_GE(std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)}), minLayerContrast)
            << "base " << b.r << "," << b.g << "," << b.b << " tints " << i << ", " << j;
      }

  StatoSalvato stato;
  ASSERT_TRUE(ApplicaElemento(14));
  const LayerSpec pila[] = {{{MaterialChoice::element, 79}, 300}, {{MaterialChoice::element, 6}, 200},
                            {{MaterialChoice::element, 14}, 0}};
  ASSERT_EQ(ApplyLayers(pila, 3), "");
  beam.definisciFascio();
  pausa = true;
  sample1.coloreR = sample1.coloreG = sample1.coloreB = 0.6f;
  const Immagine strati = Fotogramma();
  const SampleLayers l = g_varnisk.experiment.layers;
  LayerShade ombre[3];
  LayerShades(0.6f, 0.6f, 0.6f, l, 14, ombre);
  const double fondo[] = {l.interfaceY[1], l.interfaceY[2], sample1.yMin};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(testing::Message() << "layer " << k);
    // The homogeneous box in this layer's shade.
    g_varnisk.experiment.layers.count = 1;
    sample1.coloreR = ombre[k].r, sample1.coloreG = ombre[k].g, sample1.coloreB = ombre[k].b;
    const Immagine intera = Fotogramma();
    g_varnisk.experiment.layers.count = 3;
    sample1.coloreR = sample1.coloreG = sample1.coloreB = 0.6f;
    const double cima = k == 0 ? sample1.yMax : l.interfaceY[k];
    const double y = (cima + fondo[k]) / 2;
    for (const Vettore& q : {Vettore{sample1.xMin, y, 0.3 * sample1.zMin}, Vettore{0.3 * sample1.xMin, y, sample1.zMin}}) {
      const Punto2 p = Proietta(q.x, q.y, q.z);
      const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(strati.At(px, py)[ch], intera.At(px, py)[ch], 2) << px << "," << py;
    }
  }
  Fotogramma();  // the matrices of the layered frame
  for (int k = 1; k < 3; ++k) {
    const Punto2 p = Proietta(0.3 * sample1.xMin, l.interfaceY[k], sample1.zMin);
    bool scuro = false;
    for (int dy = -1; dy <= 1; ++dy) {
      const Rgb c = strati.At(static_cast<int>(p.x), static_cast<int>(p.y) + dy);
      scuro |= c[0] < 40 && c[1] < 40 && c[2] < 40;
    }
    EXPECT_TRUE(scuro) << "interface " << k << " not outlined";
  }
}

// A tilted sample is shown as in a microscope: the tilted beam is drawn
// where the vertical one was, and the box turns instead.
TEST_F(Disegno, TiltedSampleTurnsAndTheBeamStaysVertical) {
  StatoSalvato stato;
  ASSERT_EQ(ApplyTilt(0), "");
  pausa = true;
  const Immagine diritto = Fotogramma();
  std::vector<Punto2> raggio;
  for (double y : {0.6, 1.0, 1.5}) raggio.push_back(Proietta(0, y, 0));
  ASSERT_EQ(ApplyTilt(30), "");
  const Immagine inclinato = Fotogramma();
  for (const Punto2& p : raggio) {
    const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
    bool verde = false;
    for (int dx = -1; dx <= 1; ++dx) verde |= inclinato.At(px + dx, py) == Rgb{0, 255, 0};
    EXPECT_TRUE(verde) << "no vertical ray at " << px << "," << py;
  }
  EXPECT_GT(ContaDiversi(diritto, inclinato), 2000) << "the box did not turn";
}

}  // namespace
