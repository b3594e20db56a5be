#include "ui/woutText.h"
#include "ui/finestraAutonoma.h"

#include <algorithm>
#include <memory>

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/menuitem.h>

#include "state/globali.h"
#include "state/lingua.h"

wxString PercorsoHelpComandi() { return wxString::FromUTF8(g_varnisk.cartellaDati.PercorsoDati(FileInLingua("ini/help.VarniskDati"))); }

MyAutoScrollingWindow::MyAutoScrollingWindow(wxWindow* parent)
    : wxScrolled<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxSize(800, 800),
                           wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER, "panel"),
      fontTesto(9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                wxFONTENCODING_DEFAULT) {
  wxClientDC dc(this);
  dc.SetFont(fontTesto);
  dc.GetTextExtent("A", &larghezzaCarattere, &altezzaCarattere);
  // The range is fixed in character cells, whatever the file holds.
  SetScrollbars(larghezzaCarattere, altezzaCarattere, 100, 20, 0, 0);
}

void MyAutoScrollingWindow::OnDraw(wxDC& dc) {
  dc.SetFont(fontTesto);
  bool letto;
  {
    // A missing file is logged once, not at every repaint: a log box over the
    // window would expose it again and bring the next box.
    std::unique_ptr<wxLogNull> silenzio(aperturaFallita ? new wxLogNull : nullptr);
    letto = testo.Aggiorna(PercorsoHelpComandi());
  }
  aperturaFallita = !letto;
  if (testo.NumeroRighe() == 0 || altezzaCarattere <= 0 || larghezzaCarattere <= 0) return;

  // Only the lines and columns in view: laying out a long file whole would
  // freeze the program at every repaint.
  int x0 = 0, y0 = 0;
  CalcUnscrolledPosition(0, 0, &x0, &y0);
  const wxSize vista = GetClientSize();
  const int primaRiga = std::max(0, (y0 - 1) / altezzaCarattere);
  const int righeInVista = (y0 + vista.y - 1) / altezzaCarattere + 1 - primaRiga;
  const size_t prima = static_cast<size_t>(primaRiga);
  const size_t oltre = std::min(testo.NumeroRighe(), prima + static_cast<size_t>(std::max(0, righeInVista)));
  // A character of the fixed-width font takes one cell or more (combining
  // marks aside), so this many fill the view.
  const size_t colonne = static_cast<size_t>(std::max(0, x0 + vista.x) / larghezzaCarattere + 1);
  for (size_t n = prima; n < oltre; ++n)
    dc.DrawText(testo.Riga(n, colonne), 1, 1 + static_cast<int>(n) * altezzaCarattere);
}

MyAutoFrame::MyAutoFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxMenuItem::GetLabelText(Tr("&Help comandi")), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "frame") {
  new MyAutoScrollingWindow(this);
  ChiudiConEscECtrlW(*this);
  SetClientSize(600, 600);
  Show();
}
