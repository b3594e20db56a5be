// Pictures of the selection, help and legend windows for the documentation
// (the tilted film on a substrate is kept in img/).
// Written only when VARNISK_SCHERMATE names a directory:
//   VARNISK_SCHERMATE=docs tests/gui/run_under_xvfb.sh build/tests/gui/varnisk_gui_tests --gtest_filter='Schermate.*'
#include <cstdlib>

#include <wx/combo.h>

#include "aiutiFinestre.h"
#include "avvioCon.h"
#include "ui/risultati.h"
#include "ui/VarniskCombo.h"
#include "ui/layersDialog.h"
#include "state/applicaScelta.h"
#include "state/windowXrays.h"
#include "ui/VarniskFrame.h"
#include "ui/woutImg.h"
#include "ui/woutText.h"

using namespace guitest;

namespace {

void Salva(const wxImage& img, const wxString& cartella, const char* nome) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  const wxString percorso = cartella + "/" + nome;
  EXPECT_TRUE(img.SaveFile(percorso, wxBITMAP_TYPE_PNG)) << percorso.utf8_string();
}

// Each picture starts from a freshly opened main window; none is taken
// unless VARNISK_SCHERMATE names the directory to write them to.
class Schermate : public ::testing::Test {
protected:
  void SetUp() override {
    cartella = std::getenv("VARNISK_SCHERMATE");
    if (!cartella) GTEST_SKIP() << "VARNISK_SCHERMATE not set";
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
  }
  const char* cartella = nullptr;
  VarniskFrame* frame = nullptr;
};

TEST_F(Schermate, SelectionHelpAndLegendWindows) {

  // A selection window with its list open and iron highlighted.
  InviaMenu(frame, idSetupSample);
  ComboFrame* selezione = Finestre<ComboFrame>().back();
  auto* combo = dynamic_cast<wxComboCtrl*>(wxWindow::FindWindowByName("comboBox", selezione));
  ASSERT_NE(combo, nullptr);
  PompaPer(200);
  combo->ShowPopup();
  auto* lista = dynamic_cast<ListViewComboPopup*>(combo->GetPopupControl());
  const long ferro = lista->wxListView::FindItem(-1, " 26  -  F e");
  wxRect riga;
  lista->GetItemRect(ferro, riga);
  wxWindow* superficie = lista->GetChildren().front();
  wxMouseEvent moto(wxEVT_MOTION);
  moto.SetPosition(riga.GetPosition() + wxSize(riga.width / 2, riga.height / 2));
  superficie->GetEventHandler()->ProcessEvent(moto);
  PompaPer(300);
  wxRect zona = selezione->GetScreenRect();
  zona.Union(combo->GetPopupWindow()->GetScreenRect());
  Salva(SchermataDi(zona), cartella, "selection.png");
  combo->HidePopup();
  ChiudiTutte<ComboFrame>();

  InviaMenu(frame, idHelpComandi);
  MyAutoFrame* aiuto = Finestre<MyAutoFrame>().back();
  PompaPer(300);
  Salva(Schermata(aiuto), cartella, "help.png");
  ChiudiTutte<MyAutoFrame>();

  InviaMenu(frame, idHelpFascio);
  _ImgBoxFrame* legenda = Finestre<_ImgBoxFrame>().back();
  PompaPer(300);
  Salva(Schermata(legenda), cartella, "legend.png");
  ChiudiTutte<_ImgBoxFrame>();
}

// The results window after a few hundred electrons, and the main window in English.
TEST_F(Schermate, ResultsAndEnglishWindows) {
  const int attesi = beam.totaleElettroni + 600;
  PompaFinche([&] { return beam.totaleElettroni >= attesi; }, 60000);
  InviaMenu(frame, idRisultati);
  RisultatiFrame* risultati = Finestre<RisultatiFrame>().back();
  PompaPer(1200);
  Salva(SchermataDi(risultati->GetScreenRect()), cartella, "results.png");
  ChiudiTutte<RisultatiFrame>();

  ASSERT_TRUE(AvviaCon({"--lang", "en"}));
  VarniskFrame* inglese = FinestraPrincipale();
  const int pieni = 2 * (ultimoSlotAnello + 1);
  PompaFinche([&] { return beam.totaleElettroni >= pieni; }, 60000);
  PompaPer(500);
  Salva(SchermataDi(inglese->GetScreenRect()), cartella, "english.png");
  ASSERT_TRUE(AvviaCon({}));
  RiapriFinestraPrincipale();
}

// The results window of a copper film on silicon with X-rays on: the
// phi(rho z) curves with the interface marked, and the table with k.
TEST_F(Schermate, ResultsWithXrays) {
  StatoSalvato stato;
  ASSERT_TRUE(ApplicaElemento(14));
  for (int asse = 0; asse < 3; ++asse) ASSERT_TRUE(ApplicaDimensione(modoDimensioneX + asse, 5000));
  ASSERT_TRUE(ApplicaEnergia(15));
  const LayerSpec film[] = {{{MaterialChoice::element, 29}, 300}, {{MaterialChoice::element, 14}, 0}};
  ASSERT_EQ(ApplyLayers(film, 2), "");
  XraySettings raggi;
  raggi.lines = {{29, XrayLineName::Ka}, {29, XrayLineName::La}, {14, XrayLineName::Ka}};
  ASSERT_EQ(ApplyXraySettings(raggi), "");
  const int attesi = beam.totaleElettroni + 1500;
  PompaFinche([&] { return beam.totaleElettroni >= attesi; }, 120000);
  InviaMenu(frame, idRisultati);
  RisultatiFrame* risultati = Finestre<RisultatiFrame>().back();
  PompaFinche([&] { return !risultati->StandardInCorso(); }, 120000);
  PompaPer(1200);
  Salva(SchermataDi(risultati->GetScreenRect()), cartella, "results_xrays.png");
  ChiudiTutte<RisultatiFrame>();
}

// A gold film on silicon, tilted, with a full ring; and the layers dialog.
TEST_F(Schermate, FilmOnSubstrateTiltedAndLayersDialog) {
  StatoSalvato stato;
  ASSERT_TRUE(ApplicaElemento(14));
  const LayerSpec film[] = {{{MaterialChoice::element, 79}, 100}, {{MaterialChoice::element, 14}, 0}};
  ASSERT_EQ(ApplyLayers(film, 2), "");
  ASSERT_EQ(ApplyTilt(30), "");
  const int pieni = beam.totaleElettroni + ultimoSlotAnello + 1;
  PompaFinche([&] { return beam.totaleElettroni >= pieni; }, 60000);
  PompaPer(300);
  Salva(SchermataDi(frame->GetScreenRect()), cartella, "film_tilted.png");  // kept in img/

  auto* dialogo = new DialogoStrati(frame);
  dialogo->Show();
  PompaPer(400);
  Salva(SchermataDi(dialogo->GetScreenRect()), cartella, "layers.png");
  dialogo->Destroy();
  PompaPer(100);
}

}  // namespace
