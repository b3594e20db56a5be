#include "records/energyIdentities.h"
#include <cmath>
#include <cstdio>
#include "records/partField.h"

namespace {

constexpr double rounding = 1e-9;

bool SameToRounding(double a, double b) {
  return std::fabs(a - b) <= rounding * std::fmax(std::fabs(a), std::fabs(b));
}

std::string Kev(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g keV", v);
  return text;
}

double BeamKev(const EnergyAccount& a) { return static_cast<double>(a.electrons) * a.beamKevPerElectron; }

}  // namespace

void CheckPartEnergy(const EnergyAccount& a) {
  if (a.layers > 0 && !SameToRounding(a.byLayerKev, a.depositedKev))
    throw BadField("part.sums.deposited_by_layer", "the layers' deposits add up to " + Kev(a.byLayerKev) +
                                                       ", not the deposit's " + Kev(a.depositedKev));
  if (!SameToRounding(a.depositMapKev, a.depositedKev))
    throw BadField("part.histograms.deposit_map", "its sums add up to " + Kev(a.depositMapKev) +
                                                      ", not the depth-dose curve's " + Kev(a.depositedKev));
  const double beam = BeamKev(a), spent = a.depositedKev + a.carriedKev;
  if (!SameToRounding(spent, beam))
    throw BadField("part.sums", "deposited (" + Kev(a.depositedKev) + ") and carried away (" + Kev(a.carriedKev) +
                                    ") make " + Kev(spent) + ", not the beam's " + std::to_string(a.electrons) +
                                    " electrons x " + Kev(a.beamKevPerElectron) + " = " + Kev(beam));
}

std::string BalanceExcess(const EnergyAccount& a) {
  const double beam = BeamKev(a), spent = a.depositedKev + a.carriedKev;
  if (spent <= beam * (1 + rounding)) return "";
  return "energy_balance: deposited (" + Kev(a.depositedKev) + ") and carried away (" + Kev(a.carriedKev) +
         ") exceed the beam's " + Kev(beam) + ": the run is unsound";
}
