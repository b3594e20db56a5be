#include "records/energyBalanceRecorder.h"
#include <limits>

namespace {
// Each kind's key in the part file and in the summary's balance, and the
// fate of the electrons that carry it.
struct Keys {
  const char* part;
  const char* balance;
  ElectronFate fate;
};
constexpr Keys kKeys[] = {{"backscattered", "backscattered_kev", ElectronFate::backscattered},
                          {"transmitted", "transmitted_kev", ElectronFate::transmitted},
                          {"side", "side_kev", ElectronFate::side},
                          {"missed", "missed_kev", ElectronFate::missed},
                          {"at_limit", "at_step_limit_kev", ElectronFate::absorbed}};
}  // namespace

void EnergyBalanceRecorder::Summarise(Json& j, const OutputContext& c, const FateCounts& fates) const {
  constexpr double null = std::numeric_limits<double>::quiet_NaN();
  const uint64_t n = fates.electrons;
  const double beamKev = static_cast<double>(n) * c.energyKev;
  const double bsCount = static_cast<double>(fates.Of(ElectronFate::backscattered));
  const double bs = sums_[backscattered].Value();
  j["backscattered_mean_energy_kev"] = bsCount > 0 ? bs / bsCount : null;
  j["backscattered_energy_fraction"] = n > 0 ? bs / beamKev : null;
  Json& balance = j["energy_balance"];
  balance["beam_kev"] = beamKev;
  for (int i = 0; i < kinds; ++i) balance[kKeys[i].balance] = sums_[i].Value();
}

void EnergyBalanceRecorder::WritePart(Json& part, const OutputContext&) const {
  for (int i = 0; i < kinds; ++i) part["sums"][kKeys[i].part] = sums_[i].Exact().Hex();
}

void EnergyBalanceRecorder::ReadPart(const Field& part, const OutputContext&) {
  const Field s = part["sums"];
  for (int i = 0; i < kinds; ++i) sums_[i].Restore(s[kKeys[i].part].Sum());
}

void EnergyBalanceRecorder::CheckPart(const PartBounds& b) const {
  for (int i = 0; i < kinds; ++i)
    CheckEnergySum(sums_[i].Exact(), b.fates.Of(kKeys[i].fate), b.energyKev,
                   std::string("part.sums.") + kKeys[i].part);
}
