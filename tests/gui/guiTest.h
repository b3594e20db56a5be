#pragma once
// Shared aids of the window-program tests. The tests run inside one process
// with the real application object: MainVarniskApp's constructor and OnInit
// have run before the first test, so the main window and its canvas exist and
// the canvas timer is armed. Events are delivered only while a test pumps.
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include "pompaEventi.h"

class VarniskFrame;

namespace guitest {

// The open main window, or nullptr.
VarniskFrame* FinestraPrincipale();
// The main window, opened again as OnInit does (stop flag cleared) when a
// test has closed it. Waits until its canvas has painted once.
VarniskFrame* RiapriFinestraPrincipale();
// Closes and destroys the main window without asking (sets the stop flag).
void ChiudiFinestraPrincipale();

// The state seen right after OnInit returned, before the event loop ran.
struct StatoDopoOnInit {
  int elettroneCorrente = -1;
  int totaleElettroni = -1;
  bool anelloVuoto = false;  // no stored point in any ring slot
  bool finestraCreata = false;
  bool sfondoNero = false;
  double energiaFascio = 0;
  double densitaCampione = 0;
  double ingressoY = 0;
  uint32_t primoCasuale = 0;  // the generator's next number at that moment
};
const StatoDopoOnInit& DopoOnInit();

// What a message box showed.
struct Messaggio {
  bool visto = false;
  wxString testo;
  wxString titolo;
  long stile = 0;
};

// Expects a message box, records it in `visto` and answers it with `risposta`
// (wxID_YES, wxID_NO, wxID_OK...). Use inside wxTEST_DIALOG.
class AspettaMessaggio : public wxExpectModalBase<wxMessageDialog, AspettaMessaggio> {
public:
  explicit AspettaMessaggio(int risposta, Messaggio* visto = nullptr)
      : risposta(risposta), visto(visto) {}

protected:
  int OnInvoked(wxMessageDialog* dlg) const override {
    if (visto) {
      visto->visto = true;
      visto->testo = dlg->GetMessage();
      visto->titolo = dlg->GetCaption();
      visto->stile = dlg->GetMessageDialogStyle();
    }
    return risposta;
  }

private:
  int risposta;
  Messaggio* visto;
};

}  // namespace guitest
