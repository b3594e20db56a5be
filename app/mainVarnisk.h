#pragma once
#include <cstdint>
#include <wx/app.h>
#include "view/contestoCondiviso.h"

// The application: builds the simulation state before any window exists and
// owns the one OpenGL context shared by every canvas.
class MainVarniskApp : public wxApp {
public:
  MainVarniskApp();
  ~MainVarniskApp() override;

  bool OnInit() override;
  // --seed N (the generator starts from N instead of the clock) and
  // --lang it|en (else the language chosen in the settings, else Italian).
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;
  // --help prints the usage on standard output; the program then ends with 0.
  bool OnCmdLineHelp(wxCmdLineParser& parser) override;
  int OnRun() override;

  // The context shared by every canvas; it lives as long as the application.
  ContestoCondiviso& Contesto() { return contesto; }

private:
  ContestoCondiviso contesto;
  bool semeFisso = false;
  uint32_t seme = 0;
  wxString linguaRichiesta;  // from --lang; empty: the saved choice
  bool soloUso = false;      // --help: no window, exit status 0
};

wxDECLARE_APP(MainVarniskApp);

// --help or -h among the arguments (before any "--"): the usage is printed
// before the toolkit starts, so it needs no display.
bool ChiedeSoloUso(int argc, char** argv);
// Prints the usage that --help prints from within the application; 0.
int StampaUso(int argc, char** argv);
