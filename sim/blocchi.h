#pragma once
// The engine run in blocks of electrons, each with a random stream of its
// own, so that any number of engines give the same results.
#include <cstdint>
#include <vector>
#include "beam/myBeam.h"
#include "sample/mySample.h"
#include "sim/MtRandom.h"
#include "sim/conteggio.h"
#include "sim/experiment.h"
#include "sim/istogrammi.h"
#include "sim/myMcFunctions.h"

constexpr uint64_t electronsPerBlock = 1000;

uint64_t SplitMix64(uint64_t x);
// Key of block b's stream: x = SplitMix64(seed * 2^32 + b). The generator is
// seeded by its key array {low 32 bits of x, high 32 bits of x}: 64 bits, so
// that distinct blocks of one run do not draw the same electrons.
uint64_t BlockSeed(uint32_t seed, uint64_t block);
// Seeds `generatore` with a block key as described above.
void SeedBlockStream(MTRand_int32& generatore, uint64_t key);
// The name parts record for this way of seeding blocks: parts of another
// scheme hold other electrons and cannot be added to these.
constexpr const char* blockStreamScheme = "mt19937-array-splitmix64";

// The points of the one electron being followed, as the ring would hold
// them (point 0 the entry, colours by energy left, region codes).
class SingleTrajectory {
public:
  explicit SingleTrajectory(int maxPassi);
  void Passo(int s, const Calcola& calc, double energiaFascio, bool partitoDentro);
  void Chiudi(const EsitoPercorso& esito);

  int n = 0;       // last point
  int ultimo = 0;  // last point stored: n, or the last one computed when the flight was cut short
  int ultimoDentro = 0;
  std::vector<double> x, y, z;
  std::vector<float> r, g, b;
  std::vector<int> regione;

private:
  double energiaFascio_ = 1.0;
};

// Stores nothing: the summary needs only the driver's report.
struct NoStore {
  void Passo(int, const Calcola&, double, bool) {}
  void Chiudi(const EsitoPercorso&) {}
};

// Receives each electron's points, in electron order within a block.
class TrajectorySink {
public:
  virtual ~TrajectorySink() = default;
  // Whether it needs the straight flight after the electron left for good.
  virtual bool NeedsWholeFlight() const { return true; }
  virtual void Electron(uint64_t index, const SingleTrajectory& t) = 0;
};

// One engine: its own generator, calculator and store. Not shared between threads.
class BlockEngine {
public:
  explicit BlockEngine(const Experiment& experiment);
  BlockEngine(const BlockEngine&) = delete;
  BlockEngine& operator=(const BlockEngine&) = delete;

  // Electrons [first, first + count) with the generator seeded by the block key `seed`.
  // With a sink that needs the whole flight, every point is computed and
  // handed over; otherwise an electron that has left for good is not
  // followed further.
  // With histograms, the electrons' distributions are added to them.
  Tally Run(uint64_t first, uint64_t count, uint64_t seed, TrajectorySink* sink, Histograms* histograms = nullptr);

private:
  const Experiment& x_;
  SampleBox box_;
  StatoMt stato_;
  _MtRandom caso_;
  Calcola calc_;
  double counterEnergia_ = 0.0;
  uint32_t counterElettroni_ = 0;
  SingleTrajectory store_;
};

// Block b of a run of `electrons`: its first electron and its size.
inline uint64_t BlockCount(uint64_t electrons) { return (electrons + electronsPerBlock - 1) / electronsPerBlock; }
inline uint64_t BlockFirst(uint64_t b) { return b * electronsPerBlock; }
inline uint64_t BlockSize(uint64_t electrons, uint64_t b) {
  const uint64_t first = BlockFirst(b);
  return electrons - first < electronsPerBlock ? electrons - first : electronsPerBlock;
}
