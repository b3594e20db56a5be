// Takes a picture of the running program for the documentation:
//   tests/gui/run_under_xvfb.sh <build>/tests/gui/varnisk-schermata docs/screenshot.png
// Starts the program as usual, lets it run until the ring is full, then copies
// the main window from the X server into a PNG file.
#include <unistd.h>
#include <cstdio>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include "state/globali.h"
#include "app/mainVarnisk.h"
#include "pompaEventi.h"
#include "ui/VarniskFrame.h"

wxIMPLEMENT_APP_NO_MAIN(MainVarniskApp);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  const wxString uscita = wxString::FromUTF8(argv[1]);
  if (chdir(VARNISK_SOURCE_DIR) != 0) return 2;
  int argcWx = 1;
  if (!wxEntryStart(argcWx, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "cannot start the GUI (no display?)\n");
    return 2;
  }
  VarniskFrame* finestra = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<VarniskFrame*>(w)) finestra = f;

  const int attesi = 2 * (ultimoSlotAnello + 1);
  guitest::PompaFinche([&] { return beam.totaleElettroni >= attesi; }, 30000);
  guitest::PompaPer(200);

  const wxRect r = finestra->GetScreenRect();
  wxBitmap bitmap(r.width, r.height, 24);
  {
    wxMemoryDC memoria(bitmap);
    wxScreenDC schermo;
    memoria.Blit(0, 0, r.width, r.height, &schermo, r.x, r.y);
  }
  wxImage::AddHandler(new wxPNGHandler);
  const bool scritto = bitmap.ConvertToImage().SaveFile(uscita, wxBITMAP_TYPE_PNG);
  std::printf("%s: %dx%d, %d frames\n", argv[1], r.width, r.height, beam.totaleElettroni);

  g_varnisk.inChiusura = true;
  finestra->Destroy();
  guitest::PompaPer(50);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return scritto ? 0 : 1;
}
