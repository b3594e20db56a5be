// Draws the program's icon for the desktop menu: a box, the beam entering it
// and a few trajectories in the colours of the energy scale.
// Usage: varnisk-make-icon [output.png]   (no display needed)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <wx/image.h>
#include <wx/init.h>

#include "beam/energyColour.h"

namespace {

constexpr int lato = 256, finale = 64;  // drawn large, then scaled down smooth

struct Punto {
  double x, y;
};

unsigned char Canale(float c) { return static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

void Disco(wxImage& img, Punto c, double raggio, unsigned char r, unsigned char g, unsigned char b) {
  const int x0 = static_cast<int>(std::floor(c.x - raggio)), x1 = static_cast<int>(std::ceil(c.x + raggio));
  const int y0 = static_cast<int>(std::floor(c.y - raggio)), y1 = static_cast<int>(std::ceil(c.y + raggio));
  for (int y = std::max(0, y0); y <= std::min(lato - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(lato - 1, x1); ++x)
      if (std::hypot(x - c.x, y - c.y) <= raggio && img.GetAlpha(x, y) > 0) img.SetRGB(x, y, r, g, b);
}

void Tratto(wxImage& img, Punto a, Punto b, double spessore, ColoreRGB colore) {
  const int passi = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)));
  for (int i = 0; i <= passi; ++i) {
    const double t = static_cast<double>(i) / passi;
    Disco(img, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, spessore / 2, Canale(colore.r), Canale(colore.g),
          Canale(colore.b));
  }
}

// Dark rounded square; transparent outside the corners.
void Fondo(wxImage& img) {
  const double raggio = 40;
  for (int y = 0; y < lato; ++y)
    for (int x = 0; x < lato; ++x) {
      const double dx = std::max({0.0, raggio - x, x - (lato - 1 - raggio)});
      const double dy = std::max({0.0, raggio - y, y - (lato - 1 - raggio)});
      const bool dentro = std::hypot(dx, dy) <= raggio;
      img.SetRGB(x, y, 24, 26, 34);
      img.SetAlpha(x, y, dentro ? 255 : 0);
    }
}

// The sample as a wire box seen from above and aside.
void Scatola(wxImage& img) {
  const ColoreRGB grigio{0.62f, 0.66f, 0.74f};
  const Punto f[4] = {{52, 100}, {176, 100}, {176, 220}, {52, 220}};  // front face
  const Punto d{30, -30};                                              // depth
  for (int i = 0; i < 4; ++i) {
    const Punto a = f[i], b = f[(i + 1) % 4];
    Tratto(img, a, b, 5, grigio);
    Tratto(img, {a.x + d.x, a.y + d.y}, {b.x + d.x, b.y + d.y}, 5, grigio);
    Tratto(img, a, {a.x + d.x, a.y + d.y}, 5, grigio);
  }
}

// Random walks from the entry point, losing energy step by step.
void Traiettorie(wxImage& img, Punto ingresso) {
  std::mt19937 caso(20241217u);
  std::normal_distribution<double> svolta(0.0, 0.6);
  for (int e = 0; e < 7; ++e) {
    Punto p = ingresso;
    double direzione = M_PI / 2 + (e - 3) * 0.35;  // fanning out downwards
    const int passi = 11 + e;
    for (int i = 0; i < passi; ++i) {
      direzione = 0.75 * direzione + 0.25 * M_PI / 2 + svolta(caso);  // pulled back downwards
      const Punto q{p.x + 9 * std::cos(direzione), p.y + 9 * std::sin(direzione)};
      Tratto(img, p, q, 5, ColoreDaRapporto(1.0 - (i + 1.0) / passi * 0.92));
      p = q;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer wx;
  if (!wx.IsOk()) {
    std::fputs("varnisk-make-icon: wxWidgets could not be initialised\n", stderr);
    return 1;
  }
  const wxString uscita = argc > 1 ? wxString(argv[1]) : wxString("desktop/varnisk.png");
  wxImage::AddHandler(new wxPNGHandler);
  wxImage icona(lato, lato);
  icona.InitAlpha();
  Fondo(icona);
  Scatola(icona);
  const Punto ingresso{129, 85};  // the middle of the top face
  Tratto(icona, {ingresso.x, 8}, ingresso, 6, {1.0f, 1.0f, 1.0f});
  Traiettorie(icona, ingresso);
  icona.Rescale(finale, finale, wxIMAGE_QUALITY_HIGH);
  if (!icona.SaveFile(uscita, wxBITMAP_TYPE_PNG)) {
    std::fprintf(stderr, "varnisk-make-icon: cannot write %s\n", static_cast<const char*>(uscita.utf8_str()));
    return 1;
  }
  return 0;
}
