// Where the beam's energy went must add up across the recorders: a part
// whose pieces disagree, and a run that gave away more than its beam
// brought, are caught; rounding is not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include "records/energyIdentities.h"
#include "records/partField.h"

namespace {

// 1000 electrons of 20 keV: 12 000 keV deposited (4000 and 8000 in two
// layers), 8000 keV carried away.
EnergyAccount Sound() {
  EnergyAccount a;
  a.electrons = 1000, a.beamKevPerElectron = 20;
  a.depositedKev = a.depositMapKev = 12000;
  a.carriedKev = 8000;
  a.layers = 2, a.byLayerKev = 12000;
  return a;
}

TEST(CheckPartEnergy, EachIdentityNamesItsField) {
  using Change = std::function<void(EnergyAccount&)>;
  const struct {
    const char* name;
    Change change;
    const char* field;  // nullptr: accepted
  } cases[] = {
      {"sound", [](EnergyAccount&) {}, nullptr},
      {"rounding in every sum", [](EnergyAccount& a) {
         a.byLayerKev *= 1 + 4e-10, a.depositMapKev *= 1 - 4e-10, a.carriedKev *= 1 + 4e-10;
       }, nullptr},
      {"no layers held: their sum is not looked at", [](EnergyAccount& a) { a.layers = 0, a.byLayerKev = 1; }, nullptr},
      {"a layer's deposit changed", [](EnergyAccount& a) { a.byLayerKev = 12001; }, "part.sums.deposited_by_layer"},
      {"the map holds other deposits", [](EnergyAccount& a) { a.depositMapKev = 11000; },
       "part.histograms.deposit_map"},
      // 1000 electrons of 21 keV would have brought 21 000 keV: the parts hold 20 000.
      {"the beam energy changed", [](EnergyAccount& a) { a.beamKevPerElectron = 21; }, "part.sums"},
      {"energy missing", [](EnergyAccount& a) { a.carriedKev = 7000; }, "part.sums"},
      {"carried away not a number", [](EnergyAccount& a) { a.carriedKev = std::nan(""); }, "part.sums"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnergyAccount a = Sound();
    c.change(a);
    std::string refusal;
    try {
      CheckPartEnergy(a);
    } catch (const BadField& e) {
      refusal = e.what();
    }
    if (c.field == nullptr) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_EQ(refusal.rfind(std::string(c.field) + ": ", 0), 0u) << refusal;
    }
  }
}

TEST(BalanceExcess, OnlyMoreThanTheBeamBeyondRoundingIsUnsound) {
  const double nan = std::nan("");
  const struct {
    double depositedKev, carriedKev;
    bool unsound;
  } cases[] = {
      {12000, 8000, false},
      {12000, 8000 * (1 + 5e-10), false},
      {11000, 8000, false},  // less than the beam: a run stopped at the step limit keeps no more than this
      {12000, 8000.1, true},
      {nan, 8000, true},
      {std::numeric_limits<double>::infinity(), 0, true},
  };
  for (const auto& c : cases) {
    EnergyAccount a = Sound();
    a.depositedKev = c.depositedKev, a.carriedKev = c.carriedKev;
    const std::string excess = BalanceExcess(a);
    EXPECT_EQ(!excess.empty(), c.unsound) << c.depositedKev << " + " << c.carriedKev << ": " << excess;
    if (c.unsound) {
      EXPECT_EQ(excess.rfind("energy_balance: ", 0), 0u) << excess;
      EXPECT_EQ(excess.find('\n'), std::string::npos);
    }
  }
}

}  // namespace
