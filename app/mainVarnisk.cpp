#include "app/mainVarnisk.h"
#include <wx/msgdlg.h>
#include "app/globali.h"
#include "sim/avviso.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskDraw.h"

namespace {
void AvvisoInFinestra(const wxString& testo, const wxString& titolo) {
  wxMessageBox(testo, titolo, wxOK | wxICON_INFORMATION);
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
  return true;
}

_OpenGL* MainVarniskApp::GetContext(wxGLCanvas* canvas) {
  if (!contesto) contesto = std::make_unique<_OpenGL>(canvas);
  contesto->SetCurrent(*canvas);
  return contesto.get();
}
