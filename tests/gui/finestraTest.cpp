// Main window: menus, status-line help, close protocol.
#include <algorithm>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>
#include "app/globali.h"
#include "guiTest.h"
#include "ui/VarniskFrame.h"
#include "view/VarniskIo.h"

using namespace guitest;

namespace {

struct VoceAttesa {
  int menu;
  int posizione;  // position in its menu, separators included
  int id;         // wxID_SEPARATOR for a separator
  const char* etichetta;
  const char* aiuto;
};

const VoceAttesa vociAttese[] = {
    {0, 0, 6336, "Salva immagine…\tCtrl+S", "Salva la vista 3D come immagine PNG"},
    {0, 1, 6337, "Esporta traiettorie…", "Scrive le traiettorie conservate in un file CSV"},
    {0, 2, wxID_SEPARATOR, "", ""},
    {0, 3, 5001, nullptr, nullptr},  // the framework's stock close item
    {1, 0, 6317, "Setup campione - singolo atomo", ""},
    {1, 1, 6334, "Setup campione - composti", ""},
    {1, 2, 6331, "Setup dimensione X del campione", ""},
    {1, 3, 6332, "Setup dimensione Y del campione", ""},
    {1, 4, 6333, "Setup dimensione Z del campione", ""},
    {1, 5, 6330, "Setup energia del fascio", ""},
    {2, 0, 6319, "&Colore del campione", ""},
    {2, 1, 6318, "&Colore dello sfondo", ""},
    {2, 2, 6339, "&Lingua (Language)…", "Lingua dei testi, dal prossimo avvio"},
    {3, 0, 6329, "&Info su campione e fascio", "Info su campione e fascio"},
    {3, 1, 6338, "&Risultati", "Grafici e conteggi dell'esperimento"},
    {4, 0, 6323, "&Help comandi", "Help comandi"},
    {4, 1, 6335, "&Legenda energia del fascio ", "Legenda energia del fascio"},
    {4, 2, wxID_SEPARATOR, "", ""},
    {4, 3, 6324, "&About", "Varnisk - About"},
};

const char* const titoliAttesi[] = {"&Menu", "   &Setup sistema e campioni   ", "&Impostazioni",
                                    "  &Info", "  &Help"};
const int vociPerMenu[] = {4, 6, 3, 2, 4};

class Finestra : public ::testing::Test {
protected:
  void SetUp() override {
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
  }
  VarniskFrame* frame = nullptr;
};

TEST_F(Finestra, MenusHaveTheirTitlesItemsIdsAndHelpTexts) {
  EXPECT_EQ(frame->GetTitle(), "Varnisk  - finestra principale");
  wxMenuBar* barra = frame->GetMenuBar();
  ASSERT_NE(barra, nullptr);
  ASSERT_EQ(barra->GetMenuCount(), std::size(titoliAttesi));
  for (size_t m = 0; m < std::size(titoliAttesi); ++m) {
    EXPECT_EQ(barra->GetMenuLabel(m), titoliAttesi[m]) << "menu " << m;
    EXPECT_EQ(static_cast<int>(barra->GetMenu(m)->GetMenuItemCount()), vociPerMenu[m])
        << "menu " << m;
  }
  for (const VoceAttesa& v : vociAttese) {
    SCOPED_TRACE(testing::Message() << "menu " << v.menu << " item " << v.posizione);
    const wxMenuItem* voce = barra->GetMenu(v.menu)->FindItemByPosition(v.posizione);
    ASSERT_NE(voce, nullptr);
    EXPECT_FALSE(voce->IsCheckable());
    if (v.id == wxID_SEPARATOR) {
      EXPECT_TRUE(voce->IsSeparator());
      continue;
    }
    EXPECT_EQ(voce->GetId(), v.id);
    if (v.etichetta) {
      EXPECT_EQ(voce->GetItemLabel(), wxString::FromUTF8(v.etichetta));
      EXPECT_EQ(voce->GetHelp(), wxString::FromUTF8(v.aiuto));
    } else {
      EXPECT_EQ(voce->GetItemLabel(),
                wxGetStockLabel(wxID_CLOSE, wxSTOCK_WITH_ACCELERATOR | wxSTOCK_WITH_MNEMONIC));
      EXPECT_EQ(voce->GetHelp(), wxGetStockHelpString(wxID_CLOSE));
    }
  }
}

TEST_F(Finestra, StatusLineShowsTheHelpOfTheHighlightedItem) {
  wxStatusBar* barra = frame->GetStatusBar();
  ASSERT_NE(barra, nullptr);
  EXPECT_EQ(barra->GetFieldsCount(), 2);  // the second holds the live numbers
  EXPECT_EQ(barra->GetName(), "status_line");
  const struct {
    int id;
    const char* atteso;
  } casi[] = {{idSysInfo, "Info su campione e fascio"},
              {idSetupSample, ""},
              {idSshAbout, "Varnisk - About"},
              {idHelpFascio, "Legenda energia del fascio"}};
  for (const auto& c : casi) {
    barra->SetStatusText("-");
    wxMenuEvent evento(wxEVT_MENU_HIGHLIGHT, c.id);
    evento.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(evento);
    EXPECT_EQ(barra->GetStatusText(0), c.atteso) << "id " << c.id;
  }
}

TEST_F(Finestra, CanvasFillsTheClientAreaOf600By500) {
  EXPECT_EQ(frame->GetClientSize(), wxSize(600, 500));
  VarniskIo* canvas = frame->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetParent(), frame);
  EXPECT_EQ(canvas->GetClientSize(), wxSize(600, 500));
  EXPECT_EQ(canvas->GetName(), "GLCanvas");
  EXPECT_TRUE(canvas->timer.IsRunning());
  EXPECT_EQ(canvas->timer.GetInterval(), 1);
  EXPECT_FALSE(canvas->timer.IsOneShot());
  EXPECT_EQ(canvas->timer.GetId(), 6000);
}

// Closing: the close box and the Close item both ask; only Yes closes, and
// the Close item asks once although its close passes the question twice.
TEST_F(Finestra, CloseAsksOnceAndOnlyYesClosesTheProgram) {
  const struct {
    const char* nome;
    bool dalMenu;
    int risposta;
    bool chiude;
  } casi[] = {
      {"close box, No", false, wxID_NO, false},
      {"close box, dismissed", false, wxID_CANCEL, false},
      {"Close item, No", true, wxID_NO, false},
      {"close box, Yes", false, wxID_YES, true},
      {"Close item, Yes", true, wxID_YES, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
    Messaggio visto;
    if (c.dalMenu) {
      wxCommandEvent comando(wxEVT_MENU, wxID_CLOSE);
      comando.SetEventObject(frame);
      wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(comando),
                    AspettaMessaggio(c.risposta, &visto));
    } else {
      wxTEST_DIALOG(frame->Close(), AspettaMessaggio(c.risposta, &visto));
    }
    ASSERT_TRUE(visto.visto);
    EXPECT_EQ(visto.testo, "Sicuro di voler uscire dal programma? ");
    EXPECT_EQ(visto.titolo, "Varnisk");
    EXPECT_EQ(visto.stile & (wxOK | wxYES_NO | wxCANCEL), wxYES_NO);
    EXPECT_TRUE(visto.stile & wxICON_QUESTION);
    EXPECT_EQ(g_varnisk.inChiusura, c.chiude);

    if (!c.chiude) {
      // Still there, still simulating.
      PompaPer(30);
      EXPECT_EQ(FinestraPrincipale(), frame);
      const int corrente = beam.elettroneCorrente;
      EXPECT_TRUE(PompaFinche([&] { return beam.elettroneCorrente != corrente; }));
      continue;
    }
    EXPECT_TRUE(wxPendingDelete.Member(frame)) << "not scheduled for destruction";
    EXPECT_TRUE(PompaFinche([&] {
      return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) ==
             wxTopLevelWindows.end();
    }));
    // The engine stays stopped while the flag is up.
    const int corrente = beam.elettroneCorrente;
    calcola();
    PompaPer(30);
    EXPECT_EQ(beam.elettroneCorrente, corrente);
  }
  RiapriFinestraPrincipale();
}

}  // namespace
