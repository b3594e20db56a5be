#pragma once
// One engine that follows blocks of electrons, each block on its own random
// stream (see sim/blocchi.h), so that any number of engines give the same
// results.
#include <cstdint>
#include "sim/blocchi.h"
#include "sim/conteggio.h"
#include "sim/istogrammi.h"
#include "sim/seguiElettrone.h"
#include "sim/trajectoryStore.h"

// Its own generator, calculator and store. Not shared between threads.
class BlockEngine {
public:
  explicit BlockEngine(const Experiment& experiment);
  BlockEngine(const BlockEngine&) = delete;
  BlockEngine& operator=(const BlockEngine&) = delete;

  // Electrons [first, first + count) with the generator seeded by the block
  // key `seed`, for the summary only: an electron that has left for good is
  // not followed further. With histograms, the electrons' distributions are
  // added to them.
  Tally Run(uint64_t first, uint64_t count, uint64_t seed, Histograms* histograms = nullptr);

  // The same, every electron's points handed to `sink` in order. With a sink
  // that needs the whole flight every point is computed and handed over;
  // otherwise the flight stops as for the summary.
  template <ElectronSink S>
  Tally Run(uint64_t first, uint64_t count, uint64_t seed, S& sink, Histograms* histograms = nullptr) {
    return Follow(count, seed, !sink.NeedsWholeFlight(), store_, histograms,
                  [&](uint64_t e) { sink.Electron(first + e, store_); });
  }

private:
  // The block's loop: each electron through `store`, then `afterEach(e)`.
  template <StepRecorder R, class AfterEach>
  Tally Follow(uint64_t count, uint64_t seed, bool fermaAllUscita, R& store, Histograms* h, AfterEach afterEach) {
    SeedBlockStream(caso_.generatore, seed);
    plusXEnergyKev_ = 0.0;
    plusXElectrons_ = 0;
    ImpostazioniPercorso imp;
    imp.maxPassi = x_.maxSteps;
    imp.fermaAllUscita = fermaAllUscita;
    RunCounts counts;
    counts.histograms = h;
    for (uint64_t e = 0; e < count; ++e) {
      FollowElectron(calc_, x_, imp, store, counts);
      afterEach(e);
    }
    counts.tally.plusXEnergyKev = plusXEnergyKev_;
    counts.tally.plusXElectrons = plusXElectrons_;
    return counts.tally;
  }

  const Experiment& x_;
  StatoMt stato_;
  _MtRandom caso_;
  Calcola calc_;
  double plusXEnergyKev_ = 0.0;
  uint32_t plusXElectrons_ = 0;
  SingleTrajectory store_;
};
