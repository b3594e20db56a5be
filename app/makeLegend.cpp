// Draws the beam-energy legend picture from the colour scale the simulation
// uses, so that the picture cannot drift from the trajectories' colours.
// Usage: varnisk-make-legend [--lang en] [output.png]   (needs a display, e.g. Xvfb)
// In English it writes img/ScalaEnergieFascioEcommentiS_en.png by default.
#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include "state/lingua.h"
#include "app/legenda.h"

using namespace legenda;

namespace {

constexpr int margine = 8;

void DisegnaBarra(wxImage& immagine) {
  for (int y = 0; y < barraH; ++y) {
    const Pixel c = ColoreRigaBarra(y);
    for (int x = 0; x < barraL; ++x) immagine.SetRGB(barraX + x, barraY + y, c.r, c.g, c.b);
  }
}

bool Entra(wxDC& dc, const wxString& testo, int x) {
  const wxSize estensione = dc.GetTextExtent(testo);
  if (x + estensione.x > larghezza - margine) {
    std::fprintf(stderr, "testo troppo largo: %s\n", testo.utf8_str().data());
    return false;
  }
  return true;
}

bool DisegnaTesti(wxDC& dc) {
  bool ok = true;
  const wxFont normale(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
  const wxFont titolo(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold());
  dc.SetTextForeground(*wxBLACK);

  dc.SetFont(titolo);
  const wxString intestazione = Tr("Energia degli elettroni");
  ok &= Entra(dc, intestazione, margine);
  dc.DrawText(intestazione, margine, 8);
  dc.SetFont(normale);
  const wxString sottotitolo = Tr("in frazioni dell'energia del fascio E0");
  ok &= Entra(dc, sottotitolo, margine);
  dc.DrawText(sottotitolo, margine, 30);

  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(barraX - 1, barraY - 1, barraL + 2, barraH + 2);

  // Band edges: 1.0 at the top of the bar, then every tenth down to 0.1.
  for (int decimi = 10; decimi >= 1; --decimi) {
    const int y = barraY + (10 - decimi) * barraH / 10;
    dc.DrawLine(barraX + barraL, y, barraX + barraL + 8, y);
    const wxString etichetta = wxString::Format("%d.%d E0", decimi / 10, decimi % 10);
    const int h = dc.GetTextExtent(etichetta).y;
    ok &= Entra(dc, etichetta, barraX + barraL + 12);
    dc.DrawText(etichetta, barraX + barraL + 12, y - h / 2);
  }

  const wxString nota[] = {
      Tr("Ogni tratto di traiettoria ha il colore"),
      Tr("dell'energia che l'elettrone conserva"),
      Tr("dopo il passo: bianco a piena energia,"),
      Tr("rosso scuro sotto un decimo di E0."),
  };
  int y = barraY + barraH + 14;
  for (const wxString& riga : nota) {
    ok &= Entra(dc, riga, margine);
    dc.DrawText(riga, margine, y);
    y += dc.GetTextExtent(riga).y + 2;
  }
  if (y > altezza - 2) {
    std::fprintf(stderr, "nota troppo lunga: %d px\n", y);
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool inglese = argc > 2 && std::string(argv[1]) == "--lang" && std::string(argv[2]) == "en";
  const int primo = inglese ? 3 : 1;
  int argcWx = 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argcWx, argv)) {
    std::fprintf(stderr, "serve un display (per esempio Xvfb)\n");
    return 2;
  }
  if (inglese && !ImpostaLingua(Lingua::inglese)) {
    std::fprintf(stderr, "catalogo inglese non trovato\n");
    return 2;
  }
  const wxString uscita = argc > primo ? wxString(argv[primo])
                                       : wxString::FromUTF8(FileInLingua("img/ScalaEnergieFascioEcommentiS.png"));
  wxImage::AddHandler(new wxPNGHandler);

  wxImage immagine(larghezza, altezza);
  immagine.SetRGB(wxRect(0, 0, larghezza, altezza), 255, 255, 255);
  DisegnaBarra(immagine);

  wxBitmap bitmap(immagine, 24);
  bool ok;
  {
    wxMemoryDC dc(bitmap);
    ok = DisegnaTesti(dc);
  }
  ok = ok && bitmap.ConvertToImage().SaveFile(uscita, wxBITMAP_TYPE_PNG);
  wxEntryCleanup();
  return ok ? 0 : 1;
}
