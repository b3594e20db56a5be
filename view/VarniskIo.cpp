#include "view/VarniskIo.h"
#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include "state/globali.h"
#include "state/lingua.h"
#include "view/VarniskDraw.h"
#include "view/contestoCondiviso.h"

wxBEGIN_EVENT_TABLE(VarniskIo, wxGLCanvas)
  EVT_PAINT(VarniskIo::OnPaint)
  EVT_KEY_DOWN(VarniskIo::OnKeyDown)
  EVT_SIZE(VarniskIo::OnSize)
  EVT_TIMER(idTimerCanvas, VarniskIo::Loop)
  EVT_MOUSE_EVENTS(VarniskIo::OnMouse)
wxEND_EVENT_TABLE()

VarniskIo::VarniskIo(wxWindow* parent, ContestoCondiviso& condiviso)
    : wxGLCanvas(parent, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE, "GLCanvas"),
      timer(this, idTimerCanvas),
      contesto(condiviso) {}

VarniskIo::~VarniskIo() { timer.Stop(); }

_OpenGL* VarniskIo::RendiCorrente() { return contesto.RendiCorrente(*this); }

void VarniskIo::DisegnaFrame() {
  const wxSize dimensione = GetClientSize();
  _OpenGL* gl = RendiCorrente();
  glViewport(0, 0, dimensione.GetWidth(), dimensione.GetHeight());
  gl->DrawSimulazione(static_cast<float>(rotazioneX), static_cast<float>(rotazioneY),
                      static_cast<float>(rotazioneZ), static_cast<float>(traslaX),
                      static_cast<float>(traslaY), static_cast<float>(traslaZ),
                      static_cast<float>(scalaZ), dimensione);
}

void VarniskIo::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);  // required in every paint handler; GL draws, not the DC
  DisegnaFrame();
  SwapBuffers();
}

void VarniskIo::Loop(wxTimerEvent&) {
  if (!g_varnisk.inChiusura) Refresh(false);
}

void VarniskIo::OnSize(wxSizeEvent& event) {
  event.Skip();
  Refresh(false);
}

namespace {
// A key-down carrying a lower-case 'h' is kept by the view and only repaints
// it. The toolkit reports letters in upper case on key-down, so a typed h or H
// arrives as 'H', which has no command and goes on to the framework; only a
// key-down sent with the lower-case character (as a program may send one)
// stops here.
constexpr wxChar soloRidisegno = 'h';
}  // namespace

void VarniskIo::OnKeyDown(wxKeyEvent& event) {
  // Ctrl, Alt or Meta with a key is a menu shortcut (Ctrl+S), not a view command.
  // Shift (and Caps Lock, Num Lock, which are no modifiers here) leave the key
  // to the view: letters work in either case.
  constexpr int modificatoriMenu = wxMOD_CONTROL | wxMOD_RAW_CONTROL | wxMOD_ALT | wxMOD_META;
  if (event.GetModifiers() & modificatoriMenu) {
    event.Skip();
    return;
  }
  switch (event.GetKeyCode()) {
    case WXK_SPACE: pausa = !pausa; break;
    case WXK_LEFT: traslaX -= 0.02; break;
    case WXK_RIGHT: traslaX += 0.02; break;
    case WXK_UP: traslaY += 0.02; break;
    case WXK_DOWN: traslaY -= 0.02; break;
    default: break;
  }

  switch (event.GetUnicodeKey()) {
    case 'A': traslaZ += 0.01; break;
    case 'S': traslaZ -= 0.01; break;
    case 'B':
      traslaZ += 0.1;
      if (traslaZ > 0) traslaZ -= 0.1;
      break;
    case 'V': traslaZ -= 0.1; break;
    case 'X': rotazioneX += 1; break;
    case 'C': rotazioneX -= 1; break;
    case 'Y': rotazioneY += 1; break;
    case 'U': rotazioneY -= 1; break;
    case 'D': rotazioneZ -= 1; break;
    case 'O': scalaZ += scalaZ / 10; break;
    case 'P': scalaZ -= scalaZ / 10; break;
    case 'Z': MostraRapportoElettroni(); break;
    case soloRidisegno: break;
    default:
      // Space and the arrows end here too: their change shows at the next tick.
      event.Skip();
      return;
  }
  Refresh(false);
}

void VarniskIo::MostraRapportoElettroni() {
  wxString testo;
  testo << Tr("numElettroni: ") << wxString::Format("%u", static_cast<unsigned>(counterElettroni));
  testo << Tr(" su un totale di elettroni : ") << wxString::Format("%d", beam.totaleElettroni);
  // No electron counted: no mean to show.
  testo << Tr("  EnergiaMedia: ")
        << (counterElettroni == 0 ? wxString::FromUTF8("—")
                                  : wxString::Format("%g", counterEnergia / static_cast<double>(counterElettroni)));
  testo << "\n";
  wxMessageBox(testo, " _ _ ", wxOK | wxICON_INFORMATION);
}

void VarniskIo::OnMouse(wxMouseEvent& event) {
  if (event.ButtonUp(wxMOUSE_BTN_ANY)) {
    ultimaX = -9999.9;
    ultimaY = -9999.9;
  }
  if (event.LeftIsDown()) {
    const double x = event.GetX();
    const double y = event.GetY();
    if (ultimaX < 0 || ultimaY < 0) {
      ultimaX = x;
      ultimaY = y;
    } else {
      rotazioneY -= (ultimaX - x) / 10;
      rotazioneX -= (ultimaY - y) / 10;
      ultimaX = x;
      ultimaY = y;
    }
  }
  event.Skip();
  Refresh(false);
}
