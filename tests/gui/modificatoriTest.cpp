// The view's keys with modifiers, typed through the X server: Shift, Caps Lock
// and Num Lock change nothing (letters work in either case), Ctrl and Alt
// leave the key to the menus.
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "state/globali.h"
#include "guiTest.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskIo.h"

using namespace guitest;

namespace {

struct Vista {
  double rotazioneX, rotazioneY, rotazioneZ, traslaX, traslaY, traslaZ, scalaZ;
  bool pausa;
  bool operator==(const Vista&) const = default;
};

Vista Leggi(const VarniskIo* c) {
  return {c->rotazioneX, c->rotazioneY, c->rotazioneZ, c->traslaX, c->traslaY, c->traslaZ, c->scalaZ, pausa};
}

void Scrivi(VarniskIo* c, const Vista& v) {
  c->rotazioneX = v.rotazioneX, c->rotazioneY = v.rotazioneY, c->rotazioneZ = v.rotazioneZ;
  c->traslaX = v.traslaX, c->traslaY = v.traslaY, c->traslaZ = v.traslaZ, c->scalaZ = v.scalaZ;
  pausa = v.pausa;
}

constexpr Vista inizio{0, 0, 0, 0, 0, -5.0, 1.0, true};

// A key of the view and what one press does to it.
struct TastoVista {
  const char* nome;
  int tasto;  // as the simulator types it: a lower-case letter or a WXK_ code
  void (*cambia)(Vista&);
};

const TastoVista tastiVista[] = {
    {"x", 'x', [](Vista& v) { v.rotazioneX += 1; }},
    {"c", 'c', [](Vista& v) { v.rotazioneX -= 1; }},
    {"y", 'y', [](Vista& v) { v.rotazioneY += 1; }},
    {"u", 'u', [](Vista& v) { v.rotazioneY -= 1; }},
    {"d", 'd', [](Vista& v) { v.rotazioneZ -= 1; }},
    {"a", 'a', [](Vista& v) { v.traslaZ += 0.01; }},
    {"v", 'v', [](Vista& v) { v.traslaZ -= 0.1; }},
    {"o", 'o', [](Vista& v) { v.scalaZ += v.scalaZ / 10; }},
    {"p", 'p', [](Vista& v) { v.scalaZ -= v.scalaZ / 10; }},
    {"Space", WXK_SPACE, [](Vista& v) { v.pausa = !v.pausa; }},
    {"Left", WXK_LEFT, [](Vista& v) { v.traslaX -= 0.02; }},
    {"Up", WXK_UP, [](Vista& v) { v.traslaY += 0.02; }},
};

class Modificatori : public ::testing::Test {
 protected:
  void SetUp() override {
    VarniskFrame* f = RiapriFinestraPrincipale();
    ASSERT_NE(f, nullptr);
    canvas = f->GetCanvas();
    salvata = Leggi(canvas);
    canvas->Bind(wxEVT_KEY_DOWN, &Modificatori::Conta, this);
    simulatore.MouseMove(canvas->ClientToScreen(wxPoint(300, 250)));
    canvas->SetFocus();
    PompaPer(50);
  }
  void TearDown() override {
    canvas->Unbind(wxEVT_KEY_DOWN, &Modificatori::Conta, this);
    Scrivi(canvas, salvata);
    pausa = false;
  }
  // Key-downs of the view's keys; the modifiers' own key-downs are not counted.
  void Conta(wxKeyEvent& evento) {
    switch (evento.GetKeyCode()) {
      case WXK_SHIFT: case WXK_CONTROL: case WXK_ALT: case WXK_CAPITAL: case WXK_NUMLOCK: break;
      default: ++arrivati;
    }
    evento.Skip();
  }

  // Types the key with `modificatori`; false when it did not reach the view.
  bool Batti(int tasto, int modificatori) {
    const int prima = arrivati;
    simulatore.Char(tasto, modificatori);
    return PompaFinche([&] { return arrivati > prima; }, 2000);
  }

  // Every key of the table, typed twice with `modificatori`.
  void OgniTasto(int modificatori, bool allaVista) {
    for (const TastoVista& t : tastiVista) {
      SCOPED_TRACE(t.nome);
      Scrivi(canvas, inizio);
      Vista attesa = inizio;
      for (int volta = 0; volta < 2; ++volta) {
        ASSERT_TRUE(Batti(t.tasto, modificatori)) << "the key did not reach the view";
        if (allaVista) t.cambia(attesa);
      }
      PompaPer(20);
      const Vista vista = Leggi(canvas);
      EXPECT_EQ(vista, attesa) << "rotation " << vista.rotazioneX << "," << vista.rotazioneY << ","
                               << vista.rotazioneZ << " shift " << vista.traslaX << "," << vista.traslaY
                               << "," << vista.traslaZ << " scale " << vista.scalaZ << " pause " << vista.pausa;
    }
  }

  VarniskIo* canvas = nullptr;
  Vista salvata{};
  wxUIActionSimulator simulatore;
  int arrivati = 0;  // key-downs the canvas received
};

TEST_F(Modificatori, ShiftChangesNothingCtrlAndAltGoToTheMenus) {
  const struct {
    const char* nome;
    int modificatori;
    bool allaVista;
  } casi[] = {
      {"no modifier", wxMOD_NONE, true},
      {"Shift", wxMOD_SHIFT, true},
      {"Ctrl", wxMOD_CONTROL, false},
      {"Alt", wxMOD_ALT, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    OgniTasto(c.modificatori, c.allaVista);
  }
}

// Caps Lock and Num Lock are states, not held keys: each is switched on,
// the table typed with and without Shift, and switched off again.
TEST_F(Modificatori, CapsLockAndNumLockChangeNothing) {
  for (const int blocco : {WXK_CAPITAL, WXK_NUMLOCK}) {
    SCOPED_TRACE(blocco == WXK_CAPITAL ? "Caps Lock" : "Num Lock");
    ASSERT_FALSE(wxGetKeyState(static_cast<wxKeyCode>(blocco)));
    simulatore.Char(blocco);
    ASSERT_TRUE(PompaFinche([&] { return wxGetKeyState(static_cast<wxKeyCode>(blocco)); }, 2000))
        << "the lock did not switch on";
    OgniTasto(wxMOD_NONE, true);
    OgniTasto(wxMOD_SHIFT, true);
    simulatore.Char(blocco);
    ASSERT_TRUE(PompaFinche([&] { return !wxGetKeyState(static_cast<wxKeyCode>(blocco)); }, 2000));
  }
}

// Meta cannot be typed on every X server: sent as the toolkit would send it.
TEST_F(Modificatori, MetaGoesToTheMenusToo) {
  for (const auto& [nome, imposta] : {std::pair<const char*, void (*)(wxKeyEvent&)>{
                                          "Meta", [](wxKeyEvent& e) { e.SetMetaDown(true); }},
                                      {"Ctrl", [](wxKeyEvent& e) { e.SetControlDown(true); }},
                                      {"Shift", [](wxKeyEvent& e) { e.SetShiftDown(true); }}}) {
    SCOPED_TRACE(nome);
    Scrivi(canvas, inizio);
    wxKeyEvent evento(wxEVT_KEY_DOWN);
    evento.m_keyCode = 'X';
    evento.m_uniChar = 'X';
    imposta(evento);
    evento.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(evento);
    const bool allaVista = std::string(nome) == "Shift";
    EXPECT_EQ(canvas->rotazioneX, allaVista ? 1.0 : 0.0);
    EXPECT_EQ(evento.GetSkipped(), !allaVista) << "a menu key is passed on";
  }
}

}  // namespace
