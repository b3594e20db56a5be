#include "sim/blocchi.h"

uint64_t SplitMix64(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  uint64_t z = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t BlockSeed(uint32_t seed, uint64_t block) { return SplitMix64((static_cast<uint64_t>(seed) << 32) + block); }

void SeedBlockStream(MTRand_int32& generatore, uint64_t key) {
  const uint32_t keys[2] = {static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)};
  generatore.seed(keys, 2);
}
