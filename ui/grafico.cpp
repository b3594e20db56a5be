#include "ui/grafico.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <memory>

#include "ui/assi.h"

namespace {
constexpr double margineSinistro = 62, margineAlto = 26, margineBasso = 40;
constexpr double lungTacca = 4;

wxFont Carattere(int punti, bool grassetto = false) {
  return wxFont(punti, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, grassetto ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
}
}  // namespace

void Grafico::Testo(wxGraphicsContext& gc, const wxString& testo, double x, double y, double allineaX,
                    double allineaY) {
  double l = 0, h = 0;
  gc.GetTextExtent(testo, &l, &h);
  gc.DrawText(testo, x - allineaX * l, y - allineaY * h);
}

void Grafico::Disegna(wxGraphicsContext& gc, const wxSize& dim) const {
  Area a;
  a.assi = Limiti();
  a.rett = wxRect2DDouble(margineSinistro, margineAlto, dim.x - margineSinistro - MargineDestro(),
                          dim.y - margineAlto - margineBasso);
  gc.SetFont(Carattere(10, true), *wxBLACK);
  Testo(gc, Titolo(), dim.x / 2.0, 4, 0.5, 0.0);
  if (a.rett.m_width < 10 || a.rett.m_height < 10) return;

  gc.Clip(a.rett.m_x, a.rett.m_y, a.rett.m_width, a.rett.m_height);
  Contenuto(gc, a);
  gc.ResetClip();

  gc.SetPen(wxPen(*wxBLACK, 1));
  gc.SetBrush(*wxTRANSPARENT_BRUSH);
  gc.DrawRectangle(a.rett.m_x, a.rett.m_y, a.rett.m_width, a.rett.m_height);
  gc.SetFont(Carattere(8), *wxBLACK);
  const TaccheAsse tx = Tacche(a.assi.x0, a.assi.x1, std::max(2, static_cast<int>(a.rett.m_width / 80)));
  const double basso = a.rett.GetBottom();
  for (double v : tx.valori) {
    const double x = a.X(v);
    gc.StrokeLine(x, basso, x, basso + lungTacca);
    Testo(gc, EtichettaTacca(v, tx.passo), x, basso + lungTacca + 1, 0.5, 0.0);
  }
  const TaccheAsse ty = Tacche(std::min(a.assi.y0, a.assi.y1), std::max(a.assi.y0, a.assi.y1),
                               std::max(2, static_cast<int>(a.rett.m_height / 40)));
  for (double v : ty.valori) {
    const double y = a.Y(v);
    gc.StrokeLine(a.rett.m_x - lungTacca, y, a.rett.m_x, y);
    Testo(gc, EtichettaTacca(v, ty.passo), a.rett.m_x - lungTacca - 2, y, 1.0, 0.5);
  }
  gc.SetFont(Carattere(9), *wxBLACK);
  Testo(gc, a.assi.nomeX, a.rett.m_x + a.rett.m_width / 2, dim.y - 2, 0.5, 1.0);
  // The y name upright along the left edge.
  double l = 0, h = 0;
  gc.GetTextExtent(a.assi.nomeY, &l, &h);
  gc.DrawText(a.assi.nomeY, 2, a.rett.m_y + a.rett.m_height / 2 + l / 2, M_PI / 2);
}

wxImage ImmagineDi(const Grafico& grafico, const wxSize& dim) {
  wxBitmap bitmap(dim, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc) grafico.Disegna(*gc, dim);
  }
  return bitmap.ConvertToImage();
}

PannelloGrafico::PannelloGrafico(wxWindow* genitore, const Grafico& grafico)
    : wxWindow(genitore, wxID_ANY, wxDefaultPosition, wxSize(420, 280), wxFULL_REPAINT_ON_RESIZE, "grafico"),
      grafico(grafico) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &PannelloGrafico::OnPaint, this);
}

void PannelloGrafico::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
  if (gc) grafico.Disegna(*gc, GetClientSize());
}
