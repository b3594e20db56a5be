// The 3D canvas: keys, mouse, pause, stop flag, the electron report.
#include <cmath>
#include <wx/uiaction.h>
#include "state/globali.h"
#include "guiTest.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskIo.h"

using namespace guitest;

namespace {

struct Camera {
  double rotazioneX, rotazioneY, rotazioneZ, traslaX, traslaY, traslaZ, scalaZ;
};
constexpr Camera cameraIniziale{0, 0, 0, 0, 0, -5.0, 1.0};

Camera Leggi(const VarniskIo* c) {
  return {c->rotazioneX, c->rotazioneY, c->rotazioneZ, c->traslaX,
          c->traslaY,    c->traslaZ,    c->scalaZ};
}

void Scrivi(VarniskIo* c, const Camera& k) {
  c->rotazioneX = k.rotazioneX, c->rotazioneY = k.rotazioneY, c->rotazioneZ = k.rotazioneZ;
  c->traslaX = k.traslaX, c->traslaY = k.traslaY, c->traslaZ = k.traslaZ;
  c->scalaZ = k.scalaZ;
}

void ConfrontaCamera(const Camera& atteso, const Camera& visto) {
  EXPECT_NEAR(visto.rotazioneX, atteso.rotazioneX, 1e-12);
  EXPECT_NEAR(visto.rotazioneY, atteso.rotazioneY, 1e-12);
  EXPECT_NEAR(visto.rotazioneZ, atteso.rotazioneZ, 1e-12);
  EXPECT_NEAR(visto.traslaX, atteso.traslaX, 1e-12);
  EXPECT_NEAR(visto.traslaY, atteso.traslaY, 1e-12);
  EXPECT_NEAR(visto.traslaZ, atteso.traslaZ, 1e-12);
  EXPECT_NEAR(visto.scalaZ, atteso.scalaZ, 1e-12);
}

// Sends a key-down to the canvas as the toolkit would; true when skipped.
bool Tasto(VarniskIo* c, int codice, wxChar carattere) {
  wxKeyEvent evento(wxEVT_KEY_DOWN);
  evento.m_keyCode = codice;
  evento.m_uniChar = carattere;
  evento.SetEventObject(c);
  evento.SetId(c->GetId());
  c->GetEventHandler()->ProcessEvent(evento);
  return evento.GetSkipped();
}

bool Mouse(VarniskIo* c, wxEventType tipo, int x, int y, bool sinistro, bool destro = false) {
  wxMouseEvent evento(tipo);
  evento.m_x = x;
  evento.m_y = y;
  evento.SetLeftDown(sinistro);
  evento.SetRightDown(destro);
  evento.SetEventObject(c);
  evento.SetId(c->GetId());
  c->GetEventHandler()->ProcessEvent(evento);
  return evento.GetSkipped();
}

class Tela : public ::testing::Test {
protected:
  void SetUp() override {
    VarniskFrame* f = RiapriFinestraPrincipale();
    ASSERT_NE(f, nullptr);
    canvas = f->GetCanvas();
    salvata = Leggi(canvas);
  }
  void TearDown() override {
    Scrivi(canvas, salvata);
    canvas->ultimaX = canvas->ultimaY = -9999.9;
    pausa = false;
    g_varnisk.inChiusura = false;
    if (!canvas->timer.IsRunning()) canvas->timer.Start(1);
  }

  // Whether `azione` makes the canvas paint, with the repaint timer halted.
  bool Ridisegna(const std::function<void()>& azione) {
    canvas->timer.Stop();
    PompaPer(40);  // anything already requested
    const int prima = beam.totaleElettroni;
    azione();
    PompaPer(120);
    return beam.totaleElettroni != prima;
  }

  VarniskIo* canvas = nullptr;
  Camera salvata{};
};

struct CasoTasto {
  const char* nome;
  int codice;
  wxChar carattere;
  void (*cambia)(Camera&);
  bool cambiaPausa;
  bool passato;  // left to the framework
  bool ridisegna;
};

const CasoTasto casiTasto[] = {
    {"Space", WXK_SPACE, ' ', [](Camera&) {}, true, true, false},
    {"Left", WXK_LEFT, WXK_NONE, [](Camera& k) { k.traslaX = -0.02; }, false, true, false},
    {"Right", WXK_RIGHT, WXK_NONE, [](Camera& k) { k.traslaX = 0.02; }, false, true, false},
    {"Up", WXK_UP, WXK_NONE, [](Camera& k) { k.traslaY = 0.02; }, false, true, false},
    {"Down", WXK_DOWN, WXK_NONE, [](Camera& k) { k.traslaY = -0.02; }, false, true, false},
    {"A", 'A', 'A', [](Camera& k) { k.traslaZ = -4.99; }, false, false, true},
    {"S", 'S', 'S', [](Camera& k) { k.traslaZ = -5.01; }, false, false, true},
    {"B", 'B', 'B', [](Camera& k) { k.traslaZ = -4.9; }, false, false, true},
    {"V", 'V', 'V', [](Camera& k) { k.traslaZ = -5.1; }, false, false, true},
    {"X", 'X', 'X', [](Camera& k) { k.rotazioneX = 1; }, false, false, true},
    {"C", 'C', 'C', [](Camera& k) { k.rotazioneX = -1; }, false, false, true},
    {"Y", 'Y', 'Y', [](Camera& k) { k.rotazioneY = 1; }, false, false, true},
    {"U", 'U', 'U', [](Camera& k) { k.rotazioneY = -1; }, false, false, true},
    {"D", 'D', 'D', [](Camera& k) { k.rotazioneZ = -1; }, false, false, true},
    {"O", 'O', 'O', [](Camera& k) { k.scalaZ = 1.1; }, false, false, true},
    {"P", 'P', 'P', [](Camera& k) { k.scalaZ = 0.9; }, false, false, true},
    {"h", 'H', 104, [](Camera&) {}, false, false, true},
    {"E", 'E', 'E', [](Camera&) {}, false, true, false},
    {"F1", WXK_F1, WXK_NONE, [](Camera&) {}, false, true, false},
};

TEST_F(Tela, EachKeyChangesTheCameraOrPauseAsItsRowSays) {
  for (const CasoTasto& caso : casiTasto) {
    SCOPED_TRACE(caso.nome);
    Scrivi(canvas, cameraIniziale);
    pausa = false;
    bool passato = false;
    const bool ridisegnato =
        Ridisegna([&] { passato = Tasto(canvas, caso.codice, caso.carattere); });
    Camera attesa = cameraIniziale;
    caso.cambia(attesa);
    ConfrontaCamera(attesa, Leggi(canvas));
    EXPECT_EQ(pausa, caso.cambiaPausa);
    EXPECT_EQ(passato, caso.passato);
    EXPECT_EQ(ridisegnato, caso.ridisegna);
  }
}

TEST_F(Tela, BStopsAtZeroWhileACanGoBeyond) {
  Scrivi(canvas, cameraIniziale);
  for (int i = 0; i < 80; ++i) {
    Tasto(canvas, 'B', 'B');
    ASSERT_LE(canvas->traslaZ, 0.0) << "after " << i + 1 << " presses";
  }
  EXPECT_GT(canvas->traslaZ, -0.1);
  for (int i = 0; i < 20; ++i) Tasto(canvas, 'A', 'A');
  EXPECT_GT(canvas->traslaZ, 0.0);
}

TEST_F(Tela, OThenPLeavesNinetyNineHundredthsOfTheScale) {
  canvas->scalaZ = 2.0;
  Tasto(canvas, 'O', 'O');
  Tasto(canvas, 'P', 'P');
  EXPECT_NEAR(canvas->scalaZ, 1.98, 1e-12);
}

TEST_F(Tela, ZShowsTheElectronReport) {
  const double energiaPrima = counterEnergia;
  const uint32_t elettroniPrima = counterElettroni;
  const struct {
    uint32_t elettroni;
    double energia;
    int totale;
    const char* inizio;
    const char* fine;
  } casi[] = {
      {4, 10.0, 7, "numElettroni: 4 su un totale di elettroni : 7  EnergiaMedia: ", "2.5\n"},
      {4000000000u, 8e9, -5, "numElettroni: 4000000000 su un totale di elettroni : -5  EnergiaMedia: ",
       "2\n"},
      {3, 1.0, 12, "numElettroni: 3 su un totale di elettroni : 12  EnergiaMedia: ", "0.333333\n"},
      // Nothing counted yet: no mean, a dash where the number would be.
      {0, 0.0, 3, "numElettroni: 0 su un totale di elettroni : 3  EnergiaMedia: ", "—\n"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.inizio);
    counterElettroni = c.elettroni;
    counterEnergia = c.energia;
    beam.totaleElettroni = c.totale;
    Messaggio visto;
    bool passato = true;
    wxTEST_DIALOG(passato = Tasto(canvas, 'Z', 'Z'), AspettaMessaggio(wxID_OK, &visto));
    ASSERT_TRUE(visto.visto);
    EXPECT_TRUE(visto.testo.StartsWith(c.inizio)) << visto.testo.utf8_string();
    EXPECT_TRUE(visto.testo.EndsWith(wxString::FromUTF8(c.fine))) << visto.testo.utf8_string();
    EXPECT_EQ(visto.titolo, " _ _ ");
    EXPECT_EQ(visto.stile & (wxOK | wxYES_NO | wxCANCEL), wxOK);
    EXPECT_TRUE(visto.stile & wxICON_INFORMATION);
    EXPECT_FALSE(passato);
  }
  counterEnergia = energiaPrima;
  counterElettroni = elettroniPrima;
}

TEST_F(Tela, LeftDragTurnsTheSceneAndAnyReleaseEndsIt) {
  Scrivi(canvas, cameraIniziale);
  const struct {
    const char* nome;
    wxEventType tipo;
    int x, y;
    bool sinistro, destro;
    double rotazioneX, rotazioneY;  // after the event
    double ultimaX, ultimaY;
  } passi[] = {
      {"press records only", wxEVT_LEFT_DOWN, 100, 100, true, false, 0, 0, 100, 100},
      {"motion turns", wxEVT_MOTION, 110, 120, true, false, 2, 1, 110, 120},
      {"motion back", wxEVT_MOTION, 105, 120, true, false, 2, 0.5, 105, 120},
      {"right release ends", wxEVT_RIGHT_UP, 105, 120, false, false, 2, 0.5, -9999.9, -9999.9},
      {"next motion records", wxEVT_MOTION, 200, 200, true, false, 2, 0.5, 200, 200},
      {"and then turns", wxEVT_MOTION, 190, 210, true, false, 3, -0.5, 190, 210},
      {"motion without button", wxEVT_MOTION, 300, 300, false, false, 3, -0.5, 190, 210},
      {"right drag", wxEVT_MOTION, 250, 260, false, true, 3, -0.5, 190, 210},
      {"left release ends", wxEVT_LEFT_UP, 250, 260, false, false, 3, -0.5, -9999.9, -9999.9},
      {"press again", wxEVT_LEFT_DOWN, 10, 10, true, false, 3, -0.5, 10, 10},
      {"middle release ends", wxEVT_MIDDLE_UP, 10, 10, false, false, 3, -0.5, -9999.9, -9999.9},
      {"wheel", wxEVT_MOUSEWHEEL, 20, 20, false, false, 3, -0.5, -9999.9, -9999.9},
  };
  for (const auto& p : passi) {
    SCOPED_TRACE(p.nome);
    EXPECT_TRUE(Mouse(canvas, p.tipo, p.x, p.y, p.sinistro, p.destro));
    EXPECT_NEAR(canvas->rotazioneX, p.rotazioneX, 1e-12);
    EXPECT_NEAR(canvas->rotazioneY, p.rotazioneY, 1e-12);
    EXPECT_EQ(canvas->ultimaX, p.ultimaX);
    EXPECT_EQ(canvas->ultimaY, p.ultimaY);
    EXPECT_EQ(canvas->rotazioneZ, 0.0);
    EXPECT_EQ(canvas->traslaZ, -5.0);
  }
  EXPECT_TRUE(Ridisegna([&] { Mouse(canvas, wxEVT_MOTION, 1, 1, false); }));
}

TEST_F(Tela, PauseKeepsDrawingFramesWithoutNewElectrons) {
  pausa = false;
  const int corrente = beam.elettroneCorrente;
  ASSERT_TRUE(PompaFinche([&] { return beam.elettroneCorrente != corrente; }));

  Tasto(canvas, WXK_SPACE, ' ');
  ASSERT_TRUE(pausa);
  PompaPer(20);
  const int fermo = beam.elettroneCorrente;
  const double punto = beam.traiettoriaX[(fermo + ultimoSlotAnello) % (ultimoSlotAnello + 1)][1];
  const int totale = beam.totaleElettroni;
  EXPECT_TRUE(PompaFinche([&] { return beam.totaleElettroni >= totale + 5; }));
  EXPECT_EQ(beam.elettroneCorrente, fermo);
  EXPECT_EQ(beam.traiettoriaX[(fermo + ultimoSlotAnello) % (ultimoSlotAnello + 1)][1], punto);

  Tasto(canvas, WXK_SPACE, ' ');
  EXPECT_FALSE(pausa);
  EXPECT_TRUE(PompaFinche([&] { return beam.elettroneCorrente != fermo; }));
}

TEST_F(Tela, StopFlagEndsRepaintsAndLeavesTheEngineInert) {
  g_varnisk.inChiusura = true;
  PompaPer(40);
  const int totale = beam.totaleElettroni;
  PompaPer(200);
  EXPECT_EQ(beam.totaleElettroni, totale) << "timer ticks still repaint";
  EXPECT_TRUE(canvas->timer.IsRunning());

  // A paint that still arrives draws, but simulates nothing.
  const int corrente = beam.elettroneCorrente;
  const double punto = beam.traiettoriaX[corrente][1];
  pausa = false;
  canvas->DisegnaFrame();
  calcola();
  EXPECT_EQ(beam.totaleElettroni, totale + 1);
  EXPECT_EQ(beam.elettroneCorrente, corrente);
  EXPECT_EQ(beam.traiettoriaX[corrente][1], punto);

  g_varnisk.inChiusura = false;
  EXPECT_TRUE(PompaFinche([&] { return beam.elettroneCorrente != corrente; }));
}

// The same through the X server: pointer, keyboard and a drag.
TEST_F(Tela, RealInputReachesTheCanvas) {
  Scrivi(canvas, cameraIniziale);
  wxUIActionSimulator simulatore;
  const wxPoint centro = canvas->ClientToScreen(wxPoint(300, 250));
  simulatore.MouseMove(centro);
  canvas->SetFocus();
  PompaPer(50);
  simulatore.Char('Y');
  EXPECT_TRUE(PompaFinche([&] { return canvas->rotazioneY == 1.0; }, 2000)) << canvas->rotazioneY;

  simulatore.MouseDown();
  ASSERT_TRUE(PompaFinche([&] { return canvas->ultimaX >= 0; }, 2000)) << "press not seen";
  EXPECT_EQ(canvas->rotazioneY, 1.0) << "a press only records";
  for (int i = 1; i <= 5; ++i) {
    simulatore.MouseMove(centro + wxSize(10 * i, 0));
    EXPECT_TRUE(PompaFinche([&] { return canvas->rotazioneY == 1.0 + i; }, 2000))
        << "motion " << i << ": " << canvas->rotazioneY;
  }
  simulatore.MouseUp();
  EXPECT_TRUE(PompaFinche([&] { return canvas->ultimaX < 0; }, 2000)) << "release not seen";
  EXPECT_EQ(canvas->rotazioneX, 0.0);
}

}  // namespace
