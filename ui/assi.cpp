#include "ui/assi.h"

#include <cmath>

TaccheAsse Tacche(double lo, double hi, int circa) {
  TaccheAsse t;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || circa < 1) return t;
  const double grezzo = (hi - lo) / circa;
  const double potenza = std::pow(10.0, std::floor(std::log10(grezzo)));
  const double frazione = grezzo / potenza;
  t.passo = (frazione < 1.5 ? 1 : frazione < 3.5 ? 2 : frazione < 7.5 ? 5 : 10) * potenza;
  // Indices of the step rather than running sums: no drift across the axis.
  const double primo = std::ceil(lo / t.passo - 1e-9), ultimo = std::floor(hi / t.passo + 1e-9);
  for (double k = primo; k <= ultimo; ++k) t.valori.push_back(k * t.passo);
  return t;
}

wxString EtichettaTacca(double valore, double passo) {
  if (std::fabs(valore) < passo * 1e-6) valore = 0.0;
  const double grandezza = std::fmax(std::fabs(valore), passo);
  if (grandezza >= 1e5) return wxString::Format("%.3g", valore);
  const int decimali = passo >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(passo) - 1e-9));
  return wxString::Format("%.*f", decimali, valore);
}
