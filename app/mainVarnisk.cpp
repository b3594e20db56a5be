#include "app/mainVarnisk.h"
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include "app/globali.h"
#include "app/percorsi.h"
#include "sim/avviso.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskDraw.h"

namespace {
void AvvisoInFinestra(const wxString& testo, const wxString& titolo) {
  wxMessageBox(testo, titolo, wxOK | wxICON_INFORMATION);
}

// Without its data the program runs with empty tables; the user learns why
// and where the data were looked for.
void AvvisaDatiMancanti() {
  wxString testo = "Dati non trovati in:\n\n";
  for (const std::string& cartella : CartelleDatiPossibili())
    testo << "    " << (cartella.empty() ? wxGetCwd() : wxString::FromUTF8(cartella)) << "\n";
  testo << wxString::FromUTF8(
      "\nIn nessuna di queste cartelle c'è ini/ con le tabelle degli elementi, dei composti e del campione: "
      "il programma parte con le tabelle vuote.");
  wxMessageBox(testo, "Varnisk", wxOK | wxICON_WARNING);
}
}  // namespace

MainVarniskApp::MainVarniskApp() {
  ImpostaMostraAvviso(AvvisoInFinestra);
  g_varnisk.inChiusura = false;
  mySysInit();
}

MainVarniskApp::~MainVarniskApp() = default;

bool MainVarniskApp::OnInit() {
  bgColorRed = 0.0f;
  bgColorGreen = 0.0f;
  bgColorBlue = 0.0f;
  if (!wxApp::OnInit()) return false;
  new VarniskFrame("Varnisk  - finestra principale");
  // Seeded only now: the first electron is simulated by the first paint,
  // which the event loop delivers after OnInit has returned.
  g_varnisk.mtRandom.InitRandom();
  // Once the loop runs, over the main window: a box now would let the loop
  // paint frames before the generator was seeded.
  if (!ContieneDati(PercorsoDati(""))) CallAfter([] { AvvisaDatiMancanti(); });
  return true;
}

_OpenGL* MainVarniskApp::GetContext(wxGLCanvas* canvas) {
  if (!contesto) contesto = std::make_unique<_OpenGL>(canvas);
  contesto->SetCurrent(*canvas);
  return contesto.get();
}
