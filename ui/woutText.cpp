#include "ui/woutText.h"

#include <memory>

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include "app/lingua.h"
#include "app/percorsi.h"

wxString PercorsoHelpComandi() { return wxString::FromUTF8(PercorsoDati(FileInLingua("ini/help.VarniskDati"))); }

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
  wxTextFile file;
  bool aperto;
  {
    // A missing file is logged once, not at every repaint: a log box over the
    // window would expose it again and bring the next box.
    std::unique_ptr<wxLogNull> silenzio(aperturaFallita ? new wxLogNull : nullptr);
    aperto = file.Open(PercorsoHelpComandi());
  }
  aperturaFallita = !aperto;
  if (!aperto) return;
  wxString testo;
  for (size_t n = 0; n < file.GetLineCount(); ++n) testo << file[n] << '\n';
  file.Close();
  dc.DrawText(testo, 1, 1);
}

MyAutoFrame::MyAutoFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "MyAutoScrollingWindow", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame") {
  new MyAutoScrollingWindow(this);
  SetClientSize(600, 600);
  Show();
}
