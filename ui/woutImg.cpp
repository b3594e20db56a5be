#include "ui/woutImg.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "state/globali.h"
#include "state/lingua.h"
#include "state/fileLeggibile.h"
#include "ui/finestraAutonoma.h"

wxString PercorsoLegenda() {
  // The picture's place is given in DOS form; turn it into a native path.
  const wxFileName nome("img\\ScalaEnergieFascioEcommentiS.png", wxPATH_DOS);
  return wxString::FromUTF8(g_varnisk.cartellaDati.PercorsoDati(FileInLingua(nome.GetFullPath(wxPATH_NATIVE).utf8_string())));
}

bool _DragShape::Draw(wxDC& dc) {
  if (!immagine.IsOk()) return false;
  dc.DrawBitmap(immagine, posizione, true);
  return true;
}

// ---------------------------------------------------------------------------

wxIMPLEMENT_CLASS(_ImgBoxContent, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(_ImgBoxContent, wxScrolledWindow)
  EVT_PAINT(_ImgBoxContent::OnPaint)
wxEND_EVENT_TABLE()

_ImgBoxContent::_ImgBoxContent(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(parent, id, pos, size, wxSUNKEN_BORDER, "panel") {
  SetBackgroundColour(wxColour(255, 255, 255));
  SetCursor(wxCursor(wxCURSOR_ARROW));
}

void _ImgBoxContent::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PrepareDC(dc);
  DrawShapes(dc);
}

// Last to first, so the first shape of the list ends on top.
void _ImgBoxContent::DrawShapes(wxDC& dc) {
  for (auto forma = listaForme.rbegin(); forma != listaForme.rend(); ++forma)
    if ((*forma)->IsShown()) (*forma)->Draw(dc);
}

// ---------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(_ImgBoxFrame, wxFrame)
  EVT_TIMER(idTimerLegenda, _ImgBoxFrame::Loop)
wxEND_EVENT_TABLE()

_ImgBoxFrame::_ImgBoxFrame(const wxString& titolo, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, titolo, pos, size, wxDEFAULT_FRAME_STYLE, "frame") {
  SetClientSize(size);
  contenuto = new _ImgBoxContent(this, wxID_ANY, wxPoint(0, 0), wxSize(50, 50));
  Show();
  timer = new wxTimer(this, idTimerLegenda);
  timer->Start(100);
}

_ImgBoxFrame::~_ImgBoxFrame() {
  timer->Stop();
  delete timer;
}

void _ImgBoxFrame::DrawContenuto() {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage immagine;
  const wxString percorso = PercorsoLegenda();
  if (FileLeggibile(percorso)) immagine.LoadFile(percorso, wxBITMAP_TYPE_PNG);
  // A picture that failed to load leaves an invalid bitmap: only white shows.
  const wxBitmap bitmap = immagine.IsOk() ? wxBitmap(immagine, wxBITMAP_SCREEN_DEPTH) : wxBitmap();
  auto forma = std::make_unique<_DragShape>(bitmap);
  forma->SetPosition(wxPoint(50, 40));
  contenuto->GetDisplayList().push_back(std::move(forma));
  contenuto->Refresh();
}

void _ImgBoxFrame::Loop(wxTimerEvent&) {
  if (g_varnisk.inChiusura) On_Close();
}

void _ImgBoxFrame::On_Close() {
  FermaEChiudi(*this, *timer);
}
