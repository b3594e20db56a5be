// Entry of the window-program tests: starts the framework with the program's
// own application object, runs the tests, shuts the framework down.
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/window.h>
#include "state/globali.h"
#include "app/mainVarnisk.h"
#include "guiTest.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskIo.h"

wxIMPLEMENT_APP_NO_MAIN(MainVarniskApp);

namespace guitest {
namespace {

StatoDopoOnInit statoDopoOnInit;

// A modal dialog that no test expected would block the run forever: report
// it and dismiss it. wxTEST_DIALOG hooks, registered later, see dialogs first.
class DialogoInatteso : public wxModalDialogHook {
protected:
  int Enter(wxDialog* dlg) override {
    wxString testo = dlg->GetTitle();
    if (auto* msg = dynamic_cast<wxMessageDialog*>(dlg)) testo += " | " + msg->GetMessage();
    ADD_FAILURE() << "unexpected modal dialog: " << testo.utf8_string();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

void AssertComeFallimento(const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
      << msg.utf8_string();
}

}  // namespace

VarniskFrame* FinestraPrincipale() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<VarniskFrame*>(w);
        f && !f->IsBeingDeleted() && !wxPendingDelete.Member(f))
      return f;
  return nullptr;
}

VarniskFrame* RiapriFinestraPrincipale() {
  VarniskFrame* f = FinestraPrincipale();
  if (!f) {
    g_varnisk.inChiusura = false;
    f = new VarniskFrame("Varnisk  - finestra principale", wxGetApp().Contesto());
  }
  const int totale = beam.totaleElettroni;
  EXPECT_TRUE(PompaFinche([&] { return beam.totaleElettroni != totale; }))
      << "the canvas does not paint";
  return f;
}

void ChiudiFinestraPrincipale() {
  VarniskFrame* f = FinestraPrincipale();
  if (!f) return;
  g_varnisk.inChiusura = true;
  f->Close(true);
  // Destroy() only schedules the deletion; wait until the window is gone.
  PompaFinche(
      [] {
        for (wxWindow* w : wxTopLevelWindows)
          if (dynamic_cast<VarniskFrame*>(w)) return false;
        return true;
      },
      5000);
}

const StatoDopoOnInit& DopoOnInit() { return statoDopoOnInit; }

}  // namespace guitest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The program reads ini/ and img/ below its working directory.
  if (chdir(VARNISK_SOURCE_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", VARNISK_SOURCE_DIR);
    return 2;
  }
  wxSetAssertHandler(guitest::AssertComeFallimento);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot start the GUI (no display?)\n");
    return 2;
  }
  // The settings go to a file of the run, never to the user's own.
  const wxString fileImpostazioni = wxFileName::CreateTempFileName("varnisk-impostazioni");
  delete wxConfigBase::Set(new wxFileConfig("varnisk", wxEmptyString, fileImpostazioni, wxEmptyString,
                                            wxCONFIG_USE_LOCAL_FILE));
  guitest::DialogoInatteso reteDiSicurezza;
  reteDiSicurezza.Register();

  if (!wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "OnInit failed\n");
    wxEntryCleanup();
    return 2;
  }
  auto& s = guitest::statoDopoOnInit;
  s.elettroneCorrente = beam.elettroneCorrente;
  s.totaleElettroni = beam.totaleElettroni;
  s.anelloVuoto = true;
  for (int slot = 0; slot < slotFascio; ++slot)
    for (int p = 0; p < puntiTraiettoria; ++p)
      if (beam.traiettoriaX[slot][p] != puntoVuoto) s.anelloVuoto = false;
  s.finestraCreata = guitest::FinestraPrincipale() != nullptr;
  s.sfondoNero = bgColorRed == 0.0f && bgColorGreen == 0.0f && bgColorBlue == 0.0f;
  s.energiaFascio = beam.energiaFascio;
  s.densitaCampione = sample1.densitaMedia;
  s.ingressoY = beam.yIngresso;
  s.primoCasuale = g_varnisk.mtRandom.generatore();

  const int esito = RUN_ALL_TESTS();

  guitest::ChiudiFinestraPrincipale();
  for (wxWindow* w : wxWindowList(wxTopLevelWindows)) w->Destroy();
  guitest::PompaPer(50);
  reteDiSicurezza.Unregister();
  delete wxConfigBase::Set(nullptr);
  wxRemoveFile(fileImpostazioni);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return esito;
}
