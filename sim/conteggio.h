#pragma once
// The counts of a run, filled electron by electron and added block by block.
#include <cstdint>
#include "sim/destino.h"
#include "sim/layers.h"
#include "sim/sommaEsatta.h"

struct Tally {
  uint64_t electrons = 0;
  uint64_t fate[fateCount] = {};
  uint64_t steps = 0;     // points the full run stores, summed over electrons
  uint64_t stepsInside = 0;  // steps that started inside the sample
  uint64_t warnings = 0;  // electrons still inside with energy after the last step
  // The +x face counters: energy (keV) and electrons.
  double plusXEnergyKev = 0.0;
  uint64_t plusXElectrons = 0;
  // Energy carried away (keV) by the electrons of each fate that leaves the
  // box (a missed one keeps the beam energy), and kept by those still going
  // inside at the step limit.
  double energyBackscattered = 0.0, energyTransmitted = 0.0, energySide = 0.0, energyMissed = 0.0;
  double energyAtLimit = 0.0;
  // Energy left in each layer (keV): every step's loss in the layer it
  // started in, and what a stopped electron had left in the layer of its
  // last step.
  double depositedByLayerKev[maxLayers] = {};

  uint64_t Of(ElectronFate f) const { return fate[static_cast<int>(f)]; }

  void Count(const EsitoPercorso& esito, ElectronFate f, bool warning, double energiaFascio) {
    const double e = esito.energiaFinale;
    switch (f) {
      case ElectronFate::backscattered: energyBackscattered += e; break;
      case ElectronFate::transmitted: energyTransmitted += e; break;
      case ElectronFate::side: energySide += e; break;
      case ElectronFate::missed: energyMissed += energiaFascio; break;
      case ElectronFate::absorbed:
        if (e >= energiaMinima) energyAtLimit += e;
        break;
    }
    ++electrons;
    ++fate[static_cast<int>(f)];
    steps += static_cast<uint64_t>(esito.ultimoPunto);
    stepsInside += static_cast<uint64_t>(esito.passiDentro);
    warnings += warning ? 1 : 0;
  }

  // An electron's deposits, layer by layer.
  void Deposit(const double* perLayerKev, int layers) {
    for (int k = 0; k < layers; ++k) depositedByLayerKev[k] += perLayerKev[k];
  }

  // Plain addition: the sums then depend on the order (see RunTotals).
  void Add(const Tally& o) {
    electrons += o.electrons;
    for (int i = 0; i < fateCount; ++i) fate[i] += o.fate[i];
    steps += o.steps;
    stepsInside += o.stepsInside;
    warnings += o.warnings;
    plusXEnergyKev += o.plusXEnergyKev;
    plusXElectrons += o.plusXElectrons;
    energyBackscattered += o.energyBackscattered;
    energyTransmitted += o.energyTransmitted;
    energySide += o.energySide;
    energyMissed += o.energyMissed;
    energyAtLimit += o.energyAtLimit;
    for (int k = 0; k < maxLayers; ++k) depositedByLayerKev[k] += o.depositedByLayerKev[k];
  }
};

// The totals of a run made of blocks: counts, and sums that are the same
// whatever the order or grouping in which blocks and parts are added.
struct RunTotals {
  Tally counts;  // its energies are unused: the exact sums below hold them
  SommaEsatta plusXEnergyKev, energyBackscattered, energyTransmitted, energySide, energyMissed, energyAtLimit;
  SommaEsatta depositedByLayerKev[maxLayers];

  void Add(const Tally& block) {
    Tally c = block;
    c.plusXEnergyKev = c.energyBackscattered = c.energyTransmitted = c.energySide = c.energyMissed =
        c.energyAtLimit = 0.0;
    for (double& d : c.depositedByLayerKev) d = 0.0;
    counts.Add(c);
    for (int k = 0; k < maxLayers; ++k) depositedByLayerKev[k].Add(block.depositedByLayerKev[k]);
    plusXEnergyKev.Add(block.plusXEnergyKev);
    energyBackscattered.Add(block.energyBackscattered);
    energyTransmitted.Add(block.energyTransmitted);
    energySide.Add(block.energySide);
    energyMissed.Add(block.energyMissed);
    energyAtLimit.Add(block.energyAtLimit);
  }
  void Add(const RunTotals& o) {
    counts.Add(o.counts);
    plusXEnergyKev.Add(o.plusXEnergyKev);
    energyBackscattered.Add(o.energyBackscattered);
    energyTransmitted.Add(o.energyTransmitted);
    energySide.Add(o.energySide);
    energyMissed.Add(o.energyMissed);
    energyAtLimit.Add(o.energyAtLimit);
    for (int k = 0; k < maxLayers; ++k) depositedByLayerKev[k].Add(o.depositedByLayerKev[k]);
  }
  Tally Result() const {
    Tally t = counts;
    t.plusXEnergyKev = plusXEnergyKev.Value();
    t.energyBackscattered = energyBackscattered.Value();
    t.energyTransmitted = energyTransmitted.Value();
    t.energySide = energySide.Value();
    t.energyMissed = energyMissed.Value();
    t.energyAtLimit = energyAtLimit.Value();
    for (int k = 0; k < maxLayers; ++k) t.depositedByLayerKev[k] = depositedByLayerKev[k].Value();
    return t;
  }
};
