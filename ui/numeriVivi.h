#pragma once
#include <wx/statusbr.h>
#include <wx/timer.h>

#include "records/recorderContext.h"

// The live numbers of an experiment: electrons followed, backscatter and
// transmission coefficients with their binomial standard errors
// sqrt(p(1 - p)/N), absorbed fraction.
wxString TestoNumeriVivi(const FateCounts& t);

// The main window's status line: one field with the live numbers of the
// window's experiment, a few times a second. While a menu is open the frame
// shows the highlighted item's help there and puts the numbers back when it
// closes; meanwhile the numbers wait.
class BarraStato : public wxStatusBar {
 public:
  static constexpr int intervalloMs = 250;
  explicit BarraStato(wxWindow* finestra);
  ~BarraStato() override;

  void AggiornaNumeri();  // now, without waiting for the timer

 private:
  void OnTimer(wxTimerEvent&);
  wxTimer timer;
  wxString scritto;  // the numbers last put in the field
};
