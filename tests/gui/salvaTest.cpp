// Keeping what the window shows: the picture of the view and the stored
// trajectories, written whole or not at all.
#include <sys/stat.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "aiutiFinestre.h"
#include "state/raccoltaFinestra.h"
#include "ui/VarniskFrame.h"
#include "state/applicaScelta.h"
#include "ui/scritturaSicura.h"
#include "view/VarniskIo.h"

using namespace guitest;

namespace {

// Gives each test the main window and a new empty folder of its own, so that files can be counted
// without meeting those of another test.
class Salva : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = RiapriFinestraPrincipale();
    ASSERT_NE(frame, nullptr);
    cartella = wxFileName::CreateTempFileName("varnisk-salva");
    wxRemoveFile(cartella);
    ASSERT_TRUE(wxMkdir(cartella));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  }
  void TearDown() override {
    // Runs even when an assertion has cut the test short, so a paused view does not pass to the
    // next one.
    pausa = false;
    wxFileName::Rmdir(cartella, wxPATH_RMDIR_RECURSIVE);
  }
  // Files of the folder whose name holds `parte`.
  int FileCon(const wxString& parte) const {
    wxArrayString nomi;
    // Descends into subfolders too, and returns full paths: `parte` is also sought in the folder's
    // own path, so it must be a text that path does not hold.
    wxDir::GetAllFiles(cartella, &nomi, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    int n = 0;
    for (const wxString& nome : nomi) n += nome.Contains(parte) ? 1 : 0;
    return n;
  }
  VarniskFrame* frame = nullptr;
  wxString cartella;
};

TEST_F(Salva, ImageIsTheViewOnScreenAtTheCanvasSizeAndMovesNoCounter) {
  VarniskIo* canvas = frame->GetCanvas();
  // Paused before the screenshot, so that the view cannot change between it and the saved picture.
  pausa = true;
  PompaPer(150);  // the paused view, painted and swapped at least once
  const wxImage schermo = Schermata(canvas);
  // Both counters are taken before saving, to show that the picture is made without firing further
  // electrons.
  const int totale = beam.totaleElettroni;
  const uint64_t elettroni = ConteggiFinestra().electrons;
  const wxString percorso = cartella + "/vista.png";
  wxTEST_DIALOG(InviaMenu(frame, idSalvaImmagine), wxExpectModal<wxFileDialog>(percorso));
  EXPECT_EQ(beam.totaleElettroni, totale) << "saving paints no frame";
  EXPECT_EQ(ConteggiFinestra().electrons, elettroni);
  wxImage salvata;
  ASSERT_TRUE(salvata.LoadFile(percorso, wxBITMAP_TYPE_PNG));
  // The sizes are fatal checks because the loops read both images with the same coordinates.
  ASSERT_EQ(salvata.GetSize(), canvas->GetClientSize());
  ASSERT_EQ(schermo.GetSize(), salvata.GetSize());
  long uguali = 0, sfondo = 0;
  // Widened before multiplying, so the product is computed as a long.
  const long totali = static_cast<long>(salvata.GetWidth()) * salvata.GetHeight();
  for (int y = 0; y < salvata.GetHeight(); ++y)
    for (int x = 0; x < salvata.GetWidth(); ++x) {
      const bool uguale = salvata.GetRed(x, y) == schermo.GetRed(x, y) &&
                          salvata.GetGreen(x, y) == schermo.GetGreen(x, y) &&
                          salvata.GetBlue(x, y) == schermo.GetBlue(x, y);
      uguali += uguale;
      sfondo += salvata.GetRed(x, y) == 0 && salvata.GetGreen(x, y) == 0 && salvata.GetBlue(x, y) == 0;
    }
  // One pixel in a thousand may differ: of 480000, at least 479520 must match.
  EXPECT_GE(uguali, totali * 999 / 1000) << "the picture is not what the view shows";
  // Two black images would match perfectly, so at least one pixel has to be something else.
  EXPECT_LT(sfondo, totali) << "an empty picture";
  EXPECT_EQ(FileCon(".tmp-"), 0);
}

// Ctrl+S typed on the view, through the X server, asks where to save the picture.
TEST_F(Salva, CtrlSOnTheViewSavesThePicture) {
  VarniskIo* canvas = frame->GetCanvas();
  const wxString percorso = cartella + "/tasto.png";
  // Compared exactly at the end: a distance nobody touched keeps the very same value.
  const double distanza = canvas->traslaZ;
  wxUIActionSimulator simulatore;
  simulatore.MouseMove(canvas->ClientToScreen(wxPoint(300, 250)));
  // Typed keys go to the window that has the focus, so it is set, and given time to take effect,
  // before the shortcut is sent.
  canvas->SetFocus();
  PompaPer(50);
  // The key comes back as an event, so the block pumps until the file appears; leaving earlier
  // would end the wait for the dialog too soon.
  wxTEST_DIALOG(
      {
        simulatore.Char('s', wxMOD_CONTROL);
        PompaFinche([&] { return wxFileExists(percorso); }, 3000);
      },
      wxExpectModal<wxFileDialog>(percorso));
  wxImage salvata;
  ASSERT_TRUE(salvata.LoadFile(percorso, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(salvata.GetSize(), canvas->GetClientSize());
  EXPECT_EQ(canvas->traslaZ, distanza) << "the S of Ctrl+S moved the view";
}

TEST_F(Salva, TrajectoriesFileHoldsTheRingsElectronsInTheRunnersFormat) {
  frame->GetCanvas()->timer.Stop();
  // Applies the energy already in use, which changes no setting but makes the electron numbers
  // start from 0.
  ApplicaEnergia(beam.energiaFascio);  // a new experiment: the counts start again
  // One electron a frame: three frames give electrons 0, 1 and 2.
  for (int i = 0; i < 3; ++i) frame->GetCanvas()->DisegnaFrame();
  const wxString percorso = cartella + "/traiettorie.csv";
  wxTEST_DIALOG(InviaMenu(frame, idEsportaTraiettorie), wxExpectModal<wxFileDialog>(percorso));
  frame->GetCanvas()->timer.Start(1);
  wxString testo;
  ASSERT_TRUE(wxFFile(percorso).ReadAll(&testo));
  ASSERT_TRUE(testo.StartsWith("electron,point,x,y,z,r,g,b,region\n"));
  // Each text starts at a line's beginning and asks for point 0, so "\n2,0," cannot match electron
  // 12. Electron 3 must be absent.
  EXPECT_TRUE(testo.Contains("\n0,0,") && testo.Contains("\n2,0,") && !testo.Contains("\n3,0,")) << "electrons 0..2";
  EXPECT_TRUE(testo.EndsWith("\n"));
}

// Every way a save can fail ends in a message box naming the file, the
// target as it was, and no temporary file left.
TEST_F(Salva, FailedSavesSayItAndLeaveNothingHalfWritten) {
  // The temporary wxFFile closes at the end of the statement, so the content is on file before the
  // saves are tried.
  ASSERT_TRUE(wxFFile(cartella + "/file", "w").Write("abc"));
  ASSERT_TRUE(wxMkdir(cartella + "/cartella.png"));
  const struct {
    const char* caso;
    const char* nome;
  } casi[] = {
      {"missing folder", "/manca/x.png"},
      {"a file where a folder should be", "/file/x.png"},
      {"target is a folder", "/cartella.png"},
  };
  for (int comando : {idSalvaImmagine, idEsportaTraiettorie})
    for (const auto& c : casi) {
      SCOPED_TRACE(testing::Message() << c.caso << ", command " << comando);
      const wxString percorso = cartella + c.nome;
      // New for each case, so that a box seen in an earlier one does not count for this one.
      Messaggio m;
      // The dialogs are answered in this order: first the choice of file, then the error box.
      wxTEST_DIALOG(InviaMenu(frame, comando), wxExpectModal<wxFileDialog>(percorso), AspettaMessaggio(wxID_OK, &m));
      EXPECT_TRUE(m.visto);
      EXPECT_TRUE(m.testo.Contains(percorso)) << m.testo.utf8_string();
      EXPECT_TRUE(m.stile & wxICON_ERROR);
      EXPECT_EQ(FileCon(".tmp-"), 0);
    }
  // After the six failed saves, the folder and the file that stood in the way must both be intact.
  EXPECT_TRUE(wxDirExists(cartella + "/cartella.png"));
  wxString contenuto;
  ASSERT_TRUE(wxFFile(cartella + "/file").ReadAll(&contenuto));
  EXPECT_EQ(contenuto, "abc");
}

// Saved files take the usual mode for the user's umask, as any program's
// would; a file saved over keeps its own.
TEST_F(Salva, SavedFilesTakeTheUmaskAndReplacedOnesKeepTheirMode) {
  // The mask belongs to the whole process, so the old one is kept and put back below. With 022 a
  // new file gets 0666 less the write bits of group and others, 0644.
  const mode_t vecchia = umask(022);
  // Permission bits only, without the file type. A file that cannot be read gives 0, which matches
  // neither expected mode.
  const auto modo = [](const wxString& p) {
    struct stat st {};
    return stat(p.utf8_string().c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
  };
  for (int comando : {idSalvaImmagine, idEsportaTraiettorie}) {
    SCOPED_TRACE(testing::Message() << "command " << comando);
    const wxString nuovo = cartella + wxString::Format("/nuovo-%d", comando);
    wxTEST_DIALOG(InviaMenu(frame, comando), wxExpectModal<wxFileDialog>(nuovo));
    EXPECT_EQ(modo(nuovo), 0644u);
    const wxString privato = cartella + wxString::Format("/privato-%d", comando);
    ASSERT_TRUE(wxFFile(privato, "w").Write("vecchio"));
    // 0640 differs from the 0644 of a new file, so a replacement that took the umask's mode would
    // show.
    ASSERT_EQ(chmod(privato.utf8_string().c_str(), 0640), 0);
    wxTEST_DIALOG(InviaMenu(frame, comando), wxExpectModal<wxFileDialog>(privato));
    EXPECT_EQ(modo(privato), 0640u);
    // The old content is seven bytes long; a larger file shows that the mode was kept by a save
    // that did take place.
    EXPECT_GT(wxFileName::GetSize(privato), wxULongLong(7)) << "the file was not replaced";
  }
  umask(vecchia);
  EXPECT_EQ(FileCon(".tmp-"), 0);
}

TEST_F(Salva, ReplacingAFileWritesItWholeThroughATemporaryOne) {
  const wxString percorso = cartella + "/dati.txt";
  wxString errore;
  // Creates the target, so the failure that follows has some content to preserve.
  ASSERT_TRUE(ScriviTestoSostituendo(percorso, "primo\n", &errore));
  // A writer that fails halfway: the old content stays.
  EXPECT_FALSE(ScriviSostituendo(
      percorso,
      [](const wxString& temporaneo) {
        // Writes part of the text to the temporary path it is given, then reports failure, so the
        // target must not be replaced.
        wxFFile(temporaneo, "w").Write("mez");
        return false;
      },
      &errore));
  EXPECT_FALSE(errore.empty());
  wxString contenuto;
  ASSERT_TRUE(wxFFile(percorso).ReadAll(&contenuto));
  EXPECT_EQ(contenuto, "primo\n");
  // The failed attempt must not stand in the way of a later one to the same path.
  ASSERT_TRUE(ScriviTestoSostituendo(percorso, "secondo\n", &errore));
  ASSERT_TRUE(wxFFile(percorso).ReadAll(&contenuto));
  EXPECT_EQ(contenuto, "secondo\n");
  // Checked after two successes and one failure, so it covers the clearing up of both outcomes.
  EXPECT_EQ(FileCon(".tmp-"), 0);
}

}  // namespace
