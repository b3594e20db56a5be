#pragma once
// Blocks of electrons, each with a random stream of its own, so that any
// number of engines give the same results (see sim/blockEngine.h).
#include <cstdint>
#include "beam/myBeam.h"
#include "sample/mySample.h"
#include "sim/MtRandom.h"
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

// Block b of a run of `electrons`: its first electron and its size.
inline uint64_t BlockCount(uint64_t electrons) { return (electrons + electronsPerBlock - 1) / electronsPerBlock; }
inline uint64_t BlockFirst(uint64_t b) { return b * electronsPerBlock; }
inline uint64_t BlockSize(uint64_t electrons, uint64_t b) {
  const uint64_t first = BlockFirst(b);
  return electrons - first < electronsPerBlock ? electrons - first : electronsPerBlock;
}
