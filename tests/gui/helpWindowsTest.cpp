// Commands help window and beam-energy legend window.
#include <filesystem>
#include <fstream>
#include <string>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/weakref.h>

#include "aiutiFinestre.h"
#include "testoLungo.h"
#include "state/globali.h"
#include "app/legenda.h"
#include "ui/VarniskCombo.h"
#include "ui/VarniskFrame.h"
#include "ui/woutImg.h"
#include "ui/woutText.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// A data directory of the test's own, with ini/ and img/ below it.
class CartellaDiProva {
public:
  CartellaDiProva() : radice(fs::temp_directory_path() / ("varnisk-gui-" + std::to_string(::getpid()))) {
    fs::create_directories(radice / "ini");
    fs::create_directories(radice / "img");
    g_varnisk.cartellaDati.ImpostaCartellaDati(radice.string());
  }
  ~CartellaDiProva() {
    g_varnisk.cartellaDati.ImpostaCartellaDati("");
    fs::remove_all(radice);
  }
  void ScriviHelp(const std::string& byte) const {
    std::ofstream(radice / "ini" / "help.VarniskDati", std::ios::binary) << byte;
  }
  void TogliHelp() const { fs::remove(radice / "ini" / "help.VarniskDati"); }
  fs::path Help() const { return radice / "ini" / "help.VarniskDati"; }
  fs::path Legenda() const { return radice / "img" / "ScalaEnergieFascioEcommentiS.png"; }

private:
  fs::path radice;
};

class FinestreAiuto : public ::testing::Test {
protected:
  void SetUp() override {
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    ChiudiTutte<MyAutoFrame>();
    ChiudiTutte<_ImgBoxFrame>();
    g_varnisk.inChiusura = false;
  }

  MyAutoFrame* ApriHelp() {
    InviaMenu(frame, idHelpComandi);
    const auto aperte = Finestre<MyAutoFrame>();
    return aperte.empty() ? nullptr : aperte.back();
  }
  _ImgBoxFrame* ApriLegenda() {
    InviaMenu(frame, idHelpFascio);
    const auto aperte = Finestre<_ImgBoxFrame>();
    return aperte.empty() ? nullptr : aperte.back();
  }

  VarniskFrame* frame = nullptr;
};

MyAutoScrollingWindow* AreaTesto(MyAutoFrame* f) {
  return f->GetChildren().empty() ? nullptr : dynamic_cast<MyAutoScrollingWindow*>(f->GetChildren().front());
}

// What OnDraw paints, in black on white.
wxImage Disegno(MyAutoScrollingWindow* area) {
  wxBitmap bitmap(600, 600, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    area->OnDraw(dc);
  }
  return bitmap.ConvertToImage();
}

bool CaricaLegenda(wxImage& legenda) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  return legenda.LoadFile("img/ScalaEnergieFascioEcommentiS.png", wxBITMAP_TYPE_PNG);
}

TEST_F(FinestreAiuto, HelpWindowIsAChildOfTheMainWindowScrollingInCharacterCells) {
  MyAutoFrame* f = ApriHelp();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetParent(), frame);
  EXPECT_EQ(f->GetTitle(), "Help comandi") << "the menu item's text";
  EXPECT_EQ(f->GetClientSize(), wxSize(600, 600));
  EXPECT_TRUE(f->IsShown());
  ASSERT_EQ(f->GetChildren().size(), 1u);
  MyAutoScrollingWindow* area = AreaTesto(f);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetName(), "panel");
  EXPECT_TRUE(area->fontTesto.IsFixedWidth());
  EXPECT_EQ(area->fontTesto.GetPointSize(), 9);
  EXPECT_EQ(area->fontTesto.GetFamily(), wxFONTFAMILY_TELETYPE);
  ASSERT_GT(area->larghezzaCarattere, 0);
  ASSERT_GT(area->altezzaCarattere, 0);
  int passoX = 0, passoY = 0;
  area->GetScrollPixelsPerUnit(&passoX, &passoY);
  EXPECT_EQ(passoX, area->larghezzaCarattere);
  EXPECT_EQ(passoY, area->altezzaCarattere);
  // 100 x 20 cells, whatever the file holds; the window shows at least its client area.
  const wxSize client = area->GetClientSize();
  EXPECT_EQ(area->GetVirtualSize(), wxSize(std::max(100 * passoX, client.x), std::max(20 * passoY, client.y)));
  EXPECT_EQ(area->GetViewStart(), wxPoint(0, 0));
  EXPECT_LE(20 * passoY, client.y) << "the first 20 lines show as the window opens";

  ASSERT_NE(ApriHelp(), f) << "a second command opens a second window";
  EXPECT_EQ(Finestre<MyAutoFrame>().size(), 2u);
  // They go with the main window.
  ChiudiFinestraPrincipale();
  EXPECT_TRUE(NessunaFinestra<MyAutoFrame>());
  frame = RiapriFinestraPrincipale();
}

TEST_F(FinestreAiuto, HelpWindowDrawsTheFileLineByLineAtEveryRepaint) {
  CartellaDiProva dati;
  wxLogNull senzaLog;  // the missing file's log entry would open a box
  MyAutoFrame* f = ApriHelp();
  ASSERT_NE(f, nullptr);
  MyAutoScrollingWindow* area = AreaTesto(f);
  const int h = area->altezzaCarattere;

  const struct {
    const char* caso;
    const char* byte;  // nullptr: no file
    int righe;         // lines of ink expected
  } casi[] = {
      {"two lines", "MMMM\nMMMM\n", 2},
      {"last line without a line end", "MMMM\nMMMM\nMMMM", 3},
      {"CR LF line ends", "MMMM\r\nMMMM\r\n", 2},
      {"CR line ends", "MMMM\rMMMM\rMMMM\r", 3},
      {"empty lines count", "MMMM\n\n\nMMMM\n", 4},
      {"empty file", "", 0},
      {"no file", nullptr, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    if (c.byte) {
      dati.ScriviHelp(c.byte);
    } else {
      dati.TogliHelp();
    }
    const wxRect inchiostro = Inchiostro(Disegno(area), *wxWHITE);
    if (c.righe == 0) {
      EXPECT_TRUE(inchiostro.IsEmpty()) << "ink at " << inchiostro.x << "," << inchiostro.y;
      continue;
    }
    ASSERT_FALSE(inchiostro.IsEmpty());
    EXPECT_GE(inchiostro.x, 1);
    EXPECT_GE(inchiostro.y, 1);
    EXPECT_LT(inchiostro.y, 1 + h);
    EXPECT_GT(inchiostro.GetBottom(), 1 + (c.righe - 1) * h) << "the last line is missing";
    EXPECT_LT(inchiostro.GetBottom(), 1 + c.righe * h) << "more lines than the file has";
    EXPECT_LT(inchiostro.GetRight(), 1 + 4 * area->larghezzaCarattere) << "a line end drawn as a character";
  }
}

TEST_F(FinestreAiuto, HelpFileIsReadAsUtf8OrElseLatin1) {
  CartellaDiProva dati;
  MyAutoFrame* f = ApriHelp();
  ASSERT_NE(f, nullptr);
  MyAutoScrollingWindow* area = AreaTesto(f);
  dati.ScriviHelp("citt\xc3\xa0 gi\xc3\xb9\n");  // UTF-8
  const wxImage utf8 = Disegno(area);
  dati.ScriviHelp("citt\xe0 gi\xf9\n");  // the same text in ISO-8859-1
  const wxImage latin1 = Disegno(area);
  dati.ScriviHelp("\xef\xbb\xbf" "citt\xc3\xa0 gi\xc3\xb9\n");  // UTF-8 with a byte-order mark
  const wxImage bom = Disegno(area);
  dati.ScriviHelp("citta giu\n");
  const wxImage senzaAccenti = Disegno(area);
  EXPECT_TRUE(std::equal(utf8.GetData(), utf8.GetData() + 600 * 600 * 3, latin1.GetData()));
  EXPECT_TRUE(std::equal(utf8.GetData(), utf8.GetData() + 600 * 600 * 3, bom.GetData()));
  EXPECT_FALSE(std::equal(utf8.GetData(), utf8.GetData() + 600 * 600 * 3, senzaAccenti.GetData()));
}

TEST_F(FinestreAiuto, HelpWindowOnScreenShowsTheTextOrStaysBlank) {
  CartellaDiProva dati;
  wxLogNull senzaLog;
  MyAutoFrame* f = ApriHelp();
  ASSERT_NE(f, nullptr);
  MyAutoScrollingWindow* area = AreaTesto(f);
  auto schermo = [&] {
    area->Refresh();
    area->Update();
    PompaPer(100);
    const wxImage img = Schermata(area);
    return Inchiostro(img, wxColour(img.GetRed(0, 0), img.GetGreen(0, 0), img.GetBlue(0, 0)));
  };
  EXPECT_TRUE(schermo().IsEmpty()) << "blank without the file";
  dati.ScriviHelp("MMMM\nMMMM\n");
  const wxRect testo = schermo();
  ASSERT_FALSE(testo.IsEmpty()) << "the file's text shows at the next repaint";
  EXPECT_LT(testo.y, 1 + area->altezzaCarattere);
  EXPECT_LT(testo.GetBottom(), 1 + 2 * area->altezzaCarattere);
  dati.TogliHelp();
  EXPECT_TRUE(schermo().IsEmpty()) << "no text survives a repaint";
}

// A help file of 5 MB once froze the program: the window laid the whole file
// out at every repaint. The window comes up at once and fills its view.
TEST_F(FinestreAiuto, HelpWindowComesUpAtOnceWithALongFile) {
  const struct {
    const char* caso;
    std::string byte;
    bool righeBrevi;  // the view fills downwards; else one line fills it across
  } casi[] = {
      {"5 MB of short lines", TestoLungo(5 << 20), true},
      {"one line of 5 MB", std::string(5 << 20, 'M') + "\n", false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    CartellaDiProva dati;
    dati.ScriviHelp(c.byte);
    wxStopWatch orologio;
    MyAutoFrame* f = ApriHelp();
    ASSERT_NE(f, nullptr);
    MyAutoScrollingWindow* area = AreaTesto(f);
    int disegni = 0;  // counted as a paint starts; the loop looks once it has ended
    area->Bind(wxEVT_PAINT, [&](wxPaintEvent& evento) {
      ++disegni;
      evento.Skip();
    });
    ASSERT_TRUE(PompaFinche([&] { return disegni > 0; }, 10000)) << "no paint after 10 s";
    const long primoDisegno = orologio.Time();
    RecordProperty(c.righeBrevi ? "primo_disegno_ms_righe" : "primo_disegno_ms_riga", primoDisegno);
    EXPECT_LT(primoDisegno, 10000);  // a guard against a hang, not a timing

    area->Refresh();
    area->Update();
    PompaPer(50);
    const wxImage img = Schermata(area);
    const wxRect inchiostro = Inchiostro(img, wxColour(img.GetRed(0, 0), img.GetGreen(0, 0), img.GetBlue(0, 0)));
    ASSERT_FALSE(inchiostro.IsEmpty());
    const wxSize vista = area->GetClientSize();
    if (c.righeBrevi) {
      EXPECT_GT(inchiostro.GetBottom(), vista.y - 2 * area->altezzaCarattere) << "the view is not filled";
    } else {
      EXPECT_GT(inchiostro.GetRight(), vista.x - 2 * area->larghezzaCarattere) << "the line stops short";
      EXPECT_LT(inchiostro.GetBottom(), 1 + area->altezzaCarattere);
    }
    ChiudiTutte<MyAutoFrame>();
  }
}

// A reader that opens a FIFO waits for a writer: this one opens it for
// writing whenever a reader waits, so that a stuck reader goes on (and the
// test fails) instead of hanging the test.
class GuardiaFifo {
 public:
  explicit GuardiaFifo(const fs::path& fifo)
      : filo([this, fifo] {
          while (!fine) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // fails at once without a reader
            if (fd >= 0) {
              lettoreBloccato = true;
              ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~GuardiaFifo() {
    fine = true;
    filo.join();
  }
  std::atomic<bool> lettoreBloccato{false};

 private:
  std::atomic<bool> fine{false};
  std::thread filo;
};

// What the program logs.
class Registro : public wxLog {
 public:
  wxString testo;

 protected:
  void DoLogRecord(wxLogLevel, const wxString& messaggio, const wxLogRecordInfo&) override {
    testo += messaggio + "\n";
  }
};

// A help file that is a FIFO once froze the window at its first paint; the
// legend picture is read the same way, and a directory is no text either.
// The window comes up at once, blank, and says why once.
TEST_F(FinestreAiuto, FileThatIsNoRegularFileIsNotOpened) {
  const struct {
    const char* caso;
    bool legenda;  // else the commands help
    bool fifo;     // else a directory
  } casi[] = {
      {"help, FIFO", false, true},
      {"help, directory", false, false},
      {"legend, FIFO", true, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    CartellaDiProva dati;
    const fs::path file = c.legenda ? dati.Legenda() : dati.Help();
    if (c.fifo)
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else
      fs::create_directory(file);
    GuardiaFifo guardia(file);
    Registro registro;
    wxLog* prima = wxLog::SetActiveTarget(&registro);
    wxStopWatch orologio;
    wxWindow* area = nullptr;
    if (c.legenda) {
      _ImgBoxFrame* f = ApriLegenda();
      ASSERT_NE(f, nullptr);
      area = f->GetCanvas();
    } else {
      MyAutoFrame* f = ApriHelp();
      ASSERT_NE(f, nullptr);
      area = AreaTesto(f);
    }
    int disegni = 0;
    area->Bind(wxEVT_PAINT, [&](wxPaintEvent& evento) {
      ++disegni;
      evento.Skip();
    });
    EXPECT_TRUE(PompaFinche([&] { return disegni >= 1 || guardia.lettoreBloccato; }, 5000));
    area->Refresh();
    area->Update();  // a repaint more: the message is not repeated
    PompaPer(50);
    wxLog::SetActiveTarget(prima);
    EXPECT_FALSE(guardia.lettoreBloccato) << "the reader opened the FIFO";
    EXPECT_LT(orologio.Time(), 5000);
    const wxImage img = Schermata(area);
    EXPECT_TRUE(Inchiostro(img, wxColour(img.GetRed(0, 0), img.GetGreen(0, 0), img.GetBlue(0, 0))).IsEmpty());
    EXPECT_EQ(registro.testo.utf8_string(), file.string() + " non è un file regolare: non viene letto.\n");
    ChiudiTutte<MyAutoFrame>();
    ChiudiTutte<_ImgBoxFrame>();
  }
}

// ---------------------------------------------------------------------------

TEST_F(FinestreAiuto, LegendWindowShowsThePictureAt50By40OnWhite) {
  _ImgBoxFrame* f = ApriLegenda();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetParent(), nullptr);
  EXPECT_EQ(f->GetTitle(), "toolbox frame");
  EXPECT_EQ(f->GetClientSize(), wxSize(400, 600));
  EXPECT_EQ(f->timer->GetId(), 37414);
  EXPECT_EQ(f->timer->GetInterval(), 100);
  EXPECT_FALSE(f->timer->IsOneShot());
  _ImgBoxContent* pannello = f->GetCanvas();
  ASSERT_NE(pannello, nullptr);
  EXPECT_EQ(pannello->GetParent(), f);
  EXPECT_EQ(pannello->GetName(), "panel");
  EXPECT_STREQ(pannello->GetClassInfo()->GetClassName(), L"_ImgBoxContent");
  EXPECT_EQ(pannello->GetBackgroundColour(), *wxWHITE);
  ASSERT_EQ(pannello->GetDisplayList().size(), 1u);
  const _DragShape& forma = *pannello->GetDisplayList().front();
  EXPECT_EQ(forma.GetPosition(), wxPoint(50, 40));
  EXPECT_TRUE(forma.IsShown());

  wxImage legenda;
  ASSERT_TRUE(CaricaLegenda(legenda));
  EXPECT_EQ(forma.immagine.GetSize(), legenda.GetSize());
  // The picture fits the panel at that offset.
  EXPECT_LE(legenda.GetWidth(), 350);
  EXPECT_LE(legenda.GetHeight(), 560);

  PompaPer(100);
  const wxImage schermo = Schermata(pannello);
  const wxSize area = pannello->GetClientSize();
  int diversi = 0;
  for (int y = 0; y < area.y; ++y)
    for (int x = 0; x < area.x; ++x) {
      const int px = x - 50, py = y - 40;
      const bool dentro = px >= 0 && py >= 0 && px < legenda.GetWidth() && py < legenda.GetHeight();
      const unsigned char r = dentro ? legenda.GetRed(px, py) : 255;
      const unsigned char g = dentro ? legenda.GetGreen(px, py) : 255;
      const unsigned char b = dentro ? legenda.GetBlue(px, py) : 255;
      diversi += schermo.GetRed(x, y) != r || schermo.GetGreen(x, y) != g || schermo.GetBlue(x, y) != b;
    }
  EXPECT_EQ(diversi, 0) << "pixels that differ from the picture at (50, 40) on white";
}

// The picture is generated by varnisk-make-legend; a change of the colour
// scale without a new picture shows here.
TEST(Legenda, PictureShowsTheColourScaleOfTheTrajectories) {
  wxImage legenda;
  ASSERT_TRUE(CaricaLegenda(legenda));
  ASSERT_EQ(legenda.GetSize(), wxSize(legenda::larghezza, legenda::altezza));
  int diversi = 0;
  for (int y = 0; y < legenda::barraH; ++y) {
    const legenda::Pixel atteso = legenda::ColoreRigaBarra(y);
    for (int x : {legenda::barraX, legenda::barraX + legenda::barraL / 2, legenda::barraX + legenda::barraL - 1}) {
      const int py = legenda::barraY + y;
      diversi += legenda.GetRed(x, py) != atteso.r || legenda.GetGreen(x, py) != atteso.g ||
                 legenda.GetBlue(x, py) != atteso.b;
    }
  }
  EXPECT_EQ(diversi, 0) << "run varnisk-make-legend to draw the picture again";
  // Nearly white at full energy, dark red at the bottom.
  EXPECT_GE(legenda.GetRed(legenda::barraX + 1, legenda::barraY), 250);
  EXPECT_GE(legenda.GetGreen(legenda::barraX + 1, legenda::barraY), 250);
  EXPECT_EQ(legenda.GetBlue(legenda::barraX + 1, legenda::barraY), 255);
  EXPECT_EQ(legenda.GetRed(legenda::barraX + 1, legenda::barraY + legenda::barraH - 1), 128);
  EXPECT_EQ(legenda.GetGreen(legenda::barraX + 1, legenda::barraY + legenda::barraH - 1), 0);
}

TEST_F(FinestreAiuto, LegendWindowIsWhiteWithoutThePicture) {
  CartellaDiProva dati;  // no img/ScalaEnergieFascioEcommentiS.png there
  wxLogNull senzaLog;
  _ImgBoxFrame* f = ApriLegenda();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetCanvas()->GetDisplayList().size(), 1u);
  _DragShape& forma = *f->GetCanvas()->GetDisplayList().front();
  EXPECT_FALSE(forma.immagine.IsOk());
  wxBitmap tela(10, 10, 24);
  wxMemoryDC dc(tela);
  EXPECT_FALSE(forma.Draw(dc));
  dc.SelectObject(wxNullBitmap);

  PompaPer(100);
  EXPECT_TRUE(Inchiostro(Schermata(f->GetCanvas()), *wxWHITE).IsEmpty());
}

TEST_F(FinestreAiuto, ShapesDrawFirstOnTopAndHiddenOnesNot) {
  _ImgBoxFrame* f = ApriLegenda();
  ASSERT_NE(f, nullptr);
  _ImgBoxContent* pannello = f->GetCanvas();
  auto quadrato = [](const wxColour& colore) {
    wxImage img(20, 20);
    img.SetRGB(wxRect(0, 0, 20, 20), colore.Red(), colore.Green(), colore.Blue());
    return std::make_unique<_DragShape>(wxBitmap(img));
  };
  ListaForme& lista = pannello->GetDisplayList();
  lista.clear();
  lista.push_back(quadrato(*wxRED));
  lista.push_back(quadrato(*wxBLUE));
  lista.back()->SetPosition(wxPoint(10, 10));
  lista.push_back(quadrato(*wxGREEN));
  lista.back()->visibile = false;

  wxBitmap tela(40, 40, 24);
  {
    wxMemoryDC dc(tela);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    pannello->DrawShapes(dc);
  }
  const wxImage img = tela.ConvertToImage();
  auto colore = [&](int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); };
  EXPECT_EQ(colore(5, 5), *wxRED);
  EXPECT_EQ(colore(15, 15), *wxRED) << "the first shape of the list ends on top";
  EXPECT_EQ(colore(25, 25), *wxBLUE);
  EXPECT_EQ(colore(35, 35), *wxWHITE);
}

TEST_F(FinestreAiuto, SelectionAndLegendWindowsCloseOnTheStopFlag) {
  InviaMenu(frame, idSetupFascio);
  InviaMenu(frame, idSetupDimSampleX);
  ApriLegenda();
  ApriLegenda();
  ASSERT_EQ(Finestre<_ImgBoxFrame>().size(), 2u);
  ASSERT_EQ(Finestre<ComboFrame>().size(), 2u);
  PompaPer(300);
  EXPECT_EQ(Finestre<_ImgBoxFrame>().size(), 2u) << "no flag, no closing";
  EXPECT_EQ(Finestre<ComboFrame>().size(), 2u);

  g_varnisk.inChiusura = true;
  // One 100 ms tick closes them; the bound leaves room for a busy machine.
  EXPECT_TRUE(PompaFinche([] { return NessunaFinestra<_ImgBoxFrame>() && NessunaFinestra<ComboFrame>(); }, 1000));
  g_varnisk.inChiusura = false;
}

}  // namespace
