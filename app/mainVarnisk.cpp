#include "app/mainVarnisk.h"
#include <cstdio>
#include <cstring>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/msgout.h>
#include "state/globali.h"
#include "state/lingua.h"
#include "state/linguaSalvata.h"
#include "sample/percorsi.h"
#include "state/raccoltaFinestra.h"
#include "state/avviso.h"
#include "ui/VarniskFrame.h"

namespace {
// The engine's messages are Italian keys of the catalog.
void AvvisoInFinestra(const wxString& testo, const wxString& titolo) {
  wxMessageBox(wxGetTranslation(testo), titolo, wxOK | wxICON_INFORMATION);
}

// Without its data the program runs with empty tables; the user learns why
// and where the data were looked for.
void AvvisaDatiMancanti() {
  wxString testo = Tr("Dati non trovati in:\n\n");
  for (const std::string& cartella : CartelleDatiPossibili())
    testo << "    " << (cartella.empty() ? wxGetCwd() : wxString::FromUTF8(cartella)) << "\n";
  testo << Tr(
      "\nIn nessuna di queste cartelle c'è ini/ con le tabelle degli elementi, dei composti e del campione: "
      "il programma parte con le tabelle vuote.");
  wxMessageBox(testo, "Varnisk", wxOK | wxICON_WARNING);
}
}  // namespace

MainVarniskApp::MainVarniskApp() {
  SetAppName("varnisk");
  ImpostaMostraAvviso(AvvisoInFinestra);
  g_varnisk.inChiusura = false;
  mySysInit();
  CollegaRaccoltaFinestra();
}

MainVarniskApp::~MainVarniskApp() = default;

namespace {
void OpzioniVarnisk(wxCmdLineParser& parser) {
  parser.AddLongOption("seed", "start the random generator from N (0..4294967295) instead of the clock",
                       wxCMD_LINE_VAL_NUMBER);
  parser.AddLongOption("lang", "language of the texts: it (default) or en", wxCMD_LINE_VAL_STRING);
}
}  // namespace

bool ChiedeSoloUso(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--") == 0) return false;
    if (std::strcmp(argv[k], "-h") == 0 || std::strcmp(argv[k], "--help") == 0) return true;
  }
  return false;
}

int StampaUso(int argc, char** argv) {
  wxCmdLineParser parser(argc, argv);
  // The switches the toolkit's application adds, then the program's own.
  parser.AddSwitch("h", "help", "show this help message", wxCMD_LINE_OPTION_HELP);
  parser.AddSwitch("", "verbose", "generate verbose log messages");
  OpzioniVarnisk(parser);
  std::fputs(parser.GetUsageString().utf8_str(), stdout);
  std::fflush(stdout);
  return 0;
}

void MainVarniskApp::OnInitCmdLine(wxCmdLineParser& parser) {
  wxApp::OnInitCmdLine(parser);
  OpzioniVarnisk(parser);
}

bool MainVarniskApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  if (!wxApp::OnCmdLineParsed(parser)) return false;
  long valore = 0;
  semeFisso = parser.Found("seed", &valore);
  if (semeFisso && (valore < 0 || valore > 4294967295L)) {
    wxMessageOutput::Get()->Printf("--seed: %ld is not in 0..4294967295\n", valore);
    return false;
  }
  seme = static_cast<uint32_t>(valore);
  linguaRichiesta.clear();
  Lingua lingua;
  if (parser.Found("lang", &linguaRichiesta) && !LinguaDaCodice(linguaRichiesta, &lingua)) {
    wxMessageOutput::Get()->Printf("--lang: '%s' is neither it nor en\n", linguaRichiesta);
    return false;
  }
  return true;
}

bool MainVarniskApp::OnCmdLineHelp(wxCmdLineParser& parser) {
  std::fputs(parser.GetUsageString().utf8_str(), stdout);
  std::fflush(stdout);
  soloUso = true;
  return true;  // a false answer would end the program with status 255
}

int MainVarniskApp::OnRun() { return soloUso ? 0 : wxApp::OnRun(); }

bool MainVarniskApp::OnInit() {
  bgColorRed = 0.0f;
  bgColorGreen = 0.0f;
  bgColorBlue = 0.0f;
  soloUso = false;
  if (!wxApp::OnInit()) return false;
  if (soloUso) return true;
  Lingua lingua = LinguaSalvata();
  if (!linguaRichiesta.empty()) LinguaDaCodice(linguaRichiesta, &lingua);
  if (!ImpostaLingua(lingua)) wxMessageOutputStderr().Printf("varnisk: no English catalog found, texts stay Italian\n");
  new VarniskFrame(Tr("Varnisk  - finestra principale"), contesto);
  // Seeded only now: the first electron is simulated by the first paint,
  // which the event loop delivers after OnInit has returned.
  if (semeFisso) g_varnisk.mtRandom.generatore.seed(seme);
  else g_varnisk.mtRandom.InitRandom();
  DatiFinestra().semeFisso = semeFisso;
  DatiFinestra().seme = semeFisso ? seme : 0;
  // Once the loop runs, over the main window: a box now would let the loop
  // paint frames before the generator was seeded.
  if (!ContieneDati(g_varnisk.cartellaDati.PercorsoDati(""))) CallAfter([] { AvvisaDatiMancanti(); });
  return true;
}
