// The program in English: --lang en, the settings item remembered for the
// next start, and what the English window shows.
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "aiutiFinestre.h"
#include "state/lingua.h"
#include "avvioCon.h"
#include "ui/VarniskFrame.h"
#include "ui/woutImg.h"
#include "state/righeFile.h"
#include "ui/woutText.h"

using namespace guitest;

namespace {

// Picks a row of the language dialog and accepts it.
class ScegliLingua : public wxExpectModalBase<wxSingleChoiceDialog, ScegliLingua> {
 public:
  explicit ScegliLingua(int riga) : riga(riga) {}

 protected:
  int OnInvoked(wxSingleChoiceDialog* dlg) const override {
    dlg->SetSelection(riga);
    return wxID_OK;
  }

 private:
  int riga;
};

class Lingue : public ::testing::Test {
 protected:
  void TearDown() override {
    wxConfigBase::Get()->DeleteEntry("/Lingua");
    AvviaCon({});
    RiapriFinestraPrincipale();
  }
  static wxString Titolo() { return FinestraPrincipale() ? FinestraPrincipale()->GetTitle() : wxString(); }
};

TEST_F(Lingue, LangEnStartsTheWindowInEnglish) {
  ASSERT_TRUE(AvviaCon({"--lang", "en"}));
  VarniskFrame* f = FinestraPrincipale();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetTitle(), "Varnisk  - main window");
  wxMenuBar* barra = f->GetMenuBar();
  EXPECT_EQ(barra->GetMenuLabel(1), "   &Setup system and samples   ");
  EXPECT_EQ(barra->GetMenuLabel(2), "S&ettings");
  EXPECT_EQ(barra->FindItem(idSysInfo)->GetItemLabel(), "Sample and beam &information");
  EXPECT_EQ(barra->FindItem(idRisultati)->GetItemLabel(), "&Results");
  EXPECT_TRUE(static_cast<wxStatusBar*>(f->GetStatusBar())->GetStatusText(0).StartsWith("electrons "));

  Messaggio m;
  wxTEST_DIALOG(InviaMenu(f, idSysInfo), AspettaMessaggio(wxID_OK, &m));
  ASSERT_TRUE(m.visto);
  EXPECT_EQ(m.titolo, "Information on the sample and the incident beam");
  for (const char* riga : {"\n\n  Incident beam energy:   10 keV\n", "  COMPOSITION OF THE SAMPLE:\n",
                           "  mean Z       --     mean density\n", "  Element     --     density\n",
                           "  MEAN IONISATION POTENTIAL:    ", " SAMPLE SIZE IN MICROMETRES: "})
    EXPECT_TRUE(m.testo.Contains(riga)) << riga << "\nshown:\n" << m.testo.utf8_string();
  EXPECT_FALSE(m.testo.Contains("CAMPIONE"));

  // The help file and the legend picture have English versions beside the Italian ones.
  EXPECT_TRUE(PercorsoHelpComandi().EndsWith("ini/help_en.VarniskDati"));
  EXPECT_TRUE(wxFileExists(PercorsoHelpComandi()));
  EXPECT_TRUE(PercorsoLegenda().EndsWith("ScalaEnergieFascioEcommentiS_en.png"));
  EXPECT_TRUE(wxFileExists(PercorsoLegenda()));
  // The close question too.
  Messaggio chiusura;
  wxTEST_DIALOG(f->On_Close(), AspettaMessaggio(wxID_NO, &chiusura));
  EXPECT_EQ(chiusura.testo, "Are you sure you want to quit the program? ");
}

TEST_F(Lingue, SettingsItemSavesTheChoiceForTheNextStartAndLangOverridesIt) {
  VarniskFrame* f = RiapriFinestraPrincipale();
  ASSERT_EQ(Titolo(), "Varnisk  - finestra principale");
  wxTEST_DIALOG(InviaMenu(f, idLingua), ScegliLingua(1));
  wxString salvata;
  EXPECT_TRUE(wxConfigBase::Get()->Read("/Lingua", &salvata));
  EXPECT_EQ(salvata, "en");
  EXPECT_EQ(Titolo(), "Varnisk  - finestra principale") << "the running window keeps its language";

  const struct {
    const char* caso;
    std::vector<const char*> argomenti;
    const char* titolo;
  } avvii[] = {
      {"saved English", {}, "Varnisk  - main window"},
      {"--lang it over the saved English", {"--lang", "it"}, "Varnisk  - finestra principale"},
      {"saved English again", {}, "Varnisk  - main window"},
  };
  for (const auto& a : avvii) {
    SCOPED_TRACE(a.caso);
    ASSERT_TRUE(a.argomenti.empty() ? AvviaCon({}) : AvviaCon({a.argomenti[0], a.argomenti[1]}));
    EXPECT_EQ(Titolo(), a.titolo);
  }
  // Back to Italian from the English window.
  wxTEST_DIALOG(InviaMenu(FinestraPrincipale(), idLingua), ScegliLingua(0));
  ASSERT_TRUE(AvviaCon({}));
  EXPECT_EQ(Titolo(), "Varnisk  - finestra principale");
}

// The help window scrolls over 20 lines only: its first 20 lines name the most
// used commands as the menus call them, in each language.
TEST_F(Lingue, HelpsFirstTwentyLinesNameTheMostUsedCommands) {
  const struct {
    int menu;
    int id;
  } comandi[] = {{0, idSalvaImmagine}, {0, idEsportaTraiettorie}, {3, idRisultati}, {2, idLingua}};
  for (const char* lingua : {"it", "en"}) {
    SCOPED_TRACE(lingua);
    ASSERT_TRUE(AvviaCon({"--lang", lingua}));
    wxMenuBar* barra = FinestraPrincipale()->GetMenuBar();
    RigheFile help;
    ASSERT_TRUE(help.Aggiorna(PercorsoHelpComandi()));
    wxString inizio;
    for (size_t n = 0; n < 20; ++n) inizio << help.Riga(n) << "\n";
    for (const auto& c : comandi) {
      const wxString voce = barra->GetMenuLabelText(c.menu).Strip(wxString::both) + " > " +
                            barra->FindItem(c.id)->GetItemLabelText();
      EXPECT_TRUE(inizio.Contains(voce)) << voce.utf8_string() << " not in:\n" << inizio.utf8_string();
    }
    EXPECT_TRUE(inizio.Contains("Ctrl+S"));
  }
}

TEST(FileInLingua, EnglishFilesTakeASuffixBeforeTheExtension) {
  ASSERT_TRUE(ImpostaLingua(Lingua::inglese));
  EXPECT_EQ(FileInLingua("ini/help.VarniskDati"), "ini/help_en.VarniskDati");
  EXPECT_EQ(FileInLingua("img/a.b/legenda"), "img/a.b/legenda_en");
  // The engine's warning reaches the window as a catalog key of its own.
  EXPECT_EQ(Tr("Energia finale troppo alta è necessario aumentare maxFreePath "),
            "Final energy too high: maxFreePath must be raised ");
  ImpostaLingua(Lingua::italiano);
  EXPECT_EQ(FileInLingua("ini/help.VarniskDati"), "ini/help.VarniskDati");
  EXPECT_EQ(Tr("Risultati"), "Risultati");
}

// The window says a description's faults in its own language: Italian by
// default, and in English exactly the runner's words.
TEST(TestoDifetto, ItalianByDefaultAndTheRunnersWordsInEnglish) {
  ExperimentDescription d;
  d.hasEnergy = true, d.energyKev = 2000;
  const DescriptionFault energia = CheckDescription(d);
  ASSERT_TRUE(ImpostaLingua(Lingua::italiano));
  EXPECT_EQ(TestoDifetto(energia), "energy_kev: oltre 0.5 keV e al massimo 1000 keV");
  EXPECT_EQ(TestoDifetto(DescriptionFault{}), "");

  ASSERT_TRUE(ImpostaLingua(Lingua::inglese));
  EXPECT_EQ(TestoDifetto(energia), energia.Message());
  // Every refusal's catalog entry is the runner's wording, so the two never drift apart.
  for (const FaultWords* w : AllFaultWords()) EXPECT_EQ(Tr(w->italiano).utf8_string(), w->english) << w->italiano;
  ImpostaLingua(Lingua::italiano);
}

}  // namespace
