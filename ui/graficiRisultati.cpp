#include "ui/graficiRisultati.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

#include "state/globali.h"
#include "state/lingua.h"
#include "state/raccoltaFinestra.h"
#include "sim/kanayaOkayama.h"

namespace {
// The window's distributions, as its recorders hold them.
struct Distribuzioni {
  const Histogram& backscatteredEnergy;
  const Histogram& maxDepth;
  const EnergyMap& depositDepth;
  const EnergyMap& depositMap;
};
Distribuzioni H() {
  const RunRecorders& r = RegistriFinestra();
  return {r.Get<BackscatteredEnergyRecorder>().Values(), r.Get<MaxDepthRecorder>().Values(),
          r.Get<DepositRecorder>().DepthCurve(), r.Get<DepositRecorder>().Map()};
}

uint64_t Massimo(const Histogram& h) {
  uint64_t m = 0;
  for (uint64_t c : h.Counts()) m = std::max(m, c);
  return m;
}

// A y range for counts: at least 0..1, a little room above the tallest bar.
double Cima(double massimo) { return massimo > 0 ? massimo * 1.08 : 1.0; }

// Filled bars of a histogram whose bin i spans [x(i), x(i + 1)].
template <class X>
void Barre(wxGraphicsContext& gc, const Grafico::Area& a, const Histogram& h, X x, const wxColour& colore) {
  gc.SetPen(wxPen(colore.ChangeLightness(70), 1));
  gc.SetBrush(wxBrush(colore));
  wxGraphicsPath p = gc.CreatePath();
  p.MoveToPoint(a.X(x(0)), a.Y(0));
  for (int i = 0; i < h.Bins(); ++i) {
    const double y = a.Y(static_cast<double>(h.Counts()[i]));
    p.AddLineToPoint(a.X(x(i)), y);
    p.AddLineToPoint(a.X(x(i + 1)), y);
  }
  p.AddLineToPoint(a.X(x(h.Bins())), a.Y(0));
  p.CloseSubpath();
  gc.DrawPath(p);
}
// The interfaces between the sample's layers, at their depths (nm): lines
// across a depth axis along x, or along y (the map).
void Interfacce(wxGraphicsContext& gc, const Grafico::Area& a, bool profonditaInY) {
  const SampleLayers& l = g_varnisk.experiment.layers;
  gc.SetPen(wxPen(wxColour(0, 140, 255), 2, wxPENSTYLE_DOT));
  double profondita = 0;
  for (int k = 1; k < l.count; ++k) {
    profondita += l.thicknessNm[k - 1];
    if (profonditaInY) {
      if (profondita < std::min(a.assi.y0, a.assi.y1) || profondita > std::max(a.assi.y0, a.assi.y1)) continue;
      gc.StrokeLine(a.rett.m_x, a.Y(profondita), a.rett.GetRight(), a.Y(profondita));
    } else {
      if (profondita < a.assi.x0 || profondita > a.assi.x1) continue;
      gc.StrokeLine(a.X(profondita), a.rett.m_y, a.X(profondita), a.rett.GetBottom());
    }
  }
}
}  // namespace

wxString GraficoSpettro::Titolo() const { return Tr("Spettro in energia degli elettroni retrodiffusi"); }

Grafico::Assi GraficoSpettro::Limiti() const {
  Assi a;
  a.x1 = beam.energiaFascio;
  a.y1 = Cima(static_cast<double>(Massimo(H().backscatteredEnergy)));
  a.nomeX = Tr("energia (keV)");
  a.nomeY = Tr("elettroni per canale");
  return a;
}

void GraficoSpettro::Contenuto(wxGraphicsContext& gc, const Area& a) const {
  const Histogram& h = H().backscatteredEnergy;
  const double e0 = beam.energiaFascio;
  Barre(
      gc, a, h, [&](int i) { return h.Edge(i) * e0; }, wxColour(70, 110, 200));
}

double GraficoProfondita::RangeKanayaOkayamaNm() {
  return KanayaOkayamaRangeNm(sample1.pesoAtomicoMedio, sample1.numeroAtomicoMedio, sample1.densitaMedia,
                              beam.energiaFascio);
}

wxString GraficoProfondita::Titolo() const { return Tr("Profondità massima raggiunta"); }

Grafico::Assi GraficoProfondita::Limiti() const {
  const Histogram& h = H().maxDepth;
  Assi a;
  // The range shows when it is within three sample depths.
  const double r = RangeKanayaOkayamaNm();
  a.x1 = h.Hi() > 0 ? h.Hi() : 1.0;
  if (std::isfinite(r) && r > a.x1 && r < 3 * a.x1) a.x1 = r * 1.05;
  a.y1 = Cima(static_cast<double>(Massimo(h)));
  a.nomeX = Tr("profondità (nm)");
  a.nomeY = Tr("elettroni");
  return a;
}

void GraficoProfondita::Contenuto(wxGraphicsContext& gc, const Area& a) const {
  const Histogram& h = H().maxDepth;
  Barre(
      gc, a, h, [&](int i) { return h.Edge(i); }, wxColour(90, 170, 90));
  Interfacce(gc, a, false);
  const double r = RangeKanayaOkayamaNm();
  if (!std::isfinite(r)) return;
  const wxString etichetta = wxString::Format(Tr("R Kanaya-Okayama = %.0f nm"), r);
  gc.SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL), wxColour(200, 0, 0));
  gc.SetPen(wxPen(wxColour(200, 0, 0), 2, wxPENSTYLE_SHORT_DASH));
  const bool dentro = r <= a.assi.x1;
  const double x = dentro ? a.X(r) : a.rett.GetRight();  // beyond the plot: the arrow at its right edge
  if (dentro) gc.StrokeLine(x, a.rett.m_y, x, a.rett.GetBottom());
  const wxString testo = dentro ? etichetta : etichetta + wxString::FromUTF8(" →");
  double larghezza = 0, altezza = 0;
  gc.GetTextExtent(testo, &larghezza, &altezza);
  Testo(gc, testo, InizioEtichetta(x, larghezza, a.rett.m_x, a.rett.GetRight()), a.rett.m_y + 3, 0.0, 0.0);
}

double GraficoProfondita::InizioEtichetta(double xLinea, double larghezza, double sinistra, double destra) {
  const double s = scartoEtichetta;
  double x = xLinea - s - larghezza;
  if (x < sinistra + s) x = xLinea + s;
  return std::clamp(x, sinistra + s, std::max(sinistra + s, destra - s - larghezza));
}

double GraficoDose::Dose(const EnergyMap& dose, uint64_t elettroni, int r) {
  const Histogram& righe = dose.Rows();
  const double larghezza = righe.Bins() > 0 ? (righe.Hi() - righe.Lo()) / righe.Bins() : 0.0;
  if (elettroni == 0 || !(larghezza > 0)) return 0.0;
  return dose.RowSum(r) / (larghezza * static_cast<double>(elettroni));
}

wxString GraficoDose::Titolo() const { return Tr("Curva profondità-dose"); }

Grafico::Assi GraficoDose::Limiti() const {
  const Histogram& righe = H().depositDepth.Rows();
  const uint64_t n = ConteggiFinestra().electrons;
  double massimo = 0;
  for (int r = 0; r < righe.Bins(); ++r) massimo = std::max(massimo, Dose(H().depositDepth, n, r));
  Assi a;
  a.x1 = righe.Hi() > 0 ? righe.Hi() : 1.0;
  a.y1 = massimo > 0 ? massimo * 1.08 : 1.0;
  a.nomeX = Tr("profondità (nm)");
  a.nomeY = Tr("keV/nm per elettrone");
  return a;
}

void GraficoDose::Contenuto(wxGraphicsContext& gc, const Area& a) const {
  const Histogram& righe = H().depositDepth.Rows();
  const uint64_t n = ConteggiFinestra().electrons;
  Interfacce(gc, a, false);
  if (n == 0 || righe.Bins() == 0) return;
  gc.SetPen(wxPen(wxColour(190, 90, 20), 2));
  wxGraphicsPath p = gc.CreatePath();
  for (int r = 0; r < righe.Bins(); ++r) {
    const double x = a.X((righe.Edge(r) + righe.Edge(r + 1)) / 2), y = a.Y(Dose(H().depositDepth, n, r));
    if (r == 0)
      p.MoveToPoint(x, y);
    else
      p.AddLineToPoint(x, y);
  }
  gc.StrokePath(p);
}

wxColour GraficoMappa::Colore(double frazione) {
  if (!(frazione > 0)) return *wxBLACK;
  // Black, red, yellow, white along log10 of the fraction.
  const double t = std::clamp(1.0 + std::log10(frazione) / decadi, 0.0, 1.0);
  auto canale = [](double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return wxColour(canale(3 * t), canale(3 * t - 1), canale(3 * t - 2));
}

wxString GraficoMappa::Titolo() const { return Tr("Energia depositata (profondità × x)"); }

Grafico::Assi GraficoMappa::Limiti() const {
  const EnergyMap& m = H().depositMap;
  Assi a;
  a.x0 = m.Cols().Lo();
  a.x1 = m.Cols().Hi() > a.x0 ? m.Cols().Hi() : a.x0 + 1;
  a.y1 = m.Rows().Hi() > 0 ? m.Rows().Hi() : 1.0;
  a.yVersoIlBasso = true;
  a.nomeX = Tr("x (nm)");
  a.nomeY = Tr("profondità (nm)");
  return a;
}

void GraficoMappa::Contenuto(wxGraphicsContext& gc, const Area& a) const {
  const EnergyMap& m = H().depositMap;
  const int righe = m.Rows().Bins(), colonne = m.Cols().Bins();
  if (righe == 0 || colonne == 0) return;
  double massimo = 0;
  for (int r = 0; r < righe; ++r)
    for (int c = 0; c < colonne; ++c) massimo = std::max(massimo, m.Sum(r, c));
  if (!celle.IsOk() || celle.GetWidth() != colonne || celle.GetHeight() != righe) celle.Create(colonne, righe, false);
  unsigned char* p = celle.GetData();
  for (int r = 0; r < righe; ++r)
    for (int c = 0; c < colonne; ++c, p += 3) {
      const wxColour k = Colore(massimo > 0 ? m.Sum(r, c) / massimo : 0.0);
      p[0] = k.Red(), p[1] = k.Green(), p[2] = k.Blue();
    }
  gc.SetInterpolationQuality(wxINTERPOLATION_NONE);
  gc.DrawBitmap(gc.CreateBitmapFromImage(celle), a.rett.m_x, a.rett.m_y, a.rett.m_width, a.rett.m_height);
  Interfacce(gc, a, true);

  // The colour scale beside the picture, in keV per cell.
  gc.ResetClip();
  const double x = a.rett.GetRight() + 10, l = 14, alto = a.rett.m_y, h = a.rett.m_height;
  const int passi = 64;
  gc.SetPen(*wxTRANSPARENT_PEN);
  for (int i = 0; i < passi; ++i) {
    gc.SetBrush(wxBrush(Colore(std::pow(10.0, -decadi * (i + 0.5) / passi))));
    gc.DrawRectangle(x, alto + h * i / passi, l, h / passi + 1);
  }
  gc.SetPen(wxPen(*wxBLACK, 1));
  gc.SetBrush(*wxTRANSPARENT_BRUSH);
  gc.DrawRectangle(x, alto, l, h);
  gc.SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL), *wxBLACK);
  Testo(gc, wxString::Format("%.3g", massimo), x + l + 2, alto, 0.0, 0.0);
  Testo(gc, wxString::Format("%.3g", massimo / std::pow(10.0, decadi)), x + l + 2, alto + h, 0.0, 1.0);
  Testo(gc, "keV", x + l + 2, alto + h / 2, 0.0, 0.5);
}

std::vector<std::unique_ptr<Grafico>> GraficiRisultati() {
  std::vector<std::unique_ptr<Grafico>> g;
  g.push_back(std::make_unique<GraficoSpettro>());
  g.push_back(std::make_unique<GraficoProfondita>());
  g.push_back(std::make_unique<GraficoDose>());
  g.push_back(std::make_unique<GraficoMappa>());
  return g;
}
