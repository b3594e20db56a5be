#pragma once
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

// A plot with a frame, axes, ticks with their values, axis names with units
// and a title, drawn with a graphics context into a window or a picture.
class Grafico {
 public:
  virtual ~Grafico() = default;
  virtual wxString Titolo() const = 0;
  virtual const char* NomeFile() const = 0;  // ending of its PNG's name

  void Disegna(wxGraphicsContext& gc, const wxSize& dim) const;

  struct Assi {
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    wxString nomeX, nomeY;
    bool yVersoIlBasso = false;  // y grows downward (depth in a picture)
  };
  // From plot values to pixels of the plot area.
  struct Area {
    Assi assi;
    wxRect2DDouble rett;
    double X(double x) const { return rett.m_x + (x - assi.x0) / (assi.x1 - assi.x0) * rett.m_width; }
    double Y(double y) const {
      const double f = (y - assi.y0) / (assi.y1 - assi.y0);
      return assi.yVersoIlBasso ? rett.m_y + f * rett.m_height : rett.m_y + (1 - f) * rett.m_height;
    }
  };

 protected:
  virtual Assi Limiti() const = 0;
  virtual void Contenuto(wxGraphicsContext& gc, const Area& area) const = 0;
  virtual int MargineDestro() const { return 16; }
  // Text centred on a point or left of it, in the plot's small font.
  static void Testo(wxGraphicsContext& gc, const wxString& testo, double x, double y, double allineaX = 0.5,
                    double allineaY = 0.5);
};

// A plot as a picture of the given size, white behind.
wxImage ImmagineDi(const Grafico& grafico, const wxSize& dim);

// A window that shows a plot and draws it again on every refresh.
class PannelloGrafico : public wxWindow {
 public:
  PannelloGrafico(wxWindow* genitore, const Grafico& grafico);
  const Grafico& GetGrafico() const { return grafico; }

 private:
  void OnPaint(wxPaintEvent&);
  const Grafico& grafico;
};
