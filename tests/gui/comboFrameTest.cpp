// Selection windows: their lists, and what a highlighted and clicked row applies.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <wx/combo.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "aiutiFinestre.h"
#include "ui/VarniskCombo.h"
#include "ui/VarniskFrame.h"
#include "state/applicaScelta.h"
#include "state/elasticChoice.h"
#include "view/VarniskIo.h"

using namespace guitest;

namespace {

wxComboCtrl* Combo(ComboFrame* f) {
  return dynamic_cast<wxComboCtrl*>(wxWindow::FindWindowByName("comboBox", f));
}

ListViewComboPopup* Popup(ComboFrame* f) {
  wxComboCtrl* combo = Combo(f);
  return combo ? dynamic_cast<ListViewComboPopup*>(combo->GetPopupControl()) : nullptr;
}

// The list control draws its rows in an inner window, which gets the mouse.
wxWindow* Superficie(ListViewComboPopup* lista) {
  return lista->GetChildren().empty() ? static_cast<wxWindow*>(lista) : lista->GetChildren().front();
}

void Mouse(ListViewComboPopup* lista, wxEventType tipo, wxPoint dove) {
  wxWindow* sup = Superficie(lista);
  wxMouseEvent evento(tipo);
  evento.SetPosition(dove);
  evento.m_leftDown = tipo == wxEVT_LEFT_DOWN;
  evento.SetEventObject(sup);
  sup->GetEventHandler()->ProcessEvent(evento);
}

wxPoint CentroRiga(ListViewComboPopup* lista, long riga) {
  wxRect rettangolo;
  EXPECT_TRUE(lista->GetItemRect(riga, rettangolo)) << "row " << riga;
  return rettangolo.GetPosition() + wxSize(rettangolo.width / 2, rettangolo.height / 2);
}

// A point of the list where no row is.
wxPoint AreaVuota(ListViewComboPopup* lista) {
  const wxSize dim = Superficie(lista)->GetClientSize();
  for (int x = dim.x - 2; x > 0; x -= 4)
    for (int y = dim.y - 2; y > 0; y -= 4) {
      int flags = 0;
      if (lista->HitTest(wxPoint(x, y), flags) == wxNOT_FOUND) return wxPoint(x, y);
    }
  ADD_FAILURE() << "the list has no empty area";
  return wxPoint(0, 0);
}

long Riga(ListViewComboPopup* lista, const wxString& testo) {
  const long riga = lista->wxListView::FindItem(-1, testo);
  EXPECT_NE(riga, wxNOT_FOUND) << "no row \"" << testo.utf8_string() << "\"";
  return riga;
}

bool NumeroInTesta(const wxString& riga, long* numero) {
  return riga.BeforeFirst(')').Trim(false).BeforeFirst(' ').ToLong(numero);
}

class Selezione : public ::testing::Test {
protected:
  void SetUp() override {
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
    stato = std::make_unique<StatoSalvato>();
  }
  void TearDown() override {
    ChiudiTutte<ComboFrame>();
    stato.reset();
  }

  // Opens a selection window through the main window's menu command.
  ComboFrame* Apri(int idMenu) {
    const size_t prima = Finestre<ComboFrame>().size();
    InviaMenu(frame, idMenu);
    const auto aperte = Finestre<ComboFrame>();
    EXPECT_EQ(aperte.size(), prima + 1);
    return aperte.empty() ? nullptr : aperte.back();
  }

  // Opens the popup, moves the pointer over a row and presses the left button on it.
  void Clicca(ComboFrame* f, const wxString& testo) {
    ListViewComboPopup* lista = Popup(f);
    Combo(f)->ShowPopup();
    const long riga = Riga(lista, testo);
    Mouse(lista, wxEVT_MOTION, CentroRiga(lista, riga));
    EXPECT_EQ(lista->rigaEvidenziata, riga);
    EXPECT_TRUE(lista->IsSelected(riga));
    Mouse(lista, wxEVT_LEFT_DOWN, CentroRiga(lista, riga));
  }

  VarniskFrame* frame = nullptr;
  std::unique_ptr<StatoSalvato> stato;
};

int CompostiOfferti() {
  int n = 0;
  for (int c = 0; c <= 99; ++c) n += Composto.densita[c] > 0;
  return n;
}

struct Finestra {
  int idMenu;
  unsigned modo;
  const char* titolo;
  const char* prompt;
  int larghezzaMinima;
  std::function<int()> righe;
  const char* prima;
  const char* ultima;
};

const Finestra finestre[] = {
    {idSetupSample, 1, "Composizione atomica del campione - Un solo elemento",
     "Seleziona la composizione del campione:", 500, [] { return 99; }, " 01  -  H ", " 99  -  E s"},
    {idSetupSampleComposti, 2, "Composizione atomica del campione - Composti",
     "Seleziona la composizione del campione:", 500, CompostiOfferti, " 01)  SiO2 (quarzo)",
     " 67)  Tessuto molle (ICRU)"},
    {idSetupFascio, 3, "Energia de fascio in keV", "Seleziona l'energia del fascio:", 30, [] { return 18; }, " 01",
     " 50"},
    {idSetupDimSampleX, 4, "Dimensione X del campione", "Seleziona lunghezza del campione, in nanometri:", 600,
     [] { return 104; }, " 00010", " 20000"},
    {idSetupDimSampleY, 5, "Dimensione Y del campione", "Seleziona lunghezza del campione, in nanometri:", 600,
     [] { return 104; }, " 00010", " 20000"},
    {idSetupDimSampleZ, 6, "Dimensione Z del campione", "Seleziona lunghezza del campione, in nanometri:", 600,
     [] { return 104; }, " 00010", " 20000"},
};

TEST_F(Selezione, EachCommandOpensItsWindowWithItsSortedList) {
  for (const Finestra& atteso : finestre) {
    SCOPED_TRACE(atteso.titolo);
    ComboFrame* f = Apri(atteso.idMenu);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetTitle(), atteso.titolo);
    EXPECT_EQ(f->modo, atteso.modo);
    EXPECT_EQ(f->GetParent(), nullptr);
    EXPECT_TRUE(f->IsShown());
    EXPECT_GE(f->GetClientSize().x, 500);
    EXPECT_GE(f->GetClientSize().y, 300);
    auto* prompt = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("staticText", f));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetLabel(), wxString(atteso.prompt) + "    ");
    EXPECT_EQ(f->timer->GetId(), 9141);
    EXPECT_EQ(f->timer->GetInterval(), 100);
    EXPECT_TRUE(f->timer->IsRunning());
    EXPECT_FALSE(f->timer->IsOneShot());

    wxMenuBar* barra = f->GetMenuBar();
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->GetMenuLabel(0), "&File");
    EXPECT_EQ(barra->GetMenuLabel(1), "&Help");
    EXPECT_TRUE(barra->GetMenu(0)->FindItemByPosition(0)->IsSeparator());
    EXPECT_EQ(barra->GetMenu(0)->FindItemByPosition(1)->GetId(), wxID_EXIT);
    EXPECT_EQ(barra->GetMenu(0)->FindItemByPosition(1)->GetItemLabel(), "E&xit\tAlt-X");
    EXPECT_EQ(barra->GetMenu(1)->FindItemByPosition(0)->GetId(), wxID_ABOUT);
    EXPECT_EQ(barra->GetMenu(1)->FindItemByPosition(0)->GetItemLabel(), "&About\tF1");

    wxComboCtrl* combo = Combo(f);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetValue(), " -- ");
    EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
    ListViewComboPopup* lista = Popup(f);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->modo, static_cast<int>(atteso.modo));
    EXPECT_EQ(lista->GetName(), "listCtrl");
    EXPECT_TRUE(lista->HasFlag(wxLC_LIST) && lista->HasFlag(wxLC_SORT_ASCENDING) && lista->HasFlag(wxLC_SINGLE_SEL));

    const int righe = lista->GetItemCount();
    ASSERT_EQ(righe, atteso.righe());
    EXPECT_EQ(lista->GetItemText(0), atteso.prima);
    EXPECT_EQ(lista->GetItemText(righe - 1), atteso.ultima);
    // With the data files in order the numbers at the heads of the rows grow
    // down the list, so a row's position is its slot's (or index's) order.
    long precedente = -1;
    for (int r = 0; r < righe; ++r) {
      long numero = 0;
      ASSERT_TRUE(NumeroInTesta(lista->GetItemText(r), &numero)) << lista->GetItemText(r).utf8_string();
      EXPECT_GT(numero, precedente) << "row " << r;
      precedente = numero;
    }

    // Nothing carries " -- ", so no row shows highlighted at the first opening.
    combo->ShowPopup();
    EXPECT_TRUE(combo->IsPopupShown());
    EXPECT_EQ(lista->GetFirstSelected(), -1);
    EXPECT_GE(combo->GetPopupWindow()->GetSize().x, atteso.larghezzaMinima);
    combo->HidePopup();
  }
}

TEST_F(Selezione, EveryUseOfACommandOpensAFurtherWindow) {
  ComboFrame* prima = Apri(idSetupFascio);
  ComboFrame* seconda = Apri(idSetupFascio);
  EXPECT_NE(prima, seconda);
  EXPECT_EQ(Finestre<ComboFrame>().size(), 2u);
}

struct Scelta {
  const char* caso;
  int idMenu;
  const char* riga;
  std::function<void(const _Campione& prima)> verifica;
};

void VerificaDimensione(const _Campione& prima, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(sample1.dimX, x);
  EXPECT_DOUBLE_EQ(sample1.dimY, y);
  EXPECT_DOUBLE_EQ(sample1.dimZ, z);
  EXPECT_DOUBLE_EQ(sample1.densitaMedia, prima.densitaMedia);
  // New bounds, a beam entering at the new top face, an empty ring.
  EXPECT_DOUBLE_EQ(sample1.yMax - sample1.yMin, sample1.dimY);
  EXPECT_NEAR(beam.yIngresso, sample1.centroY + sample1.dimY / 2, sample1.dimY * 1e-5);
  EXPECT_EQ(beam.traiettoriaX[7][0], puntoVuoto);
  EXPECT_EQ(beam.elettroneCorrente, 0);
}

// Neither the beam energy, set to 33 keV beforehand, nor the sample changed.
void VerificaNienteApplicato(const _Campione& prima) {
  EXPECT_EQ(beam.energiaFascio, 33.0);
  EXPECT_EQ(sample1.dimX, prima.dimX);
  EXPECT_EQ(sample1.dimY, prima.dimY);
  EXPECT_EQ(sample1.dimZ, prima.dimZ);
  EXPECT_EQ(sample1.numeroAtomico[0], prima.numeroAtomico[0]);
  EXPECT_EQ(sample1.densitaMedia, prima.densitaMedia);
}

void VerificaEnergia(double keV) {
  EXPECT_EQ(beam.energiaFascio, keV);
  EXPECT_EQ(counterEnergia, 0.0);
  EXPECT_EQ(counterElettroni, 0u);
  EXPECT_EQ(beam.totaleElettroni, 0);
}

const Scelta scelte[] = {
    {"iron", idSetupSample, " 26  -  F e",
     [](const _Campione&) {
       EXPECT_EQ(sample1.numeroAtomico[0], 26.0);
       EXPECT_EQ(sample1.numeroAtomi[0], 1);
       EXPECT_EQ(sample1.densita[0], Atomo.densita[26]);
       EXPECT_EQ(sample1.densita[1], 0.0);
       EXPECT_EQ(sample1.totaleAtomi, 1);
       EXPECT_DOUBLE_EQ(sample1.densitaMedia, Atomo.densita[26]);
     }},
    {"quartz", idSetupSampleComposti, " 01)  SiO2 (quarzo)",
     [](const _Campione&) {
       // Partial densities are the mass fractions of the formula times 2.65.
       const double si = Atomo.pesoAtomico[14], o = 2 * Atomo.pesoAtomico[8];
       EXPECT_EQ(sample1.numeroAtomico[0], 14.0);
       EXPECT_EQ(sample1.numeroAtomico[1], 8.0);
       EXPECT_EQ(sample1.numeroAtomi[0], 1);
       EXPECT_EQ(sample1.numeroAtomi[1], 2);
       EXPECT_DOUBLE_EQ(sample1.densita[0], 2.65 * si / (si + o));
       EXPECT_DOUBLE_EQ(sample1.densita[1], 2.65 * o / (si + o));
       EXPECT_EQ(sample1.densita[2], 0.0);
       EXPECT_EQ(sample1.totaleAtomi, 3);
       EXPECT_DOUBLE_EQ(sample1.densitaMedia, 2.65);
     }},
    {"1 keV", idSetupFascio, " 01", [](const _Campione&) { VerificaEnergia(1); }},
    {"10 keV", idSetupFascio, " 10", [](const _Campione&) { VerificaEnergia(10); }},
    {"15 keV", idSetupFascio, " 15", [](const _Campione&) { VerificaEnergia(15); }},
    {"50 keV", idSetupFascio, " 50", [](const _Campione&) { VerificaEnergia(50); }},
    {"X 1000 nm", idSetupDimSampleX, " 01000",
     [](const _Campione& p) { VerificaDimensione(p, 1.0, p.dimY, p.dimZ); }},
    {"Y 10 nm", idSetupDimSampleY, " 00010",
     [](const _Campione& p) { VerificaDimensione(p, p.dimX, 0.01, p.dimZ); }},
    {"Z 20000 nm", idSetupDimSampleZ, " 20000",
     [](const _Campione& p) { VerificaDimensione(p, p.dimX, p.dimY, 20.0); }},
};

TEST_F(Selezione, AClickedRowIsAppliedAndShownInTheCombo) {
  for (const Scelta& s : scelte) {
    SCOPED_TRACE(s.caso);
    ComboFrame* f = Apri(s.idMenu);
    ASSERT_NE(f, nullptr);
    // Leftovers that a choice must clear or must leave alone.
    counterEnergia = 12.5;
    counterElettroni = 7;
    beam.totaleElettroni = 9;
    beam.traiettoriaX[7][0] = 0.25;
    const _Campione prima = sample1;

    Clicca(f, s.riga);
    s.verifica(prima);
    EXPECT_FALSE(Combo(f)->IsPopupShown());
    EXPECT_EQ(Combo(f)->GetValue(), s.riga);
    EXPECT_TRUE(f->IsShown()) << "the window stays open for another choice";

    // Opening again highlights the chosen row.
    Combo(f)->ShowPopup();
    EXPECT_EQ(Popup(f)->GetFirstSelected(), Riga(Popup(f), s.riga));
    Combo(f)->HidePopup();
    f->Destroy();
  }
}

TEST_F(Selezione, AClickOnTheEmptyAreaAppliesTheRowHighlightedLast) {
  ComboFrame* f = Apri(idSetupFascio);
  ASSERT_NE(f, nullptr);
  ListViewComboPopup* lista = Popup(f);
  Combo(f)->ShowPopup();
  Mouse(lista, wxEVT_MOTION, CentroRiga(lista, Riga(lista, " 30")));
  Mouse(lista, wxEVT_MOTION, CentroRiga(lista, Riga(lista, " 06")));
  Combo(f)->HidePopup();
  beam.energiaFascio = 33;

  // Next opening: the pointer goes straight to the empty area and presses.
  Combo(f)->ShowPopup();
  const wxPoint vuoto = AreaVuota(lista);
  Mouse(lista, wxEVT_MOTION, vuoto);
  EXPECT_EQ(lista->rigaEvidenziata, Riga(lista, " 06"));
  Mouse(lista, wxEVT_LEFT_DOWN, vuoto);
  EXPECT_EQ(beam.energiaFascio, 6.0);
  EXPECT_EQ(Combo(f)->GetValue(), " 06");
}

// A press before the pointer has passed over any row, on the blank area after
// the last row or on a row reached without a motion, names no row: no list
// applies anything, and the combo is left empty.
TEST_F(Selezione, AClickBeforeAnyHighlightIsIgnored) {
  for (const Finestra& w : finestre) {
    for (const bool areaVuota : {true, false}) {
      SCOPED_TRACE(std::string(w.titolo) + (areaVuota ? ", blank area" : ", row 3"));
      ComboFrame* f = Apri(w.idMenu);
      ASSERT_NE(f, nullptr);
      beam.energiaFascio = 33;
      counterElettroni = 7;
      const _Campione prima = sample1;
      ListViewComboPopup* lista = Popup(f);
      Combo(f)->ShowPopup();
      Mouse(lista, wxEVT_LEFT_DOWN, areaVuota ? AreaVuota(lista) : CentroRiga(lista, 3));
      VerificaNienteApplicato(prima);
      EXPECT_EQ(counterElettroni, 7u) << "counters reset";
      EXPECT_EQ(lista->rigaScelta, -1);
      EXPECT_FALSE(Combo(f)->IsPopupShown());
      EXPECT_EQ(Combo(f)->GetValue(), "");
      f->Destroy();
    }
  }
}

// The same through the X server: the pointer jumps onto the blank area of
// the energy and size lists and clicks.
TEST_F(Selezione, ARealClickOnTheBlankAreaOfAFreshListAppliesNothing) {
  // The 3D view's frames, slow in a sanitizer build, would hold up every
  // simulated event; they resume at the end.
  struct VistaFerma {
    explicit VistaFerma(VarniskFrame* f) : tela(f->GetCanvas()) { tela->timer.Stop(); }
    ~VistaFerma() { tela->timer.Start(1); }
    VarniskIo* tela;
  } vistaFerma(frame);
  wxUIActionSimulator simulatore;
  for (int idMenu : {idSetupFascio, idSetupDimSampleX}) {
    SCOPED_TRACE(idMenu);
    ComboFrame* f = Apri(idMenu);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(PompaFinche([&] { return f->IsShownOnScreen(); }, 2000));
    beam.energiaFascio = 33;
    const _Campione prima = sample1;
    ListViewComboPopup* lista = Popup(f);
    simulatore.MouseMove(f->ClientToScreen(wxPoint(5, 5)));  // well away from the list
    PompaPer(50);
    Combo(f)->ShowPopup();
    ASSERT_TRUE(PompaFinche([&] { return Superficie(lista)->IsShownOnScreen(); }, 2000));
    simulatore.MouseMove(Superficie(lista)->ClientToScreen(AreaVuota(lista)));
    PompaPer(50);
    EXPECT_EQ(lista->rigaEvidenziata, -1);
    simulatore.MouseClick();
    EXPECT_TRUE(PompaFinche([&] { return !Combo(f)->IsPopupShown(); }, 2000)) << "click not seen";
    VerificaNienteApplicato(prima);
    f->Destroy();
    PompaFinche(NessunaFinestra<ComboFrame>, 2000);
  }
}

// Every window is at least 500 x 300 and shows its prompt and its drop-down
// whole, each at least as wide as it needs (the size windows' longer prompt
// once left the drop-down a sliver at the right edge).
TEST_F(Selezione, PromptAndDropDownLieWholeInsideTheClientArea) {
  for (const Finestra& w : finestre) {
    SCOPED_TRACE(w.titolo);
    ComboFrame* f = Apri(w.idMenu);
    ASSERT_NE(f, nullptr);
    wxWindow* pannello = Combo(f)->GetParent();
    ASSERT_TRUE(PompaFinche([&] { return pannello->GetSize() == f->GetClientSize(); }, 2000));
    const wxSize client = f->GetClientSize();
    EXPECT_GE(client.x, 500);
    EXPECT_GE(client.y, 300);
    const wxRect area(f->ClientToScreen(wxPoint(0, 0)), client);
    for (wxWindow* controllo : {static_cast<wxWindow*>(Combo(f)), wxWindow::FindWindowByName("staticText", f)}) {
      ASSERT_NE(controllo, nullptr);
      const wxRect r = controllo->GetScreenRect();
      EXPECT_TRUE(area.Contains(r)) << controllo->GetName() << " at " << r.x - area.x << "," << r.y - area.y << " "
                                    << r.width << "x" << r.height << " in " << client.x << "x" << client.y;
      EXPECT_GE(r.width, controllo->GetEffectiveMinSize().x) << controllo->GetName();
    }
    f->Destroy();
  }
}

// Data files that break the order of the rows: the row clicked is still the
// record applied, found by the number the row shows.
TEST_F(Selezione, MaterialRowsMapBackByTheirNumberWhenTheDataAreOutOfOrder) {
  // Boron and carbon swap slots; slot 3 is left unfilled ("00" sorts first).
  std::swap(Atomo.numeroAtomico[5], Atomo.numeroAtomico[6]);
  std::swap(Atomo.simbolo1[5], Atomo.simbolo1[6]);
  std::swap(Atomo.simbolo2[5], Atomo.simbolo2[6]);
  std::swap(Atomo.pesoAtomico[5], Atomo.pesoAtomico[6]);
  std::swap(Atomo.densita[5], Atomo.densita[6]);
  Atomo.numeroAtomico[3] = 0;
  Atomo.simbolo1[3] = Atomo.simbolo2[3] = 'X';
  // The second compound drops out of the list.
  Composto.densita[1] = 0;

  const struct {
    int idMenu;
    const char* riga;
    double numeroAtomico;  // of the sample's first constituent
    double densita;
  } casi[] = {
      {idSetupSample, " 05  -  B ", 5, Atomo.densita[6]},
      {idSetupSample, " 06  -  C ", 6, Atomo.densita[5]},
      {idSetupSample, " 02  -  H e", 2, Atomo.densita[2]},
      {idSetupSampleComposti, " 03)  Al2O3 (zaffiro)", 13, -1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    ComboFrame* f = Apri(c.idMenu);
    ASSERT_NE(f, nullptr);
    Clicca(f, c.riga);
    EXPECT_EQ(sample1.numeroAtomico[0], c.numeroAtomico);
    if (c.densita > 0) {
      EXPECT_EQ(sample1.densita[0], c.densita);
    }
    EXPECT_EQ(Combo(f)->GetValue(), c.riga);
    f->Destroy();
  }

  // The unfilled slot's row names no element: nothing is applied.
  const _Campione prima = sample1;
  ComboFrame* f = Apri(idSetupSample);
  Clicca(f, " 00  -  X X");
  EXPECT_EQ(sample1.numeroAtomico[0], prima.numeroAtomico[0]);
  EXPECT_EQ(sample1.densitaMedia, prima.densitaMedia);
}

// While Mott holds, a row beyond its tables is refused with a warning: the
// combo goes back to the value in force, whether this window or another set it.
TEST_F(Selezione, ARefusedRowLeavesTheValueInForceShown) {
  const struct {
    const char* caso;
    int idMenu;
    const char* primaQui;  // row clicked in this window before Mott, or null
    std::function<void()> primaAltrove;
    wxString rifiutata;
    wxString inVigore;
  } casi[] = {
      {"energy picked here", idSetupFascio, " 20", [] {}, " 40", " 20"},
      {"energy set elsewhere", idSetupFascio, nullptr, [] { ASSERT_TRUE(ApplicaEnergia(10)); }, " 40", " 10"},
      {"element picked here", idSetupSample, nullptr, [] {}, RigaElemento(95), RigaElemento(79)},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    ASSERT_TRUE(ApplicaElemento(79));
    ComboFrame* f = Apri(c.idMenu);
    ASSERT_NE(f, nullptr);
    c.primaAltrove();
    if (c.primaQui) Clicca(f, c.primaQui);
    InviaMenu(frame, idModelloMott);
    ASSERT_EQ(g_varnisk.experiment.elastic, ElasticModel::mott);
    const double energia = beam.energiaFascio;
    Messaggio m;
    wxTEST_DIALOG(Clicca(f, c.rifiutata), AspettaMessaggio(wxID_OK, &m));
    EXPECT_TRUE(m.testo.Contains("Mott")) << m.testo;
    EXPECT_EQ(beam.energiaFascio, energia);
    EXPECT_EQ(sample1.numeroAtomico[0], 79);
    EXPECT_EQ(Combo(f)->GetValue(), c.inVigore);
    Combo(f)->ShowPopup();
    EXPECT_EQ(Popup(f)->GetFirstSelected(), Riga(Popup(f), c.inVigore)) << "the list opens on it too";
    Combo(f)->HidePopup();
    InviaMenu(frame, idModelloRutherford);
    f->Destroy();
  }
}

TEST_F(Selezione, ExitClosesTheWindowAndAboutShowsTheHelpBox) {
  ComboFrame* f = Apri(idSetupDimSampleZ);
  ASSERT_NE(f, nullptr);
  Messaggio m;
  wxTEST_DIALOG(InviaMenu(f, wxID_ABOUT), AspettaMessaggio(wxID_OK, &m));
  EXPECT_TRUE(m.visto);
  EXPECT_EQ(m.testo, "Testo di aiuto \n\n");
  EXPECT_EQ(m.titolo, "Aiuto relativo alla selezione della composizione del campione");
  EXPECT_TRUE(m.stile & wxICON_INFORMATION);
  EXPECT_TRUE(m.stile & wxOK);

  wxWeakRef<ComboFrame> finestra(f);
  InviaMenu(f, wxID_EXIT);
  EXPECT_TRUE(PompaFinche([&] { return !finestra; }, 2000));
}

}  // namespace
