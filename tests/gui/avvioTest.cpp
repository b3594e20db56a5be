// Start-up order, the shared OpenGL context, the engine's message seam.
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/log.h>
#include "aiutiFinestre.h"
#include "state/globali.h"
#include "app/mainVarnisk.h"
#include "sample/percorsi.h"
#include "guiTest.h"
#include "state/avviso.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskDraw.h"
#include "view/VarniskIo.h"
// After gtest: the X headers define names that clash with it.
#include <GL/glx.h>

using namespace guitest;
namespace fs = std::filesystem;

namespace {

TEST(Avvio, StateIsBuiltBeforeOnInitAndNoElectronRunsBeforeTheLoop) {
  const StatoDopoOnInit& s = DopoOnInit();
  // Built by the application's constructor: tables, sample, beam.
  EXPECT_EQ(s.energiaFascio, 10.0);
  EXPECT_GT(s.densitaCampione, 0.0);
  EXPECT_DOUBLE_EQ(s.ingressoY, 0.4 - 0.8 / 900000);
  // OnInit opened the window and seeded, but no frame was painted yet.
  EXPECT_TRUE(s.finestraCreata);
  EXPECT_TRUE(s.sfondoNero);
  EXPECT_EQ(s.elettroneCorrente, 0);
  EXPECT_EQ(s.totaleElettroni, 0);
  EXPECT_TRUE(s.anelloVuoto);
  std::mt19937 maiSeminato;  // what the generator gives before any seeding
  EXPECT_NE(s.primoCasuale, maiSeminato()) << "the generator was not seeded in OnInit";

  // The electrons come with the loop.
  RiapriFinestraPrincipale();
  const int corrente = beam.elettroneCorrente;
  EXPECT_TRUE(PompaFinche([&] { return beam.elettroneCorrente != corrente; }));
}

TEST(Avvio, OnInitMakesTheBackgroundBlackAndOpensARunningMainWindow) {
  RiapriFinestraPrincipale();
  const std::set<wxWindow*> prima(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  bgColorRed = 0.3f, bgColorGreen = 0.5f, bgColorBlue = 0.7f;

  ASSERT_TRUE(wxGetApp().OnInit());
  EXPECT_EQ(bgColorRed, 0.0f);
  EXPECT_EQ(bgColorGreen, 0.0f);
  EXPECT_EQ(bgColorBlue, 0.0f);

  VarniskFrame* nuova = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (!prima.count(w)) nuova = dynamic_cast<VarniskFrame*>(w);
  ASSERT_NE(nuova, nullptr);
  EXPECT_EQ(nuova->GetTitle(), "Varnisk  - finestra principale");
  EXPECT_TRUE(nuova->IsShown());
  ASSERT_NE(nuova->GetCanvas(), nullptr);
  EXPECT_TRUE(nuova->GetCanvas()->timer.IsRunning());

  nuova->Destroy();
  EXPECT_TRUE(PompaFinche([&] {
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), nuova) ==
           wxTopLevelWindows.end();
  }));
}

TEST(Avvio, EveryCanvasGetsTheOneContextMadeCurrentOnItself) {
  VarniskFrame* principale = RiapriFinestraPrincipale();
  VarniskIo* primo = principale->GetCanvas();

  auto* altra = new wxFrame(nullptr, wxID_ANY, "seconda tela");
  auto* secondo = new VarniskIo(altra, wxGetApp().Contesto());
  altra->SetClientSize(200, 150);
  altra->Show();
  ASSERT_TRUE(PompaFinche([&] { return secondo->IsShownOnScreen() && secondo->GetXWindow(); }));

  _OpenGL* dalSecondo = secondo->RendiCorrente();
  EXPECT_EQ(glXGetCurrentDrawable(), secondo->GetXWindow());
  const GLXContext glSecondo = glXGetCurrentContext();
  EXPECT_NE(glSecondo, nullptr);

  _OpenGL* dalPrimo = primo->RendiCorrente();
  EXPECT_EQ(dalPrimo, dalSecondo);
  EXPECT_EQ(glXGetCurrentDrawable(), primo->GetXWindow());
  EXPECT_EQ(glXGetCurrentContext(), glSecondo);

  EXPECT_EQ(secondo->RendiCorrente(), dalSecondo);
  EXPECT_EQ(glXGetCurrentDrawable(), secondo->GetXWindow());

  altra->Destroy();
  PompaPer(20);
}

// An electron that is still inside with energy to spare after the last step
// makes the engine warn, from inside a painted frame, once per run.
TEST(Avvio, EngineWarningReachesTheUserOnceFromAPaintedFrame) {
  VarniskFrame* f = RiapriFinestraPrincipale();
  const _Campione campione = sample1;
  const bool oneTimePrima = oneTime;
  // 100 keV electrons in a large gold cube are still inside after 3000 steps.
  sample1.Azzera();
  sample1.dimX = sample1.dimY = sample1.dimZ = 390.0;
  sample1.numeroAtomico[0] = Atomo.numeroAtomico[79];
  sample1.numeroAtomi[0] = 1;
  sample1.densita[0] = Atomo.densita[79];
  sample1.totaleAtomi = 1;
  sample1.SistemaCampione();
  beam.energiaFascio = 100.0;
  beam.definisciFascio();
  oneTime = false;

  // About half of the electrons are thrown back out of gold; the first one
  // that stays in brings the box.
  Messaggio visto;
  wxTEST_DIALOG(PompaFinche([&] { return oneTime; }, 20000), AspettaMessaggio(wxID_OK, &visto));
  EXPECT_TRUE(visto.visto);
  EXPECT_EQ(visto.testo,
            wxString::FromUTF8("Energia finale troppo alta è necessario aumentare maxFreePath "));
  EXPECT_EQ(visto.titolo, " _ _ ");
  EXPECT_EQ(visto.stile & (wxOK | wxYES_NO | wxCANCEL), wxOK);
  EXPECT_TRUE(visto.stile & wxICON_INFORMATION);
  EXPECT_TRUE(oneTime);
  // More such electrons, no more boxes (an unexpected one fails the test).
  const int dopo = beam.totaleElettroni;
  EXPECT_TRUE(PompaFinche([&] { return beam.totaleElettroni >= dopo + 3; }));

  f->GetCanvas()->timer.Stop();
  sample1 = campione;
  beam.energiaFascio = 10.0;
  beam.definisciFascio();
  oneTime = oneTimePrima;
  f->GetCanvas()->timer.Start(1);
}

// Started from a directory without the data, when no usual place holds them:
// the window comes up with empty tables as before, and one box tells why,
// naming every place searched.
TEST(Avvio, WithoutTheDataOneBoxNamesThePlacesSearched) {
  RiapriFinestraPrincipale();
  StatoSalvato stato;
  const fs::path lavoro = fs::current_path();
  const fs::path vuota = fs::temp_directory_path() / ("varnisk-senza-dati-" + std::to_string(::getpid()));
  fs::create_directories(vuota);
  fs::current_path(vuota);
  g_varnisk.cartellaDati.ImpostaCartellaDati("");
  const std::vector<std::string> posti = CartelleDatiPossibili();
  for (const std::string& posto : posti)
    if (ContieneDati(posto)) {
      fs::current_path(lavoro);
      fs::remove_all(vuota);
      GTEST_SKIP() << "data installed in " << posto;
    }
  // Fresh tables, as at the start of the program.
  Atomo = _Atomi();
  Composto.Azzera();
  {
    wxLogNull senzaLog;
    ::testing::internal::CaptureStdout();
    mySysInit();
    ::testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(Atomo.numeroAtomico[26], 0) << "the tables stay empty";

  const std::set<wxWindow*> prima(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  Messaggio visto;
  wxTEST_DIALOG(
      {
        EXPECT_TRUE(wxGetApp().OnInit());
        EXPECT_TRUE(PompaFinche([&] { return visto.visto; }));
      },
      AspettaMessaggio(wxID_OK, &visto));
  EXPECT_EQ(visto.titolo, "Varnisk");
  EXPECT_TRUE(visto.stile & wxICON_WARNING);
  EXPECT_TRUE(visto.testo.StartsWith("Dati non trovati in:\n")) << visto.testo.utf8_string();
  // The working directory, the executable's and the installed data directory.
  const fs::path eseguibile = fs::read_symlink("/proc/self/exe");
  for (const fs::path& posto : {vuota, eseguibile.parent_path(), eseguibile.parent_path().parent_path() / "share" / "varnisk"})
    EXPECT_TRUE(visto.testo.Contains("    " + wxString::FromUTF8(posto.string()) + "\n")) << posto;
  EXPECT_TRUE(visto.testo.Contains("    " + wxString::FromUTF8(posti.back()) + "\n"));
  EXPECT_TRUE(visto.testo.Contains(wxString::FromUTF8("il programma parte con le tabelle vuote.")));

  // The program runs on: its new window paints frames; no further box.
  VarniskFrame* nuova = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (!prima.count(w)) nuova = dynamic_cast<VarniskFrame*>(w);
  ASSERT_NE(nuova, nullptr);
  const int totale = beam.totaleElettroni;
  EXPECT_TRUE(PompaFinche([&] { return beam.totaleElettroni > totale + 2; }));

  nuova->Destroy();
  PompaPer(20);
  fs::current_path(lavoro);
  g_varnisk.cartellaDati.ImpostaCartellaDati("");
  fs::remove_all(vuota);
}

}  // namespace
