// The results window: opened from the Info menu, live plots with axes, the
// Kanaya-Okayama mark, saving, closing with the main window.
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "aiutiFinestre.h"
#include "state/raccoltaFinestra.h"
#include "records/summaryCsv.h"
#include "ui/VarniskFrame.h"
#include "state/applicaScelta.h"
#include "ui/assi.h"
#include "ui/graficiRisultati.h"
#include "ui/risultati.h"
#include "view/VarniskIo.h"
#include "state/lingua.h"
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <memory>

using namespace guitest;

namespace {

// Hands the button event straight to the window's handler, with no mouse and no event queue.
// ProcessEvent returns once the handler has run, so a dialog it opens is already answered when
// this returns.
void Premi(wxWindow* finestra, int id) {
  wxCommandEvent evento(wxEVT_BUTTON, id);
  evento.SetEventObject(finestra);
  finestra->GetEventHandler()->ProcessEvent(evento);
}

class Risultati : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
  }
  // The results window has no parent, so it is closed here by type; one left open would upset the
  // count of windows in the menu test.
  void TearDown() override { ChiudiTutte<RisultatiFrame>(); }
  VarniskFrame* frame = nullptr;
};

TEST_F(Risultati, InfoMenuOpensOneWindowThatRedrawsTwiceASecondAndClosesWithTheProgram) {
  InviaMenu(frame, idRisultati);
  InviaMenu(frame, idRisultati);
  ASSERT_EQ(Finestre<RisultatiFrame>().size(), 1u) << "the second command brings the open one forward";
  RisultatiFrame* r = Finestre<RisultatiFrame>().front();
  EXPECT_EQ(r->GetTitle(), "Risultati");
  EXPECT_EQ(r->GetParent(), nullptr);
  // Counted from here, so that the redraws made while opening do not enter the difference.
  const int prima = r->Ridisegni();
  // 2100 ms at two redraws a second gives about four, between the bounds of 2 and 5.
  PompaPer(2100);
  // Twice a second, give or take a loaded machine.
  EXPECT_GE(r->Ridisegni() - prima, 2);
  EXPECT_LE(r->Ridisegni() - prima, 5);

  ChiudiFinestraPrincipale();
  EXPECT_TRUE(PompaFinche(NessunaFinestra<RisultatiFrame>, 3000));
  // Leaves a main window open after the test. `frame` is not reassigned, so it must not be used
  // past this point.
  RiapriFinestraPrincipale();
}

// The darkest red column of the plot's top rows: where the range is marked.
int ColonnaRossa(const wxImage& img) {
  // Strict comparison below: among columns with equally many red pixels the leftmost wins.
  int migliore = -1, punti = 0;
  for (int x = 0; x < img.GetWidth(); ++x) {
    int n = 0;
    for (int y = 30; y < img.GetHeight() - 45; ++y)
      n += img.GetRed(x, y) > 150 && img.GetGreen(x, y) < 80 && img.GetBlue(x, y) < 80;
    if (n > punti) punti = n, migliore = x;
  }
  // Twenty red pixels or fewer do not make a line. The -1 then lies far from the column the caller
  // expects, so a missing mark fails the test.
  return punti > 20 ? migliore : -1;
}

TEST_F(Risultati, PlotsShowTheCountsAndMarkTheKanayaOkayamaRange) {
  StatoSalvato stato;
  // With the timer stopped, the frames drawn are those asked for below, and the counts hold still
  // while plots and recorders are compared.
  frame->GetCanvas()->timer.Stop();
  // Carbon at 5 keV in a 1 um cube: the range (about 440 nm) lies inside.
  ApplicaElemento(6);
  // Relies on the modes for X, Y and Z having consecutive values.
  for (int asse = 0; asse < 3; ++asse) ApplicaDimensione(modoDimensioneX + asse, 1000);
  ApplicaEnergia(5);
  pausa = false;
  for (int i = 0; i < 200; ++i) frame->GetCanvas()->DisegnaFrame();
  const double r = GraficoProfondita::RangeKanayaOkayamaNm();
  ASSERT_GT(r, 100);
  ASSERT_LT(r, 1000);

  const wxSize dim(800, 520);
  for (const auto& g : GraficiRisultati()) {
    SCOPED_TRACE(g->NomeFile());
    const wxImage img = ImmagineDi(*g, dim);
    // Ink inside the plot area (bars, curve, cells), and around it (ticks, names).
    const wxImage area = img.GetSubImage(wxRect(70, 35, 650, 400));
    // The area starts at x = 70, to the right of the plot's left edge at 62, so the axis line
    // itself cannot pass for data.
    EXPECT_FALSE(Inchiostro(area, *wxWHITE).IsEmpty());
    EXPECT_FALSE(Inchiostro(img.GetSubImage(wxRect(0, 490, 800, 30)), *wxWHITE).IsEmpty()) << "x axis name";
  }
  // The mark sits at the range on the depth axis, which spans the bins (twice
  // the range, inside the cube) over the plot width.
  const Histogram& profondita = RegistriFinestra().Get<MaxDepthRecorder>().Values();
  const EnergyMap& dose = RegistriFinestra().Get<DepositRecorder>().DepthCurve();
  // The axis must end at twice the range for the mark to fall halfway: for a range of 440 nm it
  // ends at 880, still within the 1000 nm cube.
  ASSERT_NEAR(profondita.Hi(), 2 * r, 1e-9 * r);
  const int colonna = ColonnaRossa(ImmagineDi(GraficoProfondita(), dim));
  // The plot leaves 62 pixels on the left and 16 on the right, 722 wide in an 800 pixel picture.
  // With the axis ending at 2 * r the mark is expected at 62 + 361 = 423.
  const double atteso = 62 + r / profondita.Hi() * (800 - 62 - 16);
  EXPECT_NEAR(colonna, atteso, 2.5);

  // The dose curve integrates to the energy deposited per electron.
  const uint64_t n = ConteggiFinestra().electrons;
  const Histogram& righe = dose.Rows();
  double integrale = 0;
  // Dose is a density over depth, so each bin is weighted by its own width: a value of 2 over a
  // bin 10 wide adds 20.
  for (int i = 0; i < righe.Bins(); ++i) integrale += GraficoDose::Dose(dose, n, i) * (righe.Edge(i + 1) - righe.Edge(i));
  EXPECT_NEAR(integrale, dose.Total() / n, 1e-9 * integrale);
  frame->GetCanvas()->timer.Start(1);
  NuovoEsperimento();
}

// The range's label lies whole within the plot wherever its line falls,
// beside the line and not across it, in both languages.
TEST(EtichettaRange, LiesWithinThePlotBesideItsLine) {
  // Nothing is drawn on this bitmap; it only gives the context something to measure text on. The
  // context is declared last and so is destroyed before the DC and the bitmap it stands on.
  wxBitmap tela(wxSize(800, 520), 24);
  wxMemoryDC dc(tela);
  std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
  ASSERT_TRUE(gc);
  gc->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL), *wxBLACK);
  // The plot's edges in a picture 800 wide: 800 - 16 = 784 on the right.
  const double sinistra = 62, destra = 784, s = GraficoProfondita::scartoEtichetta;
  for (Lingua lingua : {Lingua::italiano, Lingua::inglese}) {
    // Must come before Tr below, so that the label is measured in the language under test.
    ASSERT_TRUE(ImpostaLingua(lingua));
    double l = 0, h = 0;
    gc->GetTextExtent(wxString::Format(Tr("R Kanaya-Okayama = %.0f nm"), 26900.0), &l, &h);
    // Lines at both edges, near them and in the middle. At 63 there is no room on the left, so the
    // label has to go right; at 784 it has to go left.
    for (double linea : {sinistra + 1, sinistra + 40, (sinistra + destra) / 2, destra - 10, destra}) {
      SCOPED_TRACE(testing::Message() << CodiceLingua(lingua) << " line at " << linea);
      const double x = GraficoProfondita::InizioEtichetta(linea, l, sinistra, destra);
      EXPECT_GE(x, sinistra + s);
      EXPECT_LE(x + l, destra - s + 1e-9);
      EXPECT_TRUE(x + l <= linea - s + 1e-9 || x >= linea + s - 1e-9) << "the label crosses its line";
    }
  }
  // Other tests read Italian text, such as the window's title.
  ImpostaLingua(Lingua::italiano);
}

// Pixels of the interfaces' dotted blue, per column of a plot.
std::vector<int> BluPerColonna(const wxImage& img) {
  // One count per column, starting at zero. White and grey pixels are not counted, as high blue
  // must go with red below 90.
  std::vector<int> n(img.GetWidth());
  for (int x = 0; x < img.GetWidth(); ++x)
    for (int y = 30; y < img.GetHeight() - 45; ++y)
      n[x] += img.GetBlue(x, y) > 200 && img.GetRed(x, y) < 90 && img.GetGreen(x, y) > 90 && img.GetGreen(x, y) < 190;
  return n;
}

// The depth plots mark each interface of a stack at its depth; one layer, no mark.
TEST_F(Risultati, DepthPlotsMarkTheInterfaces) {
  StatoSalvato stato;
  frame->GetCanvas()->timer.Stop();
  ApplicaElemento(6);
  for (int asse = 0; asse < 3; ++asse) ApplicaDimensione(modoDimensioneX + asse, 1000);
  ApplicaEnergia(5);
  const wxSize dim(800, 520);
  // The order matters: the check after the loop reads the two-layer stack left by the last pass.
  for (int strati : {1, 2}) {
    SCOPED_TRACE(testing::Message() << strati << " layers");
    // For one layer, film + 1 skips the 250 nm of silicon and passes the carbon alone, so there is
    // no interface. With both, the interface lies 250 nm deep.
    const LayerSpec film[] = {{{MaterialChoice::element, 14}, 250}, {{MaterialChoice::element, 6}, 0}};
    ASSERT_EQ(ApplyLayers(strati == 2 ? film : film + 1, strati), "");
    pausa = false;
    for (int i = 0; i < 100; ++i) frame->GetCanvas()->DisegnaFrame();
    for (const auto& g : GraficiRisultati()) {
      if (std::string(g->NomeFile()) == "spettro") continue;
      SCOPED_TRACE(g->NomeFile());
      const std::vector<int> blu = BluPerColonna(ImmagineDi(*g, dim));
      const int totale = std::accumulate(blu.begin(), blu.end(), 0);
      if (strati == 1) {
        EXPECT_EQ(totale, 0);
      } else {
        // Summing over all columns finds the line whether it runs upright or across the plot.
        EXPECT_GT(totale, 60);
      }
    }
  }
  // On the greatest-depth plot, a line at 250 nm of a depth axis spanning the bins.
  const std::vector<int> blu = BluPerColonna(ImmagineDi(GraficoProfondita(), dim));
  const int colonna = static_cast<int>(std::max_element(blu.begin(), blu.end()) - blu.begin());
  // The same mapping as for the range: were the bins to end at 1000 nm, the line would be at 62 +
  // 0.25 * 722 = 242.5.
  EXPECT_NEAR(colonna, 62 + 250 / RegistriFinestra().Get<MaxDepthRecorder>().Values().Hi() * (800 - 62 - 16), 2.5);
  frame->GetCanvas()->timer.Start(1);
  NuovoEsperimento();
}

TEST_F(Risultati, SavesFourPicturesAndTheCountsInTheRunnersFormats) {
  for (int i = 0; i < 20; ++i) frame->GetCanvas()->DisegnaFrame();
  RisultatiFrame* r = frame->ApriRisultati();
  wxString cartella = wxFileName::CreateTempFileName("varnisk-risultati");
  // CreateTempFileName makes an empty file to reserve the name; it has to go before a folder can
  // take its place.
  wxRemoveFile(cartella);
  ASSERT_TRUE(wxMkdir(cartella));
  // Reading the pictures back needs the PNG handler, which is added once for the whole process.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);

  // The first through a real click on its button.
  PompaFinche([&] { return r->IsShownOnScreen(); });
  // Time for the window to settle, since the click is aimed at the button's position on the
  // screen.
  PompaPer(200);
  wxWindow* pulsante = wxWindow::FindWindowById(idSalvaGrafici, r);
  ASSERT_NE(pulsante, nullptr);
  // The click arrives as an ordinary event, so the block keeps pumping until the last picture
  // checked below exists. The path given is a stem: prova.png becomes prova-mappa.png and so on.
  wxTEST_DIALOG(
      {
        wxUIActionSimulator simulatore;
        simulatore.MouseMove(pulsante->GetScreenRect().GetPosition() + pulsante->GetSize() / 2);
        PompaPer(50);
        simulatore.MouseClick();
        PompaFinche([&] { return wxFileExists(cartella + "/prova-mappa.png"); }, 5000);
      },
      wxExpectModal<wxFileDialog>(cartella + "/prova.png"));
  for (const char* nome : {"spettro", "profondita", "dose", "mappa"}) {
    wxImage img;
    EXPECT_TRUE(img.LoadFile(cartella + "/prova-" + nome + ".png", wxBITMAP_TYPE_PNG)) << nome;
    EXPECT_EQ(img.GetSize(), wxSize(RisultatiFrame::larghezzaPng, RisultatiFrame::altezzaPng));
  }
  // Stopped before n is read, so that the files written next hold the same count.
  frame->GetCanvas()->timer.Stop();
  const uint64_t n = ConteggiFinestra().electrons;
  wxTEST_DIALOG(Premi(r, idSalvaConteggiCsv), wxExpectModal<wxFileDialog>(cartella + "/c.csv"));
  wxTEST_DIALOG(Premi(r, idSalvaConteggiJson), wxExpectModal<wxFileDialog>(cartella + "/c.json"));
  wxTEST_DIALOG(Premi(r, idSalvaDistribuzioniJson), wxExpectModal<wxFileDialog>(cartella + "/d.json"));
  frame->GetCanvas()->timer.Start(1);
  wxString csv, json, distribuzioni;
  ASSERT_TRUE(wxFFile(cartella + "/c.csv").ReadAll(&csv));
  ASSERT_TRUE(wxFFile(cartella + "/c.json").ReadAll(&json));
  ASSERT_TRUE(wxFFile(cartella + "/d.json").ReadAll(&distribuzioni));
  EXPECT_TRUE(csv.StartsWith(SummaryCsvHeader()));
  // The test chooses no material or energy: it expects the window to be on iron at 10 keV. The
  // cast matches %llu whatever type uint64_t is on the platform.
  EXPECT_TRUE(csv.Contains(wxString::Format("\nFe,26,10,%llu,", static_cast<unsigned long long>(n))))
      << csv.utf8_string();
  const auto j = nlohmann::ordered_json::parse(json.utf8_string());
  EXPECT_EQ(j["electrons"], n);
  EXPECT_TRUE(j["seed"].is_null()) << "the clock seeded the generator";
  EXPECT_EQ(j["mode"], "single-stream");
  EXPECT_EQ(j["material"]["name"], "Fe");
  const auto d = nlohmann::ordered_json::parse(distribuzioni.utf8_string());
  EXPECT_EQ(d["max_depth"]["counts"].size(), static_cast<size_t>(Histograms::depthBins));
  EXPECT_EQ(d["deposit_map"]["sums_kev"].size(), 100u);
  wxFileName::Rmdir(cartella, wxPATH_RMDIR_RECURSIVE);
}

TEST(Assi, TicksAreRoundValuesInsideTheRange) {
  // `circa` is a wish, not a count: 0..1 with 4 gives a step of 0.2 and six ticks. Ticks are
  // multiples of the step, so -0.3..0.3 starts at -0.2. An empty range has step 0 and no ticks.
  const struct {
    double lo, hi;
    int circa;
    double passo;
    std::vector<const char*> etichette;
  } casi[] = {
      {0, 10, 5, 2, {"0", "2", "4", "6", "8", "10"}},
      {0, 1, 4, 0.2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {-0.3, 0.3, 3, 0.2, {"-0.2", "0.0", "0.2"}},
      {0, 800, 8, 100, {"0", "100", "200", "300", "400", "500", "600", "700", "800"}},
      {0, 0.07, 3, 0.02, {"0.00", "0.02", "0.04", "0.06"}},
      {0, 3e5, 3, 1e5, {"0", "1e+05", "2e+05", "3e+05"}},
      {5, 5, 4, 0, {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    const TaccheAsse t = Tacche(c.lo, c.hi, c.circa);
    EXPECT_DOUBLE_EQ(t.passo, c.passo);
    // Fatal, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(t.valori.size(), c.etichette.size());
    // The label needs the step to choose its decimals: zero is "0" at step 2, "0.0" at 0.2 and
    // "0.00" at 0.02.
    for (size_t i = 0; i < t.valori.size(); ++i) EXPECT_EQ(EtichettaTacca(t.valori[i], t.passo), c.etichette[i]);
  }
}

}  // namespace
