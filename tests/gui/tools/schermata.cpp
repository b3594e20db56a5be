// Takes a picture of the running program for the documentation:
//   tests/gui/run_under_xvfb.sh <build>/tests/gui/varnisk-schermata docs/screenshot.png
// Starts the program as usual, lets it run until the ring is full, then copies
// the main window from the X server into a PNG file.
//
// For comparing two builds frame for frame:
//   varnisk-schermata OUTPUT.png --seed N --electrons K
// starts the generator from N, follows exactly K electrons, pauses, and takes
// the picture of the paused window; the same N and K give the same picture.
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include "state/globali.h"
#include "state/raccoltaFinestra.h"
#include "app/mainVarnisk.h"
#include "pompaEventi.h"
#include "ui/VarniskFrame.h"

wxIMPLEMENT_APP_NO_MAIN(MainVarniskApp);

namespace {

struct Opzioni {
  const char* uscita = nullptr;
  std::string seme;      // empty: the clock seeds the generator
  long long elettroni = -1;  // negative: run until the ring is full, as the docs picture
};

bool Numero(const char* testo, unsigned long long massimo, unsigned long long* valore) {
  if (!testo || *testo < '0' || *testo > '9') return false;
  errno = 0;
  char* fine = nullptr;
  const unsigned long long v = std::strtoull(testo, &fine, 10);
  if (errno != 0 || *fine != '\0' || v > massimo) return false;
  *valore = v;
  return true;
}

bool Leggi(int argc, char** argv, Opzioni* o) {
  for (int i = 1; i < argc; ++i) {
    const bool seme = std::strcmp(argv[i], "--seed") == 0;
    const bool elettroni = std::strcmp(argv[i], "--electrons") == 0;
    unsigned long long v = 0;
    if (seme || elettroni) {
      if (i + 1 >= argc) return false;
      if (!Numero(argv[++i], seme ? 4294967295ULL : 100000000ULL, &v)) return false;
      if (seme) o->seme = std::to_string(v);
      else o->elettroni = static_cast<long long>(v);
    } else if (!o->uscita && argv[i][0] != '-') {
      o->uscita = argv[i];
    } else {
      return false;
    }
  }
  return o->uscita != nullptr;
}

// Follows electrons until the window has counted `elettroni`, then pauses.
// The electrons are followed outside the event loop, so no timer tick can add
// one more; the paused frames that follow draw the ring as it was left.
void FermaDopo(unsigned long long elettroni) {
  pausa = false;
  while (ConteggiFinestra().electrons < elettroni && !g_varnisk.inChiusura) calcola();
  pausa = true;
}

}  // namespace

int main(int argc, char** argv) {
  Opzioni o;
  if (!Leggi(argc, argv, &o)) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [--seed N] [--electrons K]\n", argv[0]);
    return 2;
  }
  const wxString uscita = wxString::FromUTF8(o.uscita);
  if (chdir(VARNISK_SOURCE_DIR) != 0) return 2;
  // The program's own --seed, as a user would give it.
  const std::string opzioneSeme = "--seed=" + o.seme;
  char* argvWx[] = {argv[0], const_cast<char*>(opzioneSeme.c_str()), nullptr};
  int argcWx = o.seme.empty() ? 1 : 2;
  if (!wxEntryStart(argcWx, argvWx) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "cannot start the GUI (no display?)\n");
    return 2;
  }
  VarniskFrame* finestra = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<VarniskFrame*>(w)) finestra = f;

  if (o.elettroni >= 0) {
    pausa = true;  // before the first paint: the first frames follow no electron
    guitest::PompaPer(300);
    FermaDopo(static_cast<unsigned long long>(o.elettroni));
    guitest::PompaPer(800);  // paused frames and the status line's next update
  } else {
    const int attesi = 2 * (ultimoSlotAnello + 1);
    guitest::PompaFinche([&] { return beam.totaleElettroni >= attesi; }, 30000);
    guitest::PompaPer(200);
  }

  const wxRect r = finestra->GetScreenRect();
  wxBitmap bitmap(r.width, r.height, 24);
  {
    wxMemoryDC memoria(bitmap);
    wxScreenDC schermo;
    memoria.Blit(0, 0, r.width, r.height, &schermo, r.x, r.y);
  }
  wxImage::AddHandler(new wxPNGHandler);
  const bool scritto = bitmap.ConvertToImage().SaveFile(uscita, wxBITMAP_TYPE_PNG);
  std::printf("%s: %dx%d, %d frames, %llu electrons\n", o.uscita, r.width, r.height, beam.totaleElettroni,
              static_cast<unsigned long long>(ConteggiFinestra().electrons));

  g_varnisk.inChiusura = true;
  finestra->Destroy();
  guitest::PompaPer(50);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return scritto ? 0 : 1;
}
