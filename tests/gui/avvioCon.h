#pragma once
// Starting the program again inside the test process, with a command line.
#include <initializer_list>
#include <vector>

#include "state/globali.h"
#include "app/mainVarnisk.h"
#include "guiTest.h"
#include "ui/VarniskFrame.h"

namespace guitest {

// Closes the main window and runs OnInit as `varnisk <argomenti>` would.
// Returns OnInit's answer; the new main window is FinestraPrincipale().
inline bool AvviaCon(std::initializer_list<const char*> argomenti) {
  ChiudiFinestraPrincipale();
  g_varnisk.inChiusura = false;
  std::vector<const char*> argv{"varnisk"};
  argv.insert(argv.end(), argomenti.begin(), argomenti.end());
  wxTheApp->argc = static_cast<int>(argv.size());
  wxTheApp->argv.Init(wxTheApp->argc, const_cast<char**>(argv.data()));
  const bool avviato = wxGetApp().OnInit();
  const char* nessuno[] = {"varnisk"};
  wxTheApp->argc = 1;
  wxTheApp->argv.Init(1, const_cast<char**>(nessuno));
  return avviato;
}

}  // namespace guitest
