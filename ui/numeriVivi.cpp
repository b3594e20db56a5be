#include "ui/numeriVivi.h"

#include <cmath>

#include "state/lingua.h"
#include "state/raccoltaFinestra.h"

wxString TestoNumeriVivi(const FateCounts& t) {
  const uint64_t n = t.electrons;
  if (n == 0) return wxString::Format(Tr("elettroni %llu"), 0ULL);
  const double nd = static_cast<double>(n);
  const double eta = t.Of(ElectronFate::backscattered) / nd;
  const double tau = t.Of(ElectronFate::transmitted) / nd;
  const double assorbiti = t.Of(ElectronFate::absorbed) / nd;
  const double laterali = t.Of(ElectronFate::side) / nd;  // left through the sides of the box
  auto sigma = [nd](double p) { return std::sqrt(p * (1.0 - p) / nd); };
  return wxString::Format(Tr("elettroni %llu  η %.4f ± %.4f  T %.4f ± %.4f  assorbiti %.4f  lati %.4f"),
                          static_cast<unsigned long long>(n), eta, sigma(eta), tau, sigma(tau), assorbiti, laterali);
}

BarraStato::BarraStato(wxWindow* finestra)
    : wxStatusBar(finestra, wxID_ANY, wxSTB_DEFAULT_STYLE, "status_line"), timer(this) {
  SetFieldsCount(1);
  Bind(wxEVT_TIMER, &BarraStato::OnTimer, this);
  AggiornaNumeri();
  timer.Start(intervalloMs);
}

BarraStato::~BarraStato() { timer.Stop(); }

void BarraStato::OnTimer(wxTimerEvent&) { AggiornaNumeri(); }

void BarraStato::AggiornaNumeri() {
  // Other text in the field is a menu item's help: the frame restores the
  // numbers it replaced only if the field still holds that help.
  if (GetStatusText(0) != scritto) return;
  const wxString testo = TestoNumeriVivi(ConteggiFinestra());
  if (testo == scritto) return;
  scritto = testo;
  SetStatusText(testo, 0);
}
