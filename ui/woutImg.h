#pragma once
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

// A bitmap placed on the legend panel.
class _DragShape : public wxObject {
public:
  explicit _DragShape(const wxBitmap& bitmap) : immagine(bitmap) {}

  bool Draw(wxDC& dc);
  void SetPosition(const wxPoint& p) { posizione = p; }
  wxPoint GetPosition() const { return posizione; }
  bool IsShown() const { return visibile; }

  wxPoint posizione{0, 0};
  wxBitmap immagine;
  bool visibile = true;
};

using ListaForme = std::vector<std::unique_ptr<_DragShape>>;

// White panel that paints its shapes; it never scrolls.
class _ImgBoxContent : public wxScrolledWindow {
public:
  _ImgBoxContent(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);

  ListaForme& GetDisplayList() { return listaForme; }
  void OnPaint(wxPaintEvent& event);
  void DrawShapes(wxDC& dc);

  ListaForme listaForme;

private:
  wxDECLARE_CLASS(_ImgBoxContent);
  wxDECLARE_EVENT_TABLE();
};

// Top-level window showing the beam-energy legend picture.
class _ImgBoxFrame : public wxFrame {
public:
  _ImgBoxFrame(const wxString& titolo, const wxPoint& pos, const wxSize& size);
  ~_ImgBoxFrame() override;

  void DrawContenuto();
  _ImgBoxContent* GetCanvas() const { return contenuto; }
  void Loop(wxTimerEvent& event);
  void On_Close();

  _ImgBoxContent* contenuto = nullptr;
  wxTimer* timer = nullptr;

private:
  wxDECLARE_EVENT_TABLE();
};

constexpr int idTimerLegenda = 37414;

// Path of the legend picture, in the platform's own form.
wxString PercorsoLegenda();
