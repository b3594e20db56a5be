// Main-window commands: information box, colour dialogs, About box.
#include <functional>
#include <memory>

#include <wx/colordlg.h>
#include <wx/regex.h>

#include "aiutiFinestre.h"
#include "ui/VarniskFrame.h"

using namespace guitest;

namespace {

class Comandi : public ::testing::Test {
protected:
  void SetUp() override {
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
    stato = std::make_unique<StatoSalvato>();
  }
  void TearDown() override { stato.reset(); }

  VarniskFrame* frame = nullptr;
  std::unique_ptr<StatoSalvato> stato;
};

void Campione(std::initializer_list<std::pair<double, double>> costituenti, double zMedio, double densitaMedia,
              double potenziale, double x, double y, double z) {
  for (int i = 0; i < maxCostituenti; ++i) sample1.densita[i] = 0, sample1.numeroAtomico[i] = 0;
  int i = 0;
  for (auto [numeroAtomico, densita] : costituenti) {
    sample1.numeroAtomico[i] = numeroAtomico;
    sample1.densita[i++] = densita;
  }
  sample1.numeroAtomicoMedio = zMedio;
  sample1.densitaMedia = densitaMedia;
  sample1.potenzialeIonizzazione = potenziale;
  sample1.dimX = x, sample1.dimY = y, sample1.dimZ = z;
}

// The box text around the varying lines.
wxString TestoInfo(const char* energia, const char* medie, const char* elementi, const char* potenziale,
                   const char* dimensioni) {
  return wxString::FromUTF8(std::string("\n\n  Energia del fascio Incidente:   ") + energia +
                            " keV\n\n"
                            " ------------------------------------\n"
                            "  COMPOSIZIONE DEL CAMPIONE:\n"
                            " ------------------------------------\n"
                            "  na medio     --     densit\u00e0 media\n" +
                            medie +
                            "\n"
                            "  Elemento    --     densit\u00e0\n" +
                            elementi +
                            "\n ------------------------------------------\n"
                            "  POTENZIALE MEDIO DI IONIZZAZIONE:    " +
                            potenziale +
                            " keV\n"
                            " ------------------------------------------\n\n"
                            " ----------------------------------------------\n"
                            " DIMENSIONE CAMPIONE IN MICROMETRI: " +
                            dimensioni + " ----------------------------------------------\n"
                            " INCLINAZIONE DEL CAMPIONE: 0 gradi\n"
                            " ----------------------------------------------\n"
                            " MODELLO DI DIFFUSIONE ELASTICA: Rutherford schermato\n"
                            " ----------------------------------------------\n");
}

TEST_F(Comandi, InformationBoxListsTheSampleAndTheBeamCharacterForCharacter) {
  const struct {
    const char* caso;
    std::function<void()> prepara;
    wxString atteso;
  } casi[] = {
      {"iron",
       [] {
         beam.energiaFascio = 10;
         Campione({{26, 7.874}}, 26, 7.874, 0.286, 1, 0.5, 2);
       },
       TestoInfo("10", "        26            --        7.874\n", "         Fe           --         7.874\n",
                 "0.286", "    x = 1   y = 0.5   z = 2  \n")},
      {"carbon, one-letter symbol",
       [] {
         beam.energiaFascio = 0.5;
         Campione({{6, 2.267}}, 6, 2.267, 0.0780723456, 0.01, 20, 0.00001);
       },
       TestoInfo("0.5", "        6            --        2.267\n", "         C           --         2.267\n",
                 "0.0780723", "    x = 0.01   y = 20   z = 1e-05  \n")},
      {"three elements around an empty slot",
       [] {
         beam.energiaFascio = 15;
         Campione({{8, 1.25}, {14, 0}, {1, 0.125}, {26, 1234567.0}}, 10.6667, 1234568.375, 0.1234,
                  0.1, 0.2, 0.3);
       },
       TestoInfo("15",
                 "        10.6667            --        1.23457e+06\n",
                 "         O           --         1.25\n"
                 "         H           --         0.125\n"
                 "         Fe           --         1.23457e+06\n",
                 "0.1234", "    x = 0.1   y = 0.2   z = 0.3  \n")},
      {"empty sample",
       [] {
         beam.energiaFascio = 50;
         Campione({}, 0, 0, 0, 1, 1, 1);
       },
       TestoInfo("50", "        0            --        0\n", "", "0", "    x = 1   y = 1   z = 1  \n")},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    c.prepara();
    Messaggio m;
    wxTEST_DIALOG(InviaMenu(frame, idSysInfo), AspettaMessaggio(wxID_OK, &m));
    ASSERT_TRUE(m.visto);
    EXPECT_EQ(m.testo, c.atteso) << "shown:\n" << m.testo.utf8_string();
    EXPECT_EQ(m.titolo, "Informazioni sul campione e sul fascio incidente");
    EXPECT_TRUE(m.stile & wxOK);
    EXPECT_TRUE(m.stile & wxICON_INFORMATION);
  }
}

// Answers the colour dialog and records what it was opened with. The native
// dialog reads its colour back from its own widget after the answer, so an
// accepted dialog returns the colour it was opened with: the main window's.
class AspettaColore : public wxExpectModalBase<wxColourDialog, AspettaColore> {
public:
  AspettaColore(int risposta, wxString* titolo, wxColour* iniziale)
      : risposta(risposta), titolo(titolo), iniziale(iniziale) {}

protected:
  int OnInvoked(wxColourDialog* dlg) const override {
    *titolo = dlg->GetTitle();
    *iniziale = dlg->GetColourData().GetColour();
    return risposta;
  }

private:
  int risposta;
  wxString* titolo;
  wxColour* iniziale;
};

struct Colori {
  float sfondo[3];
  float campione[3];
};

Colori ColoriAttuali() {
  return {{bgColorRed, bgColorGreen, bgColorBlue}, {sample1.coloreR, sample1.coloreG, sample1.coloreB}};
}

TEST_F(Comandi, ColourDialogsSetTheBackgroundOrTheSampleOrNothingWhenCancelled) {
  const wxColour sfondoFinestra = frame->GetBackgroundColour();
  const Colori prima = {{0.25f, 0.5f, 0.75f}, {0.125f, 0.375f, 0.625f}};
  const struct {
    const char* caso;
    int idMenu;
    int risposta;
    wxColour scelto;
    Colori atteso;
  } casi[] = {
      {"white background", idSetupColoreSfondo, wxID_OK, wxColour(255, 255, 255), {{1, 1, 1}, {0.125f, 0.375f, 0.625f}}},
      {"black background", idSetupColoreSfondo, wxID_OK, wxColour(0, 0, 0), {{0, 0, 0}, {0.125f, 0.375f, 0.625f}}},
      {"orange sample", idSetupColoreSample1, wxID_OK, wxColour(255, 128, 0),
       {{0.25f, 0.5f, 0.75f}, {1, 128 / 255.0f, 0}}},
      {"cancelled background", idSetupColoreSfondo, wxID_CANCEL, wxColour(255, 0, 0), prima},
      {"cancelled sample", idSetupColoreSample1, wxID_CANCEL, wxColour(255, 0, 0), prima},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    bgColorRed = prima.sfondo[0], bgColorGreen = prima.sfondo[1], bgColorBlue = prima.sfondo[2];
    sample1.coloreR = prima.campione[0], sample1.coloreG = prima.campione[1], sample1.coloreB = prima.campione[2];
    frame->SetBackgroundColour(c.scelto);
    wxString titolo;
    wxColour iniziale;
    wxTEST_DIALOG(InviaMenu(frame, c.idMenu), AspettaColore(c.risposta, &titolo, &iniziale));
    EXPECT_EQ(titolo, c.idMenu == idSetupColoreSfondo ? "Selezionare il colore dello sfondo"
                                                      : "Scegiere il colore del campione");
    EXPECT_EQ(iniziale, c.scelto) << "opened on the main window's own colour";
    const Colori dopo = ColoriAttuali();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(dopo.sfondo[k], c.atteso.sfondo[k]) << "background component " << k;
      EXPECT_EQ(dopo.campione[k], c.atteso.campione[k]) << "sample component " << k;
    }
  }
  frame->SetBackgroundColour(sfondoFinestra);
}

TEST_F(Comandi, PackedColourSplitsIntoRedGreenBlue) {
  const struct {
    int impacchettato;  // red + 256 green + 65536 blue
    float r, g, b;
  } casi[] = {
      {0x0000FF, 1, 0, 0},
      {0x00FF00, 0, 1, 0},
      {0xFF0000, 0, 0, 1},
      {0x804020, 0x20 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.impacchettato);
    frame->getOGLColor(c.impacchettato);
    EXPECT_EQ(bgColorRed, c.r);
    EXPECT_EQ(bgColorGreen, c.g);
    EXPECT_EQ(bgColorBlue, c.b);
    frame->getOGLColorSample1(c.impacchettato);
    EXPECT_EQ(sample1.coloreR, c.r);
    EXPECT_EQ(sample1.coloreG, c.g);
    EXPECT_EQ(sample1.coloreB, c.b);
  }
}

TEST_F(Comandi, AboutBoxShowsNameVersionAndBuildDate) {
  Messaggio m;
  wxTEST_DIALOG(InviaMenu(frame, idSshAbout), AspettaMessaggio(wxID_OK, &m));
  ASSERT_TRUE(m.visto);
  EXPECT_EQ(m.titolo, "-- About Varnisk");
  EXPECT_TRUE(m.stile & wxOK);
  const wxString largo = wxString(' ', 97) + "\n";
  EXPECT_TRUE(m.testo.StartsWith(largo + "Varnisk" + largo)) << m.testo.utf8_string();
  EXPECT_TRUE(m.testo.EndsWith(largo));
  wxString coda;
  ASSERT_TRUE(m.testo.StartsWith(largo + "Varnisk" + largo, &coda));
  // Authors' line, institution line, then version and date.
  const wxRegEx forma("^[^\n]+\n[^\n]+\n\nVersione: Alpha\\.09\\.01\nData: "
                      "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] 20[0-9][0-9] {97}\n$",
                      wxRE_ADVANCED);
  ASSERT_TRUE(forma.IsValid());
  EXPECT_TRUE(forma.Matches(coda)) << coda.utf8_string();
}

}  // namespace
