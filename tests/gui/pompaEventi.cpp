#include "pompaEventi.h"
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

namespace guitest {
namespace {

// Ends a nested event loop when its condition holds or time is up.
class Sorvegliante : public wxTimer {
public:
  Sorvegliante(wxEventLoopBase& ciclo, const std::function<bool()>& condizione, int limiteMs)
      : ciclo(ciclo), condizione(condizione), limiteMs(limiteMs) {}
  bool riuscito = false;

  void Notify() override {
    if (condizione && condizione()) {
      riuscito = true;
      Fine();
    } else if (orologio.Time() >= limiteMs) {
      Fine();
    }
  }

private:
  void Fine() {
    Stop();
    if (ciclo.IsRunning()) ciclo.Exit();
  }
  wxEventLoopBase& ciclo;
  std::function<bool()> condizione;
  long limiteMs;
  wxStopWatch orologio;
};

bool Pompa(const std::function<bool()>& condizione, int limiteMs) {
  if (condizione && condizione()) return true;
  wxGUIEventLoop ciclo;
  Sorvegliante sorvegliante(ciclo, condizione, limiteMs);
  sorvegliante.Start(condizione ? 2 : limiteMs, condizione ? wxTIMER_CONTINUOUS : wxTIMER_ONE_SHOT);
  ciclo.Run();
  sorvegliante.Stop();
  return condizione ? (sorvegliante.riuscito || condizione()) : true;
}

}  // namespace

void PompaPer(int ms) { Pompa(nullptr, ms); }

bool PompaFinche(const std::function<bool()>& condizione, int limiteMs) {
  return Pompa(condizione, limiteMs);
}

}  // namespace guitest
