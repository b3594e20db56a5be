#pragma once
// Where the beam's energy went must add up, across the recorders that each
// hold a piece of it: what was left in the sample (the depth-dose curve, the
// deposit map and the deposits by layer each hold all of it, binned their
// own way) and what the electrons carried away make the beam's energy.
#include <cstdint>
#include <string>
#include "records/distributions.h"
#include "records/energyBalanceRecorder.h"
#include "records/layerDepositRecorder.h"

// The energies a run's recorders hold, keV.
struct EnergyAccount {
  uint64_t electrons = 0;
  double beamKevPerElectron = 0;
  double depositedKev = 0;     // the depth-dose curve's, those beyond its bins included
  double depositMapKev = 0;    // the deposit map's, the same way
  double carriedKev = 0;       // backscattered, transmitted, side, missed and at the step limit
  int layers = 0;              // deposits by layer held (0: none)
  double byLayerKev = 0;       // their sum
};

// A run's account: the deposits by layer when `layers` > 0.
template <class R>
EnergyAccount AccountOf(const R& recorders, double energyKev, int layers) {
  EnergyAccount a;
  a.electrons = recorders.Fates().electrons;
  a.beamKevPerElectron = energyKev;
  const DepositRecorder& deposits = recorders.template Get<DepositRecorder>();
  const EnergyMap& depth = deposits.DepthCurve();
  const EnergyMap& map = deposits.Map();
  a.depositedKev = depth.Total() + depth.Outside();
  a.depositMapKev = map.Total() + map.Outside();
  a.carriedKev = recorders.template Get<EnergyBalanceRecorder>().CarriedKev();
  a.layers = layers;
  for (int k = 0; k < layers; ++k) a.byLayerKev += recorders.template Get<LayerDepositRecorder>().DepositedKev(k);
  return a;
}

// A part's account must hold together to rounding (1e-9 relative): the
// deposits by layer, and the deposit map, against the depth-dose curve;
// deposited and carried against the beam, electrons x E0. Throws BadField
// naming the field otherwise.
void CheckPartEnergy(const EnergyAccount& a);

// A finished run may not have given away more than its beam brought
// (beyond rounding, 1e-9 relative): "" or the one line that says so.
std::string BalanceExcess(const EnergyAccount& a);
